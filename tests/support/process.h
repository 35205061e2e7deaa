// Running a program under test: arguments, working folder and environment
// in; exit status, standard output and standard error out. Every run has a
// time limit, so a program that hangs fails its test instead of the build.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct Launch {
    std::vector<std::string> argv;  // argv[0]: the binary's path
    std::string cwd;                // empty: this process's
    std::vector<std::pair<std::string, std::string>> set_env;
    std::vector<std::string> unset_env;
    int time_limit_s = 60;
};

struct ProcessResult {
    int status = -1;         // exit status; 128 + the signal's number if one ended it
    bool timed_out = false;  // killed at the time limit
    std::string out, err;
};

// A program running beside the test.
class Child {
public:
    explicit Child(Launch launch);
    ~Child();  // a child still running is killed
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Start(std::string& error);
    // Waits until standard output contains `text`; false if the program
    // ended first or `seconds` passed.
    bool WaitForOutput(const std::string& text, int seconds);
    void Signal(int signal);
    // Waits for the end, at most until the time limit (counted from Start).
    ProcessResult Wait();

private:
    Launch launch_;
    TempDir dir_;  // where the output streams go
    pid_t pid_ = -1;
    double started_ = 0;
};

// Start, then Wait.
ProcessResult RunProcess(const Launch& launch);

}  // namespace testsupport
