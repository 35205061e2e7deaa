// kalido's start-up as a user meets it: the usage text when the mode or the
// device is missing, the early exits, and each display mode reached and left
// for text mode again at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

const char kUsage[] =
    "              Please enter one of the following \n"
    "              graphics modes after the program name:\n\n"
    "              /t      (TANDY 1000 320x200 16 color)\n"
    "              /h      (Hercules 720x348 2 color B/W)\n"
    "              /c      (CGA 320x200 4 color)\n"
    "              /b      (CGA 640x200 2 color B/W)\n\n"
    "              followed by one of the input devices below:\n\n"
    "              /j      (joystick)\n"
    "              /m      (MS mouse)\n"
    "              /k      (TANDY color mouse)\n\n"
    "              followed by any or none of the options below:\n\n"
    "              /f file (Load in picture file)\n"
    "              /p (n)  (Pause for n seconds and exit, default = 20 secs)\n"
    "              /z      (Pause then clear picture)\n\n"
    "              There must be at least one space before each choice.\n"
    "              Example: TANDY graphics mode with a MS mouse would be:\n"
    "              kalido /t /m \n";

TEST(StartUp, UsageTextWhenModeOrDeviceIsMissing) {
    const std::vector<std::vector<std::string>> cases = {{}, {"/t"}, {"/m"}, {"/x", "/q"}, {"t", "m"}};
    for (const auto& args : cases) {
        headless::Run run;
        run.ProgramArgs(args).Script("");
        EXPECT_EQ(run.out(), kUsage);
        EXPECT_EQ(run.status(), 2);
    }
}

// On the text screen each line of the usage text starts at the left edge
// (its 14 blanks, then the text), one screen row per line, blank lines kept.
TEST(StartUp, UsageTextStandsInLinesOnTheTextScreen) {
    headless::Run run;
    run.ProgramArgs({"/t"}).Script("final text\n");
    ASSERT_EQ(run.status(), 2) << run.err();
    const testsupport::PngImage& shot = run.Frame("text");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 200);
    std::vector<int> first_column;  // per 8-pixel text row: the first cell with ink, or -1
    for (int row = 0; row < 25; ++row) {
        int first = -1;
        for (int x = 0; x < 640 && first < 0; ++x) {
            for (int y = row * 8; y < row * 8 + 8; ++y) {
                if (shot.At(x, y) != 0) first = x / 8;
            }
        }
        first_column.push_back(first);
    }
    std::vector<int> expected;
    for (size_t at = 0, end; (end = std::string(kUsage).find('\n', at)) != std::string::npos; at = end + 1) {
        expected.push_back(end == at ? -1 : 14);
    }
    expected.resize(25, -1);
    EXPECT_EQ(first_column, expected);
}

TEST(StartUp, SmallMachineEndsWithTheMemoryMessage) {
    headless::Run run;
    run.ProgramArgs({"/t", "/m"}).HostOptions({"--memory", "256"}).Script("");
    EXPECT_EQ(run.status(), 4);
    // What DOS has free on a 256 KB machine, in hexadecimal paragraphs, then the verdict.
    EXPECT_TRUE(run.out().rfind(" Memory available = ", 0) == 0) << run.out();
    EXPECT_NE(run.out().find("H paragraphs\nNot enough memory\n"), std::string::npos) << run.out();
}

TEST(StartUp, NoMouseDriverEndsWithItsQuestion) {
    headless::Run run;
    run.ProgramArgs({"/t", "/m"}).HostOptions({"--no-mouse"}).Script("");
    EXPECT_EQ(run.status(), 3);
    EXPECT_EQ(run.out(), "\nIs the mouse connected and the driver installed? It is not responding.\n");
}

struct ModeCase {
    std::vector<std::string> args;
    int width, height, colours;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.args[0]; }

class DisplayMode : public ::testing::TestWithParam<ModeCase> {};

// The picture starts cleared to colour 0 (seen with the menu bar and the
// control panel off the screen); closing the window ends the program, which
// leaves the adapter in text mode 3.
TEST_P(DisplayMode, ReachedClearedAndLeftForTextMode) {
    const ModeCase& c = GetParam();
    headless::Run run;
    run.ProgramArgs(c.args).Script("key F9\nkey F10\nwait 2\nshot painting\nquit\nfinal ended\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    const testsupport::PngImage& shot = run.Frame("painting");
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    EXPECT_EQ(int(shot.palette.size()), c.colours);
    int coloured = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) coloured += shot.At(x, y) != 0;
    }
    // Only the cursor may stand on the cleared picture.
    EXPECT_LT(coloured, 200);
    const testsupport::PngImage& end = run.Frame("ended");
    EXPECT_EQ(end.width, 640);
    EXPECT_EQ(end.height, 200);
    EXPECT_EQ(int(end.palette.size()), 16);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, DisplayMode,
                         ::testing::Values(ModeCase{{"/t", "/m"}, 320, 200, 16},
                                           ModeCase{{"/c", "/m"}, 320, 200, 4},
                                           ModeCase{{"/b", "/m"}, 640, 200, 2},
                                           ModeCase{{"/h", "/m"}, 720, 348, 2},
                                           ModeCase{{"/x", "/m"}, 320, 200, 16},
                                           ModeCase{{"/w", "/m"}, 640, 200, 16}));

// With /u the 16-colour board's memory is at C000, where the program then
// draws; an explicit --tecmar-seg is taken as it stands, even when it
// disagrees. The arrow at least shows when the board shows the program.
TEST(StartUp, BoardMemorySitsWhereTheOptionsPutIt) {
    struct Case {
        std::vector<std::string> args, host;
        bool shown;
    };
    const Case cases[] = {
        {{"/x", "/m"}, {}, true},
        {{"/x", "/u", "/m"}, {}, true},
        {{"/w", "/U", "/m"}, {}, true},
        {{"/u", "/x", "/m"}, {"--tecmar-seg", "C000"}, true},
        {{"/x", "/u", "/m"}, {"--tecmar-seg", "A000"}, false},
        {{"/x", "/m"}, {"--tecmar-seg", "C000"}, false},
        // A picture named /u is no option.
        {{"/x", "/m", "/f", "/u"}, {}, true},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.host) what += a + " ";
        for (const std::string& a : c.args) what += a + " ";
        SCOPED_TRACE(what);
        headless::Run run;
        run.ProgramArgs(c.args).HostOptions(c.host).Script("move 100 80\nshot painting\nquit\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        const testsupport::PngImage& shot = run.Frame("painting");
        int lit = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) lit += shot.At(x, y) != 0;
        }
        EXPECT_EQ(lit > 0, c.shown) << lit;
    }
}

TEST(StartUp, PauseWithoutZapEndsTheProgramAfterItsTime) {
    headless::Run run;
    // 5 seconds are 90 ticks: still showing after 80, ended after 100. The
    // idle polls first let start-up reach the pause.
    run.ProgramArgs({"/t", "/m", "/p", "5"})
        .Script("idle 10\nwait 80\nshot during\nwait 20\nshot late\n");
    EXPECT_EQ(run.status(), 3) << "the program ends before the script: " << run.err();
    EXPECT_EQ(run.Frame("during").width, 320);
}

TEST(StartUp, KeyDuringThePauseStartsPainting) {
    headless::Run run;
    run.ProgramArgs({"/t", "/m", "/p", "5"}).Script("idle 10\nwait 10\nkey a\nwait 200\nshot painting\n");
    EXPECT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(run.Frame("painting").width, 320);
}

}  // namespace
