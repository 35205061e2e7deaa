// The palette editor as its buttons, toggles and column are used: exchange
// and copy with their undo, ranges picked and undone, the IRGB toggles, the
// direction and speed of a range, Default and Cancel putting everything
// back, the paint area beside the open editor, and the short editor of the
// 16-colour board.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include "graphics/color.h"
#include "paint/magwin.h"
#include "palette/ccycle.h"
#include "palette/palette.h"
#include "palette/tpalette.h"
#include "platform/video.h"
#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

// The pointer while the speed knob is held: one sample a read, the button
// up once they are used; `meanwhile` runs at every read.
struct Sample {
    // The value of buttons is what ScriptedRead returns; 0 means released.
    int16_t x, y, buttons;
};
// Both are globals because ScriptedRead is installed as a plain function and has no other way to
// reach a test's data.
std::deque<Sample> samples;
std::function<void()> meanwhile;
// Runs the hook first, even on the last read. With no samples left it reports no button and leaves
// *x and *y as the caller had them.
int16_t ScriptedRead(int16_t* x, int16_t* y) {
    if (meanwhile) meanwhile();
    if (samples.empty()) return 0;
    const Sample s = samples.front();
    samples.pop_front();
    *x = s.x;
    *y = s.y;
    return s.buttons;
}

// Places in the editor, relative to its box (at the top-left corner of the
// screen while there is no menu bar).
struct At {
    int16_t x, y;
};
constexpr At kExch{10, 85}, kCopy{10, 100}, kRange{10, 115}, kUndo{10, 160}, kDefault{60, 160},
    kCancel{10, 175}, kOk{80, 175}, kIntensity{48, 65}, kRed{8, 65}, kUpperDir{50, 83},
    kLowerDir{50, 97}, kKnob{55, 145};
// The four range selectors stand 20 pixels apart: Selector(3) is at x = 70.
constexpr At Selector(int n) { return At{int16_t(10 + 20 * n), 130}; }
// The colours are rows 5 pixels high, and the y given lies inside the row: colour 15 is at 21 + 75
// = 96.
constexpr At Swatch(int i) { return At{70, int16_t(21 + 5 * i)}; }

// Opens the real editor and sends mouse events straight to its box. Results are read from the
// hardware registers, the program's arrays and the pixels on the screen.
class Editor : public PaintTest {
protected:
    ~Editor() override {
        cycling = cycWas = cycPaused = 0;
        cur_cycle_no = 0;
        palCur = 0;
        samples.clear();
        // A test's lambda may hold references to its locals, which are gone by now, so it must not
        // stay installed.
        meanwhile = nullptr;
    }

    // A failed ASSERT here returns from Open alone and the test body carries on, so errors that
    // follow may just be consequences.
    void Open(const painttest::PaintMode& mode = painttest::kTandy) {
        Boot(mode);
        ToglPaletteMenu();
        ASSERT_TRUE(palMbox.showing);
        CursOff();  // the editor's drawings leave it as they found it
    }
    static void Click(At a) {
        MBMouseDo(&palMbox, evDown, 1, a.x, a.y);
        MBMouseDo(&palMbox, evUp, 0, a.x, a.y);
    }
    static void Clicks(std::initializer_list<At> places) {
        for (At a : places) Click(a);
    }
    // The registers as displayed. They agree with Kept() as long as no cycling step has rotated
    // them.
    std::array<int, 16> Shown() {
        std::array<int, 16> r;
        for (int i = 0; i < 16; ++i) r[i] = machine_->video().state().tandy_palette[i];
        return r;
    }
    static std::array<int, 16> Kept() {
        std::array<int, 16> r;
        for (int i = 0; i < 16; ++i) r[i] = palette[i];
        return r;
    }
    // The colour the current-colour swatch shows, and where the arrow points.
    int CurrentSwatch() const { return Screen(20, 35); }
    // Looks for black at x = 60 in each colour's row. It returns -1 if there is none and -2 if
    // there are several, so a match also proves that the old arrow was erased.
    int ArrowAt() const {
        int at = -1;
        for (int i = 0; i < 16; ++i)
            if (Screen(60, int16_t(21 + 5 * i)) == 0) at = at == -1 ? i : -2;
        return at;
    }
    // Rows 19 ... 103 of the bracket's upright, as black (1) or not.
    std::string Bracket() const {
        std::string s;
        // Builds a string of 85 rows, so that a failed comparison prints the whole bracket.
        for (int16_t y = 19; y < 104; ++y) s += Screen(96, y) == 0 ? '1' : '.';
        return s;
    }
    static std::string BracketFor(int low, int high) {
        std::string s;
        // The bracket runs from the top row of the low colour to the bottom of the high one: for 3
        // to 9, rows 34 to 69.
        for (int y = 19; y < 104; ++y) s += y >= 19 + 5 * low && y <= 24 + 5 * high ? '1' : '.';
        return s;
    }
    // An IRGB toggle at its place is drawn highlighted.
    bool Lit(At a) const { return Screen(int16_t(a.x - 3), 70) == 0; }
};

TEST_F(Editor, ExchangeSwapsTwoRegistersAndUndoSwapsThemBack) {
    Open();
    // The first pick sets the current colour, the button arms the exchange, and the second pick
    // carries it out.
    Clicks({Swatch(2), kExch, Swatch(5)});
    EXPECT_EQ(palette[2], 5);
    EXPECT_EQ(palette[5], 2);
    EXPECT_EQ(Shown()[2], 5);
    EXPECT_EQ(Shown()[5], 2);
    EXPECT_EQ(palCur, 5);
    EXPECT_EQ(CurrentSwatch(), 5);
    EXPECT_EQ(ArrowAt(), 5);
    EXPECT_EQ(IRGBPalette[2][2], irgbtab[5][2]) << "the colour map follows";
    Click(kUndo);
    EXPECT_EQ(Shown()[2], 2);
    EXPECT_EQ(Shown()[5], 5);
    Click(kUndo);
    EXPECT_EQ(Shown()[5], 5) << "undo works once";
}

TEST_F(Editor, APickWithNothingArmedOnlyChoosesTheColour) {
    Open();
    // Swatch(5) uses up the armed exchange; the picks of 9 and 11 after it must neither swap
    // anything nor replace the stored undo.
    Clicks({Swatch(2), kExch, Swatch(5), Swatch(9), Swatch(11)});
    EXPECT_EQ(palette[9], 9);
    EXPECT_EQ(palette[11], 11);
    EXPECT_EQ(palCur, 11);
    EXPECT_EQ(ArrowAt(), 11);
    // The exchange is still what Undo takes back, and exactly.
    Click(kUndo);
    EXPECT_EQ(Kept(), Shown());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(palette[i], i);
    // Undo also brings the selection back from 11 to the exchange's target.
    EXPECT_EQ(palCur, 5);
    EXPECT_EQ(ArrowAt(), 5);
}

TEST_F(Editor, CopyGivesTheTargetTheCurrentValueAndUndoPutsItsOwnBack) {
    Open();
    // Register 7 takes the 3 while register 3 keeps its own, so Undo has to remember the 7 that
    // was overwritten.
    Clicks({Swatch(3), kCopy, Swatch(7)});
    EXPECT_EQ(Shown()[7], 3);
    EXPECT_EQ(Shown()[3], 3);
    Click(kUndo);
    EXPECT_EQ(Shown()[7], 7);
}

TEST_F(Editor, APickBelowTheFirstColourOfARangeMakesItTheLowEnd) {
    Open();
    // Starts out reversed so that the check for plain forward below can fail.
    cycles[0].active = kRangeCycles | kRangeReverse;
    // The range begins at the current colour 9; since the second pick, 3, is lower, the two ends
    // change places.
    Clicks({Swatch(9), kRange, Swatch(3)});
    EXPECT_EQ(cycles[0].low, 3);
    EXPECT_EQ(cycles[0].high, 9);
    EXPECT_EQ(cycles[0].active, kRangeCycles) << "enabled and forward";
    EXPECT_EQ(Bracket(), BracketFor(3, 9));
    Click(kUndo);
    EXPECT_EQ(cycles[0].low, 1);
    EXPECT_EQ(cycles[0].high, 14);
    EXPECT_EQ(Bracket(), BracketFor(1, 14));
}

TEST_F(Editor, RangeUndoRestoresTheRangeItCameFrom) {
    Open();
    cycles[1] = ColorRange{0, 2730, 1, 6, 8};
    // Selector(1) changes the edited range after the pick, so Undo must go by the range stored
    // with it and not by the current selection.
    Clicks({Swatch(4), kRange, Swatch(12), Selector(1)});
    EXPECT_EQ(Bracket(), BracketFor(6, 8));
    Click(kUndo);
    EXPECT_EQ(cycles[0].low, 1);
    EXPECT_EQ(cycles[0].high, 14);
    EXPECT_EQ(cycles[1].low, 6) << "the range now being edited keeps its ends";
    EXPECT_EQ(cycles[1].high, 8);
}

TEST_F(Editor, TheIntensityToggleBrightensARegisterAndShowsLit) {
    Open();
    Click(Swatch(4));
    EXPECT_FALSE(Lit(kIntensity));
    EXPECT_TRUE(Lit(kRed));
    // Register 4 holds the value 4, the red bit alone. Intensity adds 8 and gives 12; taking red
    // away again leaves 8.
    Click(kIntensity);
    EXPECT_EQ(Shown()[4], 12);
    EXPECT_TRUE(Lit(kIntensity));
    Click(kRed);
    EXPECT_EQ(Shown()[4], 8);
    EXPECT_FALSE(Lit(kRed));
    Click(Swatch(1));
    EXPECT_FALSE(Lit(kIntensity)) << "the toggles show the register picked";
}

TEST_F(Editor, TheDirectionFollowsTheHalfPressedAndNotALeaveWithoutAButton) {
    Open();
    MBMouseDo(&palMbox, evDown, 1, kUpperDir.x, kUpperDir.y);
    EXPECT_TRUE(cycles[0].active & kRangeReverse);
    // The button is still held, so crossing into the other half changes the direction without a
    // new press.
    MBMouseDo(&palMbox, evMove, 1, kLowerDir.x, kLowerDir.y);
    EXPECT_FALSE(cycles[0].active & kRangeReverse);
    MBMouseDo(&palMbox, evMove, 1, kUpperDir.x, kUpperDir.y);
    MBMouseDo(&palMbox, evUp, 0, kUpperDir.x, kUpperDir.y);
    EXPECT_TRUE(cycles[0].active & kRangeReverse);
    // The pointer goes off into the picture, low on the screen.
    MBMouseDo(&palMbox, evLeave, 0, 150, 180);
    EXPECT_TRUE(cycles[0].active & kRangeReverse);
}

TEST_F(Editor, ReversingTheRangeOfTheDrawingColourReversesCyclePaint) {
    Open();
    // Colour 5 lies in range 0, from 1 to 14, which is also the range being edited, so a click on
    // the direction affects the current drawing step.
    SetFGCol(5);
    SetCycPaint();
    EXPECT_EQ(cycInc, 1);
    // No second SetCycPaint follows: the click itself must bring cycInc up to date.
    Click(kUpperDir);
    EXPECT_EQ(cycInc, -1);
}

TEST_F(Editor, TheKnobSitsAtTheRangesRate) {
    Open();
    // In turn, so that the knob also moves onto part of where it was.
    const struct {
        // Rates of 16384 and above share the rightmost place 87, and a negative rate sits at 52
        // like rate 0.
        int16_t rate, knobX;
    } cases[] = {{0, 52},     {300, 61},   {819, 65},   {546, 61}, {2730, 75},
                 {16384, 87}, {30000, 87}, {-5, 52},    {1365, 70}};
    for (const auto& c : cases) {
        cycles[0].rate = c.rate;
        SetSlider();
        EXPECT_EQ(sliderBox.x, c.knobX) << "rate " << c.rate;
        std::string row, want;
        // Compares the whole track and not just the knob. From 61 to 65 the old and new places
        // overlap by four pixels, and remains of the old knob would show as extra black.
        for (int16_t x = 51; x < 95; ++x) {
            row += Screen(x, 145) == 0 ? '1' : '.';
            want += x >= c.knobX && x < c.knobX + 8 ? '1' : '.';
        }
        EXPECT_EQ(row, want) << "rate " << c.rate;
    }
}

TEST_F(Editor, DraggingTheKnobCyclesLiveAtItsSpeedUntilTheRelease) {
    Open();
    rdInDev = ScriptedRead;
    int stepsSeen = 0;
    // Each pointer read lets one timer tick pass, so cycling can be observed while the knob is
    // still held.
    meanwhile = [&] {
        machine_->RunTicks(1);
        if (Shown() != Kept()) ++stepsSeen;
    };
    // The x of 200 is far beyond the track, so the rate must stop at its maximum of 16384, which
    // makes a step on each tick.
    samples = {{70, 145, 1}, {200, 145, 1}, {200, 145, 1}, {200, 145, 1}};
    // The whole drag takes place inside this call; once the samples run out, the read reports the
    // button as released.
    Click(kKnob);
    EXPECT_EQ(cycles[0].rate, 16384) << "the far right is the fastest";
    EXPECT_GE(stepsSeen, 2);
    EXPECT_EQ(cycling, 0);
    EXPECT_EQ(Shown(), Kept()) << "the release shows the real palette again";

    samples = {{60, 145, 1}, {10, 145, 1}};
    Click(kKnob);
    EXPECT_EQ(cycles[0].rate, 0);
    EXPECT_EQ(sliderBox.x, 51);
    // At rate 0 the range stands still even with cycling on.
    meanwhile = nullptr;
    // With cycling on, 50 ticks add nothing to a phase at rate 0, so the registers must still
    // match the array.
    TogColCyc();
    machine_->RunTicks(50);
    EXPECT_EQ(Shown(), Kept());
}

TEST_F(Editor, CancelPutsBackEveryRegisterTheColourMapAndAllRanges) {
    Open();
    // Taken with the editor already open but before any change, which is the state that Cancel has
    // to restore.
    const std::array<int, 16> regs = Shown();
    RgbEntry map[16];
    std::memcpy(map, IRGBPalette, sizeof map);
    ColorRange ranges[4];
    std::memcpy(ranges, cycles, sizeof ranges);
    // An exchange, a bit, a range, another range reversed.
    Clicks({Swatch(2), kExch, Swatch(6), kIntensity, kRange, Swatch(0), Selector(2), kUpperDir});
    Click(kCancel);
    EXPECT_FALSE(palMbox.showing);
    EXPECT_EQ(Shown(), regs);
    EXPECT_EQ(Kept(), regs);
    EXPECT_EQ(std::memcmp(map, IRGBPalette, sizeof map), 0);
    // Compares the phases along with ends, rates and flags; no cycling ran in this test, so they
    // too are unchanged.
    EXPECT_EQ(std::memcmp(ranges, cycles, sizeof ranges), 0);
}

TEST_F(Editor, OkKeepsTheChangesAndTheNextOpeningCancelsOnlyItsOwn) {
    Open();
    // Intensity turns register 3 from 3 into 11, and OK closes the editor with that value kept.
    Clicks({Swatch(3), kIntensity, kOk});
    EXPECT_FALSE(palMbox.showing);
    ToglPaletteMenu();
    // Cancel must go back to the state at the second opening; a snapshot from the first would undo
    // the 11 in register 3 as well.
    Clicks({Swatch(4), kIntensity, kCancel});
    EXPECT_EQ(Shown()[3], 11);
    EXPECT_EQ(Shown()[4], 4);
}

TEST_F(Editor, DefaultBringsBackThePaletteAndTheRangesAndStopsCycling) {
    Open();
    // Alters a register, the edited range number, that range's ends and the current colour, so
    // that each has something to be reset.
    Clicks({Swatch(8), kCopy, Swatch(1), Selector(3), Swatch(5), kRange, Swatch(10)});
    TogColCyc();
    Click(kDefault);
    EXPECT_EQ(cycling, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Shown()[i], i);
        EXPECT_EQ(IRGBPalette[i][0], irgbtab[i][0]);
    }
    // The ranges as Default leaves them: one enabled from 1 to 14 and three empty ones, all at
    // rate 2730 with phase 0.
    const ColorRange want[] = {
        {0, 2730, 1, 1, 14}, {0, 2730, 0, 0, 0}, {0, 2730, 0, 0, 0}, {0, 2730, 0, 0, 0}};
    EXPECT_EQ(std::memcmp(want, cycles, sizeof want), 0);
    EXPECT_EQ(cur_cycle_no, 0);
    EXPECT_EQ(palCur, 0);
    EXPECT_EQ(ArrowAt(), 0);
    EXPECT_EQ(Bracket(), BracketFor(1, 14));
    Click(kUndo);
    EXPECT_EQ(cycles[0].low, 1) << "nothing left to undo";
}

TEST_F(Editor, TheOpenEditorNarrowsThePaintAreaAndThePictureStaysInPlace) {
    Boot();
    // The stroke is at x = 150, to the right of the 100-pixel editor, so it stays visible while
    // the editor is open.
    Drag(150, 40, 150, 120);
    const int16_t mainX = mainBox.x, mainWidth = mainBox.w;
    ToglPaletteMenu();
    CursOff();
    EXPECT_EQ(mainBox.x, mainX + 100);
    EXPECT_EQ(mainBox.w, mainWidth - 100);
    EXPECT_EQ(mainW.box.x, mainX + 100);
    // The box starts 100 pixels further right, yet the same screen place shows the same pixel, so
    // the view must scroll along with its box.
    EXPECT_EQ(Screen(150, 80), 1);
    EXPECT_EQ(Screen(98, 120), PIXMASK) << "the editor's white";
    Drag(200, 50, 260, 50);
    ToglPaletteMenu();
    CursOff();
    EXPECT_EQ(mainBox.x, mainX);
    EXPECT_EQ(mainBox.w, mainWidth);
    EXPECT_EQ(mainW.scrollX, 0);
    EXPECT_EQ(Screen(98, 120), 0) << "the picture is back where the editor was";
    EXPECT_EQ(Screen(150, 80), 1);
    EXPECT_EQ(Screen(230, 50), 1);
    // With the scroll back at 0, screen and picture coordinates agree, so both can be checked at
    // (230, 50).
    EXPECT_EQ(Picture(230, 50), 1) << "painted beside the editor, kept at the same place";
}

TEST_F(Editor, TheBoardsEditorHasOnlyTheRangeItemsAndPicksRanges) {
    Open(painttest::kTec320);
    int items = 0;
    for (MenuItem* it = palMbox.items; it; it = it->next) ++items;
    EXPECT_EQ(items, 8) << "current colour, column, ranges, Range, Undo, OK, Cancel, title";
    // The place of the exchange button does nothing here, so Swatch(6) is an ordinary pick and
    // makes 6 the current colour, from which the range below starts.
    Clicks({Swatch(4), kExch, Swatch(6)});
    EXPECT_EQ(palette[4], 4) << "there is no exchange here";
    Clicks({kRange, Swatch(9)});
    EXPECT_EQ(cycles[0].low, 6);
    EXPECT_EQ(cycles[0].high, 9);
    EXPECT_EQ(Bracket(), BracketFor(6, 9));
}

// With the magnifier on, the two views share what a panel leaves of the
// screen, and the main view must follow the magnified part while the panel
// is open; closed again, both show what they showed before.
TEST_F(Editor, WithTheMagnifierOnAPanelOpenedAndClosedLeavesTheViewsAsTheyWere) {
    for (const painttest::PaintMode& mode : painttest::kPaintModes) {
        SCOPED_TRACE(mode.name);
        // Each mode starts from a fresh boot, so strokes and scroll positions of the previous one
        // don't count.
        Boot(mode);
        Drag(20, 50, 60, 50);
        Drag(20, 70, 200, 90);
        ShowMag(150, 100);
        const Point mainAt{mainW.scrollX, mainW.scrollY}, magAt{magW.scrollX, magW.scrollY};
        std::vector<int> before;
        // Records the whole screen row by row; the comparison below walks the list with a single
        // index and must keep the same order.
        for (int16_t y = 0; y < NHIGH; ++y)
            for (int16_t x = 0; x < NWIDE; ++x) before.push_back(Screen(x, y));
        MenuBox panel({0, 0, 88, 200}, nullptr);
        // The inner call opens the panel, and its result goes straight to the close, so nothing is
        // painted in between.
        PalPanelClose(&panel, PalPanelOpen(&panel));
        CursOff();
        EXPECT_EQ(mainW.scrollX, mainAt.x);
        EXPECT_EQ(mainW.scrollY, mainAt.y);
        EXPECT_EQ(magW.scrollX, magAt.x);
        EXPECT_EQ(magW.scrollY, magAt.y);
        int differ = 0;
        size_t i = 0;
        for (int16_t y = 0; y < NHIGH; ++y)
            for (int16_t x = 0; x < NWIDE; ++x) differ += Screen(x, y) != before[i++];
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(Editor, TheBackgroundKeyComplementsRegisterZero) {
    Boot();
    // The complement of 0 in four bits is 15, and complementing again returns to 0, so the key
    // needs no stored old value.
    ToglBgCol();
    EXPECT_EQ(Shown()[0], 15);
    ToglBgCol();
    EXPECT_EQ(Shown()[0], 0);
}

}  // namespace
}  // namespace kalido
