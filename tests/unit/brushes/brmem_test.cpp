// Brush transforms that run out of memory: with none at all, with room for
// the base brush but not for the result, and with a mask that cannot follow
// its image. Each leaves the brush as it was, image and mask of one shape,
// and says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "brushes/brxform.h"
#include "paint/curbrush.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "tests/unit/brushes/brush_cmd.h"
#include "ui/tmpmen.h"

namespace kalido {
namespace {

using test::BrushCmdTest;
using test::Grid;
using test::kLabels;
using test::Rows;

const Grid kMask = Rows({{1, 1, 1, 1, 0}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}});

class BrushMemory : public BrushCmdTest {
protected:
    // Runs c with DOS memory cut to `paras` paragraphs and checks that the
    // brush came through as it was, with the notice.
    template <typename Command>
    void ExpectKept(const Command& c, uint16_t paras) {
        const Grid image = Image(), mask = Mask();
        InfoMessage("", "");
        const std::vector<uint16_t> taken = test::LeaveDos(paras);
        if (c.key) {
            Key(int16_t(c.key));
        } else {
            NewIMode(c.mode);
        }
        if (c.drag) Gesture(100, 50, c.x, c.y);
        test::GiveBackDos(taken);
        EXPECT_STREQ(InfoLine(0), "Not enough memory");
        EXPECT_STREQ(InfoLine(1), "to change the brush");
        EXPECT_EQ(Image(), image);
        EXPECT_EQ(Mask(), mask);
        EXPECT_EQ(curIMode, 1) << "back to the tool before";
    }
};

// A key, or a mode entered, then perhaps a drag from (100, 50) to (x, y).
struct Command {
    const char* what;
    char key;
    uint8_t mode;
    bool drag;
    int16_t x, y;
};

TEST_F(BrushMemory, WithNoMemoryAtAll) {
    const Command commands[] = {
        {"flip across", 'x', 0, false, 0, 0}, {"flip down", 'y', 0, false, 0, 0},
        {"quarter turn", 'z', 0, false, 0, 0}, {"halve", 'h', 0, false, 0, 0},
        {"double", 'H', 0, false, 0, 0},     {"bigger", '+', 0, false, 0, 0},
        {"stretch", 'Z', 0, false, 0, 0},    {"rotate", 0, 21, false, 0, 0},
        {"shear", 0, 22, false, 0, 0},       {"bend across", 0, 30, false, 0, 0},
        {"bend down", 0, 31, false, 0, 0},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        Start();
        PickUp(kLabels, &kMask);
        ExpectKept(c, 0);
        EXPECT_EQ(curBrXform, kXfNone);
    }
}

// The base brush is kept, but the transform's result, much larger than the
// brush, does not fit: the brush goes back to the base brush, which is the
// brush as it was.
TEST_F(BrushMemory, WithRoomForTheBaseBrushOnly) {
    const Command commands[] = {
        {"double", 'H', 0, false, 0, 0},       {"stretch", 'Z', 0, true, 300, 190},
        {"rotate", 0, 21, true, 140, 90},      {"shear", 0, 22, true, 10, 50},
        {"bend across", 0, 30, true, 160, 50}, {"bend down", 0, 31, true, 100, 120},
    };
    test::Rng rng(9);
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        Start();
        const Grid g = test::Random(rng, 40, 30, nColors), mask = test::Random(rng, 40, 30, 2);
        PickUp(g, &mask);
        // Image and mask, each a block with its own header paragraph.
        const uint16_t base = uint16_t(2 * (test::BitmapParas(40, 30) + 1) - 1);
        ExpectKept(c, base);
        EXPECT_EQ(curBrXform, kXfNone) << "the base brush became the brush again";
    }
}

// The image turns, then there is no room to turn the mask: the image turns
// back rather than go on with a mask of another shape.
TEST_F(BrushMemory, AMaskThatCannotFollowAQuarterTurn) {
    Start();
    test::Rng rng(3);
    const Grid g = test::Random(rng, 10, 3, nColors);
    const Grid mask = Rows({{1, 1, 0, 0, 1, 0, 1, 1, 1, 0}, {0, 1, 0, 1, 1, 1, 0, 0, 1, 1}, {1, 1, 1, 0, 0, 0, 0, 1, 0, 1}});
    PickUp(g, &mask);
    // Room for one turned copy: the image's.
    const uint16_t scratch = test::BitmapParas(3 + PPBM1, PPB * ((10 + PPBM1) / PPB));
    ExpectKept(Command{"quarter turn", 'z', 0, false, 0, 0}, scratch);
    EXPECT_EQ(curbr.image->w, 10);
}

}  // namespace
}  // namespace kalido
