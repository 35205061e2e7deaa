// Questions and messages as a user meets them: the quit question after
// painting, answered by mouse and by key, and a message box over the
// picture, which must leave every pixel beneath as it was. Run headless
// against the real program, checked on its shots; also with too little
// memory to keep the screen under the box.
//
// Every script starts with F9 and F10, which take the menu bar and the
// control panel off the screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/shot_cells.h"
#include "tests/support/headless_run.h"

namespace {

using shots::Count;

const char kPlainScreen[] = "key F9\nkey F10\n";

// The quit box lies at (40, 40), 240 x 48, its buttons on row 72 ... 82:
// "Cancel" from x 50, "No" from 160, "Yes" from 242.
TEST(QuitQuestion, CancelAndYesGoBackToPaintingNoQuits) {
    headless::Run run;
    run.ProgramArgs({"/t", "/m"})
        .Script(std::string(kPlainScreen) +
                "drag 20 60 300 60\nmove 300 190\nshot painted\n"
                "key Q\nshot asked\n"
                "click 75 77\n"
                "drag 20 100 300 100\nmove 300 190\nshot cancelled\n"
                "key Q\nkey c\n"
                "drag 20 110 300 110\nmove 300 190\nshot cancelledByKey\n"
                "key Q\nclick 255 77\n"
                "drag 20 120 300 120\nmove 300 190\nshot yes\n"
                "key Q\nkey y\n"
                "drag 20 130 300 130\nmove 300 190\nshot yesByKey\n"
                "key Q\nclick 170 77\n"
                "final ended\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    const testsupport::PngImage& asked = run.Frame("asked");
    EXPECT_EQ(Count(asked, 42, 42, 236, 1, 15), 236) << "the box, white";
    EXPECT_GT(Count(asked, 44, 48, 192, 1, 0), 10) << "its question, black on white";
    EXPECT_EQ(Count(asked, 41, 60, 239, 1, 1), 0) << "over the stroke";

    // Every answer but "No" goes back to painting, the picture as it was.
    const struct { const char* shot; int row; } back[] = {
        {"cancelled", 100}, {"cancelledByKey", 110}, {"yes", 120}, {"yesByKey", 130}};
    for (const auto& b : back) {
        const testsupport::PngImage& s = run.Frame(b.shot);
        EXPECT_EQ(Count(s, 20, 60, 281, 1, 1), 281) << b.shot << ": the first stroke is back";
        EXPECT_EQ(Count(s, 42, 42, 236, 1, 15), 0) << b.shot << ": the box is gone";
        EXPECT_EQ(Count(s, 20, b.row, 281, 1, 1), 281) << b.shot << ": painting goes on";
    }
    // "No" ends the program (no command of the script is left unrun), which
    // leaves the adapter in text mode.
    const testsupport::PngImage& ended = run.Frame("ended");
    EXPECT_EQ(ended.width, 640);
    EXPECT_EQ(ended.height, 200);
}

TEST(QuitQuestion, NotAskedOfACleanPicture) {
    headless::Run run;
    run.ProgramArgs({"/t", "/m"}).Script(std::string(kPlainScreen) + "key Q\nfinal ended\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(run.Frame("ended").width, 640) << "ended in text mode";
}

struct Mode {
    const char* option;
    int width, height, top;  // top: the highest colour index, white
    int scale;               // boxes laid out for 320 pixels across are this much wider
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.option + 1; }

class MessageBox : public ::testing::TestWithParam<Mode> {};

// The painting mode MultiCycle wants a custom brush: with a pen, F5 says
// so in a message box. The picture under it (colour 1 crossed by strokes
// of the background colour) comes back pixel for pixel, whether the box is
// answered by key or with its "OK".
TEST_P(MessageBox, LeavesThePictureBeneathAsItWas) {
    const Mode& m = GetParam();
    std::string script = std::string(kPlainScreen) + "key f\nclick 5 150\nkey d\n";
    for (int y = 36; y <= 96; y += 6)
        script += "move 10 " + std::to_string(y) + "\npress right\nmove " + std::to_string(m.width - 10) +
                  " " + std::to_string(y + 4) + "\nrelease\n";
    const std::string corner = "move " + std::to_string(m.width - 1) + " " + std::to_string(m.height - 1) + "\n";
    script += corner + "shot before\nkey F5\nshot box\nkey Enter\n" + corner + "shot after\n" +
              "key F5\nmove " + std::to_string(160 * m.scale) + " 77\npress\nrelease\n" + corner + "shot clicked\n";
    headless::Run run;
    run.ProgramArgs({m.option, "/m"}).Script(script);
    ASSERT_EQ(run.status(), 0) << run.err();

    const testsupport::PngImage& before = run.Frame("before");
    const testsupport::PngImage& box = run.Frame("box");
    EXPECT_GT(Count(box, 0, 42, m.width, 1, m.top), m.width / 2) << "the box is up";
    EXPECT_GT(Count(box, 0, 48, m.width, 1, 0), 10) << "with its message";
    for (const char* name : {"after", "clicked"}) {
        const testsupport::PngImage& after = run.Frame(name);
        int differ = 0;
        // The pointer, in its corner, may look different.
        for (int y = 0; y < m.height - 20; ++y)
            for (int x = 0; x < m.width; ++x) differ += after.At(x, y) != before.At(x, y);
        EXPECT_EQ(differ, 0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, MessageBox,
                         ::testing::Values(Mode{"/t", 320, 200, 15, 1}, Mode{"/c", 320, 200, 3, 1},
                                           Mode{"/b", 640, 200, 1, 2}, Mode{"/h", 720, 348, 1, 2},
                                           Mode{"/x", 320, 200, 15, 1}, Mode{"/w", 640, 200, 15, 2}));

// On a small machine (300 KB) with a screen-sized brush picked up, the
// spare page made and a large pen, there is no memory left to keep the
// screen under a message box: the picture is committed and every window
// painted again, which leaves the same pixels. That the memory ran out
// shows in the undo that follows, which can no longer take the last stroke
// back. How large the pen must be to take the last of the memory depends
// on the program's other needs, so the pen is grown step by step.
TEST(MessageBoxShortOfMemory, ThePictureStillComesBackPixelForPixel) {
    int starved = 0;
    for (int doublings = 2; doublings <= 6; ++doublings) {
        std::string script = std::string(kPlainScreen) + "key b\ndrag 0 0 639 199\nkey j\nkey .\n";
        for (int i = 0; i < doublings; ++i) script += "key H\n";
        script += "key f\nclick 5 150\nkey d\n"
                  "move 10 60\npress right\nmove 630 70\nrelease\n"
                  "move 639 199\nshot before\nkey F5\nshot box\nkey Enter\nmove 639 199\nshot after\n"
                  "key u\nmove 639 199\nshot undone\n";
        headless::Run run;
        run.ProgramArgs({"/w", "/m"}).HostOptions({"--memory", "300"}).Script(script);
        ASSERT_EQ(run.status(), 0) << run.err();
        SCOPED_TRACE("pen doubled " + std::to_string(doublings) + " times");
        EXPECT_GT(Count(run.Frame("box"), 0, 42, 640, 1, 15), 320) << "the box is up";
        const testsupport::PngImage& before = run.Frame("before");
        const testsupport::PngImage& after = run.Frame("after");
        int differ = 0;
        // The pen, in its corner, may look different.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 640; ++x) differ += after.At(x, y) != before.At(x, y);
        EXPECT_EQ(differ, 0);
        const int stroke = Count(before, 100, 55, 1, 20, 0);
        ASSERT_GT(stroke, 0);
        starved += Count(run.Frame("undone"), 100, 55, 1, 20, 0) == stroke;
    }
    EXPECT_GT(starved, 0) << "some pen left too little memory to keep the screen";
}

}  // namespace
