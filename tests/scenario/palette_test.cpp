// Palettes as a user meets them, run headless against the real program and
// read back from the colours its shots are displayed in: colour cycling
// switched on and off, the CGA palette panel, a colour changed in the
// palette editor, and the editor's speed slider.
//
// Every script starts with F9 and F10, which take the menu bar and the
// control panel off the screen, so that the palette panels sit at the top
// of the screen. Shots are taken with the pointer moved away into a corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

const char kPlainScreen[] = "key F9\nkey F10\n";
// Upright strokes at x = 120, 130 and 140 in colours 1, 2 and 3.
const char kThreeStrokes[] =
    "drag 120 20 120 180\nkey ]\ndrag 130 20 130 180\nkey ]\ndrag 140 20 140 180\n"
    "move 300 190\n";

headless::Run& Go(headless::Run& run, const char* mode, const std::string& script) {
    run.ProgramArgs({mode, "/m"}).Script(kPlainScreen + script);
    EXPECT_EQ(run.status(), 0) << run.err();
    return run;
}

// The pixel values of the three strokes.
void ExpectStrokes(const testsupport::PngImage& shot) {
    EXPECT_EQ(shot.At(120, 100), 1);
    EXPECT_EQ(shot.At(130, 100), 2);
    EXPECT_EQ(shot.At(140, 100), 3);
}

// How many places the colours 1 ... 14 of `base` have moved up in `shot`,
// colours 0 and 15 staying; -1 when the shot shows no such rotation.
int StepsUp(const testsupport::PngImage& base, const testsupport::PngImage& shot) {
    if (shot.palette.size() < 16 || base.palette.size() < 16) return -1;
    if (shot.palette[0] != base.palette[0] || shot.palette[15] != base.palette[15]) return -1;
    for (int s = 0; s < 14; ++s) {
        bool all = true;
        for (int k = 1; k <= 14; ++k) all &= shot.palette[k] == base.palette[(k - 1 + 14 - s) % 14 + 1];
        if (all) return s;
    }
    return -1;
}

TEST(Palettes, CyclingMovesTheShownColoursAtTheRangesRateAndStopsWhenSwitchedOff) {
    headless::Run run;
    // The first range, colours 1 ... 14 forward, steps 18.2 x 2730 / 16384
    // times a second: once in six ticks.
    Go(run, "/t",
       std::string(kThreeStrokes) +
           "shot before\n"
           "key Tab\n"
           "wait 3\nshot t3\n"
           "wait 6\nshot t9\n"
           "wait 36\nshot t45\n"
           "key Tab\nshot off\n"
           "wait 20\nshot later\n");
    const testsupport::PngImage& before = run.Frame("before");
    ExpectStrokes(before);
    EXPECT_EQ(StepsUp(before, run.Frame("t3")), 0);
    EXPECT_EQ(StepsUp(before, run.Frame("t9")), 1);
    EXPECT_EQ(StepsUp(before, run.Frame("t45")), 7);
    ExpectStrokes(run.Frame("t45"));
    EXPECT_EQ(StepsUp(before, run.Frame("off")), 0) << "the real palette at once";
    EXPECT_EQ(StepsUp(before, run.Frame("later")), 0);
    ExpectStrokes(run.Frame("later"));
}

TEST(Palettes, TheCgaPanelChangesTheShownColoursAndNotThePixels) {
    headless::Run run;
    Go(run, "/c",
       std::string(kThreeStrokes) +
           "key p\nmove 300 190\nshot open\n"
           "click 40 105\nmove 300 190\nshot set0\n"
           "click 40 125\nmove 300 190\nshot blue\n"
           "click 45 175\nmove 300 190\nshot done\n");
    constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA;
    const std::vector<uint32_t> set1 = {0x55FFFF, 0xFF55FF, 0xFFFFFF};  // cyan, magenta, white
    const std::vector<uint32_t> set0 = {0x55FF55, 0xFF5555, 0xFFFF55};  // green, red, yellow
    const struct {
        const char* shot;
        uint32_t background;
        const std::vector<uint32_t>& colours;
    } cases[] = {
        {"open", kBlack, set1}, {"set0", kBlack, set0}, {"blue", kBlue, set0}, {"done", kBlue, set0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        const testsupport::PngImage& shot = run.Frame(c.shot);
        ExpectStrokes(shot);
        ASSERT_GE(shot.palette.size(), 4u);
        EXPECT_EQ(shot.palette[0], c.background);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shot.palette[i + 1], c.colours[i]) << "colour " << i + 1;
    }
    EXPECT_EQ(run.Frame("open").At(50, 190), 3) << "the panel, white, at the left edge";
    EXPECT_EQ(run.Frame("done").At(50, 190), 0) << "and gone again";
}

TEST(Palettes, ABitToggledInTheEditorChangesThatColourOnTheScreen) {
    headless::Run run;
    Go(run, "/t",
       std::string(kThreeStrokes) +
           "key p\n"
           "click 70 26\n"        // colour 1, blue
           "click 48 65\n"        // I: light blue
           "move 300 190\nshot bright\n"
           "click 8 65\n"         // R: light magenta
           "click 80 175\n"       // OK
           "move 300 190\nshot kept\n");
    const testsupport::PngImage& bright = run.Frame("bright");
    ExpectStrokes(bright);
    EXPECT_EQ(bright.Rgb(120, 100), 0x5555FFu);
    EXPECT_EQ(bright.Rgb(130, 100), 0x00AA00u) << "the other colours stay";
    const testsupport::PngImage& kept = run.Frame("kept");
    ExpectStrokes(kept);
    EXPECT_EQ(kept.Rgb(120, 100), 0xFF55FFu);
    EXPECT_EQ(kept.At(50, 190), 0) << "the editor closed";
}

TEST(Palettes, TheSpeedKnobHeldCyclesLiveAndAtTheFarLeftTheRangeStandsStill) {
    headless::Run run;
    Go(run, "/t",
       std::string(kThreeStrokes) +
           "shot before\n"
           "key p\n"
           "move 55 145\npress\nmove 90 145\nwait 4\nshot held\n"
           "release\nmove 300 190\nshot released\n"
           "move 90 145\npress\nmove 20 145\nrelease\n"
           "key Tab\nwait 40\nmove 300 190\nshot slowest\n");
    const testsupport::PngImage& before = run.Frame("before");
    EXPECT_GT(StepsUp(before, run.Frame("held")), 0) << "the fastest speed, seen while held";
    EXPECT_EQ(StepsUp(before, run.Frame("released")), 0);
    EXPECT_EQ(StepsUp(before, run.Frame("slowest")), 0) << "rate 0 with cycling on";
    ExpectStrokes(run.Frame("slowest"));
}

}  // namespace
