// The host's command-line options: what they set, what they leave to the
// program, and the one-line errors of bad ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/run.h"

namespace host {
namespace {

// Feeds command lines to ParseHostOptions and checks what comes back: the HostOptions it fills,
// the arguments it leaves to the program and the text of the error. Each test goes through Parse,
// which puts kalido in front as argv[0] and gathers the results in a Parsed that outlives the
// argument strings. No program is run, but directory options are checked against the real file
// system. The variable QZLPT is read from the process environment, so tests that compare the whole
// environment list need it unset when they start.
struct Parsed {
    bool ok = false;
    HostOptions options;
    std::vector<std::string> program;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    // Done before any pointer is taken, since an insert can move the strings and leave argv
    // pointing at old memory.
    args.insert(args.begin(), "kalido");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p;
    std::vector<char*> rest;
    p.ok = ParseHostOptions(int(argv.size()), argv.data(), p.options, rest, p.error);
    for (char* a : rest) {
        // The pointers lead into args, which ends with this call, so the texts are copied. A null
        // entry is skipped because no string can be built from it.
        if (a) p.program.push_back(a);
    }
    return p;
}

TEST(HostOptions, ProgramArgumentsStayInOrderBehindArgvZero) {
    // 256 is used up as the value of --memory, while the slash arguments keep their order although
    // options stand between them.
    const Parsed p = Parse({"/t", "--headless", "/m", "--memory", "256", "/f", "x.lbm"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.program, (std::vector<std::string>{"kalido", "/t", "/m", "/f", "x.lbm"}));
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.config.memory_kb, 256);
}

TEST(HostOptions, EveryOptionSetsItsValue) {
    // Values come both as the next argument and after an equals sign. In --env=B=x=y the first
    // equals sign ends the option and the second ends the variable's name, so B gets x=y.
    const Parsed p = Parse({"--headless", "--script", "s.ks", "--root", ".", "--scale=2", "--integer-scale",
                            "--fullscreen", "--crt", "--phosphor", "amber", "--lpt1", "a.prn", "--lpt2=b.prn", "--no-mouse",
                            "--no-gameport", "--gameport", "stick", "--tecmar-seg", "0xC000", "--env", "A=1",
                            "--env=B=x=y"});
    ASSERT_TRUE(p.ok) << p.error;
    const HostOptions& o = p.options;
    EXPECT_EQ(o.script_path, "s.ks");
    EXPECT_EQ(o.config.root_dir, ".");
    EXPECT_TRUE(o.root_given);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.integer_scale);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.crt);
    EXPECT_EQ(o.phosphor, platform::Phosphor::Amber);
    EXPECT_EQ(o.config.lpt_path[0], "a.prn");
    EXPECT_EQ(o.config.lpt_path[1], "b.prn");
    EXPECT_FALSE(o.config.mouse_driver);
    // --no-gameport and --gameport set separate fields, so the feed is recorded even with the port
    // switched off.
    EXPECT_FALSE(o.config.game_port);
    EXPECT_EQ(o.config.game_port_feed, platform::GamePortFeed::Stick);
    EXPECT_EQ(o.config.tecmar_seg, 0xC000);
    const std::vector<std::pair<std::string, std::string>> env{{"A", "1"}, {"B", "x=y"}};
    EXPECT_EQ(o.config.environment, env);
    EXPECT_EQ(p.program, (std::vector<std::string>{"kalido"}));
}

TEST(HostOptions, ScanLinesAndAChosenRootOnlyWhenAsked) {
    const Parsed p = Parse({"/t", "/m"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_FALSE(p.options.crt);
    EXPECT_FALSE(p.options.root_given);
    // --crt is a plain switch: a value is an error, even one that agrees with it.
    EXPECT_FALSE(Parse({"--crt=on"}).ok);
}

TEST(HostOptions, DoubleDashPassesTheRestToTheProgram) {
    const Parsed p = Parse({"--headless", "--", "--memory", "/t"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.program, (std::vector<std::string>{"kalido", "--memory", "/t"}));
    // Behind the double dash --memory is the program's own argument, so the host's setting keeps
    // its default of 640. The double dash itself is dropped.
    EXPECT_EQ(p.options.config.memory_kb, 640);
}

TEST(HostOptions, QzlptOfTheHostIsPassedOnUnlessGivenAgain) {
    setenv("QZLPT", "printer\\epson.lpt", 1);
    Parsed p = Parse({});
    ASSERT_TRUE(p.ok);
    const std::vector<std::pair<std::string, std::string>> inherited{{"QZLPT", "printer\\epson.lpt"}};
    EXPECT_EQ(p.options.config.environment, inherited);
    // An --env of the same name takes the place of the inherited entry: the list ends up with one
    // QZLPT, not two.
    p = Parse({"--env", "QZLPT=mine.lpt"});
    const std::vector<std::pair<std::string, std::string>> replaced{{"QZLPT", "mine.lpt"}};
    EXPECT_EQ(p.options.config.environment, replaced);
    // The variable belongs to the whole process; left set, it would add an entry to the lists that
    // other tests compare in full.
    unsetenv("QZLPT");
    EXPECT_TRUE(Parse({}).options.config.environment.empty());
}

TEST(HostOptions, KeyjoyAsksTheProgramForTheKeyboardJoystick) {
    const Parsed p = Parse({"--keyjoy", "/j"});
    ASSERT_TRUE(p.ok) << p.error;
    // The request travels to the program as an entry in the same list that --env fills.
    const std::vector<std::pair<std::string, std::string>> env{{"KALKEYJOY", "1"}};
    EXPECT_EQ(p.options.config.environment, env);
    EXPECT_EQ(p.program, (std::vector<std::string>{"kalido", "/j"}));
    EXPECT_FALSE(Parse({"--keyjoy=0"}).ok);
}

// Common start of the segment errors, to which each case adds the refused text in quotes. That
// part is made a std::string because two char arrays cannot be joined with +.
const char kBadBoardSeg[] =
    "--tecmar-seg: expected A000, or C000 to D000 (the board's 128 KB must stay clear of the other "
    "adapters at B000-BFFF and of the ROM at F000), not ";

TEST(HostOptions, BoardSegmentsClearOfTheAdaptersAndTheRom) {
    // A segment step is 16 bytes, so the board's 128 KB spans 0x2000 segments. From D000 it ends
    // just below F000, the highest fit; D001, refused further down, would reach 16 bytes into the
    // ROM. Digits are read as hexadecimal in either case, with no 0x needed.
    for (const char* seg : {"A000", "C000", "c800", "D000"}) {
        SCOPED_TRACE(seg);
        const Parsed p = Parse({"--tecmar-seg", seg});
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.options.config.tecmar_seg, std::strtol(seg, nullptr, 16));
        EXPECT_TRUE(p.options.tecmar_seg_given);
    }
    // Tells a segment the user chose from the default one.
    EXPECT_FALSE(Parse({}).options.tecmar_seg_given);
}

TEST(HostOptions, FloppyDrivesTheirDisksAndTheirNotches) {
    // Order matters for drive A: --drive-a-empty comes after --drive-a and takes its directory
    // away. Protection is set per drive, so only B has it.
    Parsed p = Parse({"--drive-a", ".", "--drive-b=/", "--drive-b-protect", "--drive-a-empty"});
    ASSERT_TRUE(p.ok) << p.error;
    const platform::Config& c = p.options.config;
    EXPECT_EQ(c.floppy_drives, 2);
    EXPECT_EQ(c.floppy[0].dir, "") << "emptied again";
    EXPECT_FALSE(c.floppy[0].write_protected);
    EXPECT_EQ(c.floppy[1].dir, "/");
    EXPECT_TRUE(c.floppy[1].write_protected);
    p = Parse({"--floppies", "1", "--drive-a", "."});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.config.floppy_drives, 1);
    EXPECT_EQ(Parse({}).options.config.floppy[0].dir, "");
}

TEST(HostOptions, BadOptionsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Several cases mark where a rule draws its line. /etc/passwd exists but is no directory;
    // --lpt1= has a value, though an empty one, while --memory alone has none; B8G0 is refused
    // although it starts with valid digits. A drive that --floppies rules out is an error
    // whichever of the two options comes first.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate (--help-host lists the host's options)"},
        {{"--script", "s.ks"}, "--script needs --headless"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--root", "/no/such/folder"}, "--root: no such directory: /no/such/folder"},
        {{"--root", "/etc/passwd"}, "--root: no such directory: /etc/passwd"},
        {{"--memory", "lots"}, "--memory: expected kilobytes from 64 to 640, not 'lots'"},
        {{"--memory", "32"}, "--memory: expected kilobytes from 64 to 640, not '32'"},
        {{"--memory"}, "--memory needs a value"},
        {{"--scale", "0"}, "--scale: expected a whole number from 1 to 16, not '0'"},
        {{"--phosphor", "blue"}, "--phosphor: expected white, amber or green, not 'blue'"},
        {{"--gameport", "wheel"}, "--gameport: expected auto, mouse or stick, not 'wheel'"},
        {{"--tecmar-seg", "B8G0"}, kBadBoardSeg + std::string("'B8G0'")},
        // Over DOS memory, over the other adapters' memory at B000-BFFF, over the ROM at F000.
        {{"--tecmar-seg", "1000"}, kBadBoardSeg + std::string("'1000'")},
        {{"--tecmar-seg", "9000"}, kBadBoardSeg + std::string("'9000'")},
        {{"--tecmar-seg", "A800"}, kBadBoardSeg + std::string("'A800'")},
        {{"--tecmar-seg", "B000"}, kBadBoardSeg + std::string("'B000'")},
        {{"--tecmar-seg", "BFFF"}, kBadBoardSeg + std::string("'BFFF'")},
        {{"--tecmar-seg", "D001"}, kBadBoardSeg + std::string("'D001'")},
        {{"--tecmar-seg", "E000"}, kBadBoardSeg + std::string("'E000'")},
        {{"--env", "NOVALUE"}, "--env: expected NAME=VALUE, not 'NOVALUE'"},
        {{"--env", "=x"}, "--env: expected NAME=VALUE, not '=x'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--lpt1="}, "--lpt1: expected a file name, not ''"},
        {{"--floppies", "3"}, "--floppies: expected 0, 1 or 2, not '3'"},
        {{"--drive-a", "/no/such/folder"}, "--drive-a: no such directory: /no/such/folder"},
        {{"--drive-b"}, "--drive-b needs a value"},
        {{"--drive-a-protect=1"}, "--drive-a-protect takes no value"},
        {{"--drive-b", ".", "--floppies", "1"}, "--drive-b: the machine has no drive B: (--floppies 1)"},
        {{"--floppies=0", "--drive-a", "."}, "--drive-a: the machine has no drive A: (--floppies 0)"},
    };
    for (const Case& c : cases) {
        // The cases share one loop, so a failure needs the first argument to show which one it
        // was.
        SCOPED_TRACE(c.args[0]);
        const Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok);
        // Compared whole, so any change to the wording of an error has to be made here as well.
        EXPECT_EQ(p.error, c.error);
    }
}

}  // namespace
}  // namespace host
