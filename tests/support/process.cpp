/*
 * Runs a program as a child process with its output sent to files, and waits for it under a time
 * limit. Start forks, WaitForOutput and Signal may be used while the child runs, and Wait reaps it
 * and reads the files back. A positive pid_ marks a child not yet reaped, and the other methods
 * depend on that. RunProcess does the whole sequence in one call.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int StatusOf(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    // The shell's convention: a child killed by SIGKILL (9) gives 137.
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

}  // namespace

Child::Child(Launch launch) : launch_(std::move(launch)) {}

Child::~Child() {
    // Wait sets pid_ to -1, so a child already reaped is not signalled here, when its number might
    // belong to another process.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Child::Start(std::string& error) {
    if (launch_.argv.empty()) {
        error = "no program to run";
        return false;
    }
    // Everything the child needs is built before the fork: after it only
    // async-signal-safe calls are made.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& u : launch_.unset_env) drop |= u == name;
        // An inherited value is dropped before the new one is added, so a variable in set_env
        // appears once and wins even if unset_env names it too.
        for (const auto& [n, v] : launch_.set_env) drop |= n == name;
        if (!drop) env.push_back(entry);
    }
    for (const auto& [n, v] : launch_.set_env) env.push_back(n + "=" + v);
    std::vector<char*> envp, argv;
    // These pointers lead into the strings of env and argv, which must not change from here until
    // the execve.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string& a : launch_.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir_.File("stdout"), err = dir_.File("stderr");
    const char* cwd = launch_.cwd.empty() ? nullptr : launch_.cwd.c_str();

    started_ = Seconds();
    pid_ = fork();
    if (pid_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pid_ == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // Failures in the child reach the parent only as exit statuses, 126 for the set-up and 127
        // for the execve; Start has returned true by then.
        if (o < 0 || e < 0 || in < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || dup2(in, 0) < 0) _exit(126);
        if (cwd && chdir(cwd) != 0) _exit(126);
        // execve does not search PATH, and a relative argv[0] is resolved after the chdir.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return true;
}

bool Child::WaitForOutput(const std::string& text, int seconds) {
    const double until = Seconds() + seconds;
    while (Seconds() < until) {
        if (ReadText(dir_.File("stdout")).find(text) != std::string::npos) return true;
        siginfo_t info{};
        // WNOWAIT leaves an ended child to be reaped by Wait, which still needs its status. With
        // WNOHANG, si_pid stays 0 while the child is running.
        if (pid_ <= 0 || waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) {
            // Ended (or never ran); the output may still hold the text.
            return ReadText(dir_.File("stdout")).find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Child::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

ProcessResult Child::Wait() {
    ProcessResult result;
    if (pid_ <= 0) return result;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) break;
        // The limit counts from Start, so time spent in WaitForOutput uses it up as well.
        if (Seconds() - started_ > launch_.time_limit_s) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    result.status = StatusOf(status);
    result.out = ReadText(dir_.File("stdout"));
    result.err = ReadText(dir_.File("stderr"));
    return result;
}

ProcessResult RunProcess(const Launch& launch) {
    Child child(launch);
    std::string error;
    if (!child.Start(error)) {
        ProcessResult r;
        r.err = error;
        return r;
    }
    return child.Wait();
}

}  // namespace testsupport
