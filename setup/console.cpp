#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace kalsetup {
namespace {

// The terminal's own mode, and whether ours is in force; read by the handlers.
struct termios savedMode{};
volatile sig_atomic_t keyModeOn = 0;
EndingCleanup endingCleanup = nullptr;

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

void PutTerminalBack() {
    if (keyModeOn) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    }
}

// No line editing and no echo; ISIG stays, so the interrupt key still works.
void TakeKeyMode() {
    struct termios keys = savedMode;
    keys.c_lflag &= ~tcflag_t(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &keys);
}

void SetAction(int sig, void (*handler)(int)) {
    struct sigaction act{};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(sig, &act, nullptr);
}

bool IgnoredAtStart(int sig) {
    struct sigaction old{};
    return sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

void OnEndingSignal(int sig) {
    PutTerminalBack();
    if (endingCleanup) {
        endingCleanup();
    }
    // Still blocked while this handler runs; once it returns the default
    // action ends the program, so the parent sees the real cause.
    SetAction(sig, SIG_DFL);
    raise(sig);
}

// The shell does not restore a stopped program's terminal mode when it
// resumes it, so do it on both sides of the stop.
void OnSuspend(int) {
    const int saved_errno = errno;
    PutTerminalBack();
    SetAction(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
    SetAction(SIGTSTP, OnSuspend);
    if (keyModeOn) {
        TakeKeyMode();
    }
    errno = saved_errno;
}

}  // namespace

void CatchEndingSignals(EndingCleanup cleanup) {
    endingCleanup = cleanup;
    for (int sig : kEndingSignals) {
        if (!IgnoredAtStart(sig)) {
            SetAction(sig, OnEndingSignal);
        }
    }
    if (!IgnoredAtStart(SIGTSTP)) {
        SetAction(SIGTSTP, OnSuspend);
    }
    // A write past the file-size limit is a failed write like that of a full
    // disk, reported as such; by default its signal would end the program.
    SetAction(SIGXFSZ, SIG_IGN);
}

KeyMode::KeyMode() {
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedMode) == 0) {
        keyModeOn = 1;
        TakeKeyMode();
    }
}

KeyMode::~KeyMode() {
    PutTerminalBack();
    keyModeOn = 0;
}

int ReadKey() {
    std::fflush(stdout);
    unsigned char key = 0;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, &key, 1);
        if (n == 1) {
            return key;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

}  // namespace kalsetup
