// A small brush with a mask through every transform, in every depth and at
// every pixel phase, against literal results: the image and its mask must
// come out the same shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "brushes/bend.h"
#include "brushes/bmrot.h"
#include "brushes/bmxform.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "tests/unit/brushes/brush_fixture.h"

namespace kalido {
namespace {

using test::BrushTest;
using test::Grid;
using test::kDepths;
using test::Rows;

// A 5 x 3 brush whose pixels are all told apart by their labels; its
// colours and its mask follow from the labels. Label 0 in a result is the
// fill: the transparent colour in the image, unmasked in the mask.
const Grid kLabels = Rows({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}});
// The masked labels lie unevenly, 1 1 1 1 0 / 1 0 0 0 0 / 1 0 1 0 0, so a mirrored or turned mask
// never looks like the upright one. Label 0 is not in the set, so fill stays unmasked.
bool Masked(int label) { return (label >= 1 && label <= 4) || label == 6 || label == 11 || label == 13; }

using XformFn = std::function<int16_t(Bitmap* src, Bitmap* dst)>;

struct Literal {
    const char* name;
    bool in_place;  // the result replaces the source's pixels
    XformFn run;
    Grid labels;    // the result
    int x, y;       // its origin, from a source origin of (-2, -1)
};

// The lambda copies w and h, since it is called from the table long after this function has
// returned. A negative size mirrors that axis.
XformFn Stretch(int16_t w, int16_t h) {
    return [=](Bitmap* b, Bitmap* d) { return BMStrXY(b, d, w, h); };
}
XformFn Turn(Fix16 s, Fix16 c) {
    return [=](Bitmap* b, Bitmap* d) { return BMRot(b, d, s, c); };
}
// Passing the source's own width keeps each row at 5 pixels; a lean of 2 either way then makes the
// result 5 + 2 = 7 wide.
XformFn Lean(int16_t d) {
    return [=](Bitmap* b, Bitmap* to) { return BMShearX(b, to, b->w, d); };
}
// Along a straight curve three pixels down (across, five pixels long).
XformFn BendStraight(int16_t horiz) {
    return [=](Bitmap* b, Bitmap* d) {
        // The curves are as long as the brush is on that axis, y 0 to 2 for its 3 rows and x 0 to
        // 4 for its 5 columns, so no label is repeated or dropped.
        const Point down[3] = {{50, 0}, {50, 1}, {50, 2}}, across[3] = {{0, 9}, {2, 9}, {4, 9}};
        return BMBend(b, d, horiz ? down : across, horiz);
    };
}

// Stretched pixels come from the source index rounded down: 8 columns from 5 read i * 5 / 8, that
// is 0 0 1 1 2 3 3 4. Origins scale towards zero, so x = -2 becomes -16 / 5 = -3. Mirroring gives
// minus the size minus that origin: for FlipX, -5 + 2 = -3.
const Literal kLiterals[] = {
    {"FlipX", true, [](Bitmap* b, Bitmap*) { return BMFlipX(b); },
     Rows({{5, 4, 3, 2, 1}, {10, 9, 8, 7, 6}, {15, 14, 13, 12, 11}}), -3, -1},
    {"FlipY", true, [](Bitmap* b, Bitmap*) { return BMFlipY(b); },
     Rows({{11, 12, 13, 14, 15}, {6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}}), -2, -2},
    {"Rot90", true, [](Bitmap* b, Bitmap*) { return BMRot90(b); },
     Rows({{11, 6, 1}, {12, 7, 2}, {13, 8, 3}, {14, 9, 4}, {15, 10, 5}}), -2, -2},
    {"StretchSame", false, Stretch(5, 3), kLabels, -2, -1},
    {"StretchWider", false, Stretch(8, 2), Rows({{1, 1, 2, 2, 3, 4, 4, 5}, {6, 6, 7, 7, 8, 9, 9, 10}}), -3, 0},
    {"StretchNarrowMirrored", false, Stretch(-3, 3), Rows({{4, 2, 1}, {9, 7, 6}, {14, 12, 11}}), -2, -1},
    {"StretchBothMirrored", false, Stretch(-5, -3),
     Rows({{15, 14, 13, 12, 11}, {10, 9, 8, 7, 6}, {5, 4, 3, 2, 1}}), -3, -2},
    {"StretchZeroIsOne", false, Stretch(0, -1), Rows({{1}}), 0, -1},
    {"StretchNarrowTaller", false, Stretch(2, 7),
     Rows({{1, 3}, {1, 3}, {1, 3}, {6, 8}, {6, 8}, {11, 13}, {11, 13}}), 0, -2},
    {"StretchDouble", false, Stretch(10, 6),
     Rows({{1, 1, 2, 2, 3, 3, 4, 4, 5, 5},
           {1, 1, 2, 2, 3, 3, 4, 4, 5, 5},
           {6, 6, 7, 7, 8, 8, 9, 9, 10, 10},
           {6, 6, 7, 7, 8, 8, 9, 9, 10, 10},
           {11, 11, 12, 12, 13, 13, 14, 14, 15, 15},
           {11, 11, 12, 12, 13, 13, 14, 14, 15, 15}}),
     -4, -2},
    {"TurnNone", false, Turn(0, 0x10000), kLabels, 0, 0},
    {"TurnQuarter", false, Turn(0x10000, 0),
     Rows({{0, 11, 6}, {0, 12, 7}, {0, 13, 8}, {0, 14, 9}, {0, 15, 10}}), 0, 0},
    {"TurnHalf", false, Turn(0, -0x10000), Rows({{0, 0, 0, 0, 0}, {0, 15, 14, 13, 12}, {0, 10, 9, 8, 7}}), 0, 0},
    {"TurnBack", false, Turn(-0x10000, 0), Rows({{0, 0, 0}, {5, 10, 15}, {4, 9, 14}, {3, 8, 13}, {2, 7, 12}}), 0, 0},
    {"LeanRight", false, Lean(2),
     Rows({{1, 2, 3, 4, 5, 0, 0}, {6, 7, 8, 9, 10, 0, 0}, {0, 11, 12, 13, 14, 15, 0}}), 0, 0},
    {"LeanLeft", false, Lean(-2),
     Rows({{0, 0, 1, 2, 3, 4, 5}, {0, 0, 6, 7, 8, 9, 10}, {0, 11, 12, 13, 14, 15, 0}}), 0, 0},
    {"BendStraightDown", false, BendStraight(1),
     Rows({{1, 2, 3, 4, 5, 0}, {6, 7, 8, 9, 10, 0}, {11, 12, 13, 14, 15, 0}}), 0, 0},
    {"BendStraightAcross", false, BendStraight(0),
     Rows({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {0, 0, 0, 0, 0}}), 0, 0},
};

class Literals : public BrushTest {
protected:
    // Labels wrap at the number of colours, so in two colours 2 and 4 both become 0; only with 16
    // do all fifteen stay distinct. Fill takes xpcol, which a wrapped label may equal.
    Grid ColoursOf(const Grid& labels, int xpcol) const {
        Grid g = labels;
        for (int& p : g.px) p = p ? p % Colours() : xpcol;
        return g;
    }
    static Grid MaskOf(const Grid& labels, int on) {
        Grid g = labels;
        for (int& p : g.px) p = Masked(p) ? on : 0;
        return g;
    }
};

TEST_F(Literals, BrushWithMaskGivesTheListedPixels) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        for (const Literal& c : kLiterals) {
            for (int align = 0; align < PPW; ++align) {
                SCOPED_TRACE(testing::Message() << mode.name << " " << c.name << " phase " << align);
                // The transparent colour changes with the phase, so fill is not tested against one
                // fixed value: with two colours, phase 0 uses 1 and phase 1 uses 0.
                const int xpcol = (align + 1) % Colours();
                Bitmap image, mask, image_out, mask_out;
                // Both bitmaps are made afresh for each phase, because the in-place transforms
                // overwrite their source.
                Make(&image, ColoursOf(kLabels, xpcol), align, xpcol);
                Make(&mask, MaskOf(kLabels, PixMask()), align, 0);
                image.x = mask.x = -2;
                image.y = mask.y = -1;
                // A failed transform ends the test here, before the checks below read a result
                // that was not made.
                ASSERT_EQ(c.run(&image, &image_out), 1);
                ASSERT_EQ(c.run(&mask, &mask_out), 1);
                const Bitmap& got = c.in_place ? image : image_out;
                const Bitmap& got_mask = c.in_place ? mask : mask_out;
                // Read starts at the result's own align, so a transform may choose any phase for
                // its output. Comparing grids also compares width and height.
                EXPECT_EQ(Read(got), ColoursOf(c.labels, xpcol));
                EXPECT_EQ(Read(got_mask), MaskOf(c.labels, PixMask()));
                EXPECT_TRUE(SpareIs(got, xpcol));
                EXPECT_TRUE(SpareIs(got_mask, 0));
                EXPECT_EQ(got.xpcol, xpcol);
                EXPECT_EQ(got.x, c.x);
                EXPECT_EQ(got.y, c.y);
            }
        }
    }
}

}  // namespace
}  // namespace kalido
