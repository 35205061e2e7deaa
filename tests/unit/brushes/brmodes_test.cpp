// Rotation, shear and bend of the custom brush with the mouse, as the mode
// machine runs them: the sizes the pointer's direction gives, the rows a
// shear leans, how far a bend widens the brush, outlines that leave nothing
// behind, and leaving a mode with the brush as it was.
#include <gtest/gtest.h>

#include <cstdint>

#include "brushes/brxform.h"
#include "paint/curbrush.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "tests/unit/brushes/brush_cmd.h"

namespace kalido {
namespace {

using test::BrushCmdTest;
using test::Grid;
using test::kLabels;
using test::Rows;


class BrushModes : public BrushCmdTest {
protected:
    // The picture shows no feedback: every pixel of the screen is the hidden
    // picture's.
    static ::testing::AssertionResult NothingLeftOnScreen() {
        ClearFB();
        for (int16_t y = 0; y < hidbm.h; ++y)
            for (int16_t x = 0; x < hidbm.w; ++x)
                if (BMReadPix(&pcbm, x, y) != BMReadPix(&hidbm, x, y))
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") differs";
        return ::testing::AssertionSuccess();
    }
    // A w x h brush of colours 1 ... nColors-1 (none transparent).
    Grid Solid(int w, int h) {
        test::Rng rng(uint32_t(w * 100 + h));
        Grid g(w, h);
        for (int& p : g.px) p = rng.In(1, nColors - 1);
        return g;
    }
    // The first column of row y that is not the transparent colour.
    static int RowStart(const Grid& g, int y) {
        for (int x = 0; x < g.w; ++x)
            if (g.at(x, y) != 0) return x;
        return -1;
    }
};

TEST_F(BrushModes, TheRotationFollowsThePointersDirection) {
    struct TurnCase {
        const char* what;
        painttest::PaintMode mode;
        int w, h;
        int16_t dx, dy;  // the release from the anchor
        int wide, high;
    };
    const TurnCase cases[] = {
        {"straight right", painttest::kTandy, 10, 6, 50, 0, 10, 6},
        {"straight below", painttest::kTandy, 10, 6, 0, 50, 6, 10},
        {"100 right, 100 below", painttest::kTandy, 10, 10, 100, 100, 14, 14},
        {"1 right, 1 below", painttest::kTandy, 10, 10, 1, 1, 16, 16},
        {"released on the top row", painttest::kTandy, 10, 10, 60, -60, 14, 14},
        {"far across the widest screen", painttest::kHerc, 10, 6, 600, 0, 10, 6},
        {"straight left", painttest::kCga2, 10, 6, -40, 0, 10, 6},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " in " << c.mode.name);
        Start(c.mode);
        PickUp(Solid(c.w, c.h), nullptr, 20, 20);
        NewIMode(21);
        ASSERT_EQ(curIMode, 21);
        EXPECT_EQ(curbr.image->x, -c.w) << "the handle just past the bottom-right corner";
        EXPECT_EQ(curbr.image->y, -c.h);
        // The anchor is the brush's bottom-left corner: the press's row, w to
        // the left, here (100, 60).
        Gesture(int16_t(100 + c.w), 60, int16_t(100 + c.dx), int16_t(60 + c.dy));
        EXPECT_EQ(curbr.image->w, c.wide);
        EXPECT_EQ(curbr.image->h, c.high);
        EXPECT_EQ(curIMode, 1) << "back to the tool before";
        EXPECT_EQ(curBrXform, kXfRotate);
        EXPECT_TRUE(NothingLeftOnScreen());
    }
}

TEST_F(BrushModes, AQuarterTurnByThePointerLosesTheTopRowToRounding) {
    Start();
    PickUp(kLabels, &kLabels);
    NewIMode(21);
    Gesture(60, 60, 55, 100);  // straight below the anchor (55, 60)
    const Grid turned = Rows({{0, 11, 6}, {0, 12, 7}, {0, 13, 8}, {0, 14, 9}, {0, 15, 10}});
    EXPECT_EQ(Image(), turned);
    Grid mask = turned;
    for (int& p : mask.px) p = p ? 1 : 0;
    EXPECT_EQ(Mask(), mask) << "the corners the turn does not reach are unmasked";
}

TEST_F(BrushModes, RepeatingARotationStartsFromTheBaseBrush) {
    Start();
    PickUp(Solid(10, 10), nullptr, 20, 20);
    for (int i = 0; i < 2; ++i) {
        NewIMode(21);
        Gesture(30, 60, 120, 160);
        EXPECT_EQ(curbr.image->w, 14) << "turn " << i;
    }
}

TEST_F(BrushModes, TheShearLeansTheLowerRowsAfterThePointer) {
    Start();
    PickUp(kLabels, &kLabels);
    SetPaintMode(1);
    NewIMode(22);
    EXPECT_EQ(paintMode, 0) << "shown in Matte while it is sheared";
    // The press at (100, 50) anchors the top-left corner at (95, 47); the
    // pointer 5 left of the base brush's bottom-right corner leans it 5 left.
    Press(100, 50);
    Move(95, 50, 1);
    const Grid left = Rows({{0, 0, 0, 0, 0, 1, 2, 3, 4, 5},
                            {0, 0, 0, 0, 6, 7, 8, 9, 10, 0},
                            {0, 0, 11, 12, 13, 14, 15, 0, 0, 0}});
    EXPECT_EQ(Image(), left);
    EXPECT_EQ(curbr.image->x, -5);
    EXPECT_EQ(curbr.image->y, -3);
    Move(95, 80, 1);
    EXPECT_EQ(Image(), left) << "up and down change nothing";
    EXPECT_EQ(curbr.image->y, -33) << "the top row stays where it was";
    Move(107, 80, 1);
    EXPECT_EQ(curbr.image->w, 12);
    EXPECT_EQ(curbr.image->x, -12);
    EXPECT_EQ(RowStart(Image(), 0), 0);
    EXPECT_EQ(RowStart(Image(), 2), 4) << "leaning right";
    Release(107, 80);
    EXPECT_EQ(paintMode, 1) << "the paint mode comes back";
    EXPECT_EQ(curbr.image->x, -6) << "the handle in the middle";
    EXPECT_EQ(curIMode, 1);
    EXPECT_EQ(Mask().w, 12);
}

TEST_F(BrushModes, ABendBowsTheEdgeThroughThePointer) {
    struct BendCase {
        const char* what;
        uint8_t mode;
        int w, h;
        int16_t mx, my;  // the pointer from the press
        int wide, high;  // about
    };
    const BendCase cases[] = {
        {"rows across, the middle 8 right", 30, 4, 9, 8, 0, 13, 9},
        {"rows across, the middle 8 left", 30, 4, 9, -8, 0, 13, 9},
        {"columns down, the middle 8 down", 31, 9, 4, 0, 8, 9, 13},
        {"rows across, the top end 6 right", 30, 4, 9, 6, -10, 11, 9},
        {"columns down, the right end 5 up", 31, 9, 4, 10, -5, 9, 10},
    };
    for (const BendCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        PickUp(Solid(c.w, c.h), nullptr, 20, 20);
        NewIMode(c.mode);
        ASSERT_EQ(curIMode, c.mode);
        Gesture(100, 50, int16_t(100 + c.mx), int16_t(50 + c.my));
        EXPECT_NEAR(curbr.image->w, c.wide, 1);
        EXPECT_NEAR(curbr.image->h, c.high, 1);
        EXPECT_EQ(curBrXform, c.mode == 30 ? kXfHBend : kXfVBend);
        EXPECT_TRUE(NothingLeftOnScreen());
    }
}

TEST_F(BrushModes, ABendCarriesEachRowAlongTheCurve) {
    Start();
    Grid rows(3, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 3; ++x) rows.at(x, y) = 1 + y % (nColors - 1);
    PickUp(rows, nullptr, 20, 20);
    NewIMode(30);
    EXPECT_EQ(curbr.image->x, -2) << "the handle in the middle of the right edge";
    EXPECT_EQ(curbr.image->y, -4);
    Gesture(100, 50, 108, 50);
    const Grid g = Image();
    EXPECT_EQ(RowStart(g, 0), 0);
    EXPECT_NEAR(RowStart(g, g.h / 2), 8, 1) << "the middle row went with the pointer";
    EXPECT_EQ(RowStart(g, g.h - 1), 0);
    EXPECT_EQ(g.at(RowStart(g, 0), 0), rows.at(0, 0));
    EXPECT_EQ(g.at(RowStart(g, g.h - 1), g.h - 1), rows.at(0, 8));
}

// Another tool chosen in the middle of a gesture takes the brush back to
// what it was before the mode began.
TEST_F(BrushModes, LeavingAModeRestoresTheBrush) {
    for (uint8_t m : {21, 22, 30, 31}) {
        SCOPED_TRACE(int(m));
        Start();
        PickUp(kLabels, &kLabels);
        Key('H');
        SetPaintMode(2);
        const Grid before = Image();
        NewIMode(m);
        Press(100, 50);
        Move(130, 90, 1);
        Key('d');
        Release(130, 90);
        EXPECT_EQ(curIMode, 2);
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(Mask().w, before.w);
        EXPECT_EQ(paintMode, 2);
        EXPECT_EQ(curBrXform, kXfNone) << "the base brush was given back";
    }
}

TEST_F(BrushModes, LeavingTheStretchPutsThePaintModeBack) {
    Start();
    PickUp(kLabels);
    SetPaintMode(2);
    Key('Z');
    Press(100, 50);
    Move(120, 60, 1);
    Key('v');
    Release(120, 60);
    EXPECT_EQ(curIMode, 3);
    EXPECT_EQ(paintMode, 2);
    EXPECT_EQ(curbr.image->w, 25) << "what was stretched stays stretched";
    EXPECT_EQ(curbr.image->x, -12);
}

}  // namespace
}  // namespace kalido
