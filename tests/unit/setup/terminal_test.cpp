// The setup program on a real terminal (a pseudo-terminal): the keys are not
// echoed twice, and the terminal gets its own mode back however the program
// ends or stops.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "tests/unit/setup/run_setup.h"

namespace {

using kalsetup_test::BatchLine;
using kalsetup_test::kClosing;
using kalsetup_test::kDeviceQuestion;
using kalsetup_test::kDisplayQuestion;
using kalsetup_test::Names;
using kalsetup_test::ReadText;
using kalsetup_test::TempDir;
using kalsetup_test::WriteFile;

const std::string D = kDisplayQuestion;
const std::string P = kDeviceQuestion;
// The limit for a single wait, not for a whole test.
constexpr auto kPatience = std::chrono::seconds(10);

// The terminal turns each line end the program writes into CR LF.
std::string AsTerminalShowsIt(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\n') {
            shown += '\r';
        }
        shown += c;
    }
    return shown;
}

// Compares field by field, so that padding bytes in the structure cannot make equal modes differ.
bool SameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// kalsetup on a fresh pseudo-terminal, as the session's program. With
// `under_shell` a tiny job-control shell sits in between: kalsetup is its
// foreground job, and when the job stops the shell waits for Resume.
class PtyRun {
public:
    // The mode is read before the fork, so initial_ holds it before the child can change it. The
    // parent keeps the slave side open as well: Mode reads through it, even after the program has
    // ended.
    PtyRun(const std::string& cwd, bool under_shell) {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || pipe(resume_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        fcntl(slave_, F_SETFD, FD_CLOEXEC);
        tcgetattr(slave_, &initial_);
        pid_ = fork();
        if (pid_ == 0) {
            StartChild(cwd, under_shell);
        }
        close(resume_[0]);
    }

    // Kills and reaps the child unless Finish has already done the reaping. After that the process
    // number may belong to another process and must not be signalled.
    ~PtyRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        close(slave_);
        close(resume_[1]);
    }

    pid_t Pid() const { return pid_; }
    const termios& Initial() const { return initial_; }
    termios Mode() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now;
    }
    const std::string& Transcript() const { return transcript_; }

    void Type(const std::string& keys) {
        // Bytes written to the master side count as typed keys, so the terminal itself turns \x03
        // into an interrupt while ISIG is on.
        ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size()));
    }

    // Reads the terminal until `text` has appeared `count` times.
    bool WaitFor(const std::string& text, int count = 1) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        // Counts over the whole transcript, including text read before this call. That is why a
        // repeated question is awaited with a count of 2.
        while (Occurrences(text) < count) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            ReadSome(50);
        }
        return true;
    }

    bool WaitForMode(const std::function<bool(const termios&)>& wanted) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!wanted(Mode())) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            // Serves as the pause between two looks at the mode, and keeps emptying the terminal
            // so that the program cannot block on its output.
            ReadSome(10);
        }
        return true;
    }

    // One byte lets the waiting shell in StartChild go on and continue its stopped job, so each
    // stop needs one call.
    void Resume() { ASSERT_EQ(write(resume_[1], "g", 1), 1); }

    // Waits for the end and reads what is left; the wait status, -1 on a timeout.
    int Finish() {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        // Looks without blocking and reads in between, since a program stuck on a full terminal
        // would never end.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                // On Linux a status of -1 satisfies neither WIFEXITED nor WIFSIGNALED, so the
                // callers' assertions fail on a timeout too.
                return -1;
            }
            ReadSome(20);
        }
        ended_ = true;
        // Output can still be waiting after the exit; reading goes on until 50 ms bring nothing
        // more.
        while (ReadSome(50)) {
        }
        return status;
    }

private:
    [[noreturn]] void StartChild(const std::string& cwd, bool under_shell) {
        // Only a session leader without a controlling terminal can take one, so setsid has to come
        // before TIOCSCTTY. From then on the keys that raise signals reach this session.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        for (int sig = 1; sig < NSIG; ++sig) {
            signal(sig, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // The quit signal would otherwise be able to leave a core file in the folder, where the
        // tests compare the list of names.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (chdir(cwd.c_str()) != 0) {
            _exit(126);
        }
        // Without this the shell would hold a write end of its own, and its read below could not
        // see end of file when the test process goes away.
        close(resume_[1]);
        if (!under_shell) {
            execl(KALSETUP_BIN, KALSETUP_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            // A background process that calls tcsetpgrp gets SIGTTOU, which would stop it. The
            // signal is ignored just for the call and set back afterwards, because an ignored
            // signal would stay ignored in kalsetup.
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(0, getpid());
            signal(SIGTTOU, SIG_DFL);
            execl(KALSETUP_BIN, KALSETUP_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        for (;;) {
            int status = 0;
            // WUNTRACED also reports a job that has stopped, not just one that has ended. A stop
            // waits for a byte from Resume, an exit status is passed on, and a fatal signal
            // becomes 128 plus its number, so SIGINT gives 130.
            if (waitpid(job, &status, WUNTRACED) < 0) {
                _exit(125);
            }
            if (WIFSTOPPED(status)) {
                char go = 0;
                if (read(resume_[0], &go, 1) != 1) {
                    _exit(124);
                }
                kill(job, SIGCONT);
            } else if (WIFEXITED(status)) {
                _exit(WEXITSTATUS(status));
            } else {
                _exit(128 + WTERMSIG(status));
            }
        }
    }

    int Occurrences(const std::string& text) const {
        int n = 0;
        for (size_t at = transcript_.find(text); at != std::string::npos;
             at = transcript_.find(text, at + text.size())) {
            ++n;
        }
        return n;
    }

    // Adds at most one read of 1024 bytes to the transcript. False means a timeout, an error or
    // the end, which the callers do not tell apart.
    bool ReadSome(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) {
            return false;
        }
        char buf[1024];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) {
            return false;
        }
        transcript_.append(buf, size_t(n));
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    int resume_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool ended_ = false;
    termios initial_{};
    std::string transcript_;
};

TEST(KalsetupTerminal, KeysAppearOnceAndTheModeComesBack) {
    TempDir dir;
    PtyRun run(dir.path(), false);
    ASSERT_TRUE(run.WaitFor("  ?"));
    const termios asking = run.Mode();
    // With ICANON off a key arrives without Enter, and with ECHO off the terminal does not print
    // it besides the program's own echo. ISIG stays on, so the interrupt and quit keys keep
    // working.
    EXPECT_EQ(asking.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(asking.c_lflag & ISIG, 0u);
    run.Type("7");
    // 7 is refused, so the display question comes a second time.
    ASSERT_TRUE(run.WaitFor("  ?", 2));
    run.Type("2");
    ASSERT_TRUE(run.WaitFor("Color Mouse.\r\n"));
    run.Type("3");
    const int status = run.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Compared whole: a key echoed by both the terminal and the program would appear twice and
    // fail.
    EXPECT_EQ(run.Transcript(),
              AsTerminalShowsIt(D + "7" + D + "2 -> CGA 4-color.\n" + P + "3 -> Color Mouse.\n" +
                                kClosing));
    EXPECT_TRUE(SameMode(run.Mode(), run.Initial()));
    EXPECT_EQ(ReadText(dir.File("kd.bat")), BatchLine("/c", "/k"));
}

// With a key, the terminal raises the signal; with key empty, the test sends sig to the process
// itself.
struct SignalCase {
    const char* what = nullptr;
    std::string answered;  // keys typed before the signal comes
    std::string key;       // the key that raises it, or empty to send it
    int sig = 0;
};

TEST(KalsetupTerminal, EndingSignalsRestoreTheModeAndWriteNothing) {
    const std::vector<SignalCase> cases = {
        {"interrupt key at the display question", "", "\x03", SIGINT},
        {"interrupt key at the device question", "1", "\x03", SIGINT},
        {"quit key", "2", "\x1c", SIGQUIT},
        {"terminate", "", "", SIGTERM},
        {"hang-up", "3", "", SIGHUP},
    };
    const std::string old_batch = BatchLine("/h", "/j");
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir.File("kd.bat"), old_batch);
        PtyRun run(dir.path(), false);
        ASSERT_TRUE(run.WaitFor("  ?"));
        if (!c.answered.empty()) {
            run.Type(c.answered);
            // This is the last line of the device question, seen with the terminal's CR LF, so the
            // signal comes once that question is complete.
            ASSERT_TRUE(run.WaitFor("Color Mouse.\r\n"));
        }
        if (c.key.empty()) {
            kill(run.Pid(), c.sig);
        } else {
            run.Type(c.key);
        }
        const int status = run.Finish();
        // The program has to die of the signal itself, not exit with a status, and still put the
        // mode back first.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.sig);
        EXPECT_TRUE(SameMode(run.Mode(), run.Initial()));
        EXPECT_EQ(ReadText(dir.File("kd.bat")), old_batch);
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"kd.bat"}));
    }
}

TEST(KalsetupTerminal, SuspendGivesTheModeBackUntilResumed) {
    TempDir dir;
    // Needs the shell in between: the suspend key does not stop a process group that has no parent
    // outside it in the same session.
    PtyRun run(dir.path(), true);
    ASSERT_TRUE(run.WaitFor("  ?"));
    const termios initial = run.Initial();
    // Twice, because handling that works for the first stop only would pass a single round.
    for (int stop = 1; stop <= 2; ++stop) {
        SCOPED_TRACE(stop);
        run.Type("\x1a");
        ASSERT_TRUE(run.WaitForMode([&](const termios& m) { return SameMode(m, initial); }));
        run.Resume();
        // Waits until kalsetup has switched echo off again; a key typed earlier would be printed
        // by the terminal as well.
        ASSERT_TRUE(run.WaitForMode([](const termios& m) { return (m.c_lflag & ECHO) == 0; }));
    }
    run.Type("1");
    ASSERT_TRUE(run.WaitFor("Color Mouse.\r\n"));
    run.Type("1");
    const int status = run.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Neither stop may leave a trace on the screen: no echoed key and no repeated question after
    // resuming.
    EXPECT_EQ(run.Transcript(), AsTerminalShowsIt(D + "1 -> Tandy 16-color.\n" + P +
                                                  "1 -> MS Mouse.\n" + kClosing));
    EXPECT_TRUE(SameMode(run.Mode(), run.Initial()));
    EXPECT_EQ(ReadText(dir.File("kd.bat")), BatchLine("/T", "/m"));
}

}  // namespace
