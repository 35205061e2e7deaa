// The keyboard joystick: when it is put on the keyboard interrupt, which
// keys it takes from the BIOS, and the velocity and buttons of the keys held.
#include <gtest/gtest.h>

#include "graphics/cgraph.h"
#include "input/inpdev.h"
#include "input/joystick.h"
#include "input/keyjoy.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"

namespace kalido {
namespace {

// Scan codes as the keyboard sends them for a press. Releases go through the down flag of Key(),
// so no separate release codes are needed.
constexpr uint8_t kU = 0x16, kI = 0x17, kJ = 0x24, kL = 0x26, kComma = 0x33, kS = 0x1F, kZ = 0x2C,
                  kIns = 0x52, kBackslash = 0x2B, kDel = 0x53;

// Both axes in one value, so that a single EXPECT_EQ checks JOYX and JOYY of the same read.
struct Velocity {
    int16_t x, y;
    friend bool operator==(const Velocity&, const Velocity&) = default;
};
// Lets gtest print a failed Velocity as "x,y". It has to stand in Velocity's own namespace to be
// found by argument lookup.
std::ostream& operator<<(std::ostream& os, const Velocity& v) { return os << v.x << "," << v.y; }

platform::Config Environment(std::vector<std::pair<std::string, std::string>> env) {
    platform::Config c;
    c.game_port = false;  // the keys alone
    c.environment = std::move(env);
    return c;
}

class KeyJoyTest : public ::testing::Test {
protected:
    // A null keyjoy leaves KALKEYJOY out of the environment altogether, which is a different case
    // from setting it to some other value. Both arms name the environment's type because the
    // conditional needs one common type.
    explicit KeyJoyTest(const char* keyjoy = "1")
        : m(Environment(keyjoy ? decltype(platform::Config::environment){{"KALKEYJOY", keyjoy}}
                               : decltype(platform::Config::environment){}),
            nullptr) {
        saved_wide_ = NWIDE;
        saved_high_ = NHIGH;
        NWIDE = 320;
        NHIGH = 200;
        // Uncalibrated, with the pointer in the middle of the 320 x 200 picture. JOYVY counts
        // quarter rows, so 400 is row 100.
        JOYCALIB = 0;
        JOYVX = 160;
        JOYVY = 400;
        KeyBeJoy = 1;
        inDevice = 1;
    }
    ~KeyJoyTest() override {
        // Takes the handler off the keyboard interrupt while the machine still exists: m is a
        // member and is destroyed after this body has run.
        killMouse();
        KeyBeJoy = 0;
        inDevice = 0;
        NWIDE = saved_wide_;
        NHIGH = saved_high_;
    }

    void Key(uint8_t scan, bool down, bool grey = false) {
        m.keyboard().HostKey({scan, down, grey});
        platform::Delay(1);  // delivered at the next platform call
    }
    void Press(uint8_t scan) { Key(scan, true); }
    void Release(uint8_t scan) { Key(scan, false); }
    // Calls JOYSTICK directly, so it gives the velocity of one read without moving a pointer as
    // JRDMOUSE does.
    Velocity Read() {
        JOYSTICK();
        return {JOYX, JOYY};
    }
    // The first reads of a press are the slow start.
    Velocity ReadPastStart() {
        // Six reads use up the slow start, and the seventh is the first at full speed.
        for (int i = 0; i < 6; ++i) Read();
        return Read();
    }

    platform::Machine m;

private:
    int16_t saved_wide_ = 0, saved_high_ = 0;
};

TEST_F(KeyJoyTest, FirstJoystickReadInstallsAndKillMouseRemoves) {
    // Interrupt 9 is the keyboard's hardware interrupt. The vector is noted before the first read,
    // since that read replaces it.
    const platform::FarAddr bios = m.GetVector(9);
    EXPECT_EQ(KeyJoyInstalled(), 0);
    Read();
    EXPECT_EQ(KeyJoyInstalled(), 1);
    EXPECT_FALSE(m.GetVector(9) == bios);
    killMouse();
    EXPECT_EQ(KeyJoyInstalled(), 0);
    EXPECT_EQ(m.GetVector(9), bios);
    // Keys are the BIOS's again.
    Press(kL);
    EXPECT_EQ(m.keyboard().Waiting(), 1);
}

TEST_F(KeyJoyTest, NotInstalledWithoutTheJoystickOption) {
    KeyBeJoy = 0;
    Read();
    EXPECT_EQ(KeyJoyInstalled(), 0);
}

class KeyJoyNotAsked : public KeyJoyTest {
protected:
    KeyJoyNotAsked() : KeyJoyTest(nullptr) {}
};

TEST_F(KeyJoyNotAsked, OffByDefault) {
    Read();
    EXPECT_EQ(KeyJoyInstalled(), 0);
    Press(kL);
    EXPECT_EQ(m.keyboard().Waiting(), 1);
    EXPECT_EQ(Read(), (Velocity{0, 0}));
}

class KeyJoyAskedOtherwise : public KeyJoyTest {
protected:
    KeyJoyAskedOtherwise() : KeyJoyTest("0") {}
};

TEST_F(KeyJoyAskedOtherwise, OnlyOneSwitchesItOn) {
    Read();
    EXPECT_EQ(KeyJoyInstalled(), 0);
}

// The slow start gives a quarter of the speed for six reads: 63 >> 2 is 15, then the full 63.
TEST_F(KeyJoyTest, DirectionKeysAreTakenAndMoveSlowlyAtFirst) {
    Read();
    Press(kL);
    EXPECT_EQ(m.keyboard().Waiting(), 0);  // the BIOS never saw it
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Read(), (Velocity{15, 0})) << i;
    EXPECT_EQ(Read(), (Velocity{63, 0}));
    // A second press with no release between is how a held key repeats. Had it restarted the slow
    // start, the next read would give 15 again.
    Press(kL);  // the key repeating is no new press
    EXPECT_EQ(Read(), (Velocity{63, 0}));
    Release(kL);
    EXPECT_EQ(m.keyboard().Waiting(), 0);
    EXPECT_EQ(Read(), (Velocity{0, 0}));
}

TEST_F(KeyJoyTest, EachKeyHasItsDirection) {
    struct Case {
        uint8_t scan;
        Velocity v;
    };
    // The eight keys lie in a ring on the keyboard, and each points the way it lies from the
    // centre. Positive y is down, so the upper row has -63.
    const Case cases[] = {
        {0x16, {-63, -63}}, {0x17, {0, -63}}, {0x18, {63, -63}}, {0x24, {-63, 0}},
        {0x26, {63, 0}},    {0x32, {-63, 63}}, {0x33, {0, 63}},  {0x34, {63, 63}},
    };
    Read();
    for (const Case& c : cases) {
        Press(c.scan);
        EXPECT_EQ(ReadPastStart(), c.v) << int(c.scan);
        Release(c.scan);
    }
}

TEST_F(KeyJoyTest, TwoKeysHeldPointBetweenThem) {
    Read();
    Press(kI);
    Press(kL);
    // The shift rounds downwards, so 63 halves to 31 but -63 to -32.
    EXPECT_EQ(ReadPastStart(), (Velocity{31, -32}));  // (0 + 63) >> 1, (-63 + 0) >> 1
    // Each further key halves the sum again, in the order of the keys:
    // I, then J to (-32, -32), then L to (15, -16).
    Press(kJ);
    EXPECT_EQ(ReadPastStart(), (Velocity{15, -16}));
}

TEST_F(KeyJoyTest, SlowKeyQuartersTheSpeed) {
    Read();
    Press(kS);
    EXPECT_EQ(m.keyboard().Waiting(), 0);
    Press(kComma);
    // The two quarterings add up during the slow start: 63 >> 2 is 15, and 15 >> 2 is 3. After it
    // only the slow key's remains, which gives 15.
    EXPECT_EQ(Read(), (Velocity{0, 3}));
    EXPECT_EQ(ReadPastStart(), (Velocity{0, 15}));
    Release(kS);
    // Full speed at once: letting go of the slow key does not begin the slow start of the held
    // direction key again.
    EXPECT_EQ(Read(), (Velocity{0, 63}));
}

TEST_F(KeyJoyTest, ButtonKeys) {
    int16_t x = 0, y = 0;
    // This read puts the handler in place. Without it the first press below would go to the BIOS.
    JRDMOUSE(&x, &y);
    struct Case {
        uint8_t scan;
        int16_t buttons;
    };
    for (const Case& c : {Case{kIns, 1}, Case{0x55, 1}, Case{kBackslash, 1}, Case{kZ, 2}, Case{kDel, 2}}) {
        Press(c.scan);
        EXPECT_EQ(JRDMOUSE(&x, &y), c.buttons) << int(c.scan);
        Release(c.scan);
        EXPECT_EQ(JRDMOUSE(&x, &y), 0) << int(c.scan);
    }
    Press(kIns);
    Press(kZ);
    // The two buttons are separate bits, 1 and 2, so holding a key of each gives 3.
    EXPECT_EQ(JRDMOUSE(&x, &y), 3);
    EXPECT_EQ(m.keyboard().Waiting(), 0);
}

TEST_F(KeyJoyTest, KeysMoveThePointer) {
    int16_t x = 0, y = 0;
    JRDMOUSE(&x, &y);
    Press(kU);
    // A single read, still in the slow start: x goes from 160 to 144, and y from 400 to 384
    // quarter rows, which is row 96.
    JRDMOUSE(&x, &y);
    EXPECT_EQ(x, 160 - 16);  // -126 >> 3
    EXPECT_EQ(y, (400 - 16) / 4);
}

TEST_F(KeyJoyTest, OtherKeysGoToTheBios) {
    Read();
    Press(0x1E);  // a
    Release(0x1E);
    // One key waits, not two: the release passes through as well but puts no character in the
    // buffer.
    ASSERT_EQ(m.keyboard().Waiting(), 1);
    EXPECT_EQ(getch(), 'a');
}

TEST_F(KeyJoyTest, CtrlKeepsTheKeysForCommands) {
    Read();
    Press(platform::scan::Ctrl);
    Press(kU);
    Release(kU);
    Release(platform::scan::Ctrl);
    ASSERT_EQ(m.keyboard().Waiting(), 1);
    // Control characters number the letters from 1, and U is the 21st: 0x15.
    EXPECT_EQ(getch(), 0x15);  // Ctrl+U
    EXPECT_EQ(Read(), (Velocity{0, 0}));
}

TEST_F(KeyJoyTest, KeyReleasedWhileCtrlIsDownStopsMoving) {
    Read();
    Press(kL);
    Press(platform::scan::Ctrl);
    // The handler took the press, so it must also see this release although Ctrl sends keys to the
    // BIOS. If it missed it, the direction would stay held and the pointer would run on.
    Release(kL);
    Release(platform::scan::Ctrl);
    EXPECT_EQ(Read(), (Velocity{0, 0}));
    EXPECT_EQ(m.keyboard().Waiting(), 0);
}

TEST_F(KeyJoyTest, GreyKeysStayTheBios) {
    Read();
    // The scan code is that of kIns, a button key in ButtonKeys. The prefix alone tells the two
    // apart.
    Key(kIns, true, true);  // the grey Insert, behind its E0 prefix
    Key(kIns, false, true);
    EXPECT_EQ(m.keyboard().Waiting(), 1);
    EXPECT_EQ(KEYBTNS(), 0);
    // The BIOS has forgotten the prefix: the next key is an ordinary one.
    Press(0x1E);
    EXPECT_EQ(m.keyboard().Waiting(), 2);
}

TEST_F(KeyJoyTest, KeysPassWhileTheOptionIsOff) {
    Read();
    // Switched off after the handler went in and without killMouse, so the option has to count at
    // each key and not just at installation.
    KeyBeJoy = 0;
    Press(kL);
    EXPECT_EQ(m.keyboard().Waiting(), 1);
    EXPECT_EQ(Read(), (Velocity{0, 0}));
}

TEST(DosEnvironment, GetEnvFindsExactNames) {
    platform::Machine m(Environment({{"KALKEYJOY", "1"}, {"PATH", "C:\\"}, {"B", "x=y"}, {"EMPTY", ""}}), nullptr);
    EXPECT_STREQ(GetEnv("KALKEYJOY"), "1");
    EXPECT_STREQ(GetEnv("PATH"), "C:\\");
    // The name ends at the first equals sign, and a later one belongs to the value.
    EXPECT_STREQ(GetEnv("B"), "x=y");
    EXPECT_STREQ(GetEnv("EMPTY"), "");
    // A name that is the beginning of a stored one, then one that is longer than it: neither may
    // match.
    EXPECT_EQ(GetEnv("KALKEY"), nullptr);
    EXPECT_EQ(GetEnv("KALKEYJOYS"), nullptr);
    EXPECT_EQ(GetEnv("path"), nullptr);
    // "x" stands before an equals sign only inside the value of B, so the search must compare at
    // the start of each string.
    EXPECT_EQ(GetEnv("x"), nullptr);
}

TEST(DosEnvironment, UnterminatedBlockEndsTheSearch) {
    platform::Machine m(Environment({}), nullptr);
    platform::Regs r;
    // DOS function 62h returns the segment of the program's PSP in BX. The word at offset 2Ch
    // there is the segment of the environment, which is redirected below.
    r.ax = 0x6200;
    platform::Int86(0x21, r);
    // A block of 32 KB holding one string that never ends.
    constexpr uint16_t kBlock = 0x8000;
    platform::PokeW(r.bx, 0x2C, kBlock);
    platform::Poke(kBlock, 0, 'A');
    platform::Poke(kBlock, 1, '=');
    // Fills the block to its last byte, so no zero ends the string. Even "A", whose name matches,
    // must give null, because its value has no end within the block.
    for (uint16_t i = 2; i < 0x8000; ++i) platform::Poke(kBlock, i, 'x');
    EXPECT_EQ(GetEnv("A"), nullptr);
    EXPECT_EQ(GetEnv("B"), nullptr);
}

}  // namespace
}  // namespace kalido
