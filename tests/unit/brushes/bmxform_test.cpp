// Stretch, mirrors and the quarter turn of brush bitmaps, in every depth and
// at every pixel phase: random brushes against a per-pixel reference, and
// chains that must come back to where they started.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "brushes/bmxform.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "shell/dosfuns.h"
#include "tests/unit/brushes/brush_fixture.h"

namespace kalido {
namespace {

using test::BrushTest;
using test::Grid;
using test::kDepths;
using test::Rng;

// --- the reference, pixel by pixel

// src stretched to |w| x |h|: destination pixel (g, r) takes source pixel
// (i W / |w|, j H / |h|), where i counts from the left (from the right when
// w < 0) and j from the top (from the bottom when h < 0).
Grid RefStretch(const Grid& src, int w, int h) {
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    const int n = std::abs(w), m = std::abs(h);
    Grid out(n, m);
    for (int r = 0; r < m; ++r)
        for (int g = 0; g < n; ++g) {
            const int i = w > 0 ? g : n - 1 - g, j = h > 0 ? r : m - 1 - r;
            out.at(g, r) = src.at(i * src.w / n, j * src.h / m);
        }
    return out;
}

// A quarter turn clockwise: the top row becomes the right column.
Grid RefRot90(const Grid& src) {
    Grid out(src.h, src.w);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) out.at(src.h - 1 - y, x) = src.at(x, y);
    return out;
}

class BMXform : public BrushTest {};

// Random brushes of every width up to a few words, odd ones included, at
// random phases, stretched to random sizes (mirrored, grown, shrunk, 0)
// into destinations that may already hold memory of another size.
TEST_F(BMXform, StretchMatchesPerPixelReference) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 1);
        for (int it = 0; it < 300; ++it) {
            const int W = rng.In(1, 40), H = rng.In(1, 9);
            const int w = rng.In(-2 * W - 3, 2 * W + 3), h = rng.In(-2 * H - 3, 2 * H + 3);
            SCOPED_TRACE(testing::Message() << mode.name << " it " << it << ": " << W << "x" << H
                                            << " to " << w << "x" << h);
            const Grid g = test::Random(rng, W, H, Colours());
            const int16_t ox = int16_t(-rng.In(0, W)), oy = int16_t(-rng.In(0, H));
            const Result r = RunChecked(
                rng, g, rng.In(0, PixMask()),
                [&](Bitmap* src, Bitmap* dst) { return BMStrXY(src, dst, int16_t(w), int16_t(h)); }, ox, oy);
            const int ww = w ? w : 1, hh = h ? h : 1;
            EXPECT_EQ(r.px, RefStretch(g, w, h));
            EXPECT_EQ(r.x, ww * ox / W - (ww < 0 ? std::abs(ww) : 0));
            EXPECT_EQ(r.y, hh * oy / H - (hh < 0 ? std::abs(hh) : 0));
        }
    }
}

TEST_F(BMXform, FlipsAndQuarterTurnMatchPerPixelReference) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 11);
        for (int it = 0; it < 150; ++it) {
            const int W = rng.In(1, 40), H = rng.In(1, 40), op = it % 3;
            SCOPED_TRACE(testing::Message() << mode.name << " it " << it << ": " << W << "x" << H
                                            << " op " << op);
            const Grid g = test::Random(rng, W, H, Colours());
            const int xpcol = rng.In(0, PixMask());
            const uint16_t free_before = MEMAVAIL();
            Bitmap bm;
            Make(&bm, g, rng.In(0, PPW - 1), xpcol);
            const int16_t ok = op == 0 ? BMFlipX(&bm) : op == 1 ? BMFlipY(&bm) : BMRot90(&bm);
            ASSERT_EQ(ok, 1);
            EXPECT_EQ(Read(bm), op == 2 ? RefRot90(g) : RefStretch(g, op ? W : -W, op ? -H : H));
            EXPECT_TRUE(SpareIs(bm, xpcol));
            FreeBitmap(&bm);
            EXPECT_EQ(MEMAVAIL(), free_before) << "the old pixels were not given back";
        }
    }
}

TEST_F(BMXform, FlipTwiceGivesTheOriginalExactly) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 21);
        for (const int W : {1, 3, 7, 16, 17, 33}) {
            for (const auto flip : {BMFlipX, BMFlipY}) {
                Bitmap bm;
                Make(&bm, test::Random(rng, W, 5, Colours()), 0, rng.In(0, PixMask()));
                bm.x = int16_t(-W / 3);
                bm.y = -4;
                const Snapshot before = SnapBM(bm);
                ASSERT_EQ(flip(&bm), 1);
                ASSERT_EQ(flip(&bm), 1);
                Snapshot after = SnapBM(bm);
                after.rec.seg = before.rec.seg;  // the pixels moved to new memory
                EXPECT_TRUE(after == before) << mode.name << " width " << W;
            }
        }
    }
}

TEST_F(BMXform, FourQuarterTurnsGiveTheOriginal) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 31);
        for (const int W : {1, 2, 3, 9, 17}) {
            for (const int H : {1, 4, 7}) {
                const Grid g = test::Random(rng, W, H, Colours());
                const int xpcol = rng.In(0, PixMask());
                Bitmap bm;
                Make(&bm, g, rng.In(0, PPW - 1), xpcol);
                bm.x = -1;
                bm.y = -2;
                for (int turn = 0; turn < 4; ++turn) ASSERT_EQ(BMRot90(&bm), 1);
                EXPECT_EQ(Read(bm), g) << mode.name << " " << W << "x" << H;
                EXPECT_TRUE(SpareIs(bm, xpcol));
                EXPECT_EQ(bm.x, -1);
                EXPECT_EQ(bm.y, -2);
            }
        }
    }
}

// A 10 x 3 brush turned is 3 x 10, its former top row its right column,
// the handle's offsets following the turn.
TEST_F(BMXform, QuarterTurnOfTenByThree) {
    Enter(test::kTandy);
    Grid g(10, 3, 1);
    for (int x = 0; x < 10; ++x) g.at(x, 0) = 2 + x;
    Bitmap bm;
    Make(&bm, g);
    bm.x = -5;
    bm.y = -1;
    ASSERT_EQ(BMRot90(&bm), 1);
    ASSERT_EQ(bm.w, 3);
    ASSERT_EQ(bm.h, 10);
    const Grid got = Read(bm);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(got.at(2, y), 2 + y);
        EXPECT_EQ(got.at(0, y), 1);
    }
    EXPECT_EQ(bm.x, 1 - 3);
    EXPECT_EQ(bm.y, -5);
}

// The handle follows a stretch by the ratio of the sizes, truncated toward
// zero, and a mirror measures it from the other edge.
TEST_F(BMXform, StretchScalesTheOrigin) {
    struct Case {
        int W, H, ox, oy, w, h, x, y;
    };
    const Case cases[] = {
        {10, 4, -5, -2, 20, 8, -10, -4},  {10, 4, -3, -1, -10, 4, -7, -1},
        {3, 3, -1, -1, 2, 3, 0, -1},      {3, 5, -2, -4, 3, -5, -2, -1},
        {640, 2, -320, 0, 400, 2, -200, 0},  // a product beyond 16 bits
        {7, 7, 2, 3, 14, 14, 4, 6},
    };
    Enter(test::kCga2);
    for (const Case& c : cases) {
        Bitmap src, dst;
        Make(&src, Grid(c.W, c.H));
        src.x = int16_t(c.ox);
        src.y = int16_t(c.oy);
        ASSERT_EQ(BMStrXY(&src, &dst, int16_t(c.w), int16_t(c.h)), 1);
        EXPECT_EQ(dst.x, c.x) << c.W << " to " << c.w;
        EXPECT_EQ(dst.y, c.y) << c.H << " to " << c.h;
    }
}

}  // namespace
}  // namespace kalido
