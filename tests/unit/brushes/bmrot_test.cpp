// Rotation and shear of brush bitmaps in every depth: literal results for
// the angles and leans that matter, random brushes against a per-pixel
// reference, the extremes, and both short of memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "brushes/bmrot.h"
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
            const int xpcol = rng.In(0, PixMask());
            const uint16_t free_before = MEMAVAIL();
            Bitmap src, dst;
            Make(&src, g, rng.In(0, PPW - 1), xpcol);
            const Snapshot before = SnapBM(src);
            ASSERT_EQ(BMShearX(&src, &dst, int16_t(width), int16_t(d)), 1);
            if (d == 0) {
                EXPECT_EQ(Read(dst), g);
            } else {
                EXPECT_EQ(Read(dst), Leaning(g, width, width + std::abs(d), Offsets(H, d), xpcol));
            }
            EXPECT_TRUE(SpareIs(dst, xpcol));
            EXPECT_TRUE(SnapBM(src) == before) << "the source changed";
            FreeBitmap(&dst);
            FreeBitmap(&src);
            EXPECT_EQ(MEMAVAIL(), free_before);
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

TEST_F(Shear, BadSizesFail) {
    Enter(test::kCga2);
    Bitmap src, dst, empty;
    Make(&src, Grid(8, 4), 0, 0);
    EXPECT_EQ(BMShearX(&src, &dst, 0, 3), 0);
    EXPECT_EQ(BMShearX(&src, &dst, 8, INT16_MIN), 0);
    EXPECT_EQ(BMShearX(&src, &dst, 8, INT16_MAX), 0);
    EXPECT_EQ(BMShearX(&empty, &dst, 8, 3), 0);
    EXPECT_EQ(dst.seg, 0);
}

TEST_F(Shear, ShortOfMemoryLeavesTheSource) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(5);
        Bitmap src, dst;
        Make(&src, test::Random(rng, 21, 13, Colours()), 2, 1);
        const Snapshot before = SnapBM(src);
        const std::vector<uint16_t> taken = LeaveDosMemory(uint16_t(Paras(21 + 7, 13) - 1));
        EXPECT_EQ(BMShearX(&src, &dst, 21, -7), 0) << mode.name;
        EXPECT_TRUE(SnapBM(src) == before);
        EXPECT_EQ(MEMAVAIL(), Paras(21 + 7, 13) - 1);
        GiveDosMemory(taken);
    }
}

}  // namespace
}  // namespace kalido
