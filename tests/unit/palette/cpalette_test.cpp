// The CGA palette panel: its buttons change the colour set and the
// background through the BIOS and leave the picture alone, and the panel
// takes its width from the paint area while it is open.
#include <gtest/gtest.h>

#include "palette/cpalette.h"
#include "palette/palette.h"
#include "platform/video.h"
#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

class CgaPanel : public PaintTest {
protected:
    CgaPanel() {
        Boot(painttest::kCga4);
        curFg = 1;
        curBg = 0;
    }
    ~CgaPanel() override {
        curFg = 1;
        curBg = 0;
    }
    void Open() {
        ToglCPaletteMenu();
        ASSERT_TRUE(cpalMbox.showing);
        CursOff();
    }
    static void Click(int16_t x, int16_t y) {
        MBMouseDo(&cpalMbox, evDown, 1, x, y);
        MBMouseDo(&cpalMbox, evUp, 0, x, y);
    }
    static void Foreground() { Click(40, 105); }
    static void Background() { Click(40, 125); }
    // The colour select register as the BIOS left it.
    int ColourSelect() { return machine_->video().state().cga_color; }
};

TEST_F(CgaPanel, BackgroundStepsThroughAllSixteenIntensifiedAndComesBack) {
    Open();
    for (int press = 1; press <= 16; ++press) {
        Background();
        EXPECT_EQ(ColourSelect() & 0x1F, 0x10 | (press & 15)) << "press " << press;
    }
    EXPECT_EQ(curBg, 0);
}

TEST_F(CgaPanel, ForegroundAlternatesBetweenTheColourSets) {
    Open();
    EXPECT_TRUE(ColourSelect() & 0x20) << "set 1 at start";
    Foreground();
    EXPECT_FALSE(ColourSelect() & 0x20);
    EXPECT_EQ(curFg, 0);
    Foreground();
    EXPECT_TRUE(ColourSelect() & 0x20);
}

TEST_F(CgaPanel, ThePictureKeepsItsPixelsAndItsPlace) {
    Drag(150, 40, 150, 120);
    Open();
    EXPECT_EQ(mainBox.x, 100);
    EXPECT_EQ(mainBox.w, 220);
    Foreground();
    Background();
    EXPECT_EQ(Screen(150, 80), 1);
    Click(45, 175);  // Done
    CursOff();
    EXPECT_FALSE(cpalMbox.showing);
    EXPECT_EQ(mainBox.x, 0);
    EXPECT_EQ(mainBox.w, 320);
    EXPECT_EQ(Screen(150, 80), 1);
    EXPECT_EQ(Screen(50, 80), 0) << "the picture where the panel was";
}

TEST_F(CgaPanel, TheFourColourBarsSurviveARepaint) {
    Open();
    for (int pass = 0; pass < 2; ++pass) {
        for (int16_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Screen(40, int16_t(51 + 5 * i)), i) << "bar " << i;
            EXPECT_EQ(Screen(40, int16_t(54 + 5 * i)), 3) << "white between";
        }
        WRefrAll();
        CursOff();
    }
}

}  // namespace
}  // namespace kalido
