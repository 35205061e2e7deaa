// Painting as a user meets it: strokes with the mouse, undo and redo, the
// rubber-band line, dotted and continuous freehand, the right-button
// eraser, the space bar, brush pick-up, a tool chosen or the picture
// cleared in the middle of a drag, and the magnifier, run headless against
// the real program and checked on its shots.
//
// Every script starts with F9 and F10, which take the menu bar and the
// control panel off the screen, so that picture and screen coordinates are
// the same. Shots are taken with the pointer moved away into a corner.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/headless_run.h"

namespace {

const char kPlainScreen[] = "key F9\nkey F10\n";

// Pixels of colour c on row y from x0 to x1 of a shot.
int CountOnRow(const testsupport::PngImage& shot, int y, int x0, int x1, int c) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += shot.At(x, y) == c;
    return n;
}

// Runs kalido on the Tandy screen with the mouse.
headless::Run& Paint(headless::Run& run, const std::string& script) {
    run.ProgramArgs({"/t", "/m"}).Script(kPlainScreen + script);
    EXPECT_EQ(run.status(), 0) << run.err();
    return run;
}

TEST(Painting, AStrokeIsUndoneRedoneAndLostByTheNextPress) {
    headless::Run run;
    Paint(run,
          "drag 40 50 120 50\n"
          "move 300 190\nshot stroke\n"
          "key u\nshot undone\n"
          "key u\nshot redone\n"
          "key u\n"
          "click 200 150\n"
          "move 300 190\nkey u\nkey u\nshot lost\n");
    EXPECT_EQ(CountOnRow(run.Frame("stroke"), 50, 40, 120, 1), 81);
    EXPECT_EQ(CountOnRow(run.Frame("undone"), 50, 0, 319, 0), 320) << "gone";
    EXPECT_EQ(CountOnRow(run.Frame("redone"), 50, 40, 120, 1), 81) << "back";
    const testsupport::PngImage& lost = run.Frame("lost");
    EXPECT_EQ(CountOnRow(lost, 50, 0, 319, 0), 320) << "the press after undo made it final";
    EXPECT_EQ(lost.At(200, 150), 1) << "the dot of that press came back with the redo";
}

TEST(Painting, ARubberBandLineAcrossPaintLeavesNoTrace) {
    headless::Run run;
    Paint(run,
          "drag 100 20 100 180\n"
          "key v\n"
          "move 50 100\npress\nmove 150 100\nmove 150 60\nmove 60 170\nmove 150 140\nrelease\n"
          "move 300 190\nshot line\n");
    const testsupport::PngImage& shot = run.Frame("line");
    for (int y = 20; y <= 180; ++y) ASSERT_EQ(shot.At(100, y), 1) << "the stroke it crossed, row " << y;
    // Where the band went before: only the final line and the stroke remain.
    EXPECT_EQ(CountOnRow(shot, 100, 52, 150, 1), 1);
    EXPECT_EQ(CountOnRow(shot, 60, 101, 150, 1), 0);
    EXPECT_EQ(shot.At(50, 100), 1);
    EXPECT_EQ(shot.At(150, 140), 1);
}

TEST(Painting, DottedFreehandLeavesGapsAndContinuousFreehandNone) {
    headless::Run run;
    Paint(run,
          "key s\ndrag 20 30 300 30 4\n"
          "key d\ndrag 20 60 300 60 4\n"
          "move 300 190\nshot strokes\n");
    const testsupport::PngImage& shot = run.Frame("strokes");
    const int dotted = CountOnRow(shot, 30, 20, 300, 1);
    EXPECT_GE(dotted, 4);
    EXPECT_LE(dotted, 7) << "one dot per event";
    EXPECT_EQ(CountOnRow(shot, 60, 20, 300, 1), 281);
}

TEST(Painting, TheRightButtonPaintsTheBackgroundColour) {
    headless::Run run;
    Paint(run,
          "key }\nkey }\nkey K\n"  // the picture cleared to colour 2
          "key {\nkey {\n"         // the background back to 0
          "move 40 80\npress right\nmove 200 80\nrelease\n"
          "drag 40 120 200 120\n"
          "move 300 190\nshot erased\n");
    const testsupport::PngImage& shot = run.Frame("erased");
    EXPECT_EQ(CountOnRow(shot, 80, 40, 200, 0), 161);
    EXPECT_EQ(CountOnRow(shot, 81, 40, 200, 2), 161);
    EXPECT_EQ(CountOnRow(shot, 120, 40, 200, 1), 161) << "the left button paints the colour again";
}

TEST(Painting, TheSpaceBarDuringALongLineTakesItBack) {
    headless::Run run;
    Paint(run,
          "key v\n"
          "move 10 100\npress\nmove 310 100\nkey space\nmove 310 110\nrelease\n"
          "move 300 190\nshot aborted\n"
          "drag 10 150 310 150\nmove 300 190\nshot after\n");
    EXPECT_EQ(CountOnRow(run.Frame("aborted"), 100, 0, 319, 0), 320);
    EXPECT_EQ(CountOnRow(run.Frame("aborted"), 105, 0, 319, 0), 320);
    EXPECT_EQ(CountOnRow(run.Frame("after"), 150, 10, 310, 1), 301) << "the line tool is back";
}

// A colour-3 area around (100, 100), a colour-1 pixel at (10, 10) and a
// colour-2 one at (14, 12), then the brush picked up between the two.
const char kBrushPicture[] =
    "key ]\nkey ]\n"
    "key +\nkey +\nkey +\n"
    "drag 90 100 110 100\n"
    "key .\nkey [\nkey [\n"
    "click 10 10\nkey ]\nclick 14 12\n";

TEST(Painting, APickedUpBrushPaintsInMatteWithItsBackgroundClear) {
    headless::Run run;
    Paint(run, std::string(kBrushPicture) +
                   "key b\ndrag 10 10 14 12\n"
                   "click 100 100\n"
                   "move 300 190\nshot stamped\n");
    const testsupport::PngImage& shot = run.Frame("stamped");
    EXPECT_EQ(shot.At(98, 99), 1) << "the brush's top-left pixel: handle in the middle of 5 x 3";
    EXPECT_EQ(shot.At(102, 101), 2);
    EXPECT_EQ(shot.At(100, 100), 3) << "the brush's background lets the picture through";
    EXPECT_EQ(shot.At(99, 99), 3);
    EXPECT_EQ(shot.At(10, 10), 1) << "a left-button pick-up leaves the picture alone";
}

TEST(Painting, ARightButtonPickUpCutsTheBrushOutAndUndoPutsItBack) {
    headless::Run run;
    Paint(run, std::string(kBrushPicture) +
                   "key b\nmove 10 10\npress right\nmove 14 12\nrelease\n"
                   "move 300 190\nshot cut\n"
                   "key u\nshot restored\n"
                   "click 100 100\nmove 300 190\nshot stamped\n");
    const testsupport::PngImage& cut = run.Frame("cut");
    EXPECT_EQ(cut.At(10, 10), 0);
    EXPECT_EQ(cut.At(14, 12), 0);
    const testsupport::PngImage& restored = run.Frame("restored");
    EXPECT_EQ(restored.At(10, 10), 1);
    EXPECT_EQ(restored.At(14, 12), 2);
    EXPECT_EQ(run.Frame("stamped").At(98, 99), 1) << "and the brush is ready to paint";
}

// The Tandy magnifier: the main view 102 pixels wide, the divider from 102
// to 107, the magnified view from 108, six screen pixels per picture pixel.
// Opened at (60, 60) it shows the picture from (42, 43), the main view from
// (9, 0).
constexpr int kMagX = 108, kMag = 6, kMagScrollX = 42, kMagScrollY = 43, kMainScrollX = 9;

int MagScreenX(int px) { return kMagX + (px - kMagScrollX) * kMag; }
int MagScreenY(int py) { return (py - kMagScrollY) * kMag; }

void ExpectBlock(const testsupport::PngImage& shot, int px, int py, int c, const char* what) {
    for (int y = MagScreenY(py); y < MagScreenY(py) + kMag; ++y)
        for (int x = MagScreenX(px); x < MagScreenX(px) + kMag; ++x)
            ASSERT_EQ(shot.At(x, y), c) << what << " at " << x << "," << y;
}

TEST(Magnifier, ShowsAPaintedSpotEnlargedBesideTheDivider) {
    headless::Run run;
    Paint(run, "click 60 60\nmove 60 60\nkey m\nmove 319 199\nshot open\n");
    const testsupport::PngImage& shot = run.Frame("open");
    ExpectBlock(shot, 60, 60, 1, "the spot");
    ExpectBlock(shot, 59, 60, 0, "left of it");
    ExpectBlock(shot, 61, 61, 0, "below right of it");
    EXPECT_EQ(shot.At(60 - kMainScrollX, 60), 1) << "the main view scrolled to hold the magnified area";
    for (int y = 1; y < 199; y += 9) {
        EXPECT_EQ(shot.At(102, y), 0) << "divider frame, row " << y;
        EXPECT_EQ(shot.At(104, y), 7) << "divider pattern, row " << y;
        EXPECT_EQ(shot.At(107, y), 0) << "divider frame, row " << y;
    }
}

TEST(Magnifier, PaintingInItChangesBothViewsAlikeAndUndoRestoresBoth) {
    headless::Run run;
    Paint(run,
          "move 60 60\nkey m\n"
          "click 156 42\n"  // picture (50, 50)
          "move 319 199\nshot painted\n"
          "key u\nshot undone\n");
    const testsupport::PngImage& painted = run.Frame("painted");
    EXPECT_EQ(painted.At(50 - kMainScrollX, 50), 1);
    ExpectBlock(painted, 50, 50, 1, "magnified");
    const testsupport::PngImage& undone = run.Frame("undone");
    EXPECT_EQ(undone.At(50 - kMainScrollX, 50), 0);
    ExpectBlock(undone, 50, 50, 0, "magnified after undo");
}

// Opened against the picture's right edge with the panel away, the
// magnifier shows the last columns; F10 brings the panel back and narrows
// both views (the main view to 0-93, the divider 94-99, the magnified view
// from 100 up to the panel at 296), and the main view must scroll on to hold
// what the magnifier shows, for that is where the magnifier copies it from.
TEST(Magnifier, ShowsThePictureAndNotTheDividerWhenThePanelComesBack) {
    headless::Run run;
    Paint(run,
          "drag 314 60 314 140\n"
          "move 300 100\nkey m\n"
          "key F10\nmove 5 190\nidle 2\nshot panel\n");
    const testsupport::PngImage& shot = run.Frame("panel");
    for (const int y : {70, 104, 130}) {
        EXPECT_EQ(CountOnRow(shot, y, 0, 93, 1), 1) << "the stripe in the main view, row " << y;
        EXPECT_EQ(CountOnRow(shot, y, 100, 295, 7), 0) << "the divider's pattern magnified, row " << y;
        EXPECT_GT(CountOnRow(shot, y, 100, 295, 1), 0) << "the stripe magnified, row " << y;
    }
}

// The line tool's drag, with the airbrush chosen by its key half-way.
const char kAirbrushInALine[] =
    "key v\nmove 100 100\npress\nmove 120 100\nkey a\n"
    "move 130 100\nidle 40\nmove 140 110\nidle 40\nrelease\n";

// What a drag paints after something changed under it, shown again by a
// repaint (the file requester opened and closed): the screen must have been
// showing the picture.
struct UnderTheDrag {
    const char* what;
    std::string script;  // ends with the button up
};

void PrintTo(const UnderTheDrag& c, std::ostream* os) { *os << c.what; }

class PaintedUnderTheDrag : public ::testing::TestWithParam<UnderTheDrag> {};

TEST_P(PaintedUnderTheDrag, IsWhatTheRepaintShows) {
    headless::Run run;
    Paint(run, GetParam().script +
                   "move 300 190\nidle 2\nshot drawn\n"
                   "key F6\nkey F6\nmove 300 190\nidle 2\nshot repainted\n");
    const testsupport::PngImage& drawn = run.Frame("drawn");
    const testsupport::PngImage& repainted = run.Frame("repainted");
    ASSERT_EQ(drawn.width, repainted.width);
    int painted = 0, differ = 0;
    for (int y = 0; y < drawn.height; ++y) {
        painted += CountOnRow(drawn, y, 0, drawn.width - 1, 1);
        for (int x = 0; x < drawn.width; ++x) differ += drawn.At(x, y) != repainted.At(x, y);
    }
    EXPECT_GT(painted, 0);
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Painting, PaintedUnderTheDrag,
    ::testing::Values(
        // The spray of a tool chosen with the button held is painting.
        UnderTheDrag{"airbrush chosen during a line", kAirbrushInALine},
        // A pen chosen during a filled shape's drag brings the shading tool.
        UnderTheDrag{"pen chosen during a filled circle",
                     "key C\nmove 100 100\npress\nmove 120 110\nkey +\nmove 130 110\nmove 140 112\nrelease\n"},
        // The picture cleared during a line's drag stays cleared under its band.
        UnderTheDrag{"clear during a line",
                     "drag 50 100 150 100\ndrag 50 110 150 110\n"
                     "key v\nmove 60 90\npress\nmove 150 130\nkey K\nmove 100 125\nmove 60 128\nrelease\n"}));

TEST(Painting, AToolChosenWithTheButtonHeldPaintsAStrokeThatUndoTakesBack) {
    headless::Run run;
    Paint(run, std::string(kAirbrushInALine) +
                   "move 300 190\nidle 2\nshot sprayed\n"
                   "key u\nmove 300 190\nidle 2\nshot undone\n");
    int sprayed = 0, left = 0;
    for (int y = 60; y < 150; ++y) {
        sprayed += CountOnRow(run.Frame("sprayed"), y, 80, 180, 1);
        left += CountOnRow(run.Frame("undone"), y, 0, 319, 1);
    }
    EXPECT_GT(sprayed, 10) << "the airbrush went on spraying where the pointer stood";
    EXPECT_EQ(left, 0) << "and its dots were one stroke";
}

struct ModeCase {
    const char* option;
    int width, height;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.option + 1; }

class EveryMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EveryMode, TheSameStrokeUndoAndRedo) {
    const ModeCase& c = GetParam();
    headless::Run run;
    run.ProgramArgs({c.option, "/m"})
        .Script(std::string(kPlainScreen) +
                "drag 40 50 120 50\ndrag 40 60 80 100\n"
                "move 300 190\nshot stroke\nkey u\nshot undone\nkey u\nshot redone\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    const testsupport::PngImage& stroke = run.Frame("stroke");
    ASSERT_EQ(stroke.width, c.width);
    EXPECT_EQ(CountOnRow(stroke, 50, 40, 120, 1), 81);
    for (int i = 0; i <= 40; ++i) EXPECT_EQ(stroke.At(40 + i, 60 + i), 1) << i;
    const testsupport::PngImage& undone = run.Frame("undone");
    EXPECT_EQ(CountOnRow(undone, 50, 40, 120, 1), 81) << "only the last stroke goes";
    for (int i = 0; i <= 40; ++i) EXPECT_EQ(undone.At(40 + i, 60 + i), 0) << i;
    EXPECT_EQ(run.Frame("redone").At(60, 80), 1);
}

INSTANTIATE_TEST_SUITE_P(Painting, EveryMode,
                         ::testing::Values(ModeCase{"/t", 320, 200}, ModeCase{"/c", 320, 200},
                                           ModeCase{"/b", 640, 200}, ModeCase{"/h", 720, 348},
                                           ModeCase{"/x", 320, 200}, ModeCase{"/w", 640, 200}));

}  // namespace
