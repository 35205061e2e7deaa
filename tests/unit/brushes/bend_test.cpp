// Bending brush bitmaps along the curve tool's curve, in every depth: the
// straight curve gives the brush back, bowed ones against a per-pixel
// reference built on the same curve walk, and the extremes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "brushes/bend.h"
#include "graphics/bitmap.h"
#include "graphics/box.h"
#include "graphics/cgraph.h"
#include "render/conic.h"
#include "tests/unit/brushes/brush_fixture.h"

namespace kalido {
namespace {

using test::BrushTest;
using test::Grid;
using test::kDepths;
using test::Rng;

std::vector<Point> walked;
void Collect(int16_t x, int16_t y) { walked.push_back(Point{x, y}); }

// The curve's points, in the order the walk gives them.
std::vector<Point> CurvePoints(const Point* pts) {
    walked.clear();
    Curve(pts, Collect);
    return walked;
}

class Bend : public BrushTest {
protected:
    // The bend pixel by pixel: the curve's box, then the k-th of n points
    // carries source row k H / n (column k W / n) to where it lies in the box.
    static Grid RefBend(const Grid& src, const Point* pts, bool horiz, int xpcol) {
        const std::vector<Point> p = CurvePoints(pts);
        Box box;
        BoxPoints(&box, p.data(), int16_t(p.size()));
        const int n = int(p.size());
        Grid g(horiz ? src.w + box.w : box.w, horiz ? box.h : src.h + box.h, xpcol);
        for (int k = 0; k < n; ++k) {
            const int x = p[size_t(k)].x - box.x, y = p[size_t(k)].y - box.y;
            if (horiz) {
                for (int i = 0; i < src.w; ++i) g.at(x + i, y) = src.at(i, src.h * k / n);
            } else {
                for (int r = 0; r < src.h; ++r) g.at(x, y + r) = src.at(src.w * k / n, r);
            }
        }
        return g;
    }
};

// A curve straight down the brush's height (across its width) carries every
// row (column) to where it was: the brush comes back with one more column
// (row) of the transparent colour. (A curve of one point is no line: the
// walk makes a step before it sees it is at the end.)
TEST_F(Bend, StraightCurveGivesTheBrushBack) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 70);
        for (const int W : {2, 5, 16, 33}) {
            for (const int H : {2, 3, 9, 40}) {
                const Grid g = test::Random(rng, W, H, Colours());
                const int xp = rng.In(0, PixMask());
                Bitmap src, across, down;
                Make(&src, g, rng.In(0, PPW - 1), xp);
                const Point vert[3] = {{50, 20}, {50, int16_t(20 + H / 2)}, {50, int16_t(20 + H - 1)}};
                const Point horz[3] = {{30, 9}, {int16_t(30 + W / 3), 9}, {int16_t(30 + W - 1), 9}};
                ASSERT_EQ(BMBend(&src, &across, vert, 1), 1);
                ASSERT_EQ(BMBend(&src, &down, horz, 0), 1);
                Grid wider(W + 1, H, xp), taller(W, H + 1, xp);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) wider.at(x, y) = taller.at(x, y) = g.at(x, y);
                EXPECT_EQ(Read(across), wider) << mode.name << " " << W << "x" << H;
                EXPECT_EQ(Read(down), taller) << mode.name << " " << W << "x" << H;
                EXPECT_TRUE(SpareIs(across, xp));
                EXPECT_EQ(across.xpcol, xp);
            }
        }
    }
}

// The middle of a straight curve down the brush pulled 8 pixels right: the
// curve passes through the pointer, the brush gets about 8 pixels wider,
// its top and bottom rows stay at the left and its middle row moves right.
TEST_F(Bend, MiddlePulledEightRightWidensByAboutEight) {
    Enter(test::kCga4);
    const int W = 12, H = 41;
    Grid g(W, H, 2);
    Bitmap src, dst;
    Make(&src, g, 0, 0);
    Point pts[3] = {{100, 0}, {108, 20}, {100, 40}};
    FixCurvePoints(pts);
    ASSERT_EQ(BMBend(&src, &dst, pts, 1), 1);
    EXPECT_GE(dst.w, W + 1 + 7);
    EXPECT_LE(dst.w, W + 1 + 9);
    EXPECT_EQ(dst.h, H);
    const Grid got = Read(dst);
    EXPECT_EQ(got.at(0, 0), 2);
    EXPECT_EQ(got.at(0, H - 1), 2);
    EXPECT_EQ(got.at(7, 20), 0);
    EXPECT_EQ(got.at(8, 20), 2);
}

TEST_F(Bend, MatchesPerPixelReference) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 80);
        for (int it = 0; it < 120; ++it) {
            const int W = rng.In(1, 30), H = rng.In(1, 30);
            const bool horiz = it & 1;
            // Ends across the brush's other side as the interactive bend puts
            // them, the middle anywhere near, through FixCurvePoints or not.
            Point pts[3];
            const int16_t x0 = int16_t(rng.In(0, 300)), y0 = int16_t(rng.In(0, 180));
            pts[0] = {x0, y0};
            pts[2] = horiz ? Point{x0, int16_t(y0 + H - 1)} : Point{int16_t(x0 + W - 1), y0};
            pts[1] = {int16_t(x0 + rng.In(-60, 60)), int16_t(y0 + rng.In(-60, 60))};
            if (rng.In(0, 1)) FixCurvePoints(pts);
            if (rng.In(0, 3) == 0) pts[2] = {int16_t(x0 + rng.In(-40, 40)), int16_t(y0 + rng.In(-40, 40))};
            SCOPED_TRACE(testing::Message() << mode.name << " it " << it << ": " << W << "x" << H << " through ("
                                            << pts[0].x << "," << pts[0].y << ") (" << pts[1].x << ","
                                            << pts[1].y << ") (" << pts[2].x << "," << pts[2].y << ")");
            const Grid g = test::Random(rng, W, H, Colours());
            const int xp = rng.In(0, PixMask());
            const Result r = RunChecked(rng, g, xp, [&](Bitmap* src, Bitmap* dst) {
                return BMBend(src, dst, pts, int16_t(horiz));
            });
            EXPECT_EQ(r.px, RefBend(g, pts, horiz, xp));
        }
    }
}

// All three points in one place, and the middle dragged far off: still a
// bend by the same rule.
TEST_F(Bend, ExtremeCurves) {
    Enter(test::kTandy);
    Rng rng(90);
    const Grid g = test::Random(rng, 20, 15, 16);
    Bitmap src, dst;
    Make(&src, g, 0, 5);
    const Point cases[][3] = {
        {{60, 60}, {60, 60}, {60, 60}},
        {{160, 10}, {319, 100}, {160, 24}},
        {{160, 10}, {0, 199}, {160, 24}},
        {{10, 100}, {150, 0}, {29, 100}},
    };
    for (const auto& pts : cases) {
        for (const int16_t horiz : {0, 1}) {
            ASSERT_EQ(BMBend(&src, &dst, pts, horiz), 1);
            EXPECT_EQ(Read(dst), RefBend(g, pts, horiz, 5)) << pts[1].x << "," << pts[1].y << " " << horiz;
        }
    }
}

}  // namespace
}  // namespace kalido
