// The command line: only the letter after '/' counts, later options win,
// /f takes the next argument whatever it is, /p takes a number only when
// one follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/iomenu.h"
#include "input/cmouse.h"
#include "input/inpdev.h"
#include "input/keyjoy.h"
#include "platform/machine.h"
#include "shell/gconfig.h"
#include "shell/main.h"

namespace kalido {
namespace {

// The defaults are the result expected from an empty command line, as the first row of the table
// checks. A mode of -1 means that no option chose one.
struct Settings {
    int16_t mode = -1;
    int16_t dev_given = 0;
    int16_t device = 3;
    int16_t key_joy = 0;
    int16_t tec = 0;
    int16_t high = 0;
    int16_t excl = 0;
    int16_t load = 0;
    std::string name;
    int16_t pause = 0;
    int16_t zap = 0;
    int16_t pause_time = 360;
};

struct Case {
    std::vector<std::string> args;
    Settings want;
};

// The settings are globals that outlive a case, so those assigned here start afresh for each call.
// The arguments are taken by value because argv needs writable strings that live through GetCmdLn.
Settings Parse(std::vector<std::string> args) {
    initMode = -1;
    devGiven = exclBox = initialLoad = pauseFlag = zapFlag = 0;
    pauseTime = 360;
    highMem = 0;
    SetCurName("");
    std::vector<char*> argv{const_cast<char*>("kalido")};
    for (std::string& a : args) argv.push_back(a.data());
    GetCmdLn(int(argv.size()), argv.data());
    // The values are matched to the members by position, so this list must keep the order in which
    // Settings declares them. A new member also needs adding to the comparison and to the printing
    // below.
    return Settings{initMode, devGiven, inDevice, KeyBeJoy, haveTec, highMem, exclBox,
                    initialLoad, std::string(picDir) + picName, pauseFlag, zapFlag, pauseTime};
}

bool operator==(const Settings& a, const Settings& b) {
    return a.mode == b.mode && a.dev_given == b.dev_given && a.device == b.device &&
           a.key_joy == b.key_joy && a.tec == b.tec && a.high == b.high && a.excl == b.excl &&
           a.load == b.load && a.name == b.name && a.pause == b.pause && a.zap == b.zap &&
           a.pause_time == b.pause_time;
}

// GoogleTest uses this operator to print both sides of a failed comparison.
std::ostream& operator<<(std::ostream& os, const Settings& s) {
    return os << "{mode " << s.mode << " given " << s.dev_given << " dev " << s.device << " keyjoy "
              << s.key_joy << " tec " << s.tec << " high " << s.high << " excl " << s.excl
              << " load " << s.load << " '" << s.name << "' pause " << s.pause << " zap " << s.zap
              << " time " << s.pause_time << "}";
}

// A row names only what differs from the defaults. The parameter is a plain function pointer, so
// the lambdas passed in cannot capture anything.
Settings With(void (*edit)(Settings&)) {
    Settings s;
    edit(s);
    return s;
}

TEST(CommandLine, SettingsFromArguments) {
    // Several rows pin down precedence and odd input. With /t /m /b the last mode wins, giving 3,
    // while /m still counts. A final /f without a name changes nothing, and /f /t loads a picture
    // called /T instead of setting mode 9. The number after /p is scaled by 18, so 5 gives 90, and
    // abc counts as 0.
    const Case cases[] = {
        {{}, {}},
        {{"/t"}, With([](Settings& s) { s.mode = 9; })},
        {{"/m"}, With([](Settings& s) { s.dev_given = 1; })},
        {{"/t", "/m", "/b"}, With([](Settings& s) { s.mode = 3; s.dev_given = 1; })},
        {{"/tandy", "/MOUSE"}, With([](Settings& s) { s.mode = 9; s.dev_given = 1; })},
        {{"/H", "/C"}, With([](Settings& s) { s.mode = 0; })},
        {{"t", "m", "-t", "/q"}, {}},
        {{"/x"}, With([](Settings& s) { s.mode = 4; s.tec = 1; })},
        {{"/w", "/u", "/e"}, With([](Settings& s) { s.mode = 5; s.tec = 1; s.high = 1; s.excl = 1; })},
        {{"/j", "/m"}, With([](Settings& s) { s.dev_given = 1; s.device = 1; s.key_joy = 1; })},
        {{"/m", "/j"}, With([](Settings& s) { s.dev_given = 1; s.device = 1; s.key_joy = 1; })},
        {{"/k"}, With([](Settings& s) { s.dev_given = 1; s.device = 4; })},
        {{"/k", "/j"}, With([](Settings& s) { s.dev_given = 1; s.device = 1; s.key_joy = 1; })},
        {{"/p", "/z"}, With([](Settings& s) { s.pause = 1; s.zap = 1; })},
        {{"/p", "5"}, With([](Settings& s) { s.pause = 1; s.pause_time = 90; })},
        {{"/p", "/f", "x.lbm"},
         With([](Settings& s) { s.pause = 1; s.load = 1; s.name = "X.LBM"; })},
        {{"/f"}, {}},
        {{"/f", "/t"}, With([](Settings& s) { s.load = 1; s.name = "/T"; })},
        {{"/f", "lores\\paintcan", "/z", "/p", "5"},
         With([](Settings& s) {
             s.load = 1;
             s.name = "LORES\\PAINTCAN";
             s.pause = s.zap = 1;
             s.pause_time = 90;
         })},
        {{"/p", "abc"}, With([](Settings& s) { s.pause = 1; s.pause_time = 0; })},
    };
    for (const Case& c : cases) {
        // Each case gets its own machine. killMouse runs at the end of the loop body, while that
        // machine still exists.
        platform::Machine m(platform::Config{}, nullptr);
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(Parse(c.args), c.want) << "kalido " << line;
        killMouse();
    }
}

TEST(CommandLine, ColourMouseOptionPutsInItsDriverEvenWhenAnotherDeviceFollows) {
    platform::Machine m(platform::Config{}, nullptr);
    // /j has the last word on inDevice, but the driver that /k put in stays until killMouse takes
    // it out.
    Parse({"/k", "/j"});
    EXPECT_EQ(inDevice, 1);
    EXPECT_TRUE(CMouseInstalled());
    killMouse();
    EXPECT_FALSE(CMouseInstalled());
}

}  // namespace
}  // namespace kalido
