// A menu of the bar closed by a release on the bar beside the titles, where
// no title is: on the wide screens the titles take only the bar's left
// part; or by a release in the poll the pointer leaves the menu. The menu
// goes and the next stroke paints, as after a release on a title. Run
// headless against the real program, checked on its shots.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/png_image.h"

namespace {

TEST(MenuBar, AReleaseBesideTheTitlesClosesTheMenu) {
    struct Case {
        const char* mode;
        int x;  // on the bar, right of the titles
    };
    for (const Case c : {Case{"/w", 400}, Case{"/h", 300}, Case{"/h", 530}, Case{"/b", 531}, Case{"/t", 300}}) {
        SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.x));
        headless::Run run{c.mode, "/m"};
        // Down into the File menu, back up to the bar and along it.
        run.Script("key F10\nmove 10 5\npress\nmove 12 6\nmove 20 40\nmove 12 6\nmove " + std::to_string(c.x) +
                   " 5\nrelease\nmove 160 150\nidle 4\ndrag 100 150 200 150\nmove 160 180\nshot after\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        const testsupport::PngImage& after = run.Frame("after");
        EXPECT_EQ(after.At(20, 40), 0) << "the menu is gone";
        int stroke = 0;
        for (int x = 100; x <= 200; ++x) stroke += after.At(x, 150) != 0;
        EXPECT_EQ(stroke, 101) << "the stroke after it painted";
    }
}

// The colour mouse smooths its readings: the pointer is still travelling
// when the button comes up, and the release falls in the poll in which the
// pointer leaves the Brush menu.
TEST(MenuBar, AReleaseWhileThePointerStillSlidesOffTheMenuClosesIt) {
    headless::Run run{"/b", "/k"};
    run.Script("move 308 5\nwait 6\npress\nwait 2\nmove 498 88\nwait 6\nrelease\nwait 2\nshot released\n"
               "move 100 150\nwait 6\npress\nwait 2\nmove 200 150\nwait 10\nrelease\nwait 2\nmove 160 180\nwait 6\nshot after\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    int menu = 0;
    const testsupport::PngImage& released = run.Frame("released");
    for (int y = 12; y < 110; ++y)
        for (int x = 270; x < 490; ++x) menu += released.At(x, y) != 0;
    EXPECT_EQ(menu, 0) << "the menu is gone";
    const testsupport::PngImage& after = run.Frame("after");
    // The smoothed pointer paints near the line asked for.
    int stroke = 0;
    for (int x = 110; x <= 190; ++x) {
        bool painted = false;
        for (int y = 140; y <= 160; ++y) painted |= after.At(x, y) != 0;
        stroke += painted;
    }
    EXPECT_EQ(stroke, 81) << "the stroke after it painted";
}

}  // namespace
