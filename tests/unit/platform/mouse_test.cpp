// The resident mouse driver: reset, ranges, position in the program's units,
// the mickey ratio and the event routine.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mouse.h"

namespace platform {
namespace {

// Works the mouse driver from both sides: Call issues interrupt 33h as a program does, and the
// tests feed Motion, SetPointer and SetButtons as a host does. Read then asks function 3 for the
// outcome, in the program's units and clamped to the current range. The fixture starts with a
// reset, so its tests begin at 320,100 with ranges of 0 to 639 and 0 to 199. MouseEventTest also
// installs an event routine that records the registers it is called with. Call names no machine,
// so one must exist before it is used.
Regs Call(uint16_t fn, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = fn;
    r.cx = cx;
    r.dx = dx;
    Int86(0x33, r);
    return r;
}

struct Position {
    uint16_t buttons, x, y;
    friend bool operator==(const Position&, const Position&) = default;
};

Position Read() {
    const Regs r = Call(3);
    return {r.bx, r.cx, r.dx};
}

// gtest finds this by argument-dependent look-up and prints positions with it when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const Position& p) {
    return os << "buttons " << p.buttons << " at " << p.x << "," << p.y;
}

class MouseTest : public ::testing::Test {
protected:
    MouseTest() { Call(0); }
    Mouse& mouse() { return m.mouse(); }

    Machine m{Config{}, nullptr};
};

TEST(MouseDriver, AbsentDriverLeavesTheVectorNull) {
    Config config;
    config.mouse_driver = false;
    Machine m(config, nullptr);
    EXPECT_TRUE(m.GetVector(0x33).IsNull());
    // A driver would answer 0xFFFF; with a null vector the 0 passed in comes back.
    const Regs r = Call(0);
    EXPECT_EQ(r.ax, 0);  // nobody answered
}

TEST(MouseDriver, PresentDriverHasANonZeroOffset) {
    Machine m(Config{}, nullptr);
    const FarAddr v = m.GetVector(0x33);
    EXPECT_EQ(v.seg, kMouseDriverSeg);
    EXPECT_NE(v.off, 0);
}

TEST_F(MouseTest, ResetAnswersPresentWithTwoButtonsAndCentres) {
    // Moves off the centre first, so that the position read below is the work of the reset.
    Call(4, 10, 10);
    const Regs r = Call(0);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);
    EXPECT_EQ(Read(), (Position{0, 320, 100}));
}

TEST_F(MouseTest, ResetRestoresDefaultRangesAndRatio) {
    Call(7, 0, 100);
    Call(8, 0, 50);
    Call(15, 1, 1);
    Call(0);
    // Clamping to 639,199 shows that the limits of 100 and 50 are gone.
    Call(4, 5000, 5000);
    EXPECT_EQ(Read(), (Position{0, 639, 199}));
    Call(4, 0, 0);
    mouse().Motion(8, 16);
    // With 8 and 16 mickeys per 8 units, both motions come to 8 units. A leftover 1:1 setting
    // would give 64 and 128.
    EXPECT_EQ(Read(), (Position{0, 8, 8}));
}

TEST_F(MouseTest, SetPositionIsClampedToTheRange) {
    struct Case {
        int16_t x, y;
        uint16_t want_x, want_y;
    };
    // Negative values travel as large unsigned words, -5 as 0xFFFB, and must be read as signed to
    // clamp to 0 and not to 639.
    const Case cases[] = {{100, 50, 100, 50}, {-5, -1, 0, 0}, {640, 200, 639, 199}, {639, 199, 639, 199}};
    for (const Case& c : cases) {
        Call(4, uint16_t(c.x), uint16_t(c.y));
        EXPECT_EQ(Read(), (Position{0, c.want_x, c.want_y})) << c.x << "," << c.y;
    }
}

TEST_F(MouseTest, RangesSwapReversedLimitsAndClampThePosition) {
    Call(4, 600, 150);
    Call(7, 1280, 0);  // given the wrong way round
    Call(8, 0, 99);
    EXPECT_EQ(Read(), (Position{0, 600, 99}));
    Call(4, 2000, 2000);
    EXPECT_EQ(Read(), (Position{0, 1280, 99}));
    // A new range moves the pointer at once, here from 1280 to 200, without a call of function 4.
    Call(7, 100, 200);
    EXPECT_EQ(Read(), (Position{0, 200, 99}));
    Call(4, 0, 0);
    EXPECT_EQ(Read(), (Position{0, 100, 0}));
}

TEST_F(MouseTest, HostPointerInTextModeCountsOneUnitAPixel) {
    // The pointer lands in units of 1 / bits-per-pixel of a pixel of the mode
    // shown; the text display counts plain pixels.
    Call(7, 0, 1279);
    mouse().SetPointer(319, 150);
    EXPECT_EQ(Read(), (Position{0, 319, 150}));
    mouse().SetPointer(2000, -3);
    EXPECT_EQ(Read(), (Position{0, 1279, 0}));
}

TEST_F(MouseTest, MotionScalesByTheRatioAndKeepsTheRemainder) {
    struct Case {
        uint16_t h, v;            // mickeys per 8 units
        std::vector<int> steps;   // the same motion on both axes, step by step
        int want_dx, want_dy;
    };
    // Units are mickeys * 8 / ratio with the remainder carried over. At 6, six single steps make
    // 48 / 6 = 8, where rounding each step by itself would give 6. At 16, three steps make 24 /
    // 16, which is 1 with a remainder.
    const Case cases[] = {
        {8, 16, {1, 1, 1}, 3, 1},       // the default: 1 and 1/2 unit a mickey
        {2, 16, {3}, 12, 1},            // Tandy 320: 4 units a mickey
        {6, 12, {1, 1, 1, 1, 1, 1}, 8, 4},
        {6, 16, {3, 1, 2}, 8, 3},
        {8, 16, {-1, -1, -1}, -3, -1},
        {16, 16, {1, -1, 1, -1}, 0, 0},  // remainders cancel, nothing drifts
        {0, 0, {1}, 8, 8},              // a ratio of 0 acts as 1
    };
    for (const Case& c : cases) {
        Call(0);
        Call(15, c.h, c.v);
        Call(4, 300, 100);
        for (int s : c.steps) mouse().Motion(s, s);
        EXPECT_EQ(Read(), (Position{0, uint16_t(300 + c.want_dx), uint16_t(100 + c.want_dy)}))
            << "ratio " << c.h << "/" << c.v;
    }
}

TEST_F(MouseTest, MotionStopsAtTheRangeEdges) {
    mouse().Motion(-10000, 10000);
    EXPECT_EQ(Read(), (Position{0, 0, 199}));
    // Motion beyond an edge is dropped, not stored up: -2 mickeys at 16 per 8 units is one unit,
    // from 199 to 198.
    mouse().Motion(1, -2);  // and comes back at once
    EXPECT_EQ(Read(), (Position{0, 1, 198}));
}

TEST_F(MouseTest, ButtonsAreReportedByFunction3) {
    mouse().SetButtons(1);
    EXPECT_EQ(Read().buttons, 1);
    mouse().SetButtons(3);
    EXPECT_EQ(Read().buttons, 3);
    mouse().SetButtons(0);
    EXPECT_EQ(Read().buttons, 0);
}

class MouseEventTest : public MouseTest {
protected:
    // Function 12 takes the event mask in CX and the routine's address in ES:DX. Call cannot set
    // ES, so the registers are filled here.
    void Install(uint16_t mask) {
        const FarAddr routine = MakeFarProc([this](Regs& r) { calls.push_back(r); });
        Regs r;
        r.ax = 12;
        r.cx = mask;
        r.es = routine.seg;
        r.dx = routine.off;
        Int86(0x33, r);
    }
    std::vector<uint16_t> Events() const {
        std::vector<uint16_t> out;
        for (const Regs& r : calls) out.push_back(r.ax);
        return out;
    }

    std::vector<Regs> calls;
};

TEST_F(MouseEventTest, EachChangeRaisesItsEvent) {
    Install(0x1F);
    mouse().SetButtons(1);
    mouse().SetButtons(0);
    mouse().SetButtons(2);
    mouse().SetButtons(0);
    mouse().SetButtons(3);
    mouse().SetButtons(3);  // no change, no event
    mouse().SetPointer(10, 20);
    mouse().SetPointer(10, 20);
    // Bit 0 is motion, then come left down, left up, right down and right up. Going from 0 to 3
    // presses both buttons in one call, with mask 2 | 8.
    EXPECT_EQ(Events(), (std::vector<uint16_t>{2, 4, 8, 16, 2 | 8, 1}));
    const Regs& last = calls.back();
    EXPECT_EQ(last.bx, 3);
    EXPECT_EQ(last.cx, 10);
    EXPECT_EQ(last.dx, 20);
}

TEST_F(MouseEventTest, MaskSelectsTheEventsThatCall) {
    Install(2);  // left button down only
    mouse().SetPointer(10, 20);
    mouse().SetButtons(1);
    // The left button was already down, so this adds just a right press, which the mask leaves
    // out.
    mouse().SetButtons(3);
    mouse().SetButtons(0);
    EXPECT_EQ(Events(), (std::vector<uint16_t>{2}));
}

TEST_F(MouseEventTest, MotionPassesTheMickeyCounts) {
    Install(1);
    mouse().Motion(5, -3);
    mouse().Motion(2, 1);
    ASSERT_EQ(calls.size(), 2u);
    // SI and DI carry signed mickeys summed over both motions, 5 + 2 and -3 + 1, and not the last
    // step alone.
    EXPECT_EQ(int16_t(calls[1].si), 7);
    EXPECT_EQ(int16_t(calls[1].di), -2);
    EXPECT_EQ(calls[1].cx, 320 + 7);
}

TEST_F(MouseEventTest, ResetRemovesTheRoutine) {
    Install(0x1F);
    Call(0);
    mouse().SetButtons(1);
    mouse().SetPointer(1, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MouseTest, ShowHideAndUnknownFunctionsChangeNothing) {
    for (uint16_t fn : {1, 2, 5, 0x21, 0xFF}) {
        const Regs r = Call(fn, 0x1234, 0x5678);
        // AX still holds the function number, where the reset would have put its answer.
        EXPECT_EQ(r.ax, fn);
        EXPECT_EQ(r.cx, 0x1234);
        EXPECT_EQ(r.dx, 0x5678);
    }
    EXPECT_EQ(Read(), (Position{0, 320, 100}));
}

}  // namespace
}  // namespace platform
