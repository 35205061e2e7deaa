/*
 * Runs a program as a child process with a given input, folder, PATH and file-size limit, and
 * gathers what it prints and how it ends. Run fills the input pipe before the fork, then polls
 * both output pipes until they close, and only after that collects the exit status. The other
 * functions build the expected batch line and write or list the files that tests compare.
 */
#include "tests/unit/setup/run_setup.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalsetup_test {

std::string BatchLine(const std::string& display, const std::string& device) {
    return "Kalido " + display + " " + device + "  /f lores\\paintcan /z /p 5\r\n";
}

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Unlike the mode of a newly created file, chmod is not cut down by the umask.
    chmod(path.c_str(), mode);
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is read in no fixed order, so the names are sorted before tests compare them.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

void Pipe(int fds[2]) {
    // The original ends close at execve, while the dup2 copies on 0, 1 and 2 stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
}

}  // namespace

RunResult Run(const std::string& program, const RunOptions& options) {
    int in[2], out[2], err[2];
    Pipe(in);
    Pipe(out);
    Pipe(err);
    // The whole input goes into the pipe before the child starts, so that a
    // child that ends early cannot make this write fail.
    if (options.input.size() > 4096 ||
        write(in[1], options.input.data(), options.input.size()) != ssize_t(options.input.size())) {
        throw std::runtime_error("input too long for the pipe");
    }
    // Closed before the fork, so the child holds no write end itself and meets end of file after
    // the last byte.
    close(in[1]);

    std::vector<std::string> args{program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) {
        // The pointers lead into args, which must not change from here on.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::string path = "PATH=" + options.path_env;
    char* envp[] = {path.data(), nullptr};

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Ignored signals stay ignored across execve, so whatever the test runner ignores is reset
        // first. SIGXFSZ may be ignored again only after this loop.
        for (int sig = 1; sig < NSIG; ++sig) {
            signal(sig, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.file_size_limit >= 0) {
            if (options.file_too_large_ignored) signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(options.file_size_limit), rlim_t(options.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (chdir(options.cwd.c_str()) != 0) {
            _exit(126);
        }
        execve(program.c_str(), argv.data(), envp);
        _exit(127);
    }
    // With a write end still open here, read would not report the end of the output.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    RunResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_fds = 2;
    while (open_fds > 0) {
        // Ten seconds without output, not ten in total; the killed child then shows up as SIGKILL
        // in result.signal.
        if (poll(fds, 2, 10000) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) {
                continue;
            }
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips negative descriptors, and the closing loop below does too.
                fds[i].fd = -1;
                --open_fds;
            }
        }
    }
    for (const pollfd& p : fds) {
        if (p.fd >= 0) {
            close(p.fd);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace kalsetup_test
