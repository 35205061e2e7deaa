// The pointer as a user meets it: with the mouse, the colour mouse and the
// joystick, in every depth, the pointer is drawn where it is, in the
// highest colour, and leaves nothing behind when it moves on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/png_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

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

// The menu bar and the control panel off the screen: the picture fills it.
const char kPlainScreen[] = "key F9\nkey F10\n";

// Where the non-zero pixels of a shot are, and whether they are all `colour`;
// with `bars`, only those of the paint area between the menu bar (11 lines)
// and the control panel (24 pixels on a 320-wide screen, else 48).
Found Marks(const testsupport::PngImage& shot, int colour, bool bars = false) {
    Found f;
    const int top = bars ? 11 : 0;
    const int right = bars ? shot.width - (shot.width == 320 ? 24 : 48) : shot.width;
    for (int y = top; y < shot.height; ++y) {
        for (int x = 0; x < right; ++x) {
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
                   const char* what, bool bars = false) {
    const Found f = Marks(shot, mode.top, bars);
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
        .Script(std::string(kPlainScreen) + "move 100 80\nshot first\nmove 200 150\nshot second\nmove 0 0\nshot corner\nkey q\n");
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
        .Script(std::string(kPlainScreen) + "move 100 80\nwait 20\nshot first\nmove 200 150\nwait 20\nshot second\nkey q\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    ExpectPointerAt(run.Frame("first"), m, 100, 80, 3, "first");
    ExpectPointerAt(run.Frame("second"), m, 200, 150, 3, "second");
}

// The joystick is a speed: held right it carries the arrow right, centred it stops.
TEST_P(Pointer, JoystickCarriesThePointerWithoutMarks) {
    const Mode& m = GetParam();
    headless::Run run;
    run.ProgramArgs({m.option, "/j"})
        .Script(std::string(kPlainScreen) + "stick 0 0\nidle 8\nshot rest\nstick 40 0\nidle 12\nstick 0 0\nidle 8\nshot moved\n"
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

// Time passing, whether the program polls with nothing new or timer ticks
// go by, leaves a centred stick centred: the pointer stays where it started.
TEST_P(Pointer, JoystickAtRestHoldsThePointerThroughIdleAndWait) {
    const Mode& m = GetParam();
    headless::Run run;
    run.ProgramArgs({m.option, "/j"})
        .Script(std::string(kPlainScreen) + "stick 0 0\nidle 8\nshot idled\nwait 10\nshot waited\nidle 8\nwait 30\nshot later\nkey q\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    for (const char* shot : {"idled", "waited", "later"}) ExpectPointerAt(run.Frame(shot), m, 160, 100, 0, shot);
}

// Held at deflection 7 of 20 the stick moves the pointer 8 pixels, or 8
// quarter rows (2 rows), per read, while ticks go by as well as between them.
TEST_P(Pointer, JoystickMovesThePointerByItsSpeedPerRead) {
    const Mode& m = GetParam();
    struct Way {
        const char* what;
        const char* stick;
        int step_x, step_y;
    };
    for (const Way& w : {Way{"right", "stick 40 0", 8, 0}, Way{"down", "stick 0 40", 0, 2}}) {
        SCOPED_TRACE(w.what);
        headless::Run run;
        run.ProgramArgs({m.option, "/j"})
            .Script(std::string(kPlainScreen) + "stick 0 0\nidle 8\n" + w.stick + "\nwait 4\nstick 0 0\nidle 8\nshot moved\n" +
                    w.stick + "\nidle 6\nstick 0 0\nwait 6\nshot again\nkey q\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        const Found moved = Marks(run.Frame("moved"), m.top);
        const Found again = Marks(run.Frame("again"), m.top);
        ASSERT_EQ(moved.count, 26);
        ASSERT_EQ(again.count, 26);
        const int moved_by = w.step_x ? moved.x0 - 161 : moved.y0 - 101;
        const int again_by = w.step_x ? again.x0 - moved.x0 : again.y0 - moved.y0;
        const int step = w.step_x + w.step_y;
        EXPECT_GT(moved_by, 0);
        EXPECT_EQ(moved_by % step, 0) << moved_by;
        EXPECT_GT(again_by, 0);
        EXPECT_EQ(again_by % step, 0) << again_by;
        // The other axis never moves.
        EXPECT_EQ(w.step_x ? again.y0 : again.x0, w.step_x ? 101 : 161);
    }
}

// A requester takes the pointer from the paint view without the view being
// told; closed with the pointer moved onto the menu bar, it leaves the bar's
// arrow there. A key that picks the pen's cursor (a tool, or F8) must not put
// that cursor over the bar, nor may the next requester bring back another
// cursor than the one it found. Back over the picture the pen's cursor
// returns after a requester.
TEST_P(Pointer, ARequesterClosedOverTheMenuBarLeavesTheBarsArrow) {
    const Mode& m = GetParam();
    // Around the arrow at (40, 4), its rows below the bar included.
    auto differing = [](const testsupport::PngImage& a, const testsupport::PngImage& b) {
        int n = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 30; x < 60; ++x) n += a.At(x, y) != b.At(x, y);
        }
        return n;
    };
    for (const char* key : {"D", "F8"}) {
        SCOPED_TRACE(key);
        headless::Run run;
        run.ProgramArgs({m.option, "/m"})
            .Script(std::string("move 40 4\nidle 4\nshot plain\n"
                                "move 100 80\nidle 4\nkey F\nidle 4\nmove 40 4\nidle 4\nkey Delete\nidle 4\nshot closed\n"
                                "key ") + key + "\nidle 4\nshot chosen\n"
                                "key F\nidle 4\nkey Delete\nidle 4\nshot again\n"
                                "move 100 80\nidle 4\nkey F\nidle 4\nkey Delete\nidle 4\nshot back\nkey q\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        const testsupport::PngImage& plain = run.Frame("plain");
        EXPECT_EQ(differing(plain, run.Frame("closed")), 0);
        EXPECT_EQ(differing(plain, run.Frame("chosen")), 0);
        EXPECT_EQ(differing(plain, run.Frame("again")), 0);
        ExpectPointerAt(run.Frame("back"), m, 100, 80, 0, "back", true);
    }
}

// The same in the window host, whose redraws and event pumping take real
// time: with SDL's dummy video driver, the probe holds the stick at rest,
// then at deflection 7 for five reads (8 pixels each), then at rest again.
TEST_P(Pointer, JoystickInTheWindowRestsStillAndMovesByItsSpeed) {
    const Mode& m = GetParam();
    testsupport::TempDir dir;
    testsupport::Launch launch;
    launch.argv = {WINDOW_PROBE_BIN, dir.path(), "--scale", "1", m.option, "/j"};
    launch.cwd = dir.path();
    launch.set_env = {{"SDL_VIDEODRIVER", "dummy"}};
    launch.time_limit_s = 60;
    const testsupport::ProcessResult r = testsupport::RunProcess(launch);
    if (r.status == 77) GTEST_SKIP() << "no window host here: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    testsupport::PngImage rest, moved;
    std::string error;
    ASSERT_TRUE(testsupport::ReadPng(dir.File("rest.png"), rest, error)) << error;
    ASSERT_TRUE(testsupport::ReadPng(dir.File("moved.png"), moved, error)) << error;
    // No keys reach this host: the bar and the panel stay.
    ExpectPointerAt(rest, m, 160, 100, 0, "rest", true);
    ExpectPointerAt(moved, m, 160 + 5 * 8, 100, 0, "moved", true);
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, Pointer,
                         ::testing::Values(Mode{"/t", 15}, Mode{"/c", 3}, Mode{"/b", 1}, Mode{"/h", 1},
                                           Mode{"/w", 15}));

}  // namespace
