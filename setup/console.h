// The setup program's console: single keys read at once and without echo, and
// a terminal that is put back the way it was found however the program ends.
#pragma once

namespace kalsetup {

// Work a signal handler does before the program dies; must be async-signal-safe.
using EndingCleanup = void (*)();

// From now on hang-up, interrupt, quit, terminate and broken pipe put the
// terminal back, run `cleanup` and then end the program by the same signal,
// as if it had not been caught. A signal that was ignored when the program
// started stays ignored. The suspend key also puts the terminal back while
// the program is stopped and takes the key mode up again when it resumes.
// A write past the file-size limit no longer ends the program: it fails, as
// on a full disk.
void CatchEndingSignals(EndingCleanup cleanup);

// While one of these lives and standard input is a terminal, each key reaches
// the program at once and the terminal does not echo it; the interrupt key
// still interrupts. Input that is not a terminal is read as it is.
class KeyMode {
public:
    KeyMode();
    ~KeyMode();
    KeyMode(const KeyMode&) = delete;
    KeyMode& operator=(const KeyMode&) = delete;
};

// Flushes standard output, then waits for one key (one byte of input).
// Returns the byte, or -1 when the input has ended or cannot be read.
int ReadKey();

}  // namespace kalsetup
