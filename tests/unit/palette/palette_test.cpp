// The CGA colour sets and background go through the BIOS video service with
// the registers it expects.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/color.h"
#include "graphics/gr.h"
#include "palette/palette.h"
#include "platform/machine.h"

namespace kalido {
namespace {

// Records the video service calls the program makes.
class VideoCalls : public ::testing::Test {
protected:
    VideoCalls() {
        m_.SetVector(0x10, platform::MakeFarProc([this](platform::Regs& r) { calls_.push_back(r); }));
    }
    ~VideoCalls() override {
        curFg = 1;
        curBg = 0;
    }

    platform::Machine m_{platform::Config{}, nullptr};
    std::vector<platform::Regs> calls_;
};

TEST_F(VideoCalls, ColourPaletteServiceTakesIdAndValue) {
    setcpalette(0, 0x15);
    setcpalette(1, 1);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].ah(), 0x0B);
    EXPECT_EQ(calls_[0].bh(), 0);
    EXPECT_EQ(calls_[0].bl(), 0x15);
    EXPECT_EQ(calls_[1].bh(), 1);
    EXPECT_EQ(calls_[1].bl(), 1);
}

TEST_F(VideoCalls, LoadedCgaMapSetsIntensifiedBackgroundThenTheColourSet) {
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
    EXPECT_EQ(calls_[1].bx, 0x0101);
}

}  // namespace
}  // namespace kalido
