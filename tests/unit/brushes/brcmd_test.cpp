// The brush commands as the keys reach them: flips and quarter turns of a
// brush with a mask, the size rules of halving, doubling, enlarging and
// reducing from the base brush, the stretch mode, going back to the brush
// as picked up, and stepping the brush's colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "brushes/brxform.h"
#include "paint/chproc.h"
#include "paint/curbrush.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "palette/ccycle.h"
#include "tests/unit/brushes/brush_cmd.h"

namespace kalido {
namespace {

using test::BrushCmdTest;
using test::Grid;
using test::kLabels;
using test::Rows;

// The masked labels form an L with one stray pixel: 1 1 1 1 0, then 1 0 0 0 0, then 1 0 1 0 0. No
// flip or turn used below maps that shape onto itself, so a mask that stayed behind cannot pass
// for one that moved.
bool Masked(int label) { return (label >= 1 && label <= 4) || label == 6 || label == 11 || label == 13; }

class BrushCommands : public BrushCmdTest {
protected:
    void Keys(const std::string& keys) {
        for (char k : keys) Key(int16_t(k));
    }
    // nColors belongs to the running display mode, so call this after Start. With 4 colours label
    // 6 becomes 2 and several labels share a colour.
    Grid ColoursOf(const Grid& labels) const {
        Grid g = labels;
        for (int& p : g.px) p %= nColors;
        return g;
    }
    // Takes labels, not the result of ColoursOf: once reduced modulo nColors, labels can no longer
    // be told apart.
    static Grid MaskOf(const Grid& labels) {
        Grid g = labels;
        for (int& p : g.px) p = Masked(p) ? 1 : 0;
        return g;
    }
    // The labelled brush, masked, as the custom brush.
    void PickUpLabels() {
        const Grid mask = MaskOf(kLabels);
        PickUp(ColoursOf(kLabels), &mask);
    }
    // The handle is in the middle pixel.
    static void ExpectHandleInMiddle() {
        // Integer division picks the pixel: a width of 5 gives -2, a width of 16 gives -8.
        EXPECT_EQ(curbr.image->x, -(curbr.image->w / 2));
        EXPECT_EQ(curbr.image->y, -(curbr.image->h / 2));
    }
};

TEST_F(BrushCommands, FlipsAndTurnsMoveImageAndMaskTogether) {
    const Grid flipX = Rows({{5, 4, 3, 2, 1}, {10, 9, 8, 7, 6}, {15, 14, 13, 12, 11}});
    const Grid flipY = Rows({{11, 12, 13, 14, 15}, {6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}});
    const Grid turn = Rows({{11, 6, 1}, {12, 7, 2}, {13, 8, 3}, {14, 9, 4}, {15, 10, 5}});
    // A half turn equals a flip across followed by a flip down, so "zz" and "xy" share this grid.
    const Grid half = Rows({{15, 14, 13, 12, 11}, {10, 9, 8, 7, 6}, {5, 4, 3, 2, 1}});
    // Expected results are written as labels, and both colours and mask are derived from them, so
    // one grid checks that the two moved alike.
    const std::pair<const char*, Grid> cases[] = {
        {"x", flipX}, {"y", flipY}, {"z", turn},     {"xx", kLabels},
        {"yy", kLabels}, {"zzzz", kLabels}, {"zz", half}, {"xy", half},
    };
    for (const auto& mode : painttest::kPaintModes) {
        for (const auto& [keys, labels] : cases) {
            SCOPED_TRACE(testing::Message() << mode.name << " " << keys);
            Start(mode);
            PickUpLabels();
            Keys(keys);
            EXPECT_EQ(Image(), ColoursOf(labels));
            EXPECT_EQ(Mask(), MaskOf(labels));
            ExpectHandleInMiddle();
            EXPECT_EQ(curBrXform, kXfNone) << "flips keep no base brush";
        }
    }
}

// Each step scales the base brush by the product of all the steps so far.
TEST_F(BrushCommands, SizesFollowFromTheBaseBrush) {
    struct SizeCase {
        const char* what;
        int w, h;
        const char* keys;
        std::vector<std::pair<int, int>> sizes;  // after each key
    };
    // 33 x 5 halves to 16 x 2, and doubling that would give only 32 x 4; 33 x 5 comes back because
    // the combined scale of 1 is applied to the base brush. The refused sizes leave both
    // dimensions alone: 1 x 8 does not become 1 x 4.
    const SizeCase cases[] = {
        {"halve then double", 33, 5, "hH", {{16, 2}, {33, 5}}},
        {"double then halve", 33, 5, "Hh", {{66, 10}, {33, 5}}},
        {"bigger three times, smaller three times", 100, 3, "+++---",
         {{109, 3}, {119, 3}, {129, 3}, {119, 3}, {109, 3}, {99, 2}}},
        {"double beyond the screen's area", 200, 150, "H", {{200, 150}}},
        {"halve a brush one pixel wide", 1, 8, "h", {{1, 8}}},
    };
    test::Rng rng(5);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        const Grid g = test::Random(rng, c.w, c.h, nColors);
        const Grid mask = test::Random(rng, c.w, c.h, 2);
        PickUp(g, &mask, 10, 10);
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            Key(int16_t(c.keys[i]));
            EXPECT_EQ(curbr.image->w, c.sizes[i].first) << "after key " << i;
            EXPECT_EQ(curbr.image->h, c.sizes[i].second) << "after key " << i;
            EXPECT_EQ(curbr.mask->w, curbr.image->w);
            EXPECT_EQ(curbr.mask->h, curbr.image->h);
            ExpectHandleInMiddle();
        }
        // The bigger and smaller series ends at 99 x 2 rather than 100 x 3, so its pixels are not
        // compared.
        if (c.sizes.back() == std::pair<int, int>{c.w, c.h}) {
            EXPECT_EQ(Image(), g) << "back at the scale of the base brush: its very pixels";
            EXPECT_EQ(Mask(), mask);
        }
    }
}

TEST_F(BrushCommands, AFlipBetweenStretchesIsForgottenAndBTakesBackTheSeries) {
    Start();
    PickUpLabels();
    // The sizes go 5 x 3, 2 x 1, then 5 x 3 again, the last taken from the base brush, which never
    // saw the flip.
    Keys("hxH");
    EXPECT_EQ(Image(), ColoursOf(kLabels)) << "the double starts from the unflipped base brush";
    Keys("h");
    ASSERT_EQ(curbr.image->w, 2);
    Keys("B");
    EXPECT_EQ(Image(), ColoursOf(kLabels));
    EXPECT_EQ(Mask(), MaskOf(kLabels));
    EXPECT_EQ(curBrXform, kXfNone);
    EXPECT_EQ(curIMode, 1) << "the brush's default modes";
    EXPECT_EQ(paintMode, 0);
}

// Another kind of transform makes the brush as it is the new base brush.
TEST_F(BrushCommands, ATurnAfterAStretchStartsANewSeries) {
    Start();
    PickUpLabels();
    Keys("H");
    // The base brush must be replaced on entering the mode; with the old 5 x 3 base still in
    // place, leaving would undo the doubling as well.
    NewIMode(21);
    EXPECT_EQ(curBrXform, kXfRotate);
    EXPECT_EQ(origBr.image->w, 10) << "the doubled brush is the base of the rotation";
    NewIMode(2);
    EXPECT_EQ(curbr.image->w, 10) << "leaving the mode keeps the doubled brush";
}

TEST_F(BrushCommands, StretchModeDragsTheCornerOppositeTheAnchor) {
    Start();
    PickUpLabels();
    // A mode other than Matte, so that its return after the release can be seen.
    SetPaintMode(2);
    Keys("Z");
    ASSERT_EQ(curIMode, 20);
    EXPECT_EQ(paintMode, 0) << "the brush is shown in Matte while it is stretched";
    EXPECT_EQ(curbr.image->x, -4) << "handle on the bottom-right pixel";
    EXPECT_EQ(curbr.image->y, -2);
    // The press at (100, 50) anchors the top-left corner at (96, 48).
    Press(100, 50);
    // Sizes count both end pixels: 105 - 96 + 1 = 10 and 52 - 48 + 1 = 5. The scales are 16.16
    // fixed point against the 5 x 3 base, so 10 / 5 is 0x20000.
    Move(105, 52, 1);
    EXPECT_EQ(curbr.image->w, 10);
    EXPECT_EQ(curbr.image->h, 5);
    EXPECT_EQ(wStretch, 0x20000);
    EXPECT_EQ(hStretch, 5 * 65536 / 3);
    // Left of the anchor the brush turns over.
    Move(92, 50, 1);
    // The same sum goes negative here: 92 - 96 + 1 = -3, three pixels wide and mirrored.
    EXPECT_EQ(curbr.image->w, 3);
    EXPECT_LT(wStretch, 0);
    // 90 - 96 + 1 = -5 and 50 - 48 + 1 = 3, so the release leaves the base size, purely mirrored.
    Move(90, 50, 1);
    Release(90, 50);
    EXPECT_EQ(Image(), ColoursOf(Rows({{5, 4, 3, 2, 1}, {10, 9, 8, 7, 6}, {15, 14, 13, 12, 11}})));
    EXPECT_EQ(Mask(), MaskOf(Rows({{5, 4, 3, 2, 1}, {10, 9, 8, 7, 6}, {15, 14, 13, 12, 11}})));
    EXPECT_EQ(paintMode, 2) << "the paint mode comes back";
    ExpectHandleInMiddle();
    EXPECT_EQ(curIMode, 1);
    // The horizontal scale of -1 doubles to -2, which keeps the mirror; a flip made with x would
    // have been lost here.
    Keys("H");
    EXPECT_EQ(curbr.image->w, 10) << "the next double starts from the stretch's scale";
    EXPECT_EQ(Image(), ColoursOf(Rows({{5, 5, 4, 4, 3, 3, 2, 2, 1, 1},
                                       {5, 5, 4, 4, 3, 3, 2, 2, 1, 1},
                                       {10, 10, 9, 9, 8, 8, 7, 7, 6, 6},
                                       {10, 10, 9, 9, 8, 8, 7, 7, 6, 6},
                                       {15, 15, 14, 14, 13, 13, 12, 12, 11, 11},
                                       {15, 15, 14, 14, 13, 13, 12, 12, 11, 11}})))
        << "still mirrored";
}

TEST_F(BrushCommands, WithABuiltInPenTheBrushIsLeftAlone) {
    Start();
    PickUpLabels();
    CPChgPen(0x2004);
    Keys("xyzZ");
    EXPECT_EQ(curIMode, 1) << "no stretch mode without the custom brush";
    for (uint8_t m : {21, 22, 30, 31}) {
        NewIMode(m);
        EXPECT_EQ(curIMode, 1) << "mode " << int(m);
    }
    // Selects the custom brush again, so the checks see whether any refused command touched it.
    CPChgPen(-1);
    EXPECT_EQ(Image(), ColoursOf(kLabels));
    EXPECT_EQ(curBrXform, kXfNone);
}

TEST_F(BrushCommands, MultiCycleStepsTheBrushColoursAlongTheirRange) {
    Start();
    // The range runs from colour 2 to 5. One step up makes 2, 3 and 5 into 3, 4 and 2, while 0, 1
    // and 6 lie outside and stay.
    cycles[0] = ColorRange{0, 2730, 1, 2, 5};
    PickUp(Rows({{0, 2, 3}, {5, 6, 1}}));
    Keys("hH");  // a base brush is kept: it steps as well
    SetPaintMode(4);
    ASSERT_NE(cycXlatTab, 0);
    Key(']');
    // Rebuilds the image from the base brush, which would bring the old colours back had only the
    // image stepped.
    Keys("hH");
    EXPECT_EQ(Image(), Rows({{0, 3, 4}, {2, 6, 1}}));
    // The first step down undoes the step up; the second takes 2, 3 and 5 to 5, 2 and 4.
    Key('[');
    Key('[');
    EXPECT_EQ(Image(), Rows({{0, 5, 2}, {4, 6, 1}}));
    Keys("hH");
    EXPECT_EQ(Image(), Rows({{0, 5, 2}, {4, 6, 1}})) << "the base brush stepped with it";
}

TEST_F(BrushCommands, TheTransparentColourStepsWithTheColours) {
    Start();
    cycles[0] = ColorRange{0, 2730, 1, 2, 5};
    // Must come before the pick-up, where the brush takes the background colour as its transparent
    // one.
    CPChgBG(3);
    PickUp(Rows({{3, 2}}));
    ASSERT_EQ(curbr.image->xpcol, 3);
    SetPaintMode(4);
    Key(']');
    EXPECT_EQ(Image(), Rows({{4, 3}}));
    // Pixels of colour 2 have now become 3, so a transparent colour left at 3 would hide them and
    // show the former background.
    EXPECT_EQ(curbr.image->xpcol, 4) << "the same pixels stay transparent";
}

TEST_F(BrushCommands, BackgroundToForegroundInTheBrushAndItsBase) {
    Start();
    PickUp(Rows({{0, 1, 7}, {7, 0, 2}}));
    // Halving makes the program keep a base brush; B later brings that one back, so the next check
    // reads the base and not the halved image.
    Keys("h");
    CPChgCol(7);
    BrBGtoFG();
    Keys("B");
    EXPECT_EQ(Image(), Rows({{7, 1, 7}, {7, 7, 2}}));
    // A swap of 0 and 7, but the step before merged both into 7, so all of them turn to 0 and the
    // first picture does not return.
    BrBGxFG();
    EXPECT_EQ(Image(), Rows({{0, 1, 0}, {0, 0, 2}}));
    CPChgPen(0);
    // If this swap took effect, the zeros would turn back into 7.
    BrBGxFG();
    CPChgPen(-1);
    EXPECT_EQ(Image(), Rows({{0, 1, 0}, {0, 0, 2}})) << "only with the custom brush as the pen";
}

}  // namespace
}  // namespace kalido
