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
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/netpbm.h"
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
// Typing goes on after what the field holds: Delete empties it first.
std::string Type(const Mode& m, const char* name) {
    return Click(m, kNameField) + "key Delete\ntype \"" + name + "\"\nkey Enter\n";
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

// The program ended on its own with the script's last commands still to run.
bool EndedBeforeTheScript(const headless::Run& run) {
    return run.status() == 3 && run.err().find("the program ended with") != std::string::npos;
}

// A picture of the Tandy mode saved by the program: strokes in colours 1,
// 2 and 3 beside where the requester opens.
void SaveStrokes(const Drive& c, const char* name) {
    const Mode m = kModes[0];
    headless::Run run{"/t", "/m"};
    run.Root(c.path());
    run.Script("key F9\nkey F10\ndrag 120 20 120 180\nkey ]\ndrag 130 20 130 180\nkey ]\n"
               "drag 140 20 140 180\nkey F6\n" + Type(m, name) + Click(m, kSave));
    ASSERT_EQ(run.status(), 0) << run.err();
    ASSERT_TRUE(c.Has(std::string("lores/") + name + ".LBM"));
}

TEST(StartUpLoad, PictureNamedWithFIsShownAndAMissingOneIsSaidToBe) {
    Drive c;
    SaveStrokes(c, "ART");
    {
        headless::Run run{"/t", "/m", "/f", "lores\\art"};
        run.Root(c.path()).Script("key F9\nkey F10\nmove 300 190\nshot start\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        const testsupport::PngImage& shot = run.Frame("start");
        EXPECT_EQ(shot.At(120, 100), 1);
        EXPECT_EQ(shot.At(130, 100), 2);
        EXPECT_EQ(shot.At(140, 100), 3);
    }
    {
        // Shown for a pause of two seconds, then the program ends.
        headless::Run run{"/t", "/m", "/f", "lores\\art", "/p", "2"};
        run.Root(c.path()).Script("wait 20\nshot paused\nwait 30\nshot later\n");
        EXPECT_TRUE(EndedBeforeTheScript(run));
        EXPECT_EQ(run.Frame("paused").At(130, 100), 2);
    }
    {
        // A name that is no file: the message, and no pause that would end
        // the program before the user has painted.
        headless::Run run{"/t", "/m", "/f", "lores\\none", "/p", "2"};
        run.Root(c.path()).Script("idle 4\nshot message\nkey Enter\nwait 60\nkey F9\nkey F10\nshot painting\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        const testsupport::PngImage& message = run.Frame("message");
        EXPECT_EQ(message.At(42, 42), 15);  // the notice's white box
        const testsupport::PngImage& painting = run.Frame("painting");
        EXPECT_EQ(painting.At(42, 42), 0);
        EXPECT_EQ(painting.At(130, 100), 0);
    }
}

TEST(QuitQuestion, YesLeadsToTheRequesterOnThePicturesAndTheSaveLetsTheProgramEnd) {
    const Mode m = kModes[0];
    Drive c;
    headless::Run run{"/t", "/m"};
    run.Root(c.path());
    // The requester was last left on the brushes.
    run.Script("key F9\nkey F10\nkey F6\n" + Click(m, kBrushKind) + Click(m, kDone) +
               "drag 150 20 250 180\nkey Q\nidle 4\nshot asked\nkey y\n" + Away(m) + "shot yes\n" +
               Type(m, "kept") + Click(m, kSave) + "key Q\nidle 4\nshot after\n");
    EXPECT_TRUE(EndedBeforeTheScript(run)) << "ended without asking again";
    EXPECT_EQ(run.Frame("asked").At(42, 42), 15);  // the question's box
    const testsupport::PngImage& yes = run.Frame("yes");
    EXPECT_EQ(yes.At(150, 20), 1);  // back to painting, the stroke there
    EXPECT_EQ(yes.At(70, 51), 0) << "Pict lit";
    EXPECT_EQ(yes.At(30, 51), 15);
    EXPECT_TRUE(c.Has("lores/KEPT.LBM"));
}

// Runs a netpbm tool in folder dir; its standard output.
std::string Netpbm(const std::string& dir, std::vector<std::string> argv) {
    testsupport::Launch l;
    l.argv = std::move(argv);
    l.cwd = dir;
    const testsupport::ProcessResult r = testsupport::RunProcess(l);
    EXPECT_EQ(r.status, 0) << l.argv[0] << ": " << r.err;
    return r.out;
}

TEST(OtherPrograms, TheirPictureLoadsInItsColoursAndOursReadsBackTheSame) {
    const std::string toilbm = testsupport::NetpbmTool("ppmtoilbm"), toppm = testsupport::NetpbmTool("ilbmtoppm");
    if (toilbm.empty() || toppm.empty()) GTEST_SKIP() << "netpbm is not installed";
    // Bands of the 16 colours the Tandy mode shows by default, in an order
    // of their own, so the picture's colour map is not the default palette.
    constexpr uint32_t kIrgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    testsupport::NetpbmImage pic{320, 200, {}};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) pic.px.push_back(kIrgb[(15 - x / 20 + 5 * (y / 50)) % 16]);
    Drive c;
    {
        std::ofstream(c.File("pic.ppm"), std::ios::binary) << testsupport::PpmText(pic);
        std::ofstream(c.File("lores/NET.LBM"), std::ios::binary) << Netpbm(c.path(), {toilbm, "pic.ppm"});
    }
    const Mode m = kModes[0];
    headless::Run run{"/t", "/m"};
    run.Root(c.path());
    run.Script("key F9\nkey F10\nkey F6\n" + Type(m, "net") + Click(m, kLoad) + Type(m, "ours") +
               Click(m, kSave) + Click(m, kDone) + Away(m) + "shot loaded\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    const testsupport::PngImage& shot = run.Frame("loaded");
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320 - kPointerRoom; ++x) wrong += shot.Rgb(x, y) != pic.At(x, y);
    EXPECT_EQ(wrong, 0);
    testsupport::NetpbmImage back;
    ASSERT_TRUE(testsupport::ParseNetpbm(Netpbm(c.path(), {toppm, "lores/OURS.LBM"}), back));
    ASSERT_EQ(back.w, 320);
    ASSERT_EQ(back.h, 200);
    EXPECT_EQ(back.px, pic.px);
}

}  // namespace
