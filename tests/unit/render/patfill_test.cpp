// Fill types: the gradients across a box and along a span, forward and
// reversed, dither kept inside the range, the plain colour for feedback and
// for colours in no range, and the brush laid as tiles lined up with where
// it was picked up.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

class FillTypes : public PaintTest {
protected:
    // Colours 2 ... 5 as range 0, the current colour in it, no dither.
    void Range(bool reverse) {
        cycles[0] = ColorRange{0, 2730, int16_t(reverse ? 3 : 1), 2, 5};
        SetFGCol(3);
        ditherN = 0;
    }
    // Fills box (screen coordinates) with fill type t as real painting.
    void Fill(int16_t t, const Box& box, bool painting = true) {
        SetFillType(t);
        if (painting) UpdtON();
        FillBox(&box);
        UpdtOFF();
        SetFillType(0);
    }
    std::vector<int> Row(int16_t y, int16_t x0, int16_t n) const {
        std::vector<int> v;
        for (int16_t x = x0; x < x0 + n; ++x) v.push_back(Screen(x, y));
        return v;
    }
    std::vector<int> Column(int16_t x, int16_t y0, int16_t n) const {
        std::vector<int> v;
        for (int16_t y = y0; y < y0 + n; ++y) v.push_back(Screen(x, y));
        return v;
    }
};

TEST_F(FillTypes, GradientsShareTheRangeEvenlyAcrossTheBoxOrTheSpan) {
    const struct {
        int16_t type;
        bool reverse;
        int16_t w;
        std::vector<int> want;
    } cases[] = {
        {3, false, 8, {2, 2, 3, 3, 4, 4, 5, 5}}, {3, true, 8, {5, 5, 4, 4, 3, 3, 2, 2}},
        {5, false, 7, {2, 2, 3, 3, 4, 4, 5}},    {5, true, 7, {5, 5, 5, 4, 4, 3, 3}},
    };
    for (const auto& c : cases) {
        Boot();
        Range(c.reverse);
        Fill(c.type, Box{40, 20, c.w, 3});
        for (int16_t y = 20; y < 23; ++y)
            EXPECT_EQ(Row(y, 40, c.w), c.want) << "type " << c.type << (c.reverse ? " reversed" : "");
        EXPECT_EQ(curcol, 3) << "the colour is given back";
    }
}

TEST_F(FillTypes, TheVerticalGradientRunsDownTheBox) {
    Boot();
    Range(false);
    Fill(4, Box{40, 20, 3, 8});
    EXPECT_EQ(Column(41, 20, 8), (std::vector<int>{2, 2, 3, 3, 4, 4, 5, 5}));
}

TEST_F(FillTypes, ASpanCutByTheViewIsColouredAsIfWhole) {
    Boot();
    Range(false);
    SetFillType(5);
    UpdtON();
    PatHLine(-3, 50, 7);  // columns -3 ... 3, the first three off the screen
    UpdtOFF();
    EXPECT_EQ(Row(50, 0, 4), (std::vector<int>{3, 4, 4, 5}));
}

TEST_F(FillTypes, DitherStaysInsideTheRange) {
    Boot();
    Range(false);
    ditherN = 16384;
    Fill(3, Box{0, 0, 320, 20});
    int low = 15, high = 0;
    for (int16_t y = 0; y < 20; ++y) {
        for (int16_t x = 0; x < 320; ++x) {
            low = std::min(low, Screen(x, y));
            high = std::max(high, Screen(x, y));
        }
    }
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 5);
}

TEST_F(FillTypes, FeedbackAndColoursInNoRangeFillPlain) {
    Boot();
    Range(false);
    Fill(3, Box{40, 20, 8, 1}, false);
    EXPECT_EQ(Row(20, 40, 8), std::vector<int>(8, 3)) << "a rubber band";
    SetFGCol(15);  // range 0 is 2 ... 5 here: 15 is in none
    Fill(3, Box{40, 30, 8, 1});
    EXPECT_EQ(Row(30, 40, 8), std::vector<int>(8, 15));
}

TEST_F(FillTypes, TheBrushIsLaidAsTilesWhereItWasPickedUp) {
    Boot();
    // A 3 x 2 brush at (40, 30): 1 2 0 over 3 0 4.
    const int16_t pattern[2][3] = {{1, 2, 0}, {3, 0, 4}};
    for (int16_t j = 0; j < 2; ++j)
        for (int16_t i = 0; i < 3; ++i) {
            SetFGCol(pattern[j][i]);
            mDrawDot(int16_t(40 + i), int16_t(30 + j));
        }
    Box box{40, 30, 3, 2};
    ASSERT_EQ(BrushFromBox(&box), 1);
    UpdtOFF();
    SetFGCol(1);
    Fill(2, Box{100, 80, 30, 20});
    for (int16_t y = 80; y < 100; ++y)
        for (int16_t x = 100; x < 130; ++x)
            ASSERT_EQ(Screen(x, y), pattern[(y - 30) % 2][(x - 40) % 3]) << x << "," << y;
}

TEST_F(FillTypes, WithoutABrushTheBrushFillWritesNothing) {
    Boot();
    Fill(2, Box{100, 80, 30, 20});
    for (int16_t y = 80; y < 100; ++y) ASSERT_EQ(CountOnRow(y, 100, 129, 0), 30);
}

}  // namespace
}  // namespace kalido
