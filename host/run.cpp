/*
 * Splits the command line between the host and the emulated program, builds the host and the
 * machine, and runs the program's entry to an exit status. ParseHostOptions fills a HostOptions
 * and an argument list, an optional fit function may adjust the options, and RunHosted turns them
 * into a headless or a window host and a machine on top of it. Setup errors travel up as one-line
 * strings that RunHosted prints after the program's name. The order is fixed: the machine is built
 * from the options as they stand and holds a plain pointer to the host, so both must be complete
 * by then.
 */
#include "host/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "host/pages.h"
#include "host/sdl/sdl_host.h"

namespace host {

namespace {

// Both HostHelp and the --help-host branch of RunHosted give out this text. The options themselves
// are matched by the comparisons in ParseHostOptions, so a new option or a changed default has to
// be entered in both places.
const char kHelp[] =
    "Host options (they come before or among the program's own options):\n"
    "  --headless              no window: virtual time, input from --script, PNG shots\n"
    "  --script FILE           the event script of a headless run\n"
    "  --root DIR              host folder of drive C: (default: the working folder)\n"
    "  --memory KB             memory the BIOS reports, 64-640 (default 640)\n"
    "  --scale N               initial window size N * 320 by N * 240 (default 3)\n"
    "  --integer-scale         whole-number scale factors per axis, close to 4:3\n"
    "  --fullscreen            start in full screen (F11 or Alt+Enter toggles)\n"
    "  --crt                   scan lines: every second line of the scaled picture darker\n"
    "  --phosphor COLOUR       Hercules monitor: white, amber or green\n"
    "  --lpt1 FILE, --lpt2 FILE  printer output (default LPT1.PRN, LPT2.PRN in the root)\n"
    "  --lpt1-png PREFIX       also print on paper: each sheet as PREFIX-001.png, ... (and --lpt2-png)\n"
    "  --lpt1-fault FAULT[@N]  the printer is off, out of paper, fails or times out (off, paper,\n"
    "                          error, timeout), after N more bytes if given (and --lpt2-fault)\n"
    "  --no-mouse              no mouse driver resident\n"
    "  --no-gameport           no game port at 0x201\n"
    "  --gameport FEED         what drives the game port: auto, mouse or stick\n"
    "  --tecmar-seg HEX        segment of the 16-colour board's 128 KB: A000, or C000-D000\n"
    "                          (default A000; C000 when kalido is given /u)\n"
    "  --disk-full             drive C: has no room left: every write to a file comes up short\n"
    "  --floppies N            floppy drives fitted, 0-2 (default 2; with one, B: is A: again)\n"
    "  --drive-a DIR, --drive-b DIR  the disk in A: or B: is the folder DIR (default: no disk)\n"
    "  --drive-a-protect       the disk in A: is write-protected (and --drive-b-protect)\n"
    "  --drive-a-empty         no disk in A: (and --drive-b-empty)\n"
    "  --env NAME=VALUE        a DOS environment string (repeatable; QZLPT is passed on)\n"
    "  --keyjoy                with /j, the keys around K move the pointer (sets KALKEYJOY=1)\n"
    "  --help-host             this text\n"
    "  --                      what follows goes to the program unchanged\n";

// Accepts the text only if strtol uses all of it and the number lies from lo to hi, both included;
// out keeps its old value on failure. With base 10, "640" passes and "640K" stops at the K and
// fails; with base 16, "A000" and "0xA000" give the same number. The test for empty text is needed
// because strtol reads "" as 0, which a range starting at 0 would accept.
bool ParseLong(const std::string& text, int base, long lo, long hi, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would make a good number fail.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, base);
    // An overflowing number comes back as the largest or smallest long. Where long has 32 bits
    // that equals the upper limit ParseFault passes, so only ERANGE tells the two apart.
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The part of argv[0] after the last slash, so "/opt/bin/kalido" gives "kalido"; a null or empty
// argv[0] gets a fixed name. RunHosted uses the result for messages, the window title and the page
// files.
std::string ProgramName(const char* argv0) {
    if (!argv0 || !*argv0) return "kalido";
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

// Splits at the first '@': "paper@500" is the fault "paper" after 500 bytes, and "off" alone
// counts as 0 bytes, so at once. "paper@" fails, because ParseLong refuses empty text. Both the
// count and the word are checked before anything is stored, so lpt is unchanged when this returns
// false.
bool ParseFault(const std::string& text, PrinterOptions& lpt) {
    const size_t at = text.find('@');
    const std::string kind = text.substr(0, at);
    long after = 0;
    if (at != std::string::npos && !ParseLong(text.substr(at + 1), 10, 0, 0x7FFFFFFF, after)) return false;
    if (kind == "off") {
        lpt.fault = platform::PrinterFault::NotSelected;
    } else if (kind == "paper") {
        lpt.fault = platform::PrinterFault::OutOfPaper;
    } else if (kind == "error") {
        lpt.fault = platform::PrinterFault::IoError;
    } else if (kind == "timeout") {
        lpt.fault = platform::PrinterFault::Timeout;
    } else {
        return false;
    }
    lpt.fault_after = uint64_t(after);
    return true;
}

// Replaces the value of a name already present, else appends the pair, so the last setting of a
// name wins and keeps the first one's place. Names are compared exactly, upper and lower case
// being different.
void SetEnv(platform::Config& config, const std::string& name, const std::string& value) {
    for (auto& [n, v] : config.environment) {
        if (n == name) {
            v = value;
            return;
        }
    }
    config.environment.emplace_back(name, value);
}

// The whole of a file, or false with errno saying why. A folder opens like a
// file on this system but gives no bytes; reading it fails, and so does this.
bool ReadFile(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    text.clear();
    char buf[65536];
    for (;;) {
        // A read may give less than the buffer holds, so only a count of 0 means the end. A read
        // interrupted by a signal (EINTR) is simply tried again.
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, size_t(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // close may change errno, and RunHosted prints the reason from errno after this
            // returns, so the value is put back.
            const int failure = errno;
            close(fd);
            errno = failure;
            return false;
        }
    }
    close(fd);
    return true;
}

}  // namespace

const char* HostHelp() { return kHelp; }

// Goes through argv once from left to right, so a later option overrides an earlier one; rules
// that involve two options wait until the loop is done. program_args holds argv's own pointers,
// not copies, so argv must outlive it. On failure options and program_args are left half filled,
// and the closing null is missing.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::vector<char*>& program_args,
                      std::string& error) {
    program_args.clear();
    if (argc > 0) program_args.push_back(argv[0]);
    platform::Config& config = options.config;
    // Done before the loop, so that an --env QZLPT=... on the command line replaces the inherited
    // value through SetEnv.
    if (const char* qzlpt = std::getenv("QZLPT")) SetEnv(config, "QZLPT", qzlpt);

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only two leading dashes mark a host option. Arguments such as "/u", "-x" or a lone "-"
        // go to the program untouched.
        if (arg.compare(0, 2, "--") != 0) {
            program_args.push_back(argv[i]);
            continue;
        }
        // The "--" itself is dropped; whatever comes after it is passed on, even if it looks like
        // a host option.
        if (arg == "--") {
            for (++i; i < argc; ++i) program_args.push_back(argv[i]);
            break;
        }
        // Split at the first '=' only, so "--env=NAME=VALUE" gives the name "--env" and the value
        // "NAME=VALUE".
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const bool inline_value = eq != std::string::npos;
        std::string value = inline_value ? arg.substr(eq + 1) : "";
        // For options without a value: "--crt" passes, while "--crt=1" sets the error and returns
        // false.
        const auto flag = [&]() {
            if (inline_value) error = name + " takes no value";
            return !inline_value;
        };
        // Finds the value after the '=' or else in the next argument, which is then skipped by
        // moving i on, even if it starts with "--". "--root=" counts as a value given but empty,
        // which is why options that need text test for empty themselves.
        const auto take = [&]() {
            if (inline_value) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // Returns false in every case, so that a branch can set the message and leave in one
        // statement.
        const auto bad = [&](const char* what) {
            error = name + ": " + what + ", not '" + value + "'";
            return false;
        };
        long n = 0;

        if (name == "--headless") {
            if (!flag()) return false;
            options.headless = true;
        } else if (name == "--script") {
            if (!take()) return false;
            if (value.empty()) return bad("expected a file name");
            options.script_path = value;
        } else if (name == "--root") {
            if (!take()) return false;
            struct stat st {};
            if (value.empty() || stat(value.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                error = "--root: no such directory: " + value;
                return false;
            }
            config.root_dir = value;
            options.root_given = true;
        } else if (name == "--memory") {
            if (!take()) return false;
            // Conventional memory ends at 640 KB, where the adapters begin.
            if (!ParseLong(value, 10, 64, 640, n)) return bad("expected kilobytes from 64 to 640");
            config.memory_kb = uint16_t(n);
        } else if (name == "--scale") {
            if (!take()) return false;
            if (!ParseLong(value, 10, 1, 16, n)) return bad("expected a whole number from 1 to 16");
            options.scale = int(n);
        } else if (name == "--integer-scale") {
            if (!flag()) return false;
            options.integer_scale = true;
        } else if (name == "--fullscreen") {
            if (!flag()) return false;
            options.fullscreen = true;
        } else if (name == "--crt") {
            if (!flag()) return false;
            options.crt = true;
        } else if (name == "--phosphor") {
            if (!take()) return false;
            if (value == "white") {
                options.phosphor = platform::Phosphor::White;
            } else if (value == "amber") {
                options.phosphor = platform::Phosphor::Amber;
            } else if (value == "green") {
                options.phosphor = platform::Phosphor::Green;
            } else {
                return bad("expected white, amber or green");
            }
        } else if (name == "--lpt1" || name == "--lpt2") {
            if (!take()) return false;
            if (value.empty()) return bad("expected a file name");
            config.lpt_path[name == "--lpt1" ? 0 : 1] = value;
        } else if (name == "--lpt1-png" || name == "--lpt2-png") {
            if (!take()) return false;
            // Tested while parsing, so a mistyped folder stops the run at once rather than at the
            // first printed sheet.
            if (!PageFolderExists(value)) return bad("expected a prefix in an existing folder");
            options.lpt[name == "--lpt1-png" ? 0 : 1].png_prefix = value;
        } else if (name == "--lpt1-fault" || name == "--lpt2-fault") {
            if (!take()) return false;
            if (!ParseFault(value, options.lpt[name == "--lpt1-fault" ? 0 : 1])) {
                return bad("expected off, paper, error or timeout, with @BYTES if it comes later");
            }
        } else if (name == "--no-mouse") {
            if (!flag()) return false;
            config.mouse_driver = false;
        } else if (name == "--no-gameport") {
            if (!flag()) return false;
            config.game_port = false;
        } else if (name == "--gameport") {
            if (!take()) return false;
            if (value == "auto") {
                config.game_port_feed = platform::GamePortFeed::Auto;
            } else if (value == "mouse") {
                config.game_port_feed = platform::GamePortFeed::Pointer;
            } else if (value == "stick") {
                config.game_port_feed = platform::GamePortFeed::Stick;
            } else {
                return bad("expected auto, mouse or stick");
            }
        } else if (name == "--tecmar-seg") {
            if (!take()) return false;
            // Below A000 the board would cover DOS memory; at A000 its upper
            // half is where the other adapters' memory would be, which is how
            // the board is made; anywhere else it must keep clear of them and
            // of the ROM.
            if (!ParseLong(value, 16, 0xA000, 0xD000, n) || (n != 0xA000 && n < 0xC000)) {
                return bad("expected A000, or C000 to D000 (the board's 128 KB must stay clear of the other "
                           "adapters at B000-BFFF and of the ROM at F000)");
            }
            // The board's 128 KB are 2000 hex paragraphs: from C000 it ends at E000, and from
            // D000, the highest value accepted, exactly at F000 where the ROM begins. B800 lies
            // within ParseLong's range but is refused by the second half of the test.
            config.tecmar_seg = uint16_t(n);
            options.tecmar_seg_given = true;
        } else if (name == "--disk-full") {
            if (!flag()) return false;
            config.disk_room = 0;
        } else if (name == "--floppies") {
            if (!take()) return false;
            if (!ParseLong(value, 10, 0, 2, n)) return bad("expected 0, 1 or 2");
            config.floppy_drives = uint8_t(n);
        } else if (name == "--drive-a" || name == "--drive-b") {
            if (!take()) return false;
            struct stat st {};
            if (value.empty() || stat(value.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                error = name + ": no such directory: " + value;
                return false;
            }
            config.floppy[name == "--drive-a" ? 0 : 1].dir = value;
        } else if (name == "--drive-a-protect" || name == "--drive-b-protect") {
            if (!flag()) return false;
            config.floppy[name == "--drive-a-protect" ? 0 : 1].write_protected = true;
        } else if (name == "--drive-a-empty" || name == "--drive-b-empty") {
            if (!flag()) return false;
            // An empty folder name is how the configuration says that there is no disk, so this
            // undoes a --drive-a given earlier, and a --drive-a given later puts a disk back.
            config.floppy[name == "--drive-a-empty" ? 0 : 1].dir.clear();
        } else if (name == "--env") {
            if (!take()) return false;
            const size_t at = value.find('=');
            // "=X" has no name and "X" has no '='; both are refused. "X=" is accepted and sets an
            // empty value, and "X=a=b" sets X to "a=b".
            if (at == 0 || at == std::string::npos) return bad("expected NAME=VALUE");
            SetEnv(config, value.substr(0, at), value.substr(at + 1));
        } else if (name == "--keyjoy") {
            if (!flag()) return false;
            SetEnv(config, "KALKEYJOY", "1");
        } else if (name == "--help-host") {
            if (!flag()) return false;
            options.help = true;
        } else {
            error = "unknown option " + name + " (--help-host lists the host's options)";
            return false;
        }
    }
    // Checked only after the loop, because --headless may follow --script on the command line.
    if (!options.script_path.empty() && !options.headless) {
        error = "--script needs --headless";
        return false;
    }
    // Looks at the drives that are not fitted, again after the loop because --floppies may come
    // last. With --floppies 1 only d = 1 is tested, so a folder for B: gives "--drive-b: the
    // machine has no drive B: (--floppies 1)"; with 2 the loop does not run.
    for (int d = config.floppy_drives; d < 2; ++d) {
        if (config.floppy[d].dir.empty()) continue;
        error = std::string("--drive-") + char('a' + d) + ": the machine has no drive " + char('A' + d) +
                ": (--floppies " + std::to_string(config.floppy_drives) + ")";
        return false;
    }
    // C programs may rely on argv[argc] being null. RunHosted takes this entry off the count
    // again.
    program_args.push_back(nullptr);
    return true;
}

// Failures before the machine is built return 2. An exception that escapes from the machine or the
// program is printed and returns 1, while platform::RunEnd is an ordinary way for the program to
// stop and carries its own status.
int RunHosted(int argc, char** argv, ProgramEntry entry, MachineFit fit) {
    const std::string name = ProgramName(argc > 0 ? argv[0] : nullptr);
    HostOptions options;
    std::vector<char*> program_args;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, program_args, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    // The help text needs neither the fit nor a window, so it comes before both. The whole command
    // line has been parsed by now, so a bad option beside --help-host is still reported instead.
    if (options.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (fit && !fit(program_args, options, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return 2;
    }

    std::unique_ptr<platform::Host> host;
    // A second, non-owning pointer to the object in host, kept because Finish is called on the
    // HeadlessHost type. It stays null for a window and is taken before the ownership moves.
    HeadlessHost* headless = nullptr;
    if (options.headless) {
        Script script;
        if (!options.script_path.empty()) {
            std::string text;
            if (!ReadFile(options.script_path, text)) {
                std::fprintf(stderr, "%s: cannot read script %s: %s\n", name.c_str(),
                             options.script_path.c_str(), std::strerror(errno));
                return 2;
            }
            try {
                script = ParseScript(text, options.script_path);
            } catch (const ScriptError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 2;
            }
        }
        auto h = std::make_unique<HeadlessHost>(std::move(script), options.phosphor, name);
        headless = h.get();
        host = std::move(h);
    } else {
        WindowOptions window;
        window.title = name;
        window.scale = options.scale;
        window.integer_scale = options.integer_scale;
        window.fullscreen = options.fullscreen;
        window.crt = options.crt;
        window.phosphor = options.phosphor;
        host = MakeWindowHost(window, error);
        if (!host) {
            std::fprintf(stderr, "%s: cannot open a window: %s (try --headless)\n", name.c_str(), error.c_str());
            return 2;
        }
    }

    int status = 0;
    // Declared outside the try block so that the page files outlive the machine, whose printers
    // keep callbacks pointing at them. The host is declared earlier still for the same reason.
    std::unique_ptr<PageFiles> pages[2];
    try {
        platform::Machine machine(options.config, host.get());
        for (int port = 0; port < 2; ++port) {
            const PrinterOptions& lpt = options.lpt[port];
            if (lpt.fault != platform::PrinterFault::None) machine.printers().SetFault(port, lpt.fault, lpt.fault_after);
            if (lpt.png_prefix.empty()) continue;
            pages[port] = std::make_unique<PageFiles>(lpt.png_prefix, port == 0 ? "lpt1" : "lpt2", name);
            PageFiles* files = pages[port].get();
            // The callback holds the PageFiles pointer by value; a reference to the loop's
            // variables would dangle once this round of the loop is over.
            machine.printers().RenderPages(port, [files](const platform::PrintedPage& p) { files->Write(p); });
        }
        // RunEnd is caught in here, not below, so that a program which stops this way still has
        // its last sheets finished and its headless run closed. Other exceptions go to the outer
        // handler and skip both.
        try {
            // The count leaves out the closing null: for the arguments name, "/u" and null the
            // program sees argc 2.
            status = entry(int(program_args.size()) - 1, program_args.data());
        } catch (const platform::RunEnd& end) {
            status = end.status;
        }
        // The sheet still in a printer comes out with whatever is on it.
        machine.printers().FinishPages();
        // Finish is handed the program's status and its answer takes that status's place, so it
        // must come after the program and its printing are done.
        if (headless) status = headless->Finish(status);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        return 1;
    }
    std::fflush(stdout);
    return status;
}

}  // namespace host
