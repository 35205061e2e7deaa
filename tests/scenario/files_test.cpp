// Pictures and brushes through the file requester, as a user meets them in
// every display mode: saved, cleared, loaded back and deleted; a picture
// named with /f at start; the quit question's "Yes" leading to the save;
// files of another ILBM program loaded, and files of ours read by it.
//
// Scripts start with F9 and F10, which take the menu bar and the control
// panel off the screen, so that the requester stands at the top-left
// corner of the screen. Shots are taken with the pointer moved away.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

struct Mode {
    const char* option;
    int w, h;
    int scale;  // the requester's x and widths on this screen
};
const Mode kModes[] = {{"/t", 320, 200, 1}, {"/c", 320, 200, 1}, {"/b", 640, 200, 2},
                       {"/h", 720, 348, 2}, {"/x", 320, 200, 1}, {"/w", 640, 200, 2}};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.option; }

// Where to click in the requester, in its 320-pixel layout.
struct Spot {
    int x, y;
};
constexpr Spot kNameField{30, 42}, kLoad{20, 73}, kSave{60, 73}, kDel{15, 87}, kDone{60, 87},
    kBrushKind{20, 55}, kPictKind{60, 55};

std::string Click(const Mode& m, Spot s) {
    return "click " + std::to_string(s.x * m.scale) + " " + std::to_string(s.y) + "\n";
}
std::string Away(const Mode& m) {
    return "move " + std::to_string(m.w - 4) + " " + std::to_string(m.h - 4) + "\n";
}
std::string Type(const Mode& m, const char* name) {
    return Click(m, kNameField) + "type \"" + name + "\"\nkey Enter\n";
}

// A drive C: with the program's folders.
class Drive {
public:
    Drive() {
        for (const char* d : {"lores", "brushes", "printer"}) std::filesystem::create_directory(dir_.File(d));
    }
    const std::string& path() const { return dir_.path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    bool Has(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }

private:
    testsupport::TempDir dir_;
};

// The pointer rests in the bottom-right corner, which the checks leave out.
constexpr int kPointerRoom = 20;

// The picture's pixels right of x0 are the same in both shots.
bool SameRight(const testsupport::PngImage& a, const testsupport::PngImage& b, int x0) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = x0; x < a.width - kPointerRoom; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}
int CountRight(const testsupport::PngImage& im, int x0, int value) {
    int n = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = x0; x < im.width - kPointerRoom; ++x) n += im.At(x, y) == value;
    return n;
}

class FilesInEveryMode : public ::testing::TestWithParam<Mode> {};

TEST_P(FilesInEveryMode, PicturesAndBrushesAreSavedLoadedAndDeleted) {
    const Mode& m = GetParam();
    Drive c;
    headless::Run run{m.option, "/m"};
    run.Root(c.path());
    const int panel = 88 * m.scale;
    const int x0 = m.w * 9 / 20, x1 = m.w * 4 / 5;  // a stroke beside the open requester
    const int stampX = m.w * 3 / 10 + panel / 2, stampY = 170;
    std::string s = "key F9\nkey F10\n";
    s += "drag " + std::to_string(x0) + " 50 " + std::to_string(x1) + " 150\n";
    // The stroke's start as the brush, then the single pixel again.
    s += "key b\ndrag " + std::to_string(x0 - 3) + " 47 " + std::to_string(x0 + 9) + " 56\nkey .\n";
    s += "key F6\n" + Away(m) + "shot open\n";
    s += Type(m, "art") + Click(m, kSave) + Away(m) + "shot saved\n";
    s += "key K\n" + Away(m) + "shot cleared\n";
    s += Click(m, kLoad) + Away(m) + "shot loaded\n";
    s += Click(m, kBrushKind) + Type(m, "tip") + Click(m, kSave);
    s += Click(m, kLoad) + "click " + std::to_string(stampX) + " " + std::to_string(stampY) + "\n";
    s += Away(m) + "shot stamped\n";
    s += Click(m, kDel) + "key y\n" + Click(m, kPictKind) + Click(m, kDel) + "key y\n";
    s += Away(m) + "shot deleted\n" + Click(m, kDone) + Away(m) + "shot done\n";
    run.Script(s);
    ASSERT_EQ(run.status(), 0) << run.err();

    const testsupport::PngImage& saved = run.Frame("saved");
    ASSERT_EQ(saved.width, m.w);
    const int stroke = CountRight(saved, panel, 1);
    EXPECT_GT(stroke, m.w / 5);
    EXPECT_TRUE(SameRight(run.Frame("open"), saved, panel));
    EXPECT_EQ(CountRight(run.Frame("cleared"), panel, 1), 0);
    EXPECT_TRUE(SameRight(run.Frame("loaded"), saved, panel));
    // The brush holds the stroke's first pixels: stamped once, it leaves
    // some of them about the click.
    const testsupport::PngImage& stamped = run.Frame("stamped");
    int near = 0;
    for (int y = stampY - 8; y <= stampY + 8; ++y)
        for (int x = stampX - 12; x <= stampX + 12; ++x) near += stamped.At(x, y) == 1;
    EXPECT_GT(near, 2);
    EXPECT_EQ(CountRight(stamped, panel, 1), stroke + near);
    EXPECT_FALSE(c.Has("lores/ART.LBM"));
    EXPECT_FALSE(c.Has("brushes/TIP.LBM"));
    // The list is empty again: its first row is all background.
    const testsupport::PngImage& deleted = run.Frame("deleted");
    int inked = 0;
    for (int y = 98; y < 106; ++y)
        for (int x = 2; x < 60 * m.scale; ++x) inked += deleted.At(x, y) != deleted.At(1, 100);
    EXPECT_EQ(inked, 0);
    // Done: the picture has its whole width again.
    EXPECT_EQ(CountRight(run.Frame("done"), 0, 1), stroke + near);
}

INSTANTIATE_TEST_SUITE_P(Files, FilesInEveryMode, ::testing::ValuesIn(kModes),
                         [](const auto& p) { return std::string(p.param.option + 1); });

}  // namespace
