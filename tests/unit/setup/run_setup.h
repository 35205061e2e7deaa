// Running the setup program as a separate process, in a folder of its own,
// with the console texts it is expected to print.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kalsetup_test {

// The texts of the two questions and of the end, as the program prints them.
inline constexpr char kDisplayQuestion[] =
    "\nWhat is your display type?\n"
    "Press 1 for Tandy 16-color.\n"
    "Press 2 for CGA 4-color.\n"
    "Press 3 for CGA black & white.\n"
    "Press 4 for Herc.\n"
    "  ?";
inline constexpr char kDeviceQuestion[] =
    "\nWhat pointing device do you use?\n"
    "Press 1 for MS Mouse.\n"
    "Press 2 for Joystick.\n"
    "Press 3 for Color Mouse.\n";
inline constexpr char kClosing[] = "\n Writing setup file 'kd.bat'\n Type    kd    to run Kalido.\n";

// The batch line for a display option and a device option ("/T", "/m").
std::string BatchLine(const std::string& display, const std::string& device);

// Fresh folders and whole files, as the other tests have them.
using TempDir = testsupport::TempDir;
using testsupport::ReadText;

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
// The names in a folder, sorted, hidden ones included.
std::vector<std::string> Names(const std::string& dir);

struct RunOptions {
    std::vector<std::string> args;  // argv[1] on
    std::string cwd;
    std::string input;              // the whole of standard input, then its end
    std::string path_env = "/usr/bin:/bin";
    long file_size_limit = -1;      // bytes; -1 for none
    bool file_too_large_ignored = false;  // the signal of a write past the limit, as the shell left it
};

struct RunResult {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

RunResult Run(const std::string& program, const RunOptions& options);

}  // namespace kalsetup_test
