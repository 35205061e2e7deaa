// Paint mode, colours and the grid: the snap to the nearest grid line, the
// grid anchored at the pointer, the modes that ignore it, and the paint
// modes that cannot be chosen.
#include <gtest/gtest.h>

#include "tests/unit/paint/paint_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using painttest::PaintTest;

// Changes the engine's paint state through its setters, keys and pointer events, then reads the
// globals back. Each test calls Boot itself, which picks the display mode and starts from the
// values ForgetPaintState puts back, such as grid spacing 8 and colour 1 on 0.
class PaintState : public PaintTest {};

TEST_F(PaintState, GridifySnapsToTheNearestLine) {
    Boot();
    // Boot ends in mode 2, which does not snap the pointer, so a mode that does is chosen.
    NewIMode(3);
    SetGridSt(1);
    const struct {
        int16_t spacing, org, v, want;
    } cases[] = {{8, 0, 3, 0},   {8, 0, 4, 8},   {8, 0, -4, 0},  {8, 0, -5, -8}, {8, 0, 12, 16},
                 {8, 3, 6, 3},   {8, 3, 7, 11},  {5, 0, 2, 0},   {5, 0, 3, 5},   {1, 0, 7, 7},
                 {8, 0, 100, 104}};
    // A point halfway between two lines goes to the higher one, below zero as well: with spacing
    // 8, 4 gives 8 and -4 gives 0, but -5 gives -8. With origin 3, 7 is 4 past a line and goes to
    // 11.
    for (const auto& c : cases) {
        SetGridXY(c.spacing, c.spacing);
        SetGridOrg(c.org, c.org);
        int16_t x = c.v, y = c.v;
        Gridify(&x, &y);
        EXPECT_EQ(x, c.want) << "spacing " << c.spacing << " origin " << c.org << " at " << c.v;
        EXPECT_EQ(y, c.want) << "spacing " << c.spacing << " origin " << c.org << " at " << c.v;
    }
}

TEST_F(PaintState, GridSpacingsBelowOneAreRaisedToOne) {
    Boot();
    SetGridXY(0, -3);
    EXPECT_EQ(gridx, 1);
    EXPECT_EQ(gridy, 1);
    SetGridXY(9, 4);
    // Halves are rounded down, so 9 gives 4.
    EXPECT_EQ(gridx2, 4);
    EXPECT_EQ(gridy2, 2);
}

TEST_F(PaintState, TheGridOnByKeyPassesThroughThePointer) {
    Boot();
    NewIMode(3);
    Move(13, 21);
    Key('G');
    ASSERT_EQ(gridON, 1);
    int16_t x = 13, y = 21;
    Gridify(&x, &y);
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 21);
    // Lines now run through 13 and 21 in steps of 8: 17 is halfway to the next and goes up to 21,
    // and 26 is 5 past 21 and goes to 29.
    Move(17, 26);
    EXPECT_EQ(nx, 21) << "the next grid line across";
    EXPECT_EQ(ny, 29);
    Key('g');
    EXPECT_EQ(gridON, 0);
    SetGridOrg(0, 0);
    SetGridSt(1);  // from the requester: no anchor
    EXPECT_EQ(gridOrgX, 0);
    EXPECT_EQ(gridOrgY, 0);
}

TEST_F(PaintState, ModesWithoutTheGridTakeThePointerAsItIs) {
    Boot();
    SetGridSt(1);
    NewIMode(2);  // continuous freehand never snaps
    Move(13, 21);
    EXPECT_EQ(nx, 13);
    NewIMode(3);
    Move(13, 22);
    EXPECT_EQ(nx, 16);
    EXPECT_EQ(ny, 24);
    EXPECT_EQ(nogrid.x, 13);
}

TEST_F(PaintState, MultiCycleNeedsTheCustomBrush) {
    Boot();
    DispErr("");
    // Boot leaves no custom brush, so mode 4 is refused and the mode stays at 1.
    SetPaintMode(4);
    EXPECT_EQ(paintMode, 1);
    EXPECT_STREQ(DispErrText(), "Must select a custom brush");
    SetPaintMode(0);
    EXPECT_EQ(paintMode, 0);
    EXPECT_EQ(curpenob.op, 3);
    SetPaintMode(2);
    EXPECT_EQ(curpenob.op, 0);
}

TEST_F(PaintState, ABuiltInPenTurnsMatteIntoColor) {
    Boot();
    SetPaintMode(0);
    SelPen(0x1002);
    EXPECT_EQ(paintMode, 1);
    EXPECT_EQ(curpen, 0x1002);
    const int16_t w = curpenbm.w;
    SelPen(0x1002);
    EXPECT_EQ(curpenbm.w, w) << "choosing the current pen again changes nothing";
    SelPen(-1);
    EXPECT_EQ(curpen, 0x1002) << "there is no custom brush to choose yet";
    SelPen(0x5003);
    EXPECT_EQ(curpen, 0) << "no such pen: the single pixel";
}

TEST_F(PaintState, ThePenHandleIsTheMiddlePixel) {
    Boot();
    SelPen(0x2005);
    ASSERT_EQ(curpenbm.w, 5);
    EXPECT_EQ(curpenbm.x, -2);
    EXPECT_EQ(curpenbm.y, -2);
}

TEST_F(PaintState, BackgroundColoursArePlainColoursOnly) {
    Boot(painttest::kCga4);
    SetBGCol(2);
    EXPECT_EQ(curbgcol, 2);
    SetBGCol(5);  // a dither of the colour area
    EXPECT_EQ(curbgcol, 2);
    SetFGCol(5);
    EXPECT_EQ(solidCol, 0) << "a dither paints with its pattern";
    EXPECT_EQ(curcol, int16_t(pallet[5]));
    SetFGCol(200);  // past the colour table, as a picture's colour range may reach
    EXPECT_EQ(solidCol, 1);
    EXPECT_EQ(COLW, compcolw(200));
}

TEST_F(PaintState, ARightButtonStrokeInCyclePaintsThePlainBackground) {
    Boot();
    SetPaintMode(3);
    // Colour 4 lies inside the first cycle range, 1 to 14, so the stroke steps on to 5.
    SetFGCol(4);
    Drag(20, 80, 200, 80);
    ASSERT_GT(CountOnRow(80, 20, 200, 5), 0) << "the left button cycles";
    const int16_t reached = curfgcol;
    // Reaches past the first stroke at both ends, so a cycled pixel left over would spoil the
    // count of 320.
    Drag(10, 80, 250, 80, 2);
    // Takes the pointer's feedback off row 80 before the row is read.
    Move(300, 190);
    EXPECT_EQ(CountOnRow(80, 0, 319, 0), 320);
    EXPECT_EQ(cycPntOn, 1) << "cycle paint stays on for the next stroke";
    EXPECT_EQ(curfgcol, reached) << "and the eraser did not step it";
}

}  // namespace
}  // namespace kalido
