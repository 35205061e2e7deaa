// Colour matching onto the 16 IRGB colours, the CGA palette vote and the
// colour maps saved with pictures.
#include <gtest/gtest.h>

#include "graphics/color.h"
#include "palette/palette.h"
#include "platform/machine.h"

namespace kalido {
namespace {

// Pins down how RGB triples are matched to the sixteen colour indices, and how a four-entry colour
// map turns into the globals curFg and curBg and back into IRGBPalette. The matching tests need no
// set-up, while the CgaMap ones first build a Machine. LoadCGAMap sets curFg and curBg from a map
// and SaveCGAMap fills IRGBPalette from them, so these globals carry state from call to call.
TEST(ClosestColor, NamedColours) {
    EXPECT_EQ(ClosestColor(0, 0, 0), 0);
    EXPECT_EQ(ClosestColor(255, 255, 255), 15);
    EXPECT_EQ(ClosestColor(0xAA, 0x55, 0x00), 6);
    EXPECT_EQ(ClosestColor(0x55, 0x55, 0xFF), 9);
    for (int16_t i = 0; i < 16; ++i)
        EXPECT_EQ(ClosestColor(irgbtab[i][0], irgbtab[i][1], irgbtab[i][2]), i) << "displayed colour " << i;
}

TEST(ClosestColor, TieGoesToTheLowerIndex) {
    // Halfway between the blue components of colours 0 and 1.
    EXPECT_EQ(ClosestColor(0x1F, 0x1F, 0x5F), 0);
    // Halfway between colours 7 and 15 on every component.
    EXPECT_EQ(ClosestColor(0xBF, 0xBF, 0xBF), 7);
}

TEST(ClosestColor, ComponentsAreTakenAsBytes) {
    EXPECT_EQ(ClosestColor(0x1FF, 0x1FF, 0x1FF), 15);
    // 0x100 counts as 0, so each component lies 0x1F from the first reference point and the sum is
    // 3 * 31 * 31 = 2883.
    EXPECT_EQ(DSquared(0x100, 0, 0, rgbtab[0]), 3u * 0x1F * 0x1F);
}

TEST(ReferencePoints, MiddleOfEachQuarter) {
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) {
            const int shown = irgbtab[i][c];
            // The division truncates to the start of the quarter: 0xAA gives 0x80 + 0x1F = 0x9F.
            EXPECT_EQ(rgbtab[i][c], shown / 0x40 * 0x40 + 0x1F) << i << "," << c;
        }
}

TEST(ColorFunctions, OnlyTandyAndCgaFourMatchColours) {
    for (int mode = 0; mode <= 10; ++mode)
        EXPECT_EQ(colorFunc[mode] != nullptr, mode == 0 || mode == 9) << mode;
    EXPECT_EQ(colorFunc[9](0xFF, 0x55, 0x55), 12);
}

class CgaMap : public ::testing::Test {
protected:
    platform::Machine m_{platform::Config{}, nullptr};
};

TEST_F(CgaMap, VotesChooseThePalette) {
    struct Case {
        int16_t map[4];
        int16_t fg;
    };
    // Entries 1 to 3 vote and the majority wins: 10 and 12 outvote 7 for palette 0, 11 and 15
    // outvote 4 for palette 1.
    const Case cases[] = {{{0, 2, 4, 6}, 0},   {{0, 3, 5, 7}, 1},    {{0, 1, 1, 1}, 1},
                          {{0, 10, 12, 7}, 0}, {{0, 11, 4, 15}, 1},  {{0, 2, 13, 14}, 0}};
    for (const Case& c : cases) {
        LoadCGAMap(c.map);
        EXPECT_EQ(curFg, c.fg) << c.map[1] << " " << c.map[2] << " " << c.map[3];
    }
}

TEST_F(CgaMap, BackgroundIsTheFirstColour) {
    const int16_t map[] = {9, 3, 5, 7};
    LoadCGAMap(map);
    EXPECT_EQ(curBg, 9);
    // curBg is a global that outlives the fixture, so a later test would otherwise start with 9.
    curBg = 0;
}

TEST_F(CgaMap, SavedMapFollowsPaletteAndBackground) {
    curBg = 1;
    curFg = 0;
    SaveCGAMap();
    EXPECT_EQ(IRGBPalette[0][2], 0xAA);
    EXPECT_EQ(IRGBPalette[1][1], 0xFF);
    EXPECT_EQ(IRGBPalette[2][0], 0xFF);
    EXPECT_EQ(IRGBPalette[3][2], 0x00);
    curFg = 1;
    SaveCGAMap();
    EXPECT_EQ(IRGBPalette[1][0], 0x00);
    EXPECT_EQ(IRGBPalette[1][2], 0xFF);
    EXPECT_EQ(IRGBPalette[3][2], 0xFF);
    curBg = 0;
    SaveHercMap();
    EXPECT_EQ(IRGBPalette[0][0], 0);
    EXPECT_EQ(IRGBPalette[1][1], 0xFF);
}

}  // namespace
}  // namespace kalido
