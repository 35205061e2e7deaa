// Stretch, mirrors and the quarter turn of brush bitmaps, in every depth and
// at every pixel phase: a small brush with a mask against literal results,
// random brushes against a per-pixel reference, and chains that must come
// back to where they started.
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
using test::Rows;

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

// --- a 5 x 3 brush whose pixels are all told apart by their labels; its
// colours and its mask follow from the labels.

const Grid kLabels = Rows({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}});
bool Masked(int label) { return label <= 4 || label == 6 || label == 11 || label == 13; }

struct Literal {
    const char* name;
    int op;        // 0 stretch, 1 flip x, 2 flip y, 3 quarter turn
    int w, h;      // stretch
    Grid labels;   // the result
    int x, y;      // its origin, from a source origin of (-2, -1)
};

const Literal kLiterals[] = {
    {"FlipX", 1, 0, 0, Rows({{5, 4, 3, 2, 1}, {10, 9, 8, 7, 6}, {15, 14, 13, 12, 11}}), -3, -1},
    {"FlipY", 2, 0, 0, Rows({{11, 12, 13, 14, 15}, {6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}}), -2, -2},
    {"Rot90", 3, 0, 0, Rows({{11, 6, 1}, {12, 7, 2}, {13, 8, 3}, {14, 9, 4}, {15, 10, 5}}), -2, -2},
    {"Same", 0, 5, 3, kLabels, -2, -1},
    {"Wider", 0, 8, 2, Rows({{1, 1, 2, 2, 3, 4, 4, 5}, {6, 6, 7, 7, 8, 9, 9, 10}}), -3, 0},
    {"NarrowMirrored", 0, -3, 3, Rows({{4, 2, 1}, {9, 7, 6}, {14, 12, 11}}), -2, -1},
    {"BothMirrored", 0, -5, -3, Rows({{15, 14, 13, 12, 11}, {10, 9, 8, 7, 6}, {5, 4, 3, 2, 1}}), -3, -2},
    {"ZeroIsOne", 0, 0, -1, Rows({{1}}), 0, -1},
    {"NarrowTaller", 0, 2, 7, Rows({{1, 3}, {1, 3}, {1, 3}, {6, 8}, {6, 8}, {11, 13}, {11, 13}}), 0, -2},
    {"Double", 0, 10, 6,
     Rows({{1, 1, 2, 2, 3, 3, 4, 4, 5, 5},
           {1, 1, 2, 2, 3, 3, 4, 4, 5, 5},
           {6, 6, 7, 7, 8, 8, 9, 9, 10, 10},
           {6, 6, 7, 7, 8, 8, 9, 9, 10, 10},
           {11, 11, 12, 12, 13, 13, 14, 14, 15, 15},
           {11, 11, 12, 12, 13, 13, 14, 14, 15, 15}}),
     -4, -2},
};

class BMXform : public BrushTest {
protected:
    Grid ColoursOf(const Grid& labels) const {
        Grid g = labels;
        for (int& p : g.px) p %= Colours();
        return g;
    }
    Grid MaskOf(const Grid& labels) const {
        Grid g = labels;
        for (int& p : g.px) p = Masked(p) ? PixMask() : 0;
        return g;
    }

    // Runs literal case c on bm (in place) or from bm into out.
    int16_t Apply(const Literal& c, Bitmap* bm, Bitmap* out) {
        switch (c.op) {
        case 1: return BMFlipX(bm);
        case 2: return BMFlipY(bm);
        case 3: return BMRot90(bm);
        default: return BMStrXY(bm, out, int16_t(c.w), int16_t(c.h));
        }
    }
};

TEST_F(BMXform, BrushWithMaskGivesTheListedPixels) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        for (const Literal& c : kLiterals) {
            for (int align = 0; align < PPW; ++align) {
                SCOPED_TRACE(testing::Message() << mode.name << " " << c.name << " phase " << align);
                const int xpcol = (align + 1) % Colours();
                Bitmap image, mask, image_out, mask_out;
                Make(&image, ColoursOf(kLabels), align, xpcol);
                Make(&mask, MaskOf(kLabels), align, 0);
                image.x = mask.x = -2;
                image.y = mask.y = -1;
                ASSERT_EQ(Apply(c, &image, &image_out), 1);
                ASSERT_EQ(Apply(c, &mask, &mask_out), 1);
                const Bitmap& got = c.op ? image : image_out;
                const Bitmap& got_mask = c.op ? mask : mask_out;
                EXPECT_EQ(Read(got), ColoursOf(c.labels));
                EXPECT_EQ(Read(got_mask), MaskOf(c.labels));
                EXPECT_TRUE(SpareIs(got, xpcol));
                EXPECT_TRUE(SpareIs(got_mask, 0));
                EXPECT_EQ(got.xpcol, xpcol);
                EXPECT_EQ(got.x, c.x);
                EXPECT_EQ(got.y, c.y);
            }
        }
    }
}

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
