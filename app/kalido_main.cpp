// The kalido executable: the program on the emulated PC.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/run.h"
#include "host/userdata.h"
#include "shell/main.h"

namespace {

// The 16-colour board is fitted where the program's options say it is: /u
// is the board set to C000, above the other adapters' memory. A segment
// given with --tecmar-seg is the user's own choice and stays.
void FitBoard(const std::vector<char*>& program_args, host::HostOptions& options) {
    if (options.tecmar_seg_given) return;
    for (size_t i = 1; i < program_args.size() && program_args[i]; ++i) {
        const char* a = program_args[i];
        if (a[0] != '/') continue;
        const char letter = char(a[1] | 0x20);  // the program reads /U as /u
        if (letter == 'f') {
            ++i;  // the picture's name, whatever it looks like
        } else if (letter == 'u') {
            options.config.tecmar_seg = 0xC000;
        }
    }
}

// Drive C: of an installed kalido is a folder of the user's own, made from
// the pictures that come with it on the first start, wherever it is started
// from. Run from a build folder it is the working folder, or --root's.
bool FitDrive(host::HostOptions& options, std::string& error) {
    if (options.root_given) return true;
    std::string folder;
    bool seeded = false;
    if (!host::InstalledDrive(host::ExecutablePath(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), "kalido",
                              folder, seeded, error))
        return false;
    if (seeded) std::fprintf(stderr, "kalido: your pictures, brushes and printers are kept in %s\n", folder.c_str());
    if (!folder.empty()) options.config.root_dir = folder;
    return true;
}

bool Fit(const std::vector<char*>& program_args, host::HostOptions& options, std::string& error) {
    FitBoard(program_args, options);
    return FitDrive(options, error);
}

}  // namespace

int main(int argc, char** argv) { return host::RunHosted(argc, argv, kalido::main, Fit); }
