// The control panel: its four windows in every display mode, the pens and
// tool cells under the pointer, what each cell does, the replacement icons
// of the shape cells, the colour area's swatches, and the panel hidden and
// shown again.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "render/patfill.h"
#include "shell/main.h"
#include "tests/unit/ui/panel_fixture.h"

namespace kalido {
namespace {

using paneltest::PanelTest;
using painttest::PaintMode;
using paneltest::Tup;
using painttest::kCga2;
using painttest::kCga4;
using painttest::kHerc;
using painttest::kPaintModes;
using painttest::kTandy;
using painttest::kTec640;

class ControlPanel : public PanelTest {
protected:
    // Where tool cell `cell` shows its icon on the screen.
    static Point IconAt(int16_t cell) {
        // Cells are numbered across two columns and then down: cell 7 is in the right column of
        // the fourth row.
        return Point{int16_t(actwin.box.x + (cell % 2) * actUW + NXMag),
                     int16_t(actwin.box.y + (cell / 2) * actUH + NYMag)};
    }
    // Pixel (col, row) of the icon shown in a cell, in icon pixels.
    static int IconPixel(int16_t cell, int16_t col, int16_t row) {
        const Point p = IconAt(cell);
        // Icons are enlarged to suit the screen. Hercules shows every icon row on two lines, and
        // where effRes is one more than LGRES each icon column covers two pixels.
        const int16_t tall = NHIGH > 340 ? 2 : 1;
        return Screen(int16_t(p.x + (col << (effRes - LGRES))), int16_t(p.y + row * tall));
    }
    // A point of tool cell `cell`, relative to the tool window: in its
    // upper-left corner, or its lower-right one.
    static Point InCell(int16_t cell, bool upperLeft = true) {
        const int16_t x = int16_t((cell % 2) * actUW), y = int16_t((cell / 2) * actUH + NYMag);
        return upperLeft ? Point{int16_t(x + 1), int16_t(y + 1)}
                         : Point{int16_t(x + actUW - 2), int16_t(y + actUH - 2)};
    }
    // The colour that pattern word `pattern` gives screen pixel (x, y): its
    // nibble for the row, repeated across the byte.
    static int PatternPixel(uint16_t pattern, int16_t x, int16_t y) {
        // The lowest nibble belongs to row 0, and the leftmost pixel sits in the highest bits of
        // the byte. With two bits per pixel, pattern 0x0001 gives the byte 0x11 in row 0, so the
        // pixels run 0, 1, 0, 1, and the other three rows are 0.
        const int nibble = (pattern >> (4 * (y & 3))) & 0xF;
        const int shift = (PPB - 1 - (x & (PPB - 1))) * RES;
        return ((nibble | nibble << 4) >> shift) & PIXMASK;
    }
    void ClickCell(int16_t cell, int16_t but = 1, bool upperLeft = true) {
        // The corner point lies one pixel inside the cell, so the click does not fall on the
        // border with a neighbour.
        const Point p = InCell(cell, upperLeft);
        Click(&actwin, p.x, p.y, but);
    }
    // The screen of window w, and the same after it has been painted afresh:
    // highlights that went astray show as a difference.
    static void ExpectAsPaintedAfresh(Window* w, const char* what) {
        // The pixels are saved before WPaint draws over them. The comparison thus sets what the
        // incremental updates left on the screen against what the current state alone produces.
        const std::vector<int> before = Pixels(w->box);
        WPaint(w, &w->box);
        EXPECT_EQ(before, Pixels(w->box)) << what;
    }
};

TEST_F(ControlPanel, FourWindowsStackDownTheRightEdgeInEveryMode) {
    struct Case {
        PaintMode mode;
        int16_t width, penH, actH, dspH, columns, rows, swatchH;
    };
    const Case cases[] = {
        {kTandy, 24, 20, 108, 12, 2, 8, 6}, {kCga4, 24, 20, 108, 12, 3, 8, 6},
        {kCga2, 48, 20, 108, 12, 2, 12, 4}, {kHerc, 48, 40, 216, 24, 2, 8, 7},
        {kTec640, 48, 20, 108, 12, 2, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.name);
        Boot(c.mode);
        const int16_t x = int16_t(NWIDE - c.width);
        EXPECT_EQ(Tup(penwin.box), Tup(Box{x, 11, c.width, c.penH}));
        EXPECT_EQ(Tup(actwin.box), Tup(Box{x, int16_t(11 + c.penH), c.width, c.actH}));
        EXPECT_EQ(Tup(cdspwin.box), Tup(Box{x, int16_t(11 + c.penH + c.actH), c.width, c.dspH}));
        // The colour area takes whatever height is left. With kTandy that is 200 - 151 = 49 lines,
        // enough for eight swatches of 6 lines and a margin of 1. On Hercules 57 lines remain,
        // enough for eight of 7.
        const int16_t colY = int16_t(11 + c.penH + c.actH + c.dspH);
        EXPECT_EQ(Tup(colwin.box), Tup(Box{x, colY, c.width, int16_t(NHIGH - colY)}));
        EXPECT_EQ(colNColumns, c.columns);
        EXPECT_EQ(colNRows, c.rows);
        EXPECT_EQ(colUH, c.swatchH);
        EXPECT_EQ(Tup(mainW.box), Tup(Box{0, 11, x, int16_t(NHIGH - 11)})) << "the paint area gives way";
    }
}

TEST_F(ControlPanel, WithoutTheMenuBarThePanelStartsAtTheTopAndTheSwatchesGrow) {
    Boot(kTandy, false);
    EXPECT_EQ(penwin.box.y, 0);
    // The three windows above take 20 + 108 + 12 = 140 lines. That leaves 60 for eight swatches,
    // so each can be 7 lines high instead of 6.
    EXPECT_EQ(colwin.box.y, 140);
    EXPECT_EQ(colUH, 7);
}

TEST_F(ControlPanel, APressOnThePenAreaChoosesThePenUnderIt) {
    struct Case {
        PaintMode mode;
        int16_t x, y;  // relative to the pen window
        int16_t pen;   // -1: none, the pen stays
    };
    // The areas of neighbouring pens overlap, so the order in which they are searched matters: x =
    // 9 still gives 0x1001 and x = 10 gives 0x1002. The kCga2 points have x doubled against the
    // kTandy ones, and the kHerc points have both coordinates doubled.
    const Case cases[] = {
        {kTandy, 2, 3, 0x0000},  {kTandy, 7, 3, 0x1001},  {kTandy, 9, 3, 0x1001},  // overlap: first wins
        {kTandy, 10, 3, 0x1002}, {kTandy, 20, 5, 0x1003}, {kTandy, 23, 5, -1},
        {kTandy, 4, 10, 0x2005}, {kTandy, 10, 10, 0x2004}, {kTandy, 15, 10, 0x2003},
        {kTandy, 19, 9, 0x2002}, {kTandy, 5, 17, 0x3001}, {kTandy, 18, 17, 0x3002},
        {kTandy, 0, 19, -1},     {kCga2, 4, 3, 0x0000},    {kCga2, 14, 3, 0x1001},
        {kCga2, 40, 10, 0x2002}, {kCga2, 47, 3, -1},       {kHerc, 4, 6, 0x0000},
        {kHerc, 36, 32, 0x3002}, {kHerc, 4, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode.name << " " << c.x << "," << c.y);
        // Rows of the same mode share one boot. The test for a machine is needed as well, because
        // curGrMode is a global and may still hold this mode from an earlier test.
        if (c.mode.code != curGrMode || !machine_) Boot(c.mode);
        CPChgPen(0x1005);  // a pen the area does not offer
        Click(&penwin, c.x, c.y);
        EXPECT_EQ(curpen, c.pen < 0 ? 0x1005 : c.pen);
        ExpectAsPaintedAfresh(&penwin, "no stray highlight");
    }
}

TEST_F(ControlPanel, ThePenPressedIsChosenWhereverTheButtonComesUp) {
    Boot();
    // The press is over pen 0x1003 and the release over 0x2004, as the table in the previous test
    // shows. Only the press decides.
    Drag(&penwin, 20, 5, 10, 10);  // round 3, released over square 4
    EXPECT_EQ(curpen, 0x1003);
    EXPECT_EQ(curPenIdx, 3);
    ExpectAsPaintedAfresh(&penwin, "only the chosen pen lit");
    Click(&penwin, 4, 10, 2);  // the right button sizes pens, which does nothing
    EXPECT_EQ(curpen, 0x1003);
    ExpectAsPaintedAfresh(&penwin, "the right button's press undone");
}

TEST_F(ControlPanel, PenIdentifiersOutsideTheAreaMapToItsPensOrNone) {
    struct Case {
        int16_t asked, pen, lit;
    };
    // The first three identifiers fall back to pen 0 and light its cell. 0x1004 is a usable pen
    // that the area does not show, so it becomes current while no cell is lit, which is index -1.
    const Case cases[] = {
        {0x2001, 0, 0}, {0x1000, 0, 0}, {0x3000, 0, 0}, {0x2002, 0x2002, 7}, {0x1004, 0x1004, -1},
    };
    Boot();
    for (const Case& c : cases) {
        CPChgPen(c.asked);
        EXPECT_EQ(curpen, c.pen) << c.asked;
        EXPECT_EQ(cpPen, c.pen) << c.asked;
        EXPECT_EQ(curPenIdx, c.lit) << c.asked;
        ExpectAsPaintedAfresh(&penwin, "one pen lit at most");
    }
    CPChgPen(0x2002);
    // This picture, with 0x2002 lit, is kept to show that the next call does change the screen
    // although curpen stays the same.
    const std::vector<int> lit = Pixels(penwin.box);
    CPChgPen(-1);  // the custom brush: none exists, so the pen stays, unlit
    EXPECT_EQ(curpen, 0x2002);
    EXPECT_EQ(curPenIdx, -1);
    EXPECT_NE(Pixels(penwin.box), lit);
    ExpectAsPaintedAfresh(&penwin, "every pen unlit");
}

TEST_F(ControlPanel, APenChosenWhileAFilledShapeIsThePermanentModeGoesBackToDottedFreehand) {
    Boot();
    // The mode is set before the pen because the rule depends on the mode in force when the pen is
    // chosen: the filled rectangle gives way to mode 1, whereas the line, mode 3, stays.
    NewIMode(7);  // filled rectangle
    CPChgPen(0x1002);
    EXPECT_EQ(curIMode, 1);
    NewIMode(3);  // the line keeps its pen
    CPChgPen(0x1003);
    EXPECT_EQ(curIMode, 3);
}

TEST_F(ControlPanel, TheToolCellUnderAPoint) {
    struct Case {
        PaintMode mode;
        int16_t x, y, cell;
    };
    // One line of margin above the first row counts as part of it. Cells in kTandy are 12 lines
    // high, so y = 12 is still in the first row and y = 13 begins the second. On Hercules they are
    // 24 high, and the change comes between 24 and 25.
    const Case cases[] = {
        {kTandy, 0, 0, 0},    {kTandy, 11, 0, 0},   {kTandy, 12, 0, 1},   {kTandy, 23, 5, 1},
        {kTandy, 0, 12, 0},   {kTandy, 0, 13, 2},   {kTandy, 0, 107, 16}, {kTandy, 23, 107, 17},
        {kCga2, 23, 0, 0},    {kCga2, 24, 0, 1},    {kCga2, 47, 0, 1},    {kHerc, 0, 24, 0},
        {kHerc, 0, 25, 2},    {kHerc, 47, 215, 17},
    };
    for (const Case& c : cases) {
        if (c.mode.code != curGrMode || !machine_) Boot(c.mode);
        EXPECT_EQ(ActFind(c.x, c.y), c.cell) << c.mode.name << " " << c.x << "," << c.y;
    }
}

TEST_F(ControlPanel, AShapeCellGivesTheHollowToolInItsUpperLeftAndTheFilledOneElsewhere) {
    struct Case {
        int16_t cell;
        bool upperLeft;
        int16_t mode, action;
    };
    // One cell stands for two tools, so the mode and the action differ between its halves: cell 6
    // gives mode 6 with action 7, or mode 7 with action 8. Cell 8 is tried in its upper-left half
    // only.
    const Case cases[] = {{6, true, 6, 7},  {6, false, 7, 8},  {7, true, 8, 9},   {7, false, 9, 10},
                          {9, true, 24, 13}, {9, false, 26, 14}, {8, true, 10, 11}};
    for (const PaintMode& m : {kTandy, kHerc}) {
        Boot(m);
        for (const Case& c : cases) {
            ClickCell(c.cell, 1, c.upperLeft);
            EXPECT_EQ(curIMode, c.mode) << m.name << " cell " << c.cell << " " << c.upperLeft;
            EXPECT_EQ(activity, c.action) << m.name << " cell " << c.cell << " " << c.upperLeft;
        }
    }
}

// Either side of the rectangle cell's diagonal, from its top-right to its
// bottom-left corner (points relative to the tool window).
TEST_F(ControlPanel, TheDiagonalOfAShapeCellSeparatesItsHalves) {
    struct Case {
        PaintMode mode;
        int16_t x, y, tool;
    };
    const Case cases[] = {{kTandy, 5, 43, 6}, {kTandy, 6, 43, 7},  {kTandy, 11, 37, 6},
                          {kTandy, 11, 38, 7}, {kHerc, 10, 87, 6}, {kHerc, 11, 87, 7},
                          {kCga2, 11, 43, 6},  {kCga2, 12, 43, 7}};
    for (const Case& c : cases) {
        if (c.mode.code != curGrMode || !machine_) Boot(c.mode);
        Click(&actwin, c.x, c.y);
        EXPECT_EQ(curIMode, c.tool) << c.mode.name << " " << c.x << "," << c.y;
    }
}

TEST_F(ControlPanel, AChosenShapeShowsItsOwnIconInTheCellUntilAnotherToolIsChosen) {
    for (const PaintMode& m : {kTandy, kCga2, kHerc}) {
        SCOPED_TRACE(m.name);
        Boot(m);
        const int white = White();
        EXPECT_EQ(IconPixel(6, 0, 0), white) << "the cell's own icon, white-framed";
        ClickCell(6, 1, true);
        EXPECT_EQ(IconPixel(6, 0, 0), 0) << "the hollow rectangle, white on black";
        // The corner pixel tells the cell's own icon from a replacement, and the pixel at (5, 5)
        // tells the hollow shape from the filled one.
        EXPECT_EQ(IconPixel(6, 5, 5), 0);
        EXPECT_EQ(IconPixel(6, 1, 2), white);
        ClickCell(6, 1, false);
        EXPECT_EQ(IconPixel(6, 5, 5), white) << "the filled rectangle";
        // Choosing a tool in another cell must restore the shared icon in cell 6 and also invert
        // the newly chosen cell.
        ClickCell(2);
        EXPECT_EQ(IconPixel(6, 0, 0), white) << "its own icon again";
        EXPECT_EQ(IconPixel(2, 0, 0), 0) << "the line's cell inverted";
        ExpectAsPaintedAfresh(&actwin, "one cell selected");
    }
}

TEST_F(ControlPanel, EachCellDoesWhatItShows) {
    struct Case {
        const char* what;
        // The button value is 1 for left, 2 for right and 3 for both together.
        int16_t cell, but;
        std::function<void()> before;
        std::function<bool()> after;
        bool requester = false;  // opens a requester, which "c" cancels
    };
    // Rows that expect mode 2 with nothing done beforehand check that the click left the starting
    // tool alone. The freehand row therefore switches to mode 3 first, since otherwise it would
    // pass without any effect from the click.
    const Case cases[] = {
        {"dotted freehand", 0, 1, [] {}, [] { return curIMode == 1; }},
        {"freehand", 1, 3, [] { NewIMode(3); }, [] { return curIMode == 2; }},
        {"line", 2, 1, [] {}, [] { return curIMode == 3; }},
        {"line's spacing", 2, 2, [] {}, [] { return curIMode == 2; }},
        {"line with both", 2, 3, [] {}, [] { return curIMode == 3; }},
        {"curve", 3, 1, [] {}, [] { return curIMode == 4; }},
        {"fill", 4, 1, [] {}, [] { return curIMode == 14; }},
        {"fill type", 4, 2, [] {}, [] { return curIMode == 2 && fillType == 0; }, true},
        {"airbrush", 5, 1, [] {}, [] { return curIMode == 28; }},
        {"airbrush size", 5, 3, [] {}, [] { return curIMode == 2; }},
        {"rectangle with both", 6, 3, [] {}, [] { return curIMode == 6; }},
        {"brush pick-up", 10, 1, [] {}, [] { return curIMode == 12; }},
        {"text", 11, 1, [] {}, [] { return curIMode == 15; }},
        {"grid", 12, 1, [] {}, [] { return gridON == 1; }},
        {"grid requester", 12, 2, [] {}, [] { return gridON == 0 && gridx == 8; }, true},
        {"symmetry requester", 13, 2, [] {}, [] { return symON == 0; }, true},
        {"symmetry", 13, 1, [] {}, [] { return symON == 1; }},
        {"magnifier: where", 14, 1, [] {}, [] { return curIMode == 13; }},
        {"magnifier closes", 14, 1, [] { ShowMag(100, 100); }, [] { return magOn == 0; }},
        {"zoom in", 15, 1, [] {}, [] { return magW.mag == 7; }},
        {"zoom out", 15, 2, [] {}, [] { return magW.mag == 5; }},
        {"undo", 16, 1,
         [] {
             UpdtON();
             // The line runs through (40, 50), the pixel that the row reads back. It must be 0
             // again after the undo.
             mLine(20, 50, 60, 50);
             UpdtOFF();
         },
         [] { return BMReadPix(&pcbm, 40, 50) == 0; }},
        {"clear", 17, 1, [] {}, [] { return didType == 1; }},
    };
    for (const Case& c : cases) {
        // Every row boots afresh, so a grid, a magnifier or a tool left on by one row cannot
        // affect the next.
        Boot();
        c.before();
        // The key is typed before the click, so that it is already waiting when the requester
        // opens during the handling of that click.
        if (c.requester) TypeChar('c');
        ClickCell(c.cell, c.but);
        EXPECT_TRUE(c.after()) << c.what;
    }
}

TEST_F(ControlPanel, TheToggleCellsFollowTheirStateAlsoWhileTheyAreHidden) {
    Boot();
    const int white = White();
    ClickCell(12);
    EXPECT_EQ(IconPixel(12, 0, 0), 0) << "grid on: inverted";
    ClickCell(12);
    EXPECT_EQ(IconPixel(12, 0, 0), white);
    TogGrMenu();
    // The whole screen is recorded, not just the panel's strip, because the paint area now covers
    // that strip and a stray update would draw over it.
    const std::vector<int> hidden = AllPixels();
    TogSymSt();
    // Action 3 belongs to the line in cell 2. Nothing shows yet, but the state must be remembered
    // for when the panel returns.
    CPChgAct(3);
    EXPECT_EQ(AllPixels(), hidden) << "nothing of the panel drawn while hidden";
    TogGrMenu();
    EXPECT_EQ(IconPixel(13, 0, 0), 0) << "symmetry shown on";
    EXPECT_EQ(IconPixel(2, 0, 0), 0) << "the action chosen meanwhile";
    EXPECT_EQ(IconPixel(1, 0, 0), white);
}

TEST_F(ControlPanel, EverySwatchIsFoundAtItsOwnPlace) {
    for (const PaintMode& m : kPaintModes) {
        SCOPED_TRACE(m.name);
        Boot(m);
        for (int16_t i = 0; i < palsize; ++i) {
            // Swatches run down a column before starting the next: with eight rows, swatch 13 is
            // in the second column, sixth from the top. The 1 is the margin, and half the swatch
            // size moves the point to its middle.
            const int16_t x = int16_t(1 + (i / colNRows) * colUW + colUW / 2);
            const int16_t y = int16_t(1 + (i % colNRows) * colUH + colUH / 2);
            EXPECT_EQ(ColFind(x, y), i);
            const int16_t sx = int16_t(colwin.box.x + x), sy = int16_t(colwin.box.y + y);
            // The pattern is aligned to the screen and not to the swatch, so the expected colour
            // is worked out from screen coordinates.
            EXPECT_EQ(Screen(sx, sy), PatternPixel(pallet[i], sx, sy))
                << "swatch " << i;
        }
        EXPECT_EQ(ColFind(0, 0), 0) << "the margins belong to the first swatch";
        EXPECT_EQ(ColFind(cpWidth, 1000), palsize - 1) << "past the last row: the last one";
    }
}

TEST_F(ControlPanel, TheRightButtonOnADitherLeavesTheBackgroundAsItIs) {
    Boot(kCga4);
    const auto ClickSwatch = [&](int16_t i, int16_t but) {
        Click(&colwin, int16_t(2 + (i / colNRows) * colUW), int16_t(2 + (i % colNRows) * colUH), but);
    };
    EXPECT_EQ(palsize, 24);
    ClickSwatch(5, 2);
    // This mode has four plain colours, 0 to 3, and the other swatches are dithers. Number 5 is
    // refused as a background, which stays 0, while number 2 is accepted. The foreground may be a
    // dither, as swatch 13 shows below.
    EXPECT_EQ(curbgcol, 0);
    ClickSwatch(2, 2);
    EXPECT_EQ(curbgcol, 2);
    EXPECT_EQ(cpbgcol, 2);
    ClickSwatch(13, 1);  // a dither as the foreground
    EXPECT_EQ(curfgcol, 13);
    EXPECT_EQ(cpfgcol, 13);
    ExpectAsPaintedAfresh(&colwin, "one frame, round the new foreground");
    // Mode 19 is the colour picking that a left click on the colour display starts. Choosing a
    // swatch directly takes its place, so the tool goes back to 2.
    NewIMode(19);
    ClickSwatch(3, 1);
    EXPECT_EQ(curIMode, 2) << "a swatch ends colour picking";
}

TEST_F(ControlPanel, TheColourDisplayShowsBothColoursAndPicksOrOpensThePalette) {
    for (const PaintMode& m : kPaintModes) {
        SCOPED_TRACE(m.name);
        Boot(m);
        CPChgBG(1);
        CPChgCol(2);
        const Box& d = cdspwin.box;
        EXPECT_EQ(Screen(int16_t(d.x + 1), int16_t(d.y + 1)), 1) << "the background";
        EXPECT_EQ(Screen(int16_t(d.x + (cpWidth - 1) / 2), int16_t(d.y + (12 >> yShft))),
                  nColors == 2 ? 0 : 2)
            << "the foreground's circle";  // two colours: pattern 0x0001's row 0 is 1, colour 0 there
        // The right button is tried first, while the tool is still 2. After the left click it
        // would be 19, and an unchanged tool could no longer be told by that value.
        Click(&cdspwin, 5, 5, 2);
        EXPECT_EQ(curIMode, 2) << "the palette requesters do not change the tool";
        Click(&cdspwin, 5, 5, 1);
        EXPECT_EQ(curIMode, 19);
    }
}

TEST_F(ControlPanel, HidingThePanelGivesItsRoomToThePaintArea) {
    Boot();
    TogGrMenu();
    EXPECT_EQ(cpShowing, 0);
    EXPECT_EQ(Tup(mainW.box), Tup(Box{0, 11, NWIDE, int16_t(NHIGH - 11)}));
    // This point lay in the panel before it was hidden, so finding the paint window there shows
    // that the panel's windows no longer receive the pointer.
    EXPECT_EQ(WFindPlace(300, 50), &mainW);
    // Hiding twice must not widen the paint area a second time, so its width is checked again
    // after this call.
    ShowCtrPan(0);  // already hidden: nothing
    EXPECT_EQ(mainW.box.w, NWIDE);
    ShowCtrPan(1);
    EXPECT_EQ(WFindPlace(300, 20), &penwin);
    EXPECT_EQ(mainW.box.w, NWIDE - cpWidth);
}

}  // namespace
}  // namespace kalido
