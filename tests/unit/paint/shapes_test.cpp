// The shape tools as the pointer drives them: rectangles and circles,
// hollow and filled, the two-stage rotatable oval, their symmetric copies,
// and the aspect that keeps circles round in every display mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "paint/chproc.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "render/patfill.h"
#include "render/geom.h"
#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintMode;
using painttest::PaintTest;

constexpr Fix16 kOne = 0x10000;
// Directions are unit vectors to within the truncation of their length:
// a turn, the product of two of them, comes out up to 1% long.
constexpr Fix16 kTurnSlack = kOne / 100;

class Shapes : public PaintTest {
protected:
    void SetUp() override { Boot(); }

    // The pointer leaves the view, taking its feedback along.
    void Leave() { Send(evLeave, 0, 0, 0); }
    // Every pixel of the screen box, row by row.
    std::vector<int> Pixels(const Box& b) const {
        std::vector<int> v;
        for (int16_t y = b.y; y < b.y + b.h; ++y)
            for (int16_t x = b.x; x < b.x + b.w; ++x) v.push_back(Screen(x, y));
        return v;
    }
    // Symmetry of order 2 without mirroring about the middle of the
    // 320 x 200 picture: every shape again turned half round.
    void HalfTurnSymmetry() {
        SymSet(2, 0, 160, 100);
        SymState(1);
    }
    // An oval: its size dragged out from the centre, then with the button
    // up resized to `size`, then turned by a drag from there to `turn`.
    void Oval(Point centre, Point first, Point size, Point turn) {
        Drag(centre.x, centre.y, first.x, first.y);
        ASSERT_EQ(curIMode, 32);
        Move(size.x, size.y);
        Press(size.x, size.y);
        Move(turn.x, turn.y, 1);
    }
};

TEST_F(Shapes, RectanglesCoverTheDraggedBoxWhicheverWayItIsDragged) {
    const struct {
        char key;
        Point from, to;
    } cases[] = {{'r', {20, 30}, {60, 50}}, {'r', {60, 50}, {20, 30}}, {'R', {20, 30}, {60, 50}},
                 {'R', {60, 50}, {20, 30}}, {'R', {40, 40}, {40, 40}}, {'r', {40, 40}, {40, 41}}};
    for (const auto& c : cases) {
        Boot();
        Key(c.key);
        Drag(c.from.x, c.from.y, c.to.x, c.to.y);
        Leave();
        Box box;
        BoxTwoPts(&box, c.from, c.to);
        const int16_t x1 = int16_t(box.x + box.w - 1), y1 = int16_t(box.y + box.h - 1);
        for (int16_t y = int16_t(box.y - 2); y <= y1 + 2; ++y) {
            for (int16_t x = int16_t(box.x - 2); x <= x1 + 2; ++x) {
                const bool in = x >= box.x && x <= x1 && y >= box.y && y <= y1;
                const bool edge = x == box.x || x == x1 || y == box.y || y == y1;
                const bool want = c.key == 'R' ? in : in && edge;
                ASSERT_EQ(Screen(x, y), want ? 1 : 0)
                    << c.key << " from " << c.from.x << "," << c.from.y << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(curIMode, c.key == 'R' ? 7 : 6) << "ready for the next one";
    }
}

TEST_F(Shapes, ASymmetricFilledRectangleIsAFilledPolygonPerCopy) {
    HalfTurnSymmetry();
    Key('R');
    Drag(20, 30, 60, 50);
    Leave();
    EXPECT_EQ(Screen(20, 30), 1);
    EXPECT_EQ(Screen(59, 49), 1);
    EXPECT_EQ(Screen(60, 40), 0) << "a polygon leaves its right column";
    EXPECT_EQ(Screen(40, 50), 0) << "and its bottom row";
    EXPECT_EQ(Screen(280, 160), 1) << "the copy turned half round";
    EXPECT_EQ(Screen(160, 100), 0);
}

TEST_F(Shapes, EveryShapeAppearsInEverySymmetricCopy) {
    const struct {
        const char* name;
        char key;
        Point from, to;
        Point probe;  // on the first copy; its half-turn image must be painted too
    } cases[] = {
        {"rectangle", 'r', {20, 30}, {60, 50}, {20, 40}},
        {"circle", 'c', {40, 40}, {50, 40}, {50, 40}},
        {"filled circle", 'C', {40, 40}, {50, 40}, {40, 40}},
        {"filled oval", 'E', {40, 40}, {60, 50}, {40, 40}},
    };
    for (const auto& c : cases) {
        Boot();
        HalfTurnSymmetry();
        Key(c.key);
        Drag(c.from.x, c.from.y, c.to.x, c.to.y);
        if (curIMode == 32) Drag(c.to.x, c.to.y, c.to.x, c.to.y);  // the oval's second click
        Leave();
        EXPECT_EQ(Screen(c.probe.x, c.probe.y), 1) << c.name;
        EXPECT_EQ(Screen(int16_t(320 - c.probe.x), int16_t(200 - c.probe.y)), 1) << c.name << " copy";
    }
}

// Circles keep their look on the screen: as tall as wide where pixels are
// square, about half as tall in pixels on the 640 x 200 screens (the
// smallest are true pixel circles everywhere). Whatever is drawn is also
// what undo takes back.
TEST_F(Shapes, CirclesAreRoundInEveryDisplayModeAndUndoneWhole) {
    for (const PaintMode& m : painttest::kPaintModes) {
        for (const char key : {'c', 'C'}) {
            for (int16_t r : {1, 2, 3, 5, 20}) {
                Boot(m);
                const int16_t cx = 100, cy = 80;
                const int16_t ry = r < 4 ? r : CircleXtoY(r);
                Key(key);
                Drag(cx, cy, int16_t(cx + r), cy);
                Leave();
                const std::string what = std::string(m.name) + " " + key + " r " + std::to_string(r);
                EXPECT_EQ(Screen(int16_t(cx + r), cy), 1) << what;
                EXPECT_EQ(Screen(int16_t(cx - r), cy), 1) << what;
                EXPECT_EQ(Screen(cx, int16_t(cy - ry)), 1) << what;
                EXPECT_EQ(Screen(cx, int16_t(cy + ry)), 1) << what;
                EXPECT_EQ(Screen(cx, cy), key == 'C' ? 1 : 0) << what;
                int outside = 0;
                for (int16_t y = int16_t(cy - ry - 3); y <= cy + ry + 3; ++y)
                    for (int16_t x = int16_t(cx - r - 3); x <= cx + r + 3; ++x)
                        outside += Screen(x, y) == 1 && (std::abs(x - cx) > r || std::abs(y - cy) > ry);
                EXPECT_EQ(outside, 0) << what;
                Key('u');
                Leave();
                int left = 0;
                for (int16_t y = int16_t(cy - ry - 3); y <= cy + ry + 3; ++y)
                    for (int16_t x = int16_t(cx - r - 3); x <= cx + r + 3; ++x) left += Screen(x, y) != 0;
                EXPECT_EQ(left, 0) << what << ": undone";
            }
        }
    }
}

TEST_F(Shapes, WithFastFeedbackAFilledCircleDragsAsAnOutlineAndIsFilledAtTheRelease) {
    fastFB = 1;
    Key('C');
    Press(100, 100);
    Move(120, 100, 1);
    EXPECT_EQ(Screen(120, 100), 1);
    EXPECT_EQ(Screen(100, 100), 0) << "only the outline while dragging";
    EXPECT_EQ(Screen(110, 100), 0);
    Release(120, 100);
    Leave();
    EXPECT_EQ(Screen(100, 100), 1);
    EXPECT_EQ(Screen(110, 100), 1);
    fastFB = 0;
}

// A filled circle of radius 20 about (100, 100) in each fill type, the
// drawing colour in range 2 ... 5: the gradients run across the circle's
// box, down it, or along each row, from the first colour to the last.
TEST_F(Shapes, EveryFillTypeOverAFilledCircle) {
    const int16_t ry = CircleXtoY(20);
    const struct {
        int16_t type;
        Point first, last;  // where the range starts and ends
    } cases[] = {
        {3, {80, 100}, {120, 100}},
        {4, {100, int16_t(100 - ry)}, {100, int16_t(100 + ry)}},
        {5, {80, 100}, {120, 100}},
    };
    const Box circle{80, int16_t(100 - ry), 41, int16_t(2 * ry + 1)};
    for (const auto& c : cases) {
        std::vector<int> plain;
        for (const int16_t dither : {int16_t(0), int16_t(16384)}) {
            Boot();
            cycles[0] = ColorRange{0, 2730, 1, 2, 5};
            SetFGCol(3);
            SetFillType(c.type);
            ditherN = dither;
            Key('C');
            Drag(100, 100, 120, 100);
            Leave();
            const std::vector<int> shown = Pixels(circle);
            int low = 15, high = 0;
            for (const int p : shown) {
                if (p == 0) continue;
                low = std::min(low, p);
                high = std::max(high, p);
            }
            EXPECT_EQ(low, 2) << c.type << " dither " << dither;
            EXPECT_EQ(high, 5) << c.type << " dither " << dither;
            if (dither == 0) {
                EXPECT_EQ(Screen(c.first.x, c.first.y), 2) << c.type;
                EXPECT_EQ(Screen(c.last.x, c.last.y), 5) << c.type;
                // A column across, or a row down, keeps to one colour.
                for (int16_t y = circle.y; c.type != 5 && y < circle.y + circle.h; ++y) {
                    for (int16_t x = circle.x; x < circle.x + circle.w; ++x) {
                        const int p = Screen(x, y);
                        const int q = c.type == 4 ? Screen(int16_t(x + 1), y) : Screen(x, int16_t(y + 1));
                        ASSERT_TRUE(p == 0 || q == 0 || p == q) << c.type << " at " << x << "," << y;
                    }
                }
                plain = shown;
            } else {
                EXPECT_NE(shown, plain) << c.type << ": the dither roughens the bands";
            }
        }
    }
}

TEST_F(Shapes, TurningTheOvalTurnsItsFirstAxisWithThePointer) {
    // The size from (160, 100) to (200, 120): 80 x 40 on the 640 x 400
    // measure, the pointer's direction that of (80, 40).
    const struct {
        const char* name;
        Point turn;  // the pointer's end, (40, 20) turned
        Fix16 ecos, esin;
        Point axis;  // the first axis's end afterwards
    } cases[] = {
        {"quarter turn clockwise", {140, 140}, 0, kOne, {160, 140}},
        {"quarter turn back", {180, 60}, 0, -kOne, {160, 60}},
        {"half turn", {120, 80}, -kOne, 0, {120, 100}},
        {"no turn", {200, 120}, kOne, 0, {200, 100}},
    };
    for (const auto& c : cases) {
        Boot();
        Key('e');
        Oval({160, 100}, {200, 120}, {200, 120}, c.turn);
        EXPECT_EQ(aAxis, 80) << c.name;
        EXPECT_EQ(bAxis, 40) << c.name;
        EXPECT_NEAR(ecos, c.ecos, kTurnSlack) << c.name;
        EXPECT_NEAR(esin, c.esin, kTurnSlack) << c.name;
        EXPECT_EQ(ovPts[1].x, c.axis.x) << c.name;
        EXPECT_EQ(ovPts[1].y, c.axis.y) << c.name;
        Release(c.turn.x, c.turn.y);
        EXPECT_EQ(curIMode, 10) << c.name << ": ready for the next oval";
        EXPECT_EQ(ePhase, 0) << c.name;
    }
}

TEST_F(Shapes, AnOvalOfNoSizeStillTurns) {
    Key('e');
    Drag(100, 100, 100, 100);
    EXPECT_EQ(cosPhi, kOne);
    EXPECT_EQ(sinPhi, 0);
    Press(100, 100);
    Move(100, 130, 1);
    EXPECT_EQ(ecos, 0);
    EXPECT_EQ(esin, kOne);
    Release(100, 130);
    Leave();
    EXPECT_EQ(CountOnRow(100, 0, 319, 1), 0) << "nothing to paint";
}

// The size is set with the pointer far from the centre: the direction the
// oval remembers is still of length one, so the turn does not grow it.
TEST_F(Shapes, AnOvalSizedFarFromItsCentreKeepsItsSizeWhenTurned) {
    Key('e');
    Oval({10, 100}, {300, 105}, {300, 105}, {300, 105});
    EXPECT_EQ(aAxis, 580);
    EXPECT_NEAR(ecos, kOne, kTurnSlack);
    EXPECT_NEAR(esin, 0, kTurnSlack);
    EXPECT_EQ(ovPts[1].x, 300);
    Release(300, 105);
}

TEST_F(Shapes, SinCosOfAVector) {
    const struct {
        int16_t a, b;
        Fix16 s, c;
    } cases[] = {{3, 4, 4 * 16 * 65536 / 80, 4 * 12 * 65536 / 80}, {0, 0, 0, kOne}, {-5, 0, 0, -kOne},
                 {0, 700, kOne, 0}, {1000, 1000, 46347, 46347}};
    for (const auto& c : cases) {
        Fix16 s, co;
        SinCos(c.a, c.b, &s, &co);
        EXPECT_EQ(s, c.s) << c.a << "," << c.b;
        EXPECT_EQ(co, c.c) << c.a << "," << c.b;
    }
}

TEST_F(Shapes, ThePaintedOvalIsTheLastFeedbackShown) {
    for (const char key : {'e', 'E'}) {
        Boot();
        Key(key);
        Oval({160, 100}, {210, 120}, {220, 130}, {190, 150});
        const Box area{60, 0, 200, 200};
        const std::vector<int> shown = Pixels(area);
        Release(190, 150);
        Leave();
        EXPECT_EQ(Pixels(area), shown) << key;
        EXPECT_EQ(Screen(160, 100), key == 'E' ? 1 : 0) << key;
    }
}

TEST_F(Shapes, TheOvalIconAgainSwitchesBetweenResizingAndTurning) {
    Key('e');
    Drag(160, 100, 200, 120);
    ASSERT_EQ(curIMode, 32);
    EXPECT_EQ(ePhase, 0);
    StartOval(0);
    EXPECT_EQ(curIMode, 32);
    EXPECT_EQ(ePhase, 1);
    Move(140, 140);  // with the button up it turns now
    EXPECT_NEAR(esin, kOne, kTurnSlack);
    EXPECT_EQ(aAxis, 80);
    StartOval(0);
    EXPECT_EQ(ePhase, 0);
    Move(220, 100);  // and resizes again, in the turned frame
    EXPECT_EQ(aAxis, 0);
    EXPECT_NEAR(bAxis, -120, 1);
}

TEST_F(Shapes, LeavingTheOvalForAnotherToolPaintsNothing) {
    Key('E');
    Drag(160, 100, 200, 120);
    ASSERT_EQ(curIMode, 32);
    Key('v');
    Leave();
    EXPECT_EQ(Screen(160, 100), 0);
    EXPECT_EQ(CountOnRow(100, 0, 319, 1), 0);
    Key('e');
    EXPECT_EQ(curIMode, 10) << "a new oval, not the old one's second stage";
}

}  // namespace
}  // namespace kalido
