// The CGA colour sets and background go through the BIOS video service with
// the registers it expects; the Tandy registers through the gate array.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/color.h"
#include "graphics/gr.h"
#include "palette/palette.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/video.h"
#include "shell/gconfig.h"

namespace kalido {
namespace {

// Records the video service calls the program makes.
class VideoCalls : public ::testing::Test {
protected:
    // Takes over interrupt 0x10, so the calls are recorded and not carried out. Each entry is a
    // copy of the registers at the moment of the call.
    VideoCalls() {
        m_.SetVector(0x10, platform::MakeFarProc([this](platform::Regs& r) { calls_.push_back(r); }));
    }
    ~VideoCalls() override {
        // LoadCGAMap changes these two globals, which would otherwise carry over into other tests.
        curFg = 1;
        curBg = 0;
    }

    platform::Machine m_{platform::Config{}, nullptr};
    std::vector<platform::Regs> calls_;
};

TEST_F(VideoCalls, ColourPaletteServiceTakesIdAndValue) {
    setcpalette(0, 0x15);
    setcpalette(1, 1);
    // An ASSERT, because the lines below index the list and must not run if a call is absent.
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].ah(), 0x0B);
    EXPECT_EQ(calls_[0].bh(), 0);
    EXPECT_EQ(calls_[0].bl(), 0x15);
    EXPECT_EQ(calls_[1].bh(), 1);
    EXPECT_EQ(calls_[1].bl(), 1);
}

TEST_F(VideoCalls, LoadedCgaMapSetsIntensifiedBackgroundThenTheColourSet) {
    // The first entry, 4, becomes the background with the intensity bit added: 0x10 | 4 = 0x14.
    // The remaining three lead to colour set 0.
    const int16_t map[] = {4, 2, 12, 6};
    LoadCGAMap(map);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].bh(), 0);
    EXPECT_EQ(calls_[0].bl(), 0x14);
    EXPECT_EQ(calls_[1].bh(), 1);
    EXPECT_EQ(calls_[1].bl(), 0);
    EXPECT_EQ(curFg, 0);
    EXPECT_EQ(curBg, 4);
}

TEST_F(VideoCalls, AdapterModeAndPaletteSelect) {
    grmode(9);
    setpal(1, 1);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].ah(), 0x00);
    EXPECT_EQ(calls_[0].al(), 9);
    EXPECT_EQ(calls_[1].ah(), 0x0B);
    // Both halves are checked at once, the id in BH and the value in BL.
    EXPECT_EQ(calls_[1].bx, 0x0101);
}

// The registers through the gate array, as the editor and a picture's
// colour map write them.
TEST(TandyRegisters, SetPaletteRegKeepsRegisterCopyAndColourMapTogetherInTheTandyModeOnly) {
    platform::Machine m{platform::Config{}, nullptr};
    const int16_t mode = curGrMode;
    grmode(9);
    // SetPaletteReg goes by this variable, so the test sets it directly and later switches it to 0
    // while the simulated adapter stays in mode 9.
    curGrMode = 9;
    SetPaletteReg(3, 12);
    EXPECT_EQ(m.video().state().tandy_palette[3], 12);
    EXPECT_EQ(palette[3], 12);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(IRGBPalette[3][k], irgbtab[12][k]);
    EXPECT_EQ(m.video().state().ga_index, 0) << "deselected again";
    SetPaletteReg(16, 5);  // no such register
    SetPaletteReg(-1, 5);
    curGrMode = 0;
    // The marker 7 differs from both the register's 4 and the requested 9, so a write to either
    // place would show.
    palette[4] = 7;
    SetPaletteReg(4, 9);
    EXPECT_EQ(m.video().state().tandy_palette[4], 4);
    EXPECT_EQ(palette[4], 7);
    curGrMode = mode;
    // Clears the array entries used here, as palette is a global shared with other tests.
    palette[3] = palette[4] = 0;
}

TEST(TandyRegisters, TheIdentityShowsTheStandardSixteenColours) {
    platform::Machine m{platform::Config{}, nullptr};
    grmode(9);
    uint8_t values[16];
    // Reversed values come first, so the identity checked afterwards must come from the second
    // setpalette and not from what the mode set left.
    for (int i = 0; i < 16; ++i) values[i] = uint8_t(15 - i);
    setpalette(values);
    platform::Frame f;
    platform::RenderFrame(m.video().state(), f);
    EXPECT_EQ(f.palette[0], platform::IrgbColour(15));
    for (int i = 0; i < 16; ++i) values[i] = uint8_t(i);
    setpalette(values);
    platform::RenderFrame(m.video().state(), f);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f.palette[i], platform::IrgbColour(uint8_t(i))) << i;
}

}  // namespace
}  // namespace kalido
