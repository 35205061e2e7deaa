// The menu bar and its menus: the registry and the title cells, a menu
// opened under its title (and shifted left at the screen's edge), the
// screen beneath put back, sliding along the bar, a release outside,
// keyboard navigation, the check marks, and some of the entries' rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "platform/keyboard.h"
#include "shell/dosfuns.h"
#include "shell/main.h"
#include "tests/unit/ui/panel_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using paneltest::PanelTest;
using paneltest::Tup;
using painttest::kCga2;
using painttest::kCga4;
using painttest::kHerc;
using painttest::kTandy;
using painttest::PaintMode;

// Which menu's handler ran, and with which entry.
struct Chosen {
    // A recorder stores a menu number from 0 to 5, so menu -1 means that no handler ran. Entry -2
    // stays distinct even from a handler called with -1.
    int16_t menu = -1, entry = -2;
};
// Global because the handlers are plain functions and have nowhere else to leave their result.
// RecordChoices resets it, so a result from an earlier boot cannot pass for a new one.
Chosen chosen;

// A handler is told the entry but not the menu, so the menu's number is fixed as a template
// argument, giving one function per menu.
template <int16_t Menu>
void Record(int16_t i) {
    // The menu is closed here, in the handler; after a choice the tests expect pdCur to be -1.
    PullUp();
    chosen = Chosen{Menu, i};
}

class Menus : public PanelTest {
protected:
    // Every menu's handler replaced by one that records what was chosen.
    void RecordChoices() {
        chosen = Chosen{};
        // The position in this array is the menu's number, so it must match the template argument.
        const PDHandler recorders[kNumMenus] = {Record<0>, Record<1>, Record<2>,
                                                Record<3>, Record<4>, Record<5>};
        for (int16_t i = 0; i < kNumMenus; ++i) {
            // Title, entries and count are passed back as registered, so the menus keep their
            // contents and just the handler changes. The tests call this after Boot and before the
            // first event or key.
            PdReg(i, pdTitles[i], recorders[i], pdRegs[i].entries, pdRegs[i].count, nullptr);
        }
    }
    // The bar's marquee gets an event at title i's position.
    void OnTitle(int16_t ev, int16_t i, int16_t but = 1) {
        // Ten pixels into the title's cell: with cells of 44 pixels, title 3 is hit at x = 3 * 44
        // + 10 = 142, inside 132 to 175. Row 5 lies within the bar.
        Send(&mastmb, ev, but, int16_t(i * mastmn.entW + 10), 5);
    }
    static std::string Entry(int16_t menu, int16_t i) { return pdRegs[menu].entries[i]; }
};

TEST_F(Menus, SixMenusAreRegisteredAndTheTitleCellsFitTheCharacterCell) {
    const struct {
        PaintMode mode;
        int16_t cell;
    } cases[] = {{kTandy, 44}, {kCga4, 44}, {kCga2, 88}, {kHerc, 44}};
    const char* const titles[] = {"File", "Pict", "Mode", "Brush", "Color", "Pref"};
    const int16_t counts[] = {9, 3, 5, 10, 8, 2};
    for (const auto& c : cases) {
        Boot(c.mode);
        EXPECT_EQ(mastmn.entW, c.cell) << c.mode.name;
        EXPECT_EQ(mastmb.res, NWIDE) << c.mode.name;
        // The box may run past the screen's edge, so this asks for at least NWIDE rather than
        // exactly that.
        EXPECT_GE(mastmb.box.x + mastmb.box.w, NWIDE) << "the bar reaches the right edge: " << c.mode.name;
    }
    for (int16_t i = 0; i < kNumMenus; ++i) {
        EXPECT_STREQ(pdTitles[i], titles[i]);
        EXPECT_EQ(pdRegs[i].count, counts[i]) << titles[i];
    }
    EXPECT_EQ(Entry(0, 0), "About Kalido I...");
    EXPECT_EQ(Entry(4, 1), "Cycle     (TAB)");
}

TEST_F(Menus, AMenuDropsBelowItsTitleAndPutsTheScreenBackWhenItCloses) {
    Boot();
    const std::vector<int> before = AllPixels();
    PullDown(3);
    EXPECT_EQ(pdCur, 3);
    // x is 3 cells of 44 pixels, y is just under the titles, and the height is 10 entries of 11
    // rows each.
    EXPECT_EQ(Tup(pdmb.box), Tup(Box{132, 10, 8 * 15, 110})) << "the longest entry and a cell to spare";
    EXPECT_EQ(mastmn.sel, 3);
    EXPECT_EQ(wLocked, 1);
    EXPECT_EQ(WFindPlace(150, 50), &pdmb);
    EXPECT_EQ(WFindPlace(20, 150), &nullW) << "the lock covers the paint area";
    EXPECT_EQ(WFindPlace(300, 100), &nullW) << "and the panel";
    // Proves that the menu was drawn; without it the comparison after PullUp would also pass if
    // nothing had ever changed.
    EXPECT_NE(AllPixels(), before);
    PullUp();
    EXPECT_EQ(pdCur, -1);
    EXPECT_EQ(wLocked, 0);
    EXPECT_EQ(mastmn.sel, -1);
    EXPECT_EQ(WFindPlace(150, 50), &mainW);
    EXPECT_EQ(AllPixels(), before);
}

TEST_F(Menus, AMenuThatWouldPassTheRightEdgeEndsAtIt) {
    Boot();
    static const char* const wide[] = {"An entry as wide as thirty", "x"};
    // Static, so that the array stays valid should the registry keep the pointer after the test
    // ends.
    PdReg(5, "Pref", doprefs, wide, 2, nullptr);
    PullDown(5);
    // 26 characters and one to spare make 27 * 8 = 216 pixels in an 8-pixel font. Title 5 starts
    // at 220, so on a 320-pixel screen the menu would end at 436; it is moved left to start at
    // 104.
    const int16_t w = int16_t(CharWidth() * (std::strlen(wide[0]) + 1));
    EXPECT_EQ(Tup(pdmb.box), Tup(Box{int16_t(NWIDE - w), 10, w, 22}));
    PullUp();
}

TEST_F(Menus, SlidingAlongTheBarSwitchesMenusAndAReleaseOutsideDoesNothing) {
    Boot();
    RecordChoices();
    const std::vector<int> before = AllPixels();
    OnTitle(evDown, 3);
    EXPECT_EQ(pdCur, 3);
    OnTitle(evMove, 4);
    EXPECT_EQ(pdCur, 4);
    EXPECT_EQ(mastmn.sel, 4);
    const Box brushMenu{132, 10, 120, 111};
    // The menus share the one record pdmb, so after the slide its box is that of menu 4. The box
    // of menu 3 has to be written out above.
    const Box colourMenu = pdmb.box;
    for (int16_t y = brushMenu.y + 1; y < brushMenu.y + brushMenu.h; y += 7) {
        const int16_t x = int16_t(brushMenu.x + 10);
        // Points now under the open menu rightly differ from the earlier picture, so they are left
        // out.
        if (BoxContains(&colourMenu, x, y)) continue;
        ASSERT_EQ(Screen(x, y), before[size_t(y) * NWIDE + x]) << "the Brush menu's screen is back at " << y;
    }
    // While a menu is open the lock makes WFindPlace answer nullW for places outside it, so that
    // is the window this release goes to.
    Send(&nullW, evUp, 0, 50, 150);  // released over the picture
    EXPECT_EQ(pdCur, -1);
    EXPECT_EQ(chosen.menu, -1) << "no entry carried out";
    EXPECT_EQ(AllPixels(), before);
}

TEST_F(Menus, AReleaseOverTheCoordinateDisplayClosesTheMenuAndKeysWaitTillItIsClosed) {
    Boot();
    RecordChoices();
    OnTitle(evDown, 1);
    Send(&xyW, evEnter, 1, 300, 5);
    mastmb.cproc(&mastmb, 'K', 1);  // the clear key, over the bar
    EXPECT_EQ(didType, 0) << "not while a menu is open";
    Send(&xyW, evUp, 0, 300, 5);
    EXPECT_EQ(pdCur, -1);
    EXPECT_EQ(chosen.menu, -1);
    mastmb.cproc(&mastmb, 'K', 0);
    EXPECT_EQ(didType, 1) << "over the bar keys act as over the picture";
}

TEST_F(Menus, APressAndReleaseOnATitleFlashesItsMenuWithoutAnAction) {
    Boot();
    RecordChoices();
    const std::vector<int> before = AllPixels();
    OnTitle(evDown, 2);
    EXPECT_EQ(pdCur, 2);
    OnTitle(evUp, 2, 0);
    EXPECT_EQ(pdCur, -1);
    EXPECT_EQ(chosen.menu, -1);
    EXPECT_EQ(cursHide, 0) << "the release shows the pointer";
    // Boot had hidden the pointer and the release brought it back; it must go again, or its image
    // would spoil the comparison of the whole screen.
    CursOff();
    EXPECT_EQ(AllPixels(), before);
}

TEST_F(Menus, DraggingIntoAMenuLightsTheEntryAndTheReleaseCarriesItOut) {
    Boot();
    RecordChoices();
    OnTitle(evDown, 1);
    OnTitle(evLeave, 1);
    EXPECT_EQ(mastmn.sel, -1) << "leaving the bar with the button held unlights the title";
    // Entries are 11 rows high from row 10, so entry 2 covers rows 32 to 42 and this points at row
    // 37, near its middle.
    Send(&pdmb, evEnter, 1, 60, 10 + 11 * 2 + 5);
    EXPECT_EQ(pdmn.sel, 2);
    Send(&pdmb, evMove, 1, 60, 10 + 11 * 1 + 5);
    EXPECT_EQ(pdmn.sel, 1);
    Send(&pdmb, evUp, 0, 60, 10 + 11 * 1 + 5);
    EXPECT_EQ(chosen.menu, 1);
    EXPECT_EQ(chosen.entry, 1);
    EXPECT_EQ(pdCur, -1);
}

TEST_F(Menus, WithoutMemoryForTheScreenBeneathNoMenuShowsAndTheReleaseStillCloses) {
    Boot();
    const std::vector<int> before = AllPixels();
    uint16_t got = 0;
    // Takes memory until a request yields nothing. The blocks are not given back, so PullDown
    // finds no room to save the screen.
    while (ALLOCSOME(0xFFFF, &got) != 0) {
    }
    PullDown(0);
    EXPECT_EQ(pdmb.showing, 0);
    EXPECT_EQ(mastmn.sel, 0) << "the title is lit";
    // The lock is set although no menu shows, so the release below still has something to undo.
    EXPECT_EQ(wLocked, 1);
    Send(&nullW, evUp, 0, 50, 150);
    EXPECT_EQ(pdCur, -1);
    EXPECT_EQ(wLocked, 0);
    EXPECT_EQ(AllPixels(), before);
}

struct KeyCase {
    const char* what;
    std::vector<std::string> keys;  // a character, or the name of an extended key
    Chosen want;                    // menu -1: nothing carried out
};

TEST_F(Menus, TheKeyboardMovesThroughTheMenus) {
    // The keys start from menu 0, entry 0. Six times right reaches menu 5 with the fifth and stays
    // there; three times down stops at entry 1, the last of two. The letters H, P, K and M have
    // the character codes 48h, 50h, 4Bh and 4Dh, which are the scan codes of up, down, left and
    // right.
    const KeyCase cases[] = {
        {"Enter on the first entry", {"Enter"}, {0, 0}},
        {"down twice", {"Down", "Down", "Enter"}, {0, 2}},
        {"up at the top stays", {"Up", "Enter"}, {0, 0}},
        {"left at the first menu stays", {"Left", "Enter"}, {0, 0}},
        {"right to the last menu and no further", {"Right", "Right", "Right", "Right", "Right", "Right", "Down",
                                                   "Down", "Down", "Enter"}, {5, 1}},
        {"a new menu starts at its first entry", {"Down", "Right", "Enter"}, {1, 0}},
        {"M and K like right and left", {"M", "M", "K", "Enter"}, {1, 0}},
        {"P and H like down and up", {"P", "P", "H", "Enter"}, {0, 1}},
        {"other keys are ignored", {"x", "Down", "Enter"}, {0, 1}},
        {"Escape", {"Down", "Esc"}, {-1, -2}},
    };
    for (const KeyCase& c : cases) {
        // A fresh machine for each case, so that the spare Escape typed below cannot end the next
        // one early.
        Boot();
        RecordChoices();
        for (const std::string& k : c.keys) {
            if (k.size() == 1) {
                TypeChar(k[0]);
            } else if (k == "Enter" || k == "Esc") {
                Key(k == "Enter" ? platform::scan::Enter : platform::scan::Esc);
            } else {
                Special(k == "Up"     ? platform::scan::Up
                        : k == "Down" ? platform::scan::Down
                        : k == "Left" ? platform::scan::Left
                                      : platform::scan::Right);
            }
        }
        Key(platform::scan::Esc);  // so that a loop that misses its end still ends
        // The keys are all typed beforehand, since this call does not return until the menus are
        // left.
        DoPDKey();
        EXPECT_EQ(chosen.menu, c.want.menu) << c.what;
        EXPECT_EQ(chosen.entry, c.want.entry) << c.what;
        EXPECT_EQ(pdCur, -1) << c.what;
        EXPECT_EQ(titleShowing, 1) << c.what;
    }
}

TEST_F(Menus, FromTheKeyboardAHiddenBarShowsAndEnterHidesItAgainButEscapeDoesNot) {
    for (const bool enter : {true, false}) {
        Boot(kTandy, false);
        RecordChoices();
        Key(enter ? platform::scan::Enter : platform::scan::Esc);
        DoPDKey();
        EXPECT_EQ(titleShowing, enter ? 0 : 1);
        // The bar takes 11 rows, so the main view starts at row 11 while it shows and at row 0
        // once it is hidden.
        EXPECT_EQ(mainBox.y, enter ? 0 : 11);
        EXPECT_EQ(chosen.menu, enter ? 0 : -1);
    }
}

// The magnified view is copied from the main view on the screen, so the
// main view must hold what is magnified: when the bar comes over the top of
// the main view, the view moves rather than the bar being magnified.
TEST_F(Menus, WithTheMagnifierAtThePicturesTopTheBarIsNeverMagnified) {
    for (const PaintMode& mode : painttest::kPaintModes) {
        SCOPED_TRACE(mode.name);
        Boot(mode, false);
        // The magnifier is opened at row 0 before the bar appears, so the bar then comes to lie
        // over the very rows being magnified.
        ShowMag(int16_t(NWIDE / 2), 0);
        PDTogl();
        CursOff();
        EXPECT_LE(mainW.scrollY, magW.scrollY);
        int lit = 0;
        // The bar's 11 rows would appear mag times as high, so that many rows are searched for a
        // pixel that is not black.
        for (int16_t y = magW.box.y; y < magW.box.y + 11 * magW.mag; ++y)
            for (int16_t x = magW.box.x; x < magW.box.x + magW.box.w; ++x) lit += Screen(x, y) != 0;
        EXPECT_EQ(lit, 0) << "the picture is black";
    }
}

TEST_F(Menus, TheModeMenuTicksThePaintModeAlone) {
    Boot();
    // The first character of an entry is its tick or a blank, so five entries give a string with
    // one place per paint mode.
    const auto Ticks = [] {
        std::string t;
        for (int16_t i = 0; i < 5; ++i) t += pdRegs[2].entries[i][0];
        return t;
    };
    EXPECT_EQ(Ticks(), " *   ");
    FunKey(0x3D);  // F3
    EXPECT_EQ(Ticks(), "  *  ");
    FunKey(0x3F);  // F5 without a custom brush: refused, the tick stays
    EXPECT_EQ(Ticks(), "  *  ");
    domode(0);
    EXPECT_EQ(paintMode, 0);
    EXPECT_EQ(Ticks(), "*    ");
    EXPECT_EQ(Entry(2, 0), "* Matte      (F1)");
}

TEST_F(Menus, CoordsTicksAndShowsTheCoordinatesAndUntickedWipesThem) {
    Boot();
    // The place is given in 640-pixel units and scaled by xShft: with a shift of 1 it starts at
    // 267 and is 53 pixels wide on a 320-pixel screen.
    const Box area{int16_t(534 >> xShft), 2, int16_t(NWIDE - (534 >> xShft)), 7};
    doprefs(1);
    EXPECT_EQ(Entry(5, 1), "* Coords");
    EXPECT_EQ(dispCoords, 1);
    DispXY(12, 34);
    const std::vector<int> shown = Pixels(area);
    // The bar is white here, so an area that is white throughout would mean that no number had
    // been drawn.
    EXPECT_NE(shown, std::vector<int>(shown.size(), White()));
    doprefs(1);
    EXPECT_EQ(Entry(5, 1), "  Coords");
    EXPECT_EQ(dispCoords, 0);
    EXPECT_EQ(Pixels(area), std::vector<int>(shown.size(), White()));
}

TEST_F(Menus, FastFeedbackIsAPreferenceTickedFromTheStart) {
    Boot();
    EXPECT_EQ(fastFB, 0) << "before start-up applies the preferences";
    // Each call flips the preference. ForgetPanelState has switched both off before the boot, so
    // this first call turns it on.
    doprefs(0);  // as start-up does
    EXPECT_EQ(fastFB, 1);
    EXPECT_EQ(Entry(5, 0), "* Fast FB");
    doprefs(0);
    EXPECT_EQ(fastFB, 0);
    EXPECT_EQ(Entry(5, 0), "  Fast FB");
}

TEST_F(Menus, ThePictureColourEntriesNeedARealColourAndTheBrushOnesACustomBrush) {
    Boot(kCga4);
    const int16_t x = 100, y = 100;
    CPChgCol(13);  // a dither
    docolor(3);
    EXPECT_EQ(BMReadPix(&hidbm, x, y), 0) << "a pattern colour maps nothing";
    CPChgCol(2);
    // The picture is still all 0, the background colour, so a successful mapping turns the sampled
    // point from 0 to 2.
    docolor(3);
    EXPECT_EQ(BMReadPix(&hidbm, x, y), 2) << "background became the foreground";
    // The boot leaves pen 0 chosen, which is not a custom brush, so the mapping is refused.
    EXPECT_EQ(OkToMapBrushCols(), 0) << "a built-in pen";
}

}  // namespace
}  // namespace kalido
