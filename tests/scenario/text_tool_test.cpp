// The text tool as a user meets it, in every display mode: a click and a
// line of typing, Backspace, Enter, text in Color paint mode over paint
// (only the glyph changes) and in Replace (an opaque cell), Escape back to
// painting with no cursor frame left behind, and the frame's blink on the
// timer tick. Run headless against the real program, checked on its shots.
//
// Every script starts with F9 and F10, which take the menu bar and the
// control panel off the screen, so that picture and screen coordinates are
// the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/shot_cells.h"
#include "tests/support/headless_run.h"

namespace {

struct Mode {
    const char* option;
    int width;
    int colours;
    int cell;  // character cell width in pixels
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.option + 1; }

using shots::Cell;

// A cell whose pixels are `ink` where `glyph` has ink and `paper` elsewhere.
std::vector<int> Inked(const std::vector<int>& glyph, int glyphInk, int ink, int paper) {
    std::vector<int> v;
    for (const int p : glyph) v.push_back(p == glyphInk ? ink : paper);
    return v;
}

int Count(const std::vector<int>& cell, int colour) {
    int n = 0;
    for (const int p : cell) n += p == colour;
    return n;
}

class TextTool : public ::testing::TestWithParam<Mode> {
protected:
    headless::Run& Go(const std::string& script) {
        run_.ProgramArgs({GetParam().option, "/m"}).Script("key F9\nkey F10\n" + script);
        EXPECT_EQ(run_.status(), 0) << run_.err();
        return run_;
    }
    headless::Run run_;
};

// The line at y 100 splits the screen; the fill paints the lower half in
// colour 1, and the text goes on in colour 2 where there is one.
TEST_P(TextTool, TypingBackspaceEnterAndPaintModes) {
    const Mode& m = GetParam();
    const int fg = m.colours > 2 ? 2 : 1, w = m.cell;
    Go("drag 0 100 " + std::to_string(m.width - 1) + " 100\n"
       "key f\nclick 10 150\n" +
       std::string(m.colours > 2 ? "key ]\n" : "") +
       "key t\n"
       "click 16 30\ntype \"ABA\"\nkey Backspace\n"
       "key Enter\ntype \"B\"\n"
       "click 16 150\ntype \"AB\"\n"
       "key F3\nclick 16 130\ntype \"AB\"\n"
       "move " + std::to_string(m.width - 2) + " 196\nshot typing\n"
       "key Esc\nshot after\n");
    const testsupport::PngImage& shot = run_.Frame("after");
    const std::vector<int> a = Cell(shot, 16, 30, w), b = Cell(shot, 16 + w, 30, w);
    ASSERT_GT(Count(a, fg), 0) << "an A in the first cell";
    ASSERT_GT(Count(b, fg), 0) << "a B in the second";
    EXPECT_EQ(Count(a, fg) + Count(a, 0), 8 * w) << "ink on the black picture, nothing else";
    EXPECT_NE(a, b);
    EXPECT_EQ(Count(Cell(shot, 16 + 2 * w, 30, w), 0), 8 * w) << "Backspace took the second A back";
    EXPECT_EQ(Cell(shot, 16, 38, w), b) << "Enter went on at the margin, a line down";

    // Over the paint: in Color only the glyph's pixels change; in Replace
    // the whole cell is glyph on the background colour.
    EXPECT_EQ(Cell(shot, 16, 150, w), Inked(a, fg, fg, 1));
    EXPECT_EQ(Cell(shot, 16 + w, 150, w), Inked(b, fg, fg, 1));
    EXPECT_EQ(Cell(shot, 16, 130, w), Inked(a, fg, fg, 0));
    EXPECT_EQ(Cell(shot, 16 + w, 130, w), Inked(b, fg, fg, 0));
    for (int x = 8; x < 16 + 3 * w + 8; ++x) {
        ASSERT_EQ(shot.At(x, 129), 1) << "above the Replace cells, x " << x;
        ASSERT_EQ(shot.At(x, 138), 1) << "below them, x " << x;
    }
    EXPECT_EQ(Count(Cell(shot, 16 + 2 * w, 130, w), 1), 8 * w) << "no frame left where typing stopped";

    // Before Escape the frame stood at the next cell, and only there.
    const testsupport::PngImage& typing = run_.Frame("typing");
    const std::vector<int> framed = Cell(typing, 16 + 2 * w, 130, w);
    EXPECT_NE(framed, Cell(shot, 16 + 2 * w, 130, w));
    EXPECT_EQ(Count(framed, 1), (w - 2) * 6) << "a one-pixel frame round the cell";
    for (int y = 0; y < shot.height; ++y) {
        if (y >= 130 && y < 138) continue;
        for (int x = 0; x < 100; ++x) ASSERT_EQ(typing.At(x, y), shot.At(x, y)) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, TextTool,
                         ::testing::Values(Mode{"/t", 320, 16, 8}, Mode{"/c", 320, 4, 8},
                                           Mode{"/b", 640, 2, 16}, Mode{"/h", 720, 2, 8},
                                           Mode{"/x", 320, 16, 8}, Mode{"/w", 640, 16, 8}));

// With the magnifier open, what is typed in the picture shows enlarged
// there too (six times across and down), the frame with it.
TEST(TextToolMagnified, TheMagnifierFollowsTheTyping) {
    headless::Run run;
    run.ProgramArgs({"/t", "/m"})
        .Script("key F9\nkey F10\nmove 50 50\nkey m\nkey t\nclick 48 46\n"
                "type \"A\"\nmove 90 190\nshot typed\nkey Esc\nmove 90 190\nshot done\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    // The main view is 102 pixels wide on this screen, the magnifier starts at 108.
    const auto count = [](const testsupport::PngImage& s, int x0, int x1, int colour) {
        return shots::Count(s, x0, 0, x1 - x0, s.height, colour);
    };
    for (const char* name : {"typed", "done"}) {
        const testsupport::PngImage& s = run.Frame(name);
        const int glyph = Count(Cell(s, 48, 46, 8), 1);
        ASSERT_GT(glyph, 0) << name;
        EXPECT_EQ(count(s, 108, s.width, 1), 36 * glyph) << name;
    }
    const int frame = 8 + 8 + 6 + 6;
    EXPECT_EQ(count(run.Frame("typed"), 108, 320, 15), 36 * frame) << "the frame, enlarged";
    EXPECT_EQ(count(run.Frame("done"), 108, 320, 15), 0) << "and gone with Escape";
}

// The frame changes about four times a second as the ticks go by, however
// often the program looks, and comes off for good with Escape.
TEST(TextToolFrame, BlinksOnTheTimerTick) {
    std::string script = "key F9\nkey F10\nkey t\nclick 40 40\ntype \"x\"\nmove 300 190\n"
                         "shot start\nidle 300\nshot polled\n";
    constexpr int kTicks = 16;
    for (int t = 0; t < kTicks; ++t) script += "wait 1\nshot t" + std::to_string(t) + "\n";
    script += "key Esc\nwait 12\nshot gone\n";
    headless::Run run;
    run.ProgramArgs({"/t", "/m"}).Script(script);
    ASSERT_EQ(run.status(), 0) << run.err();
    // The frame's top edge over the cell after the x.
    const auto lit = [&](const std::string& name) {
        const testsupport::PngImage& s = run.Frame(name);
        int n = 0;
        for (int x = 48; x < 56; ++x) n += s.At(x, 40) != 0;
        EXPECT_TRUE(n == 0 || n == 8) << name << ": " << n;
        return n == 8;
    };
    EXPECT_TRUE(lit("start"));
    EXPECT_TRUE(lit("polled")) << "polls alone do not blink it";
    std::vector<int> toggles;
    bool was = true;
    for (int t = 0; t < kTicks; ++t) {
        const bool on = lit("t" + std::to_string(t));
        if (on != was) toggles.push_back(t);
        was = on;
    }
    ASSERT_GE(toggles.size(), 3u);
    for (size_t i = 1; i < toggles.size(); ++i) EXPECT_EQ(toggles[i] - toggles[i - 1], 5) << i;
    EXPECT_FALSE(lit("gone"));
}

}  // namespace
