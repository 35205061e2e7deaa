// The kalido executable: the program on the emulated PC.
#include <cstddef>
#include <vector>

#include "host/run.h"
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

}  // namespace

int main(int argc, char** argv) { return host::RunHosted(argc, argv, kalido::main, FitBoard); }
