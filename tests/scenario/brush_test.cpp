// The custom brush and the spare page as a user meets them, in every
// display mode, through the keys: a brush picked up, flipped and turned and
// stamped beside the original; doubled, halved and stretched; the spare
// page swapped in, painted on and swapped out again. Run headless against
// the real program and checked on its shots.
//
// Every script starts with F9 and F10, which take the menu bar and the
// control panel off the screen, so that picture and screen coordinates are
// the same. Shots are taken with the pointer moved away into a corner.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/png_image.h"

namespace {

struct Mode {
    const char* option;
    int w, h;  // the screen
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.option + 1; }

// A rectangle of pixel values out of a shot, row by row.
struct Patch {
    int w = 0, h = 0;
    std::vector<int> px;
    int at(int x, int y) const { return px[size_t(y * w + x)]; }
    friend bool operator==(const Patch&, const Patch&) = default;
};

void PrintTo(const Patch& p, std::ostream* os) {
    *os << p.w << " x " << p.h;
    for (int y = 0; y < p.h; ++y) {
        *os << "\n ";
        for (int x = 0; x < p.w; ++x) *os << ' ' << p.at(x, y);
    }
}

Patch Cut(const testsupport::PngImage& shot, int x0, int y0, int w, int h) {
    Patch p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.px.push_back(shot.At(x0 + x, y0 + y));
    return p;
}

// `from` with each pixel (x, y) of the result taken from where `src` says.
template <typename Src>
Patch Remap(const Patch& from, int w, int h, Src src) {
    Patch p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto [sx, sy] = src(x, y);
            p.px.push_back(from.at(sx, sy));
        }
    return p;
}
Patch MirrorAcross(const Patch& a) {
    return Remap(a, a.w, a.h, [&](int x, int y) { return std::pair{a.w - 1 - x, y}; });
}
Patch MirrorDown(const Patch& a) {
    return Remap(a, a.w, a.h, [&](int x, int y) { return std::pair{x, a.h - 1 - y}; });
}
// A quarter turn clockwise: the top row becomes the right column.
Patch TurnRight(const Patch& a) {
    return Remap(a, a.h, a.w, [&](int x, int y) { return std::pair{y, a.h - 1 - x}; });
}

// Non-zero pixels of a shot outside the bottom-right 24 x 24 corner, where the pointer is.
int MarksAwayFromCorner(const testsupport::PngImage& shot) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) != 0 && (x < shot.width - 24 || y < shot.height - 24)) ++n;
    return n;
}

class Brush : public ::testing::TestWithParam<Mode> {
protected:
    headless::Run& Go(const std::string& script) {
        const Mode& m = GetParam();
        run_.ProgramArgs({m.option, "/m"})
            .Script("key F9\nkey F10\n" + script + Corner() + "shot end\n");
        EXPECT_EQ(run_.status(), 0) << run_.err();
        return run_;
    }
    // Moves the pointer into the bottom-right corner.
    std::string Corner() const {
        return "move " + std::to_string(GetParam().w - 1) + " " + std::to_string(GetParam().h - 1) + "\n";
    }
    headless::Run run_;
};

// The mark: a line down, a foot to the right and a dot at the top right,
// the same no way round but one. Picked up as an 11 x 21 brush, whose
// handle is its middle pixel (5, 10) and, turned, (10, 5).
const char kMark[] =
    "drag 20 20 20 40\n"
    "drag 20 40 30 40\n"
    "click 30 20\n"
    "key b\n"
    "drag 20 20 30 40\n";

TEST_P(Brush, FlippedAndTurnedStampsMirrorTheOriginal) {
    const std::string stamps = "key x\nclick 100 60\nkey y\nclick 160 60\nkey z\nclick 230 60\n";
    const std::string corner = Corner();
    Go(std::string(kMark) + corner + "shot picked\n" + stamps);
    const Patch original = Cut(run_.Frame("picked"), 20, 20, 11, 21);
    ASSERT_NE(original, Cut(run_.Frame("picked"), 0, 0, 11, 21)) << "the mark is drawn";
    const testsupport::PngImage& end = run_.Frame("end");
    EXPECT_EQ(Cut(end, 20, 20, 11, 21), original) << "the original stays";
    EXPECT_EQ(Cut(end, 95, 50, 11, 21), MirrorAcross(original));
    EXPECT_EQ(Cut(end, 155, 50, 11, 21), MirrorDown(MirrorAcross(original)));
    EXPECT_EQ(Cut(end, 220, 55, 21, 11), TurnRight(MirrorDown(MirrorAcross(original))));
}

// A solid 10 x 6 block doubled, halved back and stretched 20 to the right.
TEST_P(Brush, DoubledHalvedAndStretched) {
    Go("drag 20 20 29 20 12\ndrag 20 21 29 21 12\ndrag 20 22 29 22 12\n"
       "drag 20 23 29 23 12\ndrag 20 24 29 24 12\ndrag 20 25 29 25 12\n"
       "key b\ndrag 20 20 29 25\n"
       "key H\nclick 100 60\n"
       "key h\nclick 100 120\n"
       "key Z\nmove 150 120\npress\nmove 160 122\nmove 170 125\nrelease\n"
       "click 200 160\n");
    const testsupport::PngImage& end = run_.Frame("end");
    const int fg = end.At(20, 20);
    ASSERT_NE(fg, 0);
    const auto solid = [&](int x0, int y0, int w, int h) {
        return Cut(end, x0, y0, w, h) == Patch{w, h, std::vector<int>(size_t(w * h), fg)};
    };
    // Doubled 20 x 12 with its handle in the middle: from (90, 54).
    EXPECT_TRUE(solid(90, 54, 20, 12));
    EXPECT_EQ(end.At(89, 60), 0);
    EXPECT_EQ(end.At(110, 60), 0);
    // Halved back to 10 x 6: from (95, 117).
    EXPECT_TRUE(solid(95, 117, 10, 6));
    EXPECT_EQ(end.At(105, 120), 0);
    // Stretched from its top-left corner (141, 115) to (170, 125): 30 x 11.
    EXPECT_TRUE(solid(185, 155, 30, 11));
    EXPECT_EQ(end.At(184, 160), 0);
    EXPECT_EQ(end.At(215, 160), 0);
}

// The first swap shows an empty page; what is painted there stays on it,
// and the first picture comes back untouched.
TEST_P(Brush, TheSparePageIsAPictureOfItsOwn) {
    const std::string corner = Corner();
    Go("drag 20 30 120 30\n"
       "key j\n" + corner + "shot empty\n"
       "drag 20 60 120 60\n"
       "key j\n" + corner + "shot first\n"
       "key j\n");
    EXPECT_EQ(MarksAwayFromCorner(run_.Frame("empty")), 0);
    const testsupport::PngImage& first = run_.Frame("first");
    const testsupport::PngImage& second = run_.Frame("end");
    for (int x = 20; x <= 120; ++x) {
        ASSERT_NE(first.At(x, 30), 0) << x;
        ASSERT_EQ(first.At(x, 60), 0) << x;
        ASSERT_EQ(second.At(x, 30), 0) << x;
        ASSERT_NE(second.At(x, 60), 0) << x;
    }
    EXPECT_EQ(MarksAwayFromCorner(first), 101);
    EXPECT_EQ(MarksAwayFromCorner(second), 101);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Brush,
                         ::testing::Values(Mode{"/t", 320, 200}, Mode{"/c", 320, 200}, Mode{"/b", 640, 200},
                                           Mode{"/h", 720, 348}, Mode{"/x", 320, 200},
                                           Mode{"/w", 640, 200}));

}  // namespace
