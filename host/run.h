// Starts a program on the emulated PC with the host the options choose:
// takes the host options off the command line, builds the machine and calls
// the program's entry with what is left.
#pragma once

namespace host {

using ProgramEntry = int (*)(int argc, char** argv);

// Returns the process exit status.
int RunHosted(int argc, char** argv, ProgramEntry entry);

}  // namespace host
