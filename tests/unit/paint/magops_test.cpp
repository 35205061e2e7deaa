// The paint operations: cycle paint spread along a path, the brush outline
// of a box, the update boxes that keep the magnifier and undo in step, and
// the user abort with its nesting.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

// Calls the paint operations directly, without mouse gestures, and checks the pixels, the recorded
// change boxes and the abort counters they leave. Painting between UpdtON and UpdtOFF counts as
// real and is recorded in chgBox; outside that pair it is feedback, recorded in tmpChgBox and
// removable with EraseTempChg. CycleRange must come after Boot and before the painting, as it sets
// the range, the paint mode and the starting colour that the cycle tests rely on.
class Operations : public PaintTest {
protected:
    // Cycle paint over colours low ... high, starting from the first.
    void CycleRange(uint8_t low, uint8_t high, bool reverse) {
        cycles[0].low = low;
        cycles[0].high = high;
        cycles[0].active = int16_t(reverse ? 3 : 1);
        SetPaintMode(3);
        SetFGCol(low);
    }
    // Colours from x0 to x1 with both ends included, so 10 to 19 gives ten entries.
    std::vector<int> Row(int16_t y, int16_t x0, int16_t x1) const {
        std::vector<int> v;
        for (int16_t x = x0; x <= x1; ++x) v.push_back(Screen(x, y));
        return v;
    }
};

// A global, because CountStamp is installed as a plain function pointer and cannot carry a counter
// of its own.
int stamps = 0;
void CountStamp(int16_t, int16_t) { ++stamps; }

TEST_F(Operations, CyclePaintSpreadsTheRangeEvenlyAlongALine) {
    const struct {
        bool reverse;
        std::vector<int> colours;
        int16_t last;
    } cases[] = {{false, {2, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 5}, {true, {5, 5, 5, 5, 4, 4, 4, 3, 3, 3}, 2}};
    for (const auto& c : cases) {
        Boot();
        CycleRange(2, 5, c.reverse);
        UpdtON();
        mCycLine(10, 20, 19, 20);
        UpdtOFF();
        // Integer division makes this 21845. Three such steps give 65535, one short of 65536,
        // which fits the first colour covering four pixels and the next two covering three each.
        EXPECT_EQ(cycStep, 4 * 65536 / 12);
        EXPECT_EQ(Row(20, 10, 19), c.colours) << (c.reverse ? "reversed" : "forward");
        EXPECT_EQ(curfgcol, c.last) << "three steps, never past the end of the range";
    }
}

TEST_F(Operations, EveryEdgeOfAnOutlineStartsTheRangeAgain) {
    Boot();
    CycleRange(2, 5, false);
    UpdtON();
    // The box covers x 10 to 14 and y 30 to 34. The outline runs clockwise from the top left
    // corner, so the second points of its edges are the four pixels checked for colour 2 below.
    const Box box{10, 30, 5, 5};
    mOBFrame(&box);
    UpdtOFF();
    // The first point of each edge is the last of the one before, drawn
    // over; the second is the range's first colour.
    EXPECT_EQ(Screen(11, 30), 2);
    EXPECT_EQ(Screen(14, 31), 2);
    EXPECT_EQ(Screen(13, 34), 2);
    EXPECT_EQ(Screen(10, 33), 2);
    EXPECT_EQ(Screen(12, 30), 3);
}

TEST_F(Operations, TheOutlineOfAOnePixelBoxStampsTheBrushFourTimes) {
    Boot();
    CPChgPen(0x2005);
    UpdtON();
    stamps = 0;
    // Counting calls is the only way to tell here: the four edges shrink to the same point, and
    // stamps laid over each other look like one.
    unitFunc = CountStamp;
    const Box box{50, 50, 1, 1};
    mOBFrame(&box);
    UpdtSplatFunc();
    UpdtOFF();
    EXPECT_EQ(stamps, 4);
}

TEST_F(Operations, TheUpdateBoxHoldsThePathGrownByTheBrush) {
    const struct {
        int16_t pen;
        Box want;
    } cases[] = {{0, {20, 20, 11, 6}}, {0x2005, {18, 18, 15, 10}}};
    for (const auto& c : cases) {
        Boot();
        CPChgPen(c.pen);
        UpdtON();
        mLine(20, 20, 30, 25);
        UpdtOFF();
        EXPECT_EQ(chgBox.x, c.want.x) << "pen " << c.pen;
        EXPECT_EQ(chgBox.y, c.want.y) << "pen " << c.pen;
        EXPECT_EQ(chgBox.w, c.want.w) << "pen " << c.pen;
        EXPECT_EQ(chgBox.h, c.want.h) << "pen " << c.pen;
    }
}

TEST_F(Operations, FeedbackIsRecordedApartFromRealPainting) {
    Boot();
    mLine(5, 5, 9, 5);
    EXPECT_EQ(chgBox.w, 0);
    EXPECT_GE(tmpChgBox.w, 5);
    EraseTempChg();
    EXPECT_EQ(CountOnRow(5, 5, 9, 0), 5) << "erased from the picture";
}

TEST_F(Operations, NestedAbortPermissionsOpenOnlyWithTheOutermost) {
    Boot();
    DisableAbort();
    DisableAbort();
    EnableAbort();
    EXPECT_EQ(abortOK, 0);
    EnableAbort();
    EXPECT_EQ(abortOK, 1);
    // One enable too many must leave the depth at 0; if it went below, a later single disable
    // would not be enough to close the permission.
    EnableAbort();
    EXPECT_EQ(abortDepth, 0);
    EXPECT_EQ(abortOK, 1);
}

class Abort : public PaintTest {
protected:
    void Type(uint8_t scan) {
        machine_->keyboard().HostKey({scan, true, false});
        machine_->keyboard().HostKey({scan, false, false});
        platform::Delay(1);
    }
};

TEST_F(Abort, TheSpaceBarTakesBackWhatWasDrawnSinceThePress) {
    Boot();
    Drag(10, 10, 100, 10);
    Press(20, 40);
    UpdtON();
    mLine(20, 40, 150, 40);
    ASSERT_GT(CountOnRow(40, 20, 150, 1), 100);
    Type(platform::scan::Space);
    EXPECT_EQ(CheckAbort(), 1);
    EXPECT_EQ(CountOnRow(40, 20, 150, 1), 0) << "the stroke since the press is gone";
    EXPECT_EQ(CountOnRow(10, 10, 100, 1), 91) << "the stroke before it stays";
    // No second key has been typed, so this answer comes from the flag the first check left set.
    EXPECT_EQ(CheckAbort(), 1) << "until the flag is cleared";
    UpdtOFF();
}

TEST_F(Abort, OtherKeysAreDroppedAndADisabledAbortLeavesTheKeyWaiting) {
    Boot();
    Type(0x1E);  // a
    EXPECT_EQ(CheckAbort(), 0);
    EXPECT_EQ(kbhit(), 0) << "dropped";
    // While aborts are disabled CheckAbort must not read the keyboard at all, or the space bar
    // would be lost; kbhit still finds it after the enable.
    DisableAbort();
    Type(platform::scan::Space);
    EXPECT_EQ(CheckAbort(), 0);
    EnableAbort();
    EXPECT_EQ(kbhit(), 1);
}

}  // namespace
}  // namespace kalido
