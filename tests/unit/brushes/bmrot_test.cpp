// Rotation and shear of brush bitmaps in every depth: literal results for
// the angles and leans that matter, random brushes against a per-pixel
// reference, and the extremes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "brushes/bmrot.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "paint/sym.h"
#include "tests/unit/brushes/brush_fixture.h"

namespace kalido {
namespace {

using test::BrushTest;
using test::Grid;
using test::kDepths;
using test::Rng;

class Shear : public BrushTest {
protected:
    // src's first `width` pixels of row i at offset off(i), the rest xpcol.
    static Grid Leaning(const Grid& src, int width, int wide, const std::vector<int>& off, int xpcol) {
        Grid g(wide, src.h, xpcol);
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < width; ++x) g.at(off[size_t(y)] + x, y) = src.at(x, y);
        return g;
    }
    // Row i's offset: the moves made before it, each row's share |d| / H
    // rounded to the nearest pixel; counted from the right for d < 0.
    static std::vector<int> Offsets(int H, int d) {
        std::vector<int> off;
        for (int i = 0; i < H; ++i) {
            const int over = H / 2 + i * std::abs(d) - H;
            const int moves = over > 0 ? (over + H - 1) / H : 0;
            off.push_back(d > 0 ? moves : std::abs(d) - moves);
        }
        return off;
    }
};

TEST_F(Shear, RowsLeanByTheListedOffsets) {
    struct Case {
        int H, d;
        std::vector<int> off;
    };
    const Case cases[] = {
        {4, 2, {0, 0, 1, 1}},    {4, -2, {2, 2, 1, 1}},       {4, 5, {0, 1, 2, 4}},
        {4, -5, {5, 4, 3, 1}},   {4, 1, {0, 0, 0, 1}},        {1, 8, {0}},
        {5, -1, {1, 1, 1, 1, 0}}, {3, 300, {0, 100, 200}},
    };
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(3);
        for (const Case& c : cases) {
            for (int align = 0; align < PPW; align += 3) {
                SCOPED_TRACE(testing::Message() << mode.name << " H " << c.H << " d " << c.d << " phase " << align);
                const Grid g = test::Random(rng, 3, c.H, Colours());
                const int xpcol = rng.In(0, PixMask());
                Bitmap src, dst;
                Make(&src, g, align, xpcol);
                ASSERT_EQ(BMShearX(&src, &dst, 3, int16_t(c.d)), 1);
                EXPECT_EQ(dst.w, 3 + std::abs(c.d));
                EXPECT_EQ(Read(dst), Leaning(g, 3, 3 + std::abs(c.d), c.off, xpcol));
                EXPECT_TRUE(SpareIs(dst, xpcol));
                EXPECT_EQ(Offsets(c.H, c.d), c.off) << "the reference";
                FreeBitmap(&dst);
            }
        }
    }
}

TEST_F(Shear, MatchesPerRowReference) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 40);
        for (int it = 0; it < 200; ++it) {
            const int W = rng.In(1, 37), H = rng.In(1, 30), d = rng.In(-60, 60);
            const int width = rng.In(1, W);
            SCOPED_TRACE(testing::Message() << mode.name << " it " << it << ": " << W << "x" << H << " width "
                                            << width << " d " << d);
            const Grid g = test::Random(rng, W, H, Colours());
            const int xp = rng.In(0, PixMask());
            const Result r = RunChecked(rng, g, xp, [&](Bitmap* src, Bitmap* dst) {
                return BMShearX(src, dst, int16_t(width), int16_t(d));
            });
            EXPECT_EQ(r.px, d ? Leaning(g, width, width + std::abs(d), Offsets(H, d), xp) : g);
        }
    }
}

// A lean to the left by 5: five pixels wider, the top row at the right,
// the bottom row 4 pixels left of it (the last move falls after it).
TEST_F(Shear, PointerLeftOfTheCornerLeansLeft) {
    Enter(test::kCga4);
    Grid g(6, 10, 2);
    Bitmap src, dst;
    Make(&src, g, 0, 0);
    ASSERT_EQ(BMShearX(&src, &dst, 6, -5), 1);
    EXPECT_EQ(dst.w, 11);
    const Grid got = Read(dst);
    EXPECT_EQ(got.at(4, 0), 0);
    EXPECT_EQ(got.at(5, 0), 2);
    EXPECT_EQ(got.at(0, 9), 0);
    EXPECT_EQ(got.at(1, 9), 2);
    EXPECT_EQ(got.at(7, 9), 0);
}

class Rotate : public BrushTest {
protected:
    // The turn pixel by pixel: the source point of destination pixel (j, i)
    // straight from the start position and the step vectors.
    static Grid RefRot(const Grid& src, Fix16 s, Fix16 c, int xpcol) {
        const int64_t W = src.w, H = src.h;
        const int64_t as = std::abs(int64_t(s)), ac = std::abs(int64_t(c));
        const int wide = int((H * as + W * ac + 0x8000) >> 16), high = int((W * as + H * ac + 0x8000) >> 16);
        const Fix16 w16 = Fix16(W << 16), h16 = Fix16(H << 16);
        int64_t u, v;
        if (s >= 0 && c >= 0) {
            u = -int64_t(lfmult(lfmult(h16, s), c));
            v = lfmult(lfmult(h16, s), s);
        } else if (s >= 0) {
            u = lfmult(lfmult(w16, c), c);
            v = h16 - int64_t(lfmult(lfmult(w16, s), c));
        } else if (c >= 0) {
            u = lfmult(lfmult(w16, s), s);
            v = lfmult(lfmult(w16, s), c);
        } else {
            u = w16 + int64_t(lfmult(lfmult(h16, s), c));
            v = lfmult(lfmult(h16, c), c);
        }
        Grid g(wide, high, xpcol);
        for (int i = 0; i < high; ++i)
            for (int j = 0; j < wide; ++j) {
                const int64_t x = (u + 0x8000 + j * int64_t(c) + i * int64_t(s)) >> 16;
                const int64_t y = (v + 0x8000 - j * int64_t(s) + i * int64_t(c)) >> 16;
                if (x >= 0 && x < W && y >= 0 && y < H) g.at(j, i) = src.at(int(x), int(y));
            }
        return g;
    }
    // The direction of the pointer offset (dx, dy) as the rotation gets it:
    // 4 dy / L and 4 dx / L with L the integer root of 16 (dx^2 + dy^2).
    static void Direction(int dx, int dy, Fix16* s, Fix16* c) {
        const int64_t sq = 16 * (int64_t(dx) * dx + int64_t(dy) * dy);
        int64_t L = 0;
        while ((L + 1) * (L + 1) <= sq) ++L;
        *s = L ? Fix16((int64_t(4 * dy) << 16) / L) : 0;
        *c = L ? Fix16((int64_t(4 * dx) << 16) / L) : 0x10000;
    }
};

// Straight right, down, left and up: the brush unchanged, turned a quarter,
// a half and three quarters. The half-pixel rounding puts the fill colour
// in the first column (quarter), first row and column (half) or first row
// (three quarters), pushing the source's first row or column off.
TEST_F(Rotate, RightAnglesTurnTheBrush) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 50);
        for (int it = 0; it < 12; ++it) {
            const int W = rng.In(1, 19), H = rng.In(1, 19), xp = rng.In(0, PixMask());
            const Grid g = test::Random(rng, W, H, Colours());
            Bitmap src, dst;
            Make(&src, g, rng.In(0, PPW - 1), xp);
            struct Turn {
                Fix16 s, c;
                int w, h;
                std::function<int(int, int)> pix;  // destination (j, i), -1 for the fill
            };
            const Turn turns[] = {
                {0, 0x10000, W, H, [&](int j, int i) { return g.at(j, i); }},
                {0x10000, 0, H, W, [&](int j, int i) { return j ? g.at(i, H - j) : -1; }},
                {0, -0x10000, W, H, [&](int j, int i) { return i && j ? g.at(W - j, H - i) : -1; }},
                {-0x10000, 0, H, W, [&](int j, int i) { return i ? g.at(W - i, j) : -1; }},
            };
            for (const Turn& t : turns) {
                SCOPED_TRACE(testing::Message() << mode.name << " " << W << "x" << H << " s " << t.s << " c " << t.c);
                ASSERT_EQ(BMRot(&src, &dst, t.s, t.c), 1);
                ASSERT_EQ(dst.w, t.w);
                ASSERT_EQ(dst.h, t.h);
                Grid want(t.w, t.h);
                for (int i = 0; i < t.h; ++i)
                    for (int j = 0; j < t.w; ++j) want.at(j, i) = t.pix(j, i) < 0 ? xp : t.pix(j, i);
                EXPECT_EQ(Read(dst), want);
                EXPECT_TRUE(SpareIs(dst, xp));
                EXPECT_EQ(dst.xpcol, xp);
            }
        }
    }
}

TEST_F(Rotate, SizesOfTheTurnedBox) {
    struct Case {
        int dx, dy, W, H, w, h;
    };
    const Case cases[] = {
        {100, 100, 10, 10, 14, 14},  // s = c = 46397 / 65536
        {1, 1, 10, 10, 16, 16},      // L = 5: s = c = 0.8
        {5, 0, 30, 7, 30, 7},        {0, 9, 30, 7, 7, 30},
        {-100, 100, 20, 10, 21, 21}, {100, -50, 40, 2, 37, 20},
    };
    Enter(test::kCga4);
    for (const Case& c : cases) {
        Fix16 s, co;
        Direction(c.dx, c.dy, &s, &co);
        Bitmap src, dst;
        Make(&src, Grid(c.W, c.H, 1));
        ASSERT_EQ(BMRot(&src, &dst, s, co), 1);
        EXPECT_EQ(dst.w, c.w) << c.dx << ", " << c.dy;
        EXPECT_EQ(dst.h, c.h) << c.dx << ", " << c.dy;
    }
}

TEST_F(Rotate, MatchesPerPixelReference) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 60);
        for (int it = 0; it < 150; ++it) {
            const int W = rng.In(1, 33), H = rng.In(1, 25);
            Fix16 s, c;
            Direction(rng.In(-200, 200), rng.In(-200, 200), &s, &c);
            SCOPED_TRACE(testing::Message() << mode.name << " it " << it << ": " << W << "x" << H << " s " << s
                                            << " c " << c);
            const Grid g = test::Random(rng, W, H, Colours());
            const int xp = rng.In(0, PixMask());
            const Result r = RunChecked(rng, g, xp, [&](Bitmap* src, Bitmap* dst) { return BMRot(src, dst, s, c); });
            EXPECT_EQ(r.px, RefRot(g, s, c, xp));
        }
    }
}

}  // namespace
}  // namespace kalido
