// The coordinate display: the fields' text (right-aligned, a minus sign
// where there is room, leading digits kept), where it stands in each
// display mode, drawing only what changed, and nothing while the menu bar
// is hidden.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "shell/gconfig.h"
#include "tests/unit/ui/panel_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using paneltest::PanelTest;
using painttest::kPaintModes;
using painttest::kTandy;
using painttest::PaintMode;

// Each case traces one rule of strpad: "12" in three columns with the sign gives "-12", "123"
// leaves no column for a sign and drops it, and "1234" loses its last digit, not its first.
TEST(CoordinateText, DigitsAreRightAlignedInTheField) {
    struct Case {
        const char* digits;
        int16_t width, negative;
        const char* field;
    };
    const Case cases[] = {
        {"5", 3, 1, " -5"},   {"5", 3, 0, "  5"},  {"123", 3, 0, "123"}, {"123", 3, 1, "123"},
        {"1234", 3, 0, "123"}, {"12", 3, 1, "-12"}, {"", 3, 0, "   "},    {"7", 1, 1, "7"},
    };
    for (const Case& c : cases) {
        char out[8];
        // Filled with a non-blank byte, so a cell or terminator that strpad fails to write shows
        // in the string comparison.
        std::memset(out, 'x', sizeof out);
        const int16_t pad = strpad(c.digits, out, c.width, c.negative);
        EXPECT_STREQ(out, c.field) << c.digits << " " << c.negative;
        // The result counts the columns not taken by digits, and the sign does not reduce it: "5"
        // in three columns gives 2 with or without the minus, "1234" gives 0.
        EXPECT_EQ(pad, c.width - int16_t(std::min<size_t>(std::strlen(c.digits), size_t(c.width))));
    }
}

class CoordinateDisplay : public PanelTest {
protected:
    // The character cell at (x, y) shows ch black on white, as far as it lies
    // on the screen.
    static void ExpectCell(int16_t x, int16_t y, char ch) {
        for (int16_t r = 0; r < 8; ++r) {
            const uint8_t bits = platform::Peek(platform::kRomSeg, uint16_t(platform::kFontOff + 8 * ch + r));
            // Clipping matters at half width: with xShft 1 and cells of 8, the second field starts
            // at 297 and ends at 321, one column past a 320-wide screen.
            for (int16_t px = 0; px < cwidth && x + px < NWIDE; ++px) {
                // Maps a screen column to a font bit, so wider cells stretch the glyph: at cwidth
                // 16, columns 6 and 7 both test bit 0x10.
                const bool ink = bits & (0x80 >> (px * 8 / cwidth));
                ASSERT_EQ(Screen(int16_t(x + px), int16_t(y + r)), ink ? 0 : White())
                    << "'" << ch << "' row " << r << " column " << px;
            }
        }
    }
    static void ExpectField(int16_t x, const char* text) {
        for (int16_t k = 0; text[k]; ++k) ExpectCell(int16_t(x + k * cwidth), 2, text[k]);
    }
    static Box Area() {
        const int16_t x = int16_t(534 >> xShft);
        return Box{x, 2, int16_t(NWIDE - x), 7};
    }
};

TEST_F(CoordinateDisplay, TwoFieldsOfThreeAtTheRightOfTheBarInEveryMode) {
    for (const PaintMode& m : kPaintModes) {
        SCOPED_TRACE(m.name);
        Boot(m);
        DispXY(-5, 1234);
        ExpectField(int16_t(535 >> xShft), " -5");
        ExpectField(int16_t(595 >> xShft), "123");
        DispXY(-123, 40);
        ExpectField(int16_t(535 >> xShft), "123");
        ExpectField(int16_t(595 >> xShft), " 40");
    }
}

TEST_F(CoordinateDisplay, TheSameValuesAreDrawnOnce) {
    Boot();
    DispXY(7, 8);
    const Box a = Area();
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, 0);
    // Wiped behind the display's back. DispXY still holds 7 and 8 as shown, so a needless redraw
    // would change these pixels.
    FastBox(&a);
    RestoreMode();
    PopGrDest();
    const std::vector<int> wiped = Pixels(a);
    DispXY(7, 8);
    EXPECT_EQ(Pixels(a), wiped);
    DispXY(7, 9);
    EXPECT_NE(Pixels(a), wiped);
    ClearXY();
    // Clearing whitens the whole area, including what the test wiped by hand.
    EXPECT_EQ(Pixels(a), std::vector<int>(wiped.size(), White()));
}

TEST_F(CoordinateDisplay, NothingIsDrawnOrWipedWhileTheBarIsHidden) {
    Boot(kTandy, false);
    const std::vector<int> before = AllPixels();
    DispXY(12, 34);
    ClearXY();
    EXPECT_EQ(AllPixels(), before);
    // Only the drawing is skipped; DispXY must still store its arguments.
    EXPECT_EQ(shownX, 12) << "the values are kept for when the bar is back";
}

}  // namespace
}  // namespace kalido
