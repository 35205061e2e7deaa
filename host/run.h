// Starts a program on the emulated PC with the host the options choose:
// takes the host options off the command line, builds the machine and calls
// the program's entry with what is left.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/render.h"

namespace host {

using ProgramEntry = int (*)(int argc, char** argv);

// What the host makes of one printer: its sheets as images, a fault.
struct PrinterOptions {
    std::string png_prefix;  // sheets as PNG files PREFIX-001.png, ...; empty = none
    platform::PrinterFault fault = platform::PrinterFault::None;
    uint64_t fault_after = 0;  // bytes printed before the fault
};

// What the options starting with "--" ask of the host.
struct HostOptions {
    bool headless = false;
    std::string script_path;
    int scale = 3;                 // initial window: scale * 320 by scale * 240
    bool integer_scale = false;
    bool fullscreen = false;
    bool crt = false;              // the window's scan-line look
    platform::Phosphor phosphor = platform::Phosphor::White;
    bool help = false;
    bool tecmar_seg_given = false;  // --tecmar-seg chose where the board sits
    bool root_given = false;        // --root chose drive C:'s folder
    platform::Config config;
    PrinterOptions lpt[2];
};

// What a program's own options and its installation say about the machine
// it needs (where a board is fitted, which folder is drive C:): adjusts
// `options` before the machine is built, or returns false with a one-line
// reason in `error`. `program_args` is argv as the program will see it,
// ending with a null.
using MachineFit = bool (*)(const std::vector<char*>& program_args, HostOptions& options, std::string& error);

// Takes the host options out of argv (argv[0] and the program's own
// arguments stay, in order, in `program_args`). QZLPT of the host's
// environment is passed on unless an --env option names it. Returns false
// with a one-line reason in `error` for an unknown option, a missing or bad
// value, a --root that is no directory, a --lpt1-png or --lpt2-png whose
// folder does not exist or --script without --headless.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::vector<char*>& program_args,
                      std::string& error);

// The text of --help-host.
const char* HostHelp();

// Returns the process exit status: the program's, 2 for bad host options,
// scripts or a machine that cannot be fitted, 3 when the program ended
// before its script did.
int RunHosted(int argc, char** argv, ProgramEntry entry, MachineFit fit = nullptr);

}  // namespace host
