// The converter's choice of pixel values and palette for a picture's
// colours in each kind of display mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/kalconv/fit.h"
#include "tools/kalconv/modes.h"

namespace kalconv {
namespace {

Rgba C(uint32_t rgb, uint8_t a = 255) { return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a}; }

Image Direct(std::vector<Rgba> px) {
    Image im;
    im.width = int(px.size());
    im.height = 1;
    im.pixels = std::move(px);
    return im;
}

Image Indexed(std::vector<Rgba> palette, std::vector<uint8_t> index) {
    Image im;
    im.width = int(index.size());
    im.height = 1;
    im.indexed = true;
    im.palette = std::move(palette);
    im.index = std::move(index);
    return im;
}

std::vector<int> Values(const Fitted& f) { return std::vector<int>(f.values.begin(), f.values.end()); }

TEST(Fit, TandyValuesAreTheColoursOwnUnlessTaken) {
    // Black, light blue, a colour that also matches light blue, and white.
    Fitted f;
    ASSERT_TRUE(Fit(Direct({C(0x000000), C(0x5555FF), C(0x5050F0), C(0xFFFFFF), C(0x5555FF)}), *ModeByLetter('t'), f));
    EXPECT_EQ(Values(f), (std::vector<int>{0, 9, 1, 15, 9}));
    EXPECT_EQ(f.registers[1], 9);  // the second light blue takes the first value left
    for (int v : {0, 2, 8, 9, 15}) EXPECT_EQ(f.registers[v], v) << v;
    EXPECT_EQ(f.colours, 4);
    EXPECT_TRUE(f.opaque.empty());
}

TEST(Fit, TandyKeepsAPalettesIndicesAndItsRegisters) {
    Fitted f;
    const Image im = Indexed({C(0xFFFFFF), C(0xAA0000), C(0xAA0000), C(0x000000)}, {0, 1, 2, 3, 2});
    ASSERT_TRUE(Fit(im, *ModeByLetter('t'), f));
    EXPECT_EQ(Values(f), (std::vector<int>{0, 1, 2, 3, 2}));
    EXPECT_EQ(std::vector<int>(f.registers, f.registers + 5), (std::vector<int>{15, 4, 4, 0, 4}));
    // An index past 16 in use: the colours decide, as for direct colour.
    std::vector<Rgba> palette(20, C(0x00AA00));
    palette[19] = C(0xFFFF55);
    ASSERT_TRUE(Fit(Indexed(palette, {19, 0}), *ModeByLetter('t'), f));
    EXPECT_EQ(Values(f), (std::vector<int>{14, 2}));
}

TEST(Fit, FixedPalettesTakeTheNearestColour) {
    const Image colour = Direct({C(0x000000), C(0x5555FF), C(0x5050F0), C(0x777777), C(0x888888)});
    // Grey either side of the middle, and a colour exactly between two greys.
    const Image grey = Direct({C(0x7F7F7F), C(0x808080)});
    const Image between = Direct({C(0x7F7F7F)});
    const struct {
        const Image* image;
        char mode;
        std::vector<int> values;
    } cases[] = {
        {&colour, 'x', {0, 9, 9, 8, 7}}, {&colour, 'w', {0, 9, 9, 8, 7}}, {&grey, 'b', {0, 1}},
        {&grey, 'h', {0, 1}},            {&between, 'x', {7}},  // a tie: the lower index
    };
    for (const auto& c : cases) {
        Fitted f;
        ASSERT_TRUE(Fit(*c.image, *ModeByLetter(c.mode), f)) << c.mode;
        EXPECT_EQ(Values(f), c.values) << c.mode;
    }
    Fitted f;
    EXPECT_FALSE(Fit(colour, *ModeByLetter('b'), f));
    EXPECT_EQ(f.colours, 5);
}

TEST(Fit, CgaBackgroundAndColourSetSuitThePicture) {
    const struct {
        std::vector<Rgba> px;
        std::vector<int> map, values;
    } cases[] = {
        {{C(0x0000AA), C(0x55FF55), C(0xFF5555), C(0xFFFF55)}, {1, 10, 12, 14}, {0, 1, 2, 3}},
        {{C(0xFFFFFF), C(0x000000), C(0xFF55FF)}, {0, 11, 13, 15}, {3, 0, 2}},
        // Only the background's colour shown: set 1, as the program starts.
        {{C(0xAA0000)}, {4, 11, 13, 15}, {0}},
        {{C(0x000000, 0), C(0xFFFFFF, 0)}, {0, 11, 13, 15}, {0, 3}},
    };
    for (const auto& c : cases) {
        Fitted f;
        ASSERT_TRUE(Fit(Direct(c.px), *ModeByLetter('c'), f));
        EXPECT_EQ(std::vector<int>(f.cgaMap, f.cgaMap + 4), c.map);
        EXPECT_EQ(Values(f), c.values);
    }
}

TEST(Fit, TransparentPixelsAddNoColour) {
    std::vector<Rgba> px;
    for (int i = 0; i < 4; ++i) px.push_back(C(0x010101 * uint32_t(i * 80)));
    px.push_back(C(0x123456, 0));   // a colour of its own, hidden
    px.push_back(C(0xFFFFFF, 127));  // nearly half there still counts as hidden
    px.push_back(C(0x000000, 128));
    Fitted f;
    ASSERT_TRUE(Fit(Direct(px), *ModeByLetter('c'), f));
    EXPECT_EQ(f.colours, 4);
    EXPECT_EQ(f.opaque, (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 1}));
    EXPECT_EQ(f.values[6], f.values[0]);  // black as the first pixel
}

}  // namespace
}  // namespace kalconv
