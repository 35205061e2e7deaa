// Cycle paint: the range of the drawing colour, the colour stepping with
// every stamp and wrapping inside its range, the panel told where a stroke
// ended, the eraser leaving the colour alone, and the multi-cycle table.
#include <gtest/gtest.h>

#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

// Follows the drawing colour through cycle paint, from the choice of its range to the pixels left
// on the screen. Each test boots the program, writes the cycles table, and then selects a mode or
// colour, which is when range and direction are taken over. CycPaint makes one step by hand, while
// the stroke test lets real pointer events do it. The last test reads the lookup table that steps
// two pixels at once.
class CyclePaint : public PaintTest {};

TEST_F(CyclePaint, TheRangeIsTheFirstNonEmptyOneHoldingTheColour) {
    Boot();
    // Colour 4 is within all three ranges, but the first has equal ends and counts as empty, so
    // the search goes on to the second.
    cycles[0] = ColorRange{0, 2730, 0, 4, 4};  // empty
    cycles[1] = ColorRange{0, 2730, 0, 3, 9};  // not cycling, still counts
    cycles[2] = ColorRange{0, 2730, 1, 2, 6};
    EXPECT_EQ(FindRange(4), &cycles[1]);
    EXPECT_EQ(FindRange(2), &cycles[2]);
    EXPECT_EQ(FindRange(12), nullptr);
    SetFGCol(12);
    EXPECT_EQ(curCyc, nullptr);
    // Without a range the whole 0 to 15 is used; lfcurhigh is the same upper end in 16.16 form.
    EXPECT_EQ(curlow, 0);
    EXPECT_EQ(curhigh, 15);
    EXPECT_EQ(lfcurhigh, 15 << 16);
}

TEST_F(CyclePaint, EveryStampStepsTheColourAroundItsRange) {
    Boot();
    cycles[0] = ColorRange{0, 2730, 1, 3, 7};
    SetPaintMode(3);
    CPChgCol(7);
    // The colour starts at the top, 7, so the first step already wraps to 3.
    for (int want : {3, 4, 5, 6, 7, 3}) {
        CycPaint();
        EXPECT_EQ(curfgcol, want);
    }
    cycles[0].active = 3;  // reversed
    // A changed direction flag takes effect through this call, which derives the step again.
    SetCycPaint();
    CycPaint();
    EXPECT_EQ(curfgcol, 7) << "from the bottom of the range to its top";
}

TEST_F(CyclePaint, TheDottedStrokeUsesOneColourPerStampAndThePanelKeepsTheLast) {
    Boot();
    cycles[0] = ColorRange{0, 2730, 1, 3, 7};
    SetPaintMode(3);
    CPChgCol(7);
    Key('s');
    Press(20, 40);
    Move(40, 40, 1);
    Move(60, 40, 1);
    Release(60, 40);
    Move(300, 190);
    // A stamp paints first and steps afterwards: 7, 3 and 4 reach the screen and 5 is left for the
    // next stroke.
    EXPECT_EQ(Screen(20, 40), 7);
    EXPECT_EQ(Screen(40, 40), 3);
    EXPECT_EQ(Screen(60, 40), 4);
    EXPECT_EQ(cpfgcol, curfgcol) << "the next stroke goes on from there";
    EXPECT_EQ(curfgcol, 5);
}

TEST_F(CyclePaint, TheEraserDoesNotStepTheColour) {
    Boot();
    cycles[0] = ColorRange{0, 2730, 1, 3, 7};
    SetPaintMode(3);
    CPChgCol(4);
    TempErase();
    CycPaint();
    ClearErase();
    EXPECT_EQ(curfgcol, 4);
}

TEST_F(CyclePaint, TheMultiCycleTableStepsEachPixelAlongItsOwnRange) {
    Boot();
    cycles[0] = ColorRange{0, 2730, 3, 2, 4};   // reversed
    cycles[1] = ColorRange{0, 2730, 1, 8, 10};
    cycles[2] = ColorRange{0, 36, 1, 12, 14};   // rate 36: never cycles
    cycPntOn = multiCyc = 1;
    BldCycTable();
    ASSERT_NE(cycXlatTab, 0);
    // A byte holds two 4-bit pixels, each mapped by itself. In the reversed range 2 to 4, 2 wraps
    // to 4 and 4 becomes 3, so 0x24 gives 0x43; 0xCD stays because its range has rate 36.
    const uint8_t* table = platform::MemPtr(platform::DataSeg(), cycXlatTab);
    const struct {
        uint8_t from, to;
    } cases[] = {{0x24, 0x43}, {0x32, 0x24}, {0x8A, 0x98}, {0x9A, 0xA8}, {0x0F, 0x0F}, {0xCD, 0xCD}};
    for (const auto& c : cases) EXPECT_EQ(table[c.from], c.to) << std::hex << int(c.from);
    cycPntOn = multiCyc = 0;
    FreeCycTable();
}

}  // namespace
}  // namespace kalido
