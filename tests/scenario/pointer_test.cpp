// The pointer as a user meets it: with the mouse, the colour mouse and the
// joystick, in every depth, the pointer is drawn where it is, in the
// highest colour, and leaves nothing behind when it moves on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

struct Mode {
    const char* option;
    int top;  // the highest colour index: the pointer's colour
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.option + 1; }

struct Found {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool one_colour = true;
};

// Where the non-zero pixels of a shot are, and whether they are all `colour`.
Found Marks(const testsupport::PngImage& shot, int colour) {
    Found f;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const int v = shot.At(x, y);
            if (v == 0) continue;
            ++f.count;
            f.one_colour &= v == colour;
            f.x0 = std::min(f.x0, x);
            f.y0 = std::min(f.y0, y);
            f.x1 = std::max(f.x1, x);
            f.y1 = std::max(f.y1, y);
        }
    }
    return f;
}

// The paint view's pointer for the single-pixel pen on a cleared picture: 26
// pixels of the highest colour within the 9 x 9 pen shape, its first row of
// them one below and right of the hot spot (the pen's own pixel lies under
// the shape's black tip).
void ExpectPointerAt(const testsupport::PngImage& shot, const Mode& mode, int x, int y, int slack,
                   const char* what) {
    const Found f = Marks(shot, mode.top);
    EXPECT_EQ(f.count, 26) << what;
    EXPECT_TRUE(f.one_colour) << what;
    EXPECT_LE(f.x1 - f.x0, 8) << what;
    EXPECT_LE(f.y1 - f.y0, 9) << what;
    EXPECT_NEAR(f.x0, x + 1, slack) << what;
    EXPECT_NEAR(f.y0, y + 1, slack) << what;
}

class Pointer : public ::testing::TestWithParam<Mode> {};

TEST_P(Pointer, MouseMovesThePointerWithoutMarks) {
    const Mode& m = GetParam();
    headless::Run run;
    run.ProgramArgs({m.option, "/m"})
        .Script("move 100 80\nshot first\nmove 200 150\nshot second\nmove 0 0\nshot corner\nkey q\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    ExpectPointerAt(run.Frame("first"), m, 100, 80, 0, "first");
    ExpectPointerAt(run.Frame("second"), m, 200, 150, 0, "second");
    ExpectPointerAt(run.Frame("corner"), m, 0, 0, 0, "corner");
}

// The colour mouse is sampled on timer ticks and smoothed, so it needs a few
// ticks to settle and may stop a pixel or two short.
TEST_P(Pointer, ColourMouseMovesThePointerWithoutMarks) {
    const Mode& m = GetParam();
    headless::Run run;
    run.ProgramArgs({m.option, "/k"})
        .Script("move 100 80\nwait 20\nshot first\nmove 200 150\nwait 20\nshot second\nkey q\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    ExpectPointerAt(run.Frame("first"), m, 100, 80, 3, "first");
    ExpectPointerAt(run.Frame("second"), m, 200, 150, 3, "second");
}

// The joystick is a speed: held right it carries the arrow right, centred it stops.
TEST_P(Pointer, JoystickCarriesThePointerWithoutMarks) {
    const Mode& m = GetParam();
    headless::Run run;
    run.ProgramArgs({m.option, "/j"})
        .Script("stick 0 0\nidle 8\nshot rest\nstick 40 0\nidle 12\nstick 0 0\nidle 8\nshot moved\n"
                "idle 8\nshot still\nkey q\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    ExpectPointerAt(run.Frame("rest"), m, 160, 100, 0, "rest");
    const Found moved = Marks(run.Frame("moved"), m.top);
    EXPECT_EQ(moved.count, 26);
    EXPECT_GT(moved.x0, 161 + 20);
    EXPECT_EQ(moved.y0, 101);
    const Found still = Marks(run.Frame("still"), m.top);
    EXPECT_EQ(still.x0, moved.x0);
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, Pointer,
                         ::testing::Values(Mode{"/t", 15}, Mode{"/c", 3}, Mode{"/b", 1}, Mode{"/h", 1},
                                           Mode{"/w", 15}));

}  // namespace
