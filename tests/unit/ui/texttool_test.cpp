// The text tool inside the painting engine: where characters go as the
// line runs into the view's edges, what Backspace can take back (within
// the line, 78 at most, nothing once a scroll has made the line part of
// the picture), Tab, keys while the button is held, and Escape back to the
// tool used before with nothing of the tool left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "paint/chproc.h"
#include "paint/mainmag.h"
#include "tests/unit/paint/paint_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using painttest::kHerc;
using painttest::kTandy;

class TextTool : public painttest::PaintTest {
protected:
    // The program started in `mode`, the text tool as it starts too (the
    // last test may have left it on).
    void Fresh(const painttest::PaintMode& mode = kTandy) {
        textX = textY = textX0 = ptext = tblinkOn = 0;
        txtRetMode = kNoMode;
        killMode = NOOP;
        Boot(mode);
    }
    // ... and the text tool clicked at (x, y).
    void Start(int16_t x, int16_t y, const painttest::PaintMode& mode = kTandy) {
        Fresh(mode);
        Key('t');
        Click(x, y);
    }
    void Click(int16_t x, int16_t y) {
        Press(x, y);
        Release(x, y);
    }
    void Type(const char* s) {
        for (; *s; ++s) Key(uint8_t(*s));
    }
    // Pixels of colour 1 (the foreground) in the 8-row cell at (x, y).
    int Ink(int16_t x, int16_t y, int16_t w = 8) const {
        int n = 0;
        for (int16_t r = 0; r < 8; ++r)
            for (int16_t c = 0; c < w; ++c) n += Screen(int16_t(x + c), int16_t(y + r)) == 1;
        return n;
    }
};

// The last cell of a row is never written: a cell that would end on or
// past the view's last column goes to the next line at the margin.
TEST_F(TextTool, ALineRunningIntoTheRightEdgeGoesOnAtTheMargin) {
    Start(300, 100);
    Type("ABC");
    EXPECT_GT(Ink(300, 100), 0);
    EXPECT_GT(Ink(308, 100), 0);
    EXPECT_EQ(Ink(316, 100, 4), 0) << "nothing in the last cell";
    EXPECT_GT(Ink(300, 108), 0) << "C on the next line";
    EXPECT_EQ(textX, 308);
    EXPECT_EQ(textY, 108);
}

TEST_F(TextTool, EnterAtTheBottomStaysOnTheScreen) {
    Start(10, 180);
    for (int i = 0; i < 6; ++i) {
        Key(13);
        EXPECT_LE(textY, NHIGH - 1) << i;
    }
    EXPECT_EQ(textX, 10);
}

TEST_F(TextTool, BackspaceTakesBackTheLineOnly) {
    Start(40, 60);
    Type("AB");
    Key(13);
    Type("C");
    Key(8);
    EXPECT_EQ(Ink(40, 68), 0) << "C is gone";
    Key(8);
    Key(8);
    EXPECT_EQ(textX, 40) << "the line before stays out of reach";
    EXPECT_GT(Ink(40, 60), 0);
    EXPECT_GT(Ink(48, 60), 0);
    // Tab moves four cells on; the next character lands there.
    Type("D\tE");
    EXPECT_GT(Ink(40 + 8 + 32, 68), 0);
}

TEST_F(TextTool, BackspaceTakesBackSeventyEightCharactersAtMost) {
    Start(0, 100, kHerc);
    for (int i = 0; i < 85; ++i) Key('H');
    ASSERT_EQ(textY, 100) << "one line on the wide screen";
    for (int i = 0; i < 85; ++i) Key(8);
    EXPECT_EQ(textX, 7 * 8);
    ClearFB();  // the frame at the text position
    for (int16_t i = 0; i < 7; ++i) EXPECT_GT(Ink(int16_t(8 * i), 100), 0) << i;
    EXPECT_EQ(Ink(56, 100), 0);
}

// A scroll of the view commits the picture, the line's characters with it:
// Backspace no longer moves back over what it could not wipe.
TEST_F(TextTool, AfterTheViewScrollsBackspaceLeavesTheLineAlone) {
    Fresh();
    ShowMag(160, 100);
    Key('t');
    const int16_t right = int16_t(mainW.box.x + mainW.box.w - 1);
    Click(int16_t(right - 30), 100);
    const int16_t scroll = mainW.scrollX;
    int typed = 0;
    while (mainW.scrollX == scroll && typed < 10) {
        Key('M');
        ++typed;
    }
    ASSERT_NE(mainW.scrollX, scroll) << "the view scrolled on";
    const int16_t x = textX;
    const std::vector<uint8_t> screen(platform::MemPtr(pcbm.seg, 0), platform::MemPtr(pcbm.seg, 0x8000));
    Key(8);
    EXPECT_EQ(textX, x);
    EXPECT_EQ(ptext, 0);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), platform::MemPtr(pcbm.seg, 0)));
}

TEST_F(TextTool, KeysWhileTheButtonIsHeldAreIgnored) {
    Start(40, 40);
    Press(100, 100);
    mainCproc(&mainW, 'W', 1);
    Move(120, 110, 1);
    Release(120, 110);
    EXPECT_EQ(Ink(100, 100), 0);
    EXPECT_EQ(Ink(120, 110), 0);
    EXPECT_EQ(Ink(40, 40), 0);
    Key('W');
    EXPECT_GT(Ink(120, 110), 0) << "typing goes on where the button came up";
}

TEST_F(TextTool, EscapeReturnsToTheToolUsedBeforeLeavingOnlyTheText) {
    Fresh();
    Key('v');
    Key('t');
    Click(40, 40);
    Type("Hi");
    Move(200, 150);
    Key(27);
    EXPECT_EQ(curIMode, 3);
    EXPECT_EQ(tempChProc, nullptr);
    EXPECT_EQ(periodicCall, nullptr);
    EXPECT_EQ(tblinkOn, 0);
    // Nothing but the two characters on the screen (the line tool's own
    // feedback aside); committing them makes the picture the same.
    ClearFB();
    int lit = 0;
    for (int16_t y = 0; y < NHIGH; ++y)
        for (int16_t x = 0; x < NWIDE; ++x) lit += Screen(x, y) != 0 && !(y >= 40 && y < 48 && x >= 40 && x < 56);
    EXPECT_EQ(lit, 0);
    SaveForUndo();
    EXPECT_EQ(Picture(40 + 2, 40 + 3), Screen(40 + 2, 40 + 3));
}

}  // namespace
}  // namespace kalido
