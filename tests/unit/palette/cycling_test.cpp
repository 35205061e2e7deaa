// Colour cycling on the timer tick: which registers rotate at which tick
// for ranges of every kind, starting and stopping, pausing and resuming with
// the phase kept, and the tick hook driving it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "palette/ccycle.h"
#include "palette/intr.h"
#include "palette/palette.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace kalido {
namespace {

using Regs16 = std::array<int, 16>;

// Drives colour cycling on a simulated machine and compares the palette registers it leaves
// behind. The array palette holds the real colours, and cycling rotates just the hardware
// registers, so stopping can show the real ones again. Most tests fill cycles, start, call the
// tick handler directly and read the registers back; the last two install the timer hook and let
// the machine deliver the ticks. Ranges and running flags are globals, so the fixture sets them up
// and resets them around each test.
constexpr int16_t kFwd = kRangeCycles, kRev = kRangeCycles | kRangeReverse;

// Register i showing colour i.
Regs16 Identity() {
    Regs16 r;
    for (int i = 0; i < 16; ++i) r[i] = i;
    return r;
}

class Cycling : public ::testing::Test {
protected:
    Cycling() {
        // The member m_ is built before this body runs, so setpalette already has a machine to
        // write to. Identity colours make a register's value tell where it came from.
        for (int i = 0; i < 16; ++i) palette[i] = uint8_t(i);
        for (ColorRange& r : cycles) r = ColorRange{0, 2730, 0, 0, 0};
        setpalette(palette);
    }
    // Other tests share these globals, so the ranges go back to one enabled range of 1 to 14 and
    // the palette copy to zeros.
    ~Cycling() override {
        cycling = cycWas = cycPaused = 0;
        cycles[0] = ColorRange{0, 2730, 1, 1, 14};
        for (int i = 1; i < 4; ++i) cycles[i] = ColorRange{0, 2730, 0, 0, 0};
        std::memset(palette, 0, sizeof palette);
    }

    Regs16 Shown() {
        Regs16 r;
        // Reads the hardware state and not the palette array, which rotation leaves unchanged.
        for (int i = 0; i < 16; ++i) r[i] = m_.video().state().tandy_palette[i];
        return r;
    }
    static void Ticks(int n) {
        // Calls the handler without a timer, so the number of ticks is exact.
        for (int i = 0; i < n; ++i) CycleIntr();
    }

    platform::Machine m_{platform::Config{}, nullptr};
};

struct TickCase {
    const char* what;
    std::vector<ColorRange> ranges;
    int ticks;
    Regs16 shown;
};

TEST_F(Cycling, RegistersAfterTicksForEachKindOfRange) {
    Regs16 fwd = Identity();  // 1 ... 14 one step toward higher indices
    // Each register takes the colour of its lower neighbour, and register 1 takes the one that
    // left at 14.
    for (int i = 1; i <= 14; ++i) fwd[i] = i == 1 ? 14 : i - 1;
    Regs16 rev = Identity();  // and toward lower ones
    for (int i = 1; i <= 14; ++i) rev[i] = i == 14 ? 1 : i + 1;
    Regs16 fwd3 = Identity();  // three steps of 1 ... 14
    // After three steps register i shows the colour from three places below. Adding 14 keeps the
    // dividend from going negative: i = 1 gives (0 + 11) % 14 + 1 = 12.
    for (int i = 1; i <= 14; ++i) fwd3[i] = (i - 1 + 14 - 3) % 14 + 1;
    // 2 ... 6 forward, then 4 ... 8 forward over the result.
    const Regs16 overlap = {0, 1, 6, 2, 8, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15};
    // 2 ... 4 forward and 10 ... 12 reversed, each at its own speed: after
    // four ticks the first has stepped four times (one turn and one), the
    // second once.
    const Regs16 twoSpeeds = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9, 11, 12, 10, 13, 14, 15};
    // Ranges list phase, rate, active, low and high. A tick adds the rate to the phase, and
    // reaching 16384 makes a step: at 2730, six ticks give 16380 and the seventh 19110. The excess
    // is carried over, so 68 ticks add up to 185640 and make 11 steps; dropping it would leave 9.
    const TickCase cases[] = {
        {"forward, every tick", {{0, 16384, kFwd, 1, 14}}, 1, fwd},
        {"reversed", {{0, 16384, kRev, 1, 14}}, 1, rev},
        {"one step a tick", {{0, 16384, kFwd, 1, 14}}, 3, fwd3},
        {"a range of one colour", {{0, 16384, kFwd, 5, 5}}, 3, Identity()},
        {"not enabled", {{0, 16384, 0, 1, 14}}, 3, Identity()},
        {"rate 36 never cycles", {{0, 36, kFwd, 1, 14}, {0x3FFF, 36, kFwd, 2, 3}}, 600, Identity()},
        {"rate 0 never steps", {{0, 0, kFwd, 1, 14}}, 50, Identity()},
        {"2730 a tick: not yet after six", {{0, 2730, kFwd, 1, 14}}, 6, Identity()},
        {"2730 a tick: the seventh steps", {{0, 2730, kFwd, 1, 14}}, 7, fwd},
        {"2730 a tick: 68 ticks step 11 times", {{0, 2730, kFwd, 1, 14}}, 68,
         [] {
             // Eleven steps up equal three down in a ring of 14, so register 1 shows colour 4.
             Regs16 r = Identity();
             for (int i = 1; i <= 14; ++i) r[i] = (i - 1 + 14 - 11) % 14 + 1;
             return r;
         }()},
        {"a phase from a file just below a step", {{0x3FFF, 1, kFwd, 1, 14}}, 1, fwd},
        {"overlapping ranges rotate one after the other",
         {{0, 16384, kFwd, 2, 6}, {0, 16384, kFwd, 4, 8}}, 1, overlap},
        {"two speeds", {{0, 16384, kFwd, 2, 4}, {0, 4096, kRev, 10, 12}}, 4, twoSpeeds},
        {"ends past the registers or the wrong way round are left alone",
         {{0, 16384, kFwd, 10, 200}, {0, 16384, kFwd, 9, 3}}, 2, Identity()},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All four ranges are overwritten, with empty ones where a case lists fewer, so neither a
        // range nor a phase of the previous case remains.
        for (int i = 0; i < 4; ++i) cycles[i] = i < int(c.ranges.size()) ? c.ranges[i] : ColorRange{};
        StartCCyc();
        Ticks(c.ticks);
        EXPECT_EQ(Shown(), c.shown);
        StopCCyc();
        EXPECT_EQ(Shown(), Identity()) << "stopping shows the real palette again";
    }
}

TEST_F(Cycling, NothingHappensWhileCyclingIsOff) {
    cycles[0] = ColorRange{0, 16384, kFwd, 1, 14};
    Ticks(5);
    EXPECT_EQ(Shown(), Identity());
    EXPECT_EQ(cycles[0].phase, 0) << "the phase moves only while cycling runs";
}

TEST_F(Cycling, PausingAndResumingKeepsThePhase) {
    cycles[0] = ColorRange{0, 2730, kFwd, 1, 14};
    TogColCyc();
    // Five ticks bring the phase to 13650. The 40 during the pause must add nothing, so the next
    // gives 16380 and the one after it steps.
    Ticks(5);
    PauseCCyc();
    EXPECT_EQ(cycling, 0);
    Ticks(40);
    ResumeCCyc();
    EXPECT_EQ(cycling, 1);
    Ticks(1);
    EXPECT_EQ(Shown(), Identity()) << "six ticks of cycling so far";
    Ticks(1);
    EXPECT_EQ(Shown()[2], 1) << "the seventh steps, as without the pause";
}

// While paused, cycling stays 0, and a toggle or kill changes just the state that the resume will
// bring back.
TEST_F(Cycling, WhilePausedTheToggleAndKillDecideWhatTheResumeDoes) {
    struct Case {
        const char* what;
        bool runningBefore;
        // Captureless lambdas convert to this pointer type, so they can stand beside the program's
        // own functions.
        void (*meanwhile)();
        int16_t runningAfter;
    };
    const Case cases[] = {
        {"running, untouched", true, [] {}, 1},
        {"stopped, untouched", false, [] {}, 0},
        {"running, toggled off", true, TogColCyc, 0},
        {"stopped, toggled on", false, TogColCyc, 1},
        {"running, killed", true, KillCCyc, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runningBefore) StartCCyc();
        PauseCCyc();
        c.meanwhile();
        EXPECT_EQ(cycling, 0) << "paused means not cycling";
        ResumeCCyc();
        EXPECT_EQ(cycling, c.runningAfter);
        EXPECT_EQ(cycPaused, 0);
        // Leaves cycling stopped, which the cases with runningBefore false rely on.
        StopCCyc();
    }
}

TEST_F(Cycling, StartingRotatesThePaletteAsItIsThen) {
    // Changes the array without touching the registers, which still show the identity. Seeing 9
    // and 12 swapped proves that the start reads the array.
    palette[1] = 12;
    palette[2] = 9;
    cycles[0] = ColorRange{0, 16384, kFwd, 1, 2};
    StartCCyc();
    Ticks(1);
    EXPECT_EQ(Shown()[1], 9);
    EXPECT_EQ(Shown()[2], 12);
    StopCCyc();
    EXPECT_EQ(Shown()[1], 12);
    EXPECT_EQ(Shown()[2], 9);
}

TEST_F(Cycling, CyclesOnEnablesEveryRangeAndKeepsItsDirection) {
    // Range 1 begins reversed but not enabled, so CyclesOn has to add its flag and not overwrite
    // the field.
    cycles[1].active = kRangeReverse;
    CyclesOn();
    for (const ColorRange& r : cycles) EXPECT_TRUE(r.active & kRangeCycles);
    EXPECT_TRUE(cycles[1].active & kRangeReverse);
}

TEST_F(Cycling, TheTimerHookStepsOncePerTick) {
    cycles[0] = ColorRange{0, 16384, kFwd, 1, 14};
    // The hook must be in place before RunTicks, since here the ticks arrive through the timer
    // interrupt.
    StartIntr();
    StartCCyc();
    m_.RunTicks(1);
    EXPECT_EQ(Shown()[2], 1);
    EXPECT_EQ(Shown()[1], 14);
    StopCCyc();
    StopIntr();
}

// A register written from the main flow while ticks rotate the others: a
// tick between its select and its data would put the value into a control
// register of the gate array and leave the register as it was.
TEST_F(Cycling, RegisterWritesAreNeverSplitByATick) {
    cycles[0] = ColorRange{0, 16384, kFwd, 1, 14};
    StartIntr();
    StartCCyc();
    std::array<uint8_t, 8> controls;
    // Taken after all setup, so a later difference can come only from the writes and ticks below.
    std::memcpy(controls.data(), m_.video().state().ga_regs, controls.size());
    const uint64_t t0 = m_.Now();
    // Register 15 lies outside the cycling range 1 to 14, so main flow and ticks share the gate
    // array but not a register.
    for (int i = 0; i < 60000; ++i) SETPALREG(15, i & 1 ? 9 : 7);
    // Without enough machine time no tick would fall among the writes, and the comparison below
    // would prove nothing.
    ASSERT_GT(m_.Now() - t0, 20 * 65536u) << "ticks came meanwhile";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m_.video().state().ga_regs[i], controls[i]) << "control " << i;
    StopCCyc();
    StopIntr();
}

}  // namespace
}  // namespace kalido
