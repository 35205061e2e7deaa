// The shape tools and the fill as a user meets them, in every display mode:
// each shape drawn from its key, a fill inside a drawn shape that leaves the
// outside untouched, and on the sixteen-colour screens a gradient chosen in
// the fill requester; on one screen, a flat oval turned and kept whole. Run
// headless against the real program and checked on its shots.
//
// Every script starts with F9 and F10, which take the menu bar and the
// control panel off the screen, so that picture and screen coordinates are
// the same. Shots are taken with the pointer in the bottom right corner.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "tests/support/headless_run.h"

namespace {

struct ModeCase {
    const char* option;
    int width, height;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.option + 1; }

class ShapesEveryMode : public ::testing::TestWithParam<ModeCase> {
protected:
    const testsupport::PngImage& Run(const std::string& script, const std::string& shot) {
        const ModeCase& c = GetParam();
        run_.ProgramArgs({c.option, "/m"}).Script("key F9\nkey F10\n" + script);
        EXPECT_EQ(run_.status(), 0) << run_.err();
        const testsupport::PngImage& f = run_.Frame(shot);
        EXPECT_EQ(f.width, c.width);
        return f;
    }
    std::string Corner() const {
        return "move " + std::to_string(GetParam().width - 1) + " " + std::to_string(GetParam().height - 1) + "\n";
    }
    // Rows from (x, y) upwards while the pixel keeps colour c.
    static int RunUp(const testsupport::PngImage& f, int x, int y, int c) {
        int n = 0;
        while (f.At(x, y - n) == c) ++n;
        return n;
    }

    headless::Run run_;
};

TEST_P(ShapesEveryMode, EachShapeFromItsKey) {
    const testsupport::PngImage& f = Run(
        "key r\ndrag 20 20 80 60\n"
        "key R\ndrag 100 20 160 60\n"
        "key c\ndrag 60 130 90 130\n"
        "key C\ndrag 160 130 190 130\n"
        // An oval: its size, then a second click where the first ended.
        "key e\ndrag 240 40 270 55\nclick 270 55\n"
        "key E\ndrag 240 130 270 145\nclick 270 145\n" +
            Corner() + "shot shapes\n",
        "shapes");
    for (int x = 20; x <= 80; ++x) {
        ASSERT_EQ(f.At(x, 20), 1) << "the hollow rectangle's top, " << x;
        ASSERT_EQ(f.At(x, 60), 1) << "its bottom, " << x;
    }
    for (int x = 130; x <= 190; ++x) ASSERT_EQ(f.At(x, 130), 1) << "the filled circle's middle row, " << x;
    const struct {
        int x, y, colour;
        const char* what;
    } probes[] = {
        {20, 40, 1, "the hollow rectangle's left edge"}, {80, 40, 1, "its right edge"},
        {50, 40, 0, "its inside"},                        {19, 40, 0, "left of it"},
        {81, 40, 0, "right of it"},                       {100, 20, 1, "the filled rectangle's first corner"},
        {160, 60, 1, "its far corner"},                   {130, 40, 1, "its inside"},
        {161, 40, 0, "right of it"},                      {90, 130, 1, "the circle through the drag's end"},
        {30, 130, 1, "and opposite"},                     {60, 130, 0, "its centre"},
        {91, 130, 0, "outside it"},                       {191, 130, 0, "outside the filled circle"},
        {240, 40, 0, "the oval's centre"},                {240, 130, 1, "the filled oval's centre"},
        {255, 130, 1, "its inside"},                      {225, 130, 1, "its inside"},
    };
    for (const auto& p : probes) EXPECT_EQ(f.At(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    int ring = 0;
    for (int x = 241; x <= 290; ++x) ring += f.At(x, 40) == 1;
    EXPECT_GE(ring, 1) << "the oval's outline crosses its middle row";
    EXPECT_LE(ring, 3);
}

TEST_P(ShapesEveryMode, AFillInsideAShapeStaysInside) {
    const testsupport::PngImage& f = Run(
        "key c\ndrag 100 100 140 100\n"
        "key r\ndrag 200 40 260 160\n"
        "key f\nclick 100 100\nclick 230 100\n" +
            Corner() + "shot filled\n",
        "filled");
    // The circle is a disc now, as tall as its outline was.
    const int up = RunUp(f, 100, 100, 1);
    EXPECT_GE(up, 10);
    EXPECT_EQ(f.At(100, 100 - up), 0) << "nothing above the ring";
    for (int x = 61; x <= 139; ++x) ASSERT_EQ(f.At(x, 100), 1) << x;
    EXPECT_EQ(f.At(59, 100), 0);
    EXPECT_EQ(f.At(141, 100), 0);
    EXPECT_EQ(f.At(100, 0), 0);
    // The rectangle's inside, not a pixel past its outline.
    for (int x = 200; x <= 260; ++x) ASSERT_EQ(f.At(x, 100), 1) << x;
    EXPECT_EQ(f.At(199, 100), 0);
    EXPECT_EQ(f.At(261, 100), 0);
    EXPECT_EQ(f.At(230, 39), 0);
    EXPECT_EQ(f.At(230, 161), 0);
}

// The sixteen-colour screens, where the fill requester offers gradients.
class GradientEveryMode : public ShapesEveryMode {};

TEST_P(GradientEveryMode, AGradientFillsTheShapeThroughItsColourRange) {
    const ModeCase& c = GetParam();
    // The "across x" icon of the fill requester, wherever the screen puts it.
    const int scale = c.width / 320;
    const std::string icon = std::to_string((120 + 105 + 10) * scale) + " 80";
    const testsupport::PngImage& f = Run(
        "key r\ndrag 40 40 200 120\n"
        "key F\nidle 3\nclick " + icon + "\nkey y\n"
        "key f\nclick 120 80\n" +
            Corner() + "shot gradient\n",
        "gradient");
    std::set<int> colours;
    for (int x = 41; x < 200; ++x) colours.insert(f.At(x, 80));
    EXPECT_GE(colours.size(), 4u) << "the range spread across the box";
    EXPECT_EQ(colours.count(0), 0u);
    EXPECT_EQ(f.At(39, 80), 0);
    EXPECT_EQ(f.At(201, 80), 0);
    EXPECT_EQ(f.At(120, 39), 0);
    // The outline kept its colour: the gradient is confined to the inside.
    EXPECT_EQ(f.At(40, 80), 1);
    EXPECT_EQ(f.At(200, 80), 1);
}

// An oval turned when it has no width: the walk round it runs past the end
// of its radius, here into the picture's top rows. The repaint of the file
// requester opened and closed shows what the picture holds: all of it.
TEST(Shapes, AFlatOvalTurnedKeepsAllItPaintedInThePicture) {
    for (const char* key : {"e", "E"}) {
        SCOPED_TRACE(key);
        headless::Run run;
        run.ProgramArgs({"/w", "/m"})
            .Script(std::string("key F9\nkey F10\nkey ") + key +
                    "\nmove 330 59\npress\nmove 330 3\nrelease\npress\nmove 295 6\nrelease\n"
                    "move 600 190\nidle 2\nshot drawn\n"
                    "key F6\nkey F6\nmove 600 190\nidle 2\nshot repainted\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        const testsupport::PngImage& drawn = run.Frame("drawn");
        const testsupport::PngImage& repainted = run.Frame("repainted");
        int painted = 0, differ = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                painted += drawn.At(x, y) == 1;
                differ += drawn.At(x, y) != repainted.At(x, y);
            }
        }
        EXPECT_GT(painted, 0);
        EXPECT_EQ(differ, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapesEveryMode,
                         ::testing::Values(ModeCase{"/t", 320, 200}, ModeCase{"/c", 320, 200},
                                           ModeCase{"/b", 640, 200}, ModeCase{"/h", 720, 348},
                                           ModeCase{"/x", 320, 200}, ModeCase{"/w", 640, 200}));
INSTANTIATE_TEST_SUITE_P(Shapes, GradientEveryMode,
                         ::testing::Values(ModeCase{"/t", 320, 200}, ModeCase{"/x", 320, 200},
                                           ModeCase{"/w", 640, 200}));

}  // namespace
