// The menu bar and the control panel as a user meets them, run headless
// against the real program: the start-up screen of every display mode, each
// tool chosen from the panel and painted with, a press on the panel while a
// requester takes its release or the panel is repainted, a menu chosen by
// sliding along the bar, F9 and F10 taking bar and panel away and back, and
// the Mode menu's tick following F1-F5.
//
// Tandy positions used below: the panel is 24 pixels wide from x = 296;
// pens from y = 11, tool cells (12 x 12, two a row) from y = 31, the
// current colours from y = 139, the swatches (12 x 6, two columns of eight)
// from y = 151. Shots are taken with the pointer moved into the picture,
// away from what they check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

using testsupport::PngImage;

// Pixels of colour c in a box of a shot.
int Count(const PngImage& shot, int x0, int y0, int w, int h, int c) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += shot.At(x, y) == c;
    return n;
}

struct Mode {
    const char* option;
    int width, height, top;  // top: the highest colour index, white
    int panel, penH, actH, dspH, rows, swatchW;
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.option + 1; }

class StartUpScreen : public ::testing::TestWithParam<Mode> {};

TEST_P(StartUpScreen, ShowsTheMenuBarAndTheControlPanel) {
    const Mode& m = GetParam();
    headless::Run run;
    run.ProgramArgs({m.option, "/m"}).Script("move 100 100\nidle 2\nshot start\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    const PngImage& shot = run.Frame("start");
    ASSERT_EQ(shot.width, m.width);
    // The bar: white between its black top and bottom lines, right across.
    for (const int x : {1, m.width / 2, m.width - 1}) {
        EXPECT_EQ(shot.At(x, 0), 0) << x;
        EXPECT_EQ(shot.At(x, 10), 0) << x;
    }
    EXPECT_EQ(Count(shot, 1, 1, 1, 9, m.top), 9) << "left of the first title";
    EXPECT_GT(Count(shot, 2, 2, 40, 7, 0), 20) << "the title's letters";
    EXPECT_EQ(Count(shot, m.width - 4, 2, 4, 7, m.top), 28) << "the coordinate area";
    // The panel down the right edge.
    const int x = m.width - m.panel;
    EXPECT_EQ(shot.At(x, 20), 0) << "the pen card's black margin";
    EXPECT_EQ(shot.At(x + 2, 11), m.top) << "the pen card";
    const int cellW = m.panel / 2, tall = m.height > 340 ? 2 : 1;
    const int tools = 11 + m.penH;
    EXPECT_EQ(shot.At(x + cellW / 12, tools + tall), m.top) << "the dotted freehand icon";
    EXPECT_EQ(shot.At(x + cellW + cellW / 12, tools + tall), 0) << "freehand chosen: its cell inverted";
    // The colours: the background colour's box and the foreground's circle,
    // then the swatches, the first real colours down the first column,
    // colour 1 framed in white.
    const int dsp = tools + m.actH;
    EXPECT_EQ(shot.At(x + (m.panel - 1) / 2, dsp + m.dspH / 2), 1) << "colour 1's circle";
    const int swatches = dsp + m.dspH;
    const int swatchH = (m.height - swatches) / m.rows;
    EXPECT_EQ(shot.At(x + 1 + m.swatchW / 2, swatches + 1 + swatchH / 2), 0);
    EXPECT_EQ(shot.At(x + 1 + m.swatchW / 2, swatches + 1 + swatchH + swatchH / 2), 1);
    EXPECT_EQ(shot.At(x, swatches + swatchH), m.top) << "the frame's corner";
    EXPECT_EQ(shot.At(x + m.swatchW + 1, swatches + 2 * swatchH + 1), m.top) << "the frame's far corner";
    // The picture, cleared, fills the rest.
    EXPECT_EQ(Count(shot, 0, 11, x, 80, 0), x * 80);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, StartUpScreen,
                         ::testing::Values(Mode{"/t", 320, 200, 15, 24, 20, 108, 12, 8, 12},
                                           Mode{"/c", 320, 200, 3, 24, 20, 108, 12, 8, 8},
                                           Mode{"/b", 640, 200, 1, 48, 20, 108, 12, 12, 24},
                                           Mode{"/h", 720, 348, 1, 48, 40, 216, 24, 8, 24},
                                           Mode{"/x", 320, 200, 15, 24, 20, 108, 12, 8, 12},
                                           Mode{"/w", 640, 200, 15, 48, 20, 108, 12, 8, 24}));

// --- Tandy, the panel's own positions

// A click inside tool cell `cell`, in its upper-left corner, or near its
// lower-right one.
std::string Cell(int cell, bool upperLeft = true) {
    const int x = 296 + (cell % 2) * 12 + (upperLeft ? 2 : 10);
    const int y = 31 + (cell / 2) * 12 + (upperLeft ? 3 : 11);
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Swatch(int i) {
    return "click " + std::to_string(299 + (i / 8) * 12) + " " + std::to_string(154 + (i % 8) * 6) + "\n";
}
const char kRoundPen3[] = "click 316 16\n";
const char kShot[] = "move 150 190\nidle 2\nshot after\n";

// Runs kalido on the Tandy screen with the mouse.
headless::Run& Tandy(headless::Run& run, const std::string& script) {
    run.ProgramArgs({"/t", "/m"}).Script(script);
    EXPECT_EQ(run.status(), 0) << run.err();
    return run;
}

struct ToolCase {
    const char* what;
    std::string script;
    std::function<void(const PngImage&)> check;
};

TEST(PanelTools, EachToolChosenFromThePanelPaints) {
    const ToolCase cases[] = {
        {"line", Cell(2) + "drag 20 60 200 60\n",
         [](const PngImage& s) { EXPECT_EQ(Count(s, 20, 60, 181, 1, 1), 181); }},
        {"dotted freehand", Cell(0) + "drag 20 60 280 60 4\n",
         [](const PngImage& s) {
             EXPECT_GE(Count(s, 20, 60, 261, 1, 1), 4);
             EXPECT_LE(Count(s, 20, 60, 261, 1, 1), 7);
         }},
        {"freehand after another tool", Cell(2) + Cell(1) + "drag 20 60 280 60 4\n",
         [](const PngImage& s) { EXPECT_EQ(Count(s, 20, 60, 261, 1, 1), 261); }},
        {"curve", Cell(3) + "drag 20 100 200 100\nclick 110 60\n",
         [](const PngImage& s) {
             EXPECT_EQ(s.At(20, 100), 1);
             EXPECT_EQ(s.At(200, 100), 1);
             EXPECT_EQ(s.At(110, 100), 0) << "the chord bent away";
             EXPECT_GT(Count(s, 110, 60, 1, 40, 1), 0) << "toward the point clicked";
         }},
        {"fill, kept inside the paint area", Cell(4) + "click 100 100\n",
         [](const PngImage& s) {
             EXPECT_EQ(s.At(5, 195), 1);
             EXPECT_EQ(s.At(290, 12), 1);
             EXPECT_EQ(s.At(299, 154), 0) << "the black swatch";
         }},
        {"airbrush", Cell(5) + "move 100 100\npress\nwait 10\nrelease\n",
         [](const PngImage& s) { EXPECT_GT(Count(s, 80, 80, 41, 41, 1), 5); }},
        {"pen and colour", std::string(kRoundPen3) + Swatch(4) + Cell(2) + "drag 20 60 200 60\n",
         [](const PngImage& s) {
             EXPECT_EQ(s.At(100, 57), 4);
             EXPECT_EQ(s.At(100, 63), 4);
             EXPECT_EQ(s.At(100, 65), 0);
         }},
        {"clear", "drag 20 60 200 60\n" + Cell(17),
         [](const PngImage& s) { EXPECT_EQ(Count(s, 20, 60, 181, 1, 0), 181); }},
        {"undo of the clear", "drag 20 60 200 60\n" + Cell(17) + Cell(16),
         [](const PngImage& s) { EXPECT_EQ(Count(s, 20, 60, 181, 1, 1), 181); }},
        {"grid", Cell(0) + Cell(12) + "click 13 21\n",
         [](const PngImage& s) {
             EXPECT_EQ(s.At(16, 24), 1);
             EXPECT_EQ(s.At(13, 21), 0);
         }},
        {"symmetry", Cell(13) + Cell(0) + "click 160 60\n",
         [](const PngImage& s) { EXPECT_GE(Count(s, 0, 11, 296, 189, 1), 3); }},
        {"brush pick-up", "click 50 50\n" + Cell(10) + "drag 45 45 55 55\nclick 150 150\n",
         [](const PngImage& s) {
             EXPECT_EQ(s.At(150, 150), 1);
             EXPECT_EQ(s.At(50, 50), 1);
         }},
        {"magnifier", Cell(14) + "click 100 100\n",
         [](const PngImage& s) { EXPECT_NE(s.At(96, 100), 0) << "the divider"; }},
        {"colour pick", Swatch(5) + "drag 20 60 200 60\n" + Swatch(1) + "click 305 145\nclick 100 60\n",
         [](const PngImage& s) { EXPECT_EQ(s.At(307, 145), 5) << "the foreground's circle"; }},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.what);
        headless::Run run;
        Tandy(run, c.script + kShot);
        c.check(run.Frame("after"));
    }
}

TEST(PanelTools, TheRectangleCellShowsTheHollowOrFilledVariantChosen) {
    headless::Run run;
    Tandy(run, Cell(6, true) + "move 150 190\nidle 2\nshot hollow\n" + Cell(6, false) +
                   "move 150 190\nidle 2\nshot filled\n" + Cell(2) + kShot);
    // The cell's icon starts at (297, 68).
    EXPECT_EQ(run.Frame("hollow").At(297, 68), 0) << "white on black";
    EXPECT_EQ(run.Frame("hollow").At(298, 70), 15) << "the outline";
    EXPECT_EQ(run.Frame("hollow").At(302, 73), 0) << "hollow";
    EXPECT_EQ(run.Frame("filled").At(302, 73), 15) << "filled";
    EXPECT_EQ(run.Frame("after").At(297, 68), 15) << "the cell's own icon again";
}

TEST(PanelTools, APressOnThePanelLooksAsItWasOnceItIsOver) {
    // The button held on a pen or a tool cell while a key opens the memory
    // report, which takes the release; or the right button held there, which
    // chooses nothing, while the palette editor opens and closes and the
    // panel is repainted; or the held cell's icon changed by a key. Every
    // way the panel shows as it did before.
    const char kTakenByARequester[] = "press\nkey A\nrelease\nkey Enter\n";
    const char kRepaintedMeanwhile[] = "press right\nkey p\nkey p\nrelease\n";
    const struct {
        const char* what;
        const char* at;
        const char* press;
    } cases[] = {
        {"a pen, the release taken", "move 316 16\n", kTakenByARequester},
        {"a tool cell, the release taken", "move 298 70\n", kTakenByARequester},
        {"a pen, repainted", "move 316 16\n", kRepaintedMeanwhile},
        {"a tool cell, repainted", "move 310 58\n", kRepaintedMeanwhile},
        // The rectangle chosen, its cell held with the right button while
        // t chooses the text tool, which gives the cell its own icon again;
        // the release opens the fill types (Cancel); then the freehand again.
        {"a tool cell, its icon changed", "click 298 70\n", "press right\nkey t\nrelease\nclick 135 134\nclick 310 34\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::Run run;
        Tandy(run, std::string("move 150 100\nidle 2\nshot before\n") + c.at + c.press +
                       "move 150 100\nidle 2\nshot after\n");
        const PngImage& before = run.Frame("before");
        const PngImage& after = run.Frame("after");
        int differ = 0;
        for (int y = 11; y < 200; ++y)
            for (int x = 296; x < 320; ++x) differ += before.At(x, y) != after.At(x, y);
        EXPECT_EQ(differ, 0);
    }
}

// Brush's menu from x = 132, Color's from x = 176, both from y = 10 with
// entries 11 lines apart; "BG --> FG Pict" is Color's fourth entry.
TEST(MenuBar, APressOnBrushASlideToColorAndAReleaseOverAnEntryRunsIt) {
    headless::Run run;
    Tandy(run, "move 150 5\npress\nmove 152 5\nidle 2\nshot brush\n"
               "move 180 5\nmove 200 5\nidle 2\nshot color\n"
               "move 200 30\nmove 200 50\nrelease\n" +
                   std::string(kShot));
    const PngImage& brush = run.Frame("brush");
    EXPECT_EQ(brush.At(248, 40), 15) << "the Brush menu";
    EXPECT_EQ(brush.At(248, 119), 15) << "down to its tenth entry";
    const PngImage& color = run.Frame("color");
    EXPECT_EQ(color.At(140, 60), 0) << "the Brush menu's screen put back";
    EXPECT_EQ(color.At(140, 115), 0);
    EXPECT_EQ(color.At(300, 40), 15) << "the Color menu";
    EXPECT_EQ(color.At(250, 100), 0) << "eight entries long";
    EXPECT_EQ(run.Frame("after").At(50, 150), 1) << "the picture's background became the foreground";
}

TEST(MenuBar, F9AndF10TakeTheBarAndThePanelAwayAndTheirRoomGoesToThePicture) {
    headless::Run run;
    Tandy(run, "key F9\nmove 150 100\nidle 2\nshot nobar\n"
               "key F10\nmove 150 100\nidle 2\nshot none\n"
               "drag 290 5 315 5\nmove 150 100\nidle 2\nshot drawn\n"
               "key F9\nkey F10\nmove 150 100\nidle 2\nshot both\n");
    const PngImage& nobar = run.Frame("nobar");
    EXPECT_EQ(Count(nobar, 0, 0, 290, 11, 0), 290 * 11) << "no bar";
    EXPECT_EQ(nobar.At(298, 0), 15) << "the panel moved to the top";
    const PngImage& none = run.Frame("none");
    EXPECT_EQ(Count(none, 0, 0, 320, 200, 0), 320 * 200 - 26) << "only the pointer on the picture";
    EXPECT_EQ(Count(run.Frame("drawn"), 290, 5, 26, 1, 1), 26) << "painted where bar and panel were";
    const PngImage& both = run.Frame("both");
    EXPECT_EQ(both.At(300, 5), 15) << "the bar back over the stroke";
    EXPECT_EQ(both.At(298, 11), 15) << "the panel back";
}

TEST(MenuBar, TheModeMenuTicksThePaintModeChosenWithF1ToF5) {
    // The Mode menu from x = 88: each entry's first character cell at
    // (90, 12 + 11 i) holds the tick.
    const struct {
        const char* key;
        int ticked;
    } cases[] = {{"F1", 0}, {"F3", 2}, {"F4", 3}, {"F2", 1}, {"F5", 1}};  // F5 needs a custom brush
    std::string script;
    for (const auto& c : cases) {
        script += std::string("key ") + c.key + "\n";
        // Refused without a custom brush: the notice that says so is answered.
        if (std::string(c.key) == "F5") script += "key Enter\n";
        script += std::string("move 100 5\npress\nmove 101 5\nidle 2\nshot ") + c.key +
                  "\nrelease\nmove 150 100\nidle 2\n";
    }
    headless::Run run;
    Tandy(run, script);
    for (const auto& c : cases) {
        const PngImage& shot = run.Frame(c.key);
        for (int i = 0; i < 5; ++i) {
            const int ink = Count(shot, 90, 12 + 11 * i, 8, 8, 0);
            if (i == c.ticked) {
                EXPECT_GT(ink, 0) << c.key << ": entry " << i << " ticked";
            } else {
                EXPECT_EQ(ink, 0) << c.key << ": entry " << i << " not ticked";
            }
        }
    }
}

}  // namespace
