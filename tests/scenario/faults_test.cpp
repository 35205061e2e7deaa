// Failing disks and printers as a user meets them: a floppy whose notch is
// covered, a drive without a disk, a machine with one drive, a full disk
// and a printer that is off, out of paper or failing, during save, load,
// delete, the listing of a folder, the choice of a printer and the print.
// Each says what went wrong in words, leaves the files that were there as
// they were, and painting goes on; nothing hangs.
//
// Scripts start with F9 and F10, which take the menu bar and the control
// panel off the screen, so that the requester stands at the top-left corner
// of the screen; the menus come back where a script needs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/png_image.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A disk: drive C: or a floppy, with the program's folders.
class Disk {
public:
    Disk() {
        for (const char* d : {"lores", "brushes", "printer"}) fs::create_directory(dir_.File(d));
    }
    const std::string& path() const { return dir_.path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    void Put(const std::string& name, const std::string& text) const { ASSERT_TRUE(dir_.Write(name, text)); }
    std::string Text(const std::string& name) const { return testsupport::ReadText(dir_.File(name)); }
    // Every file on the disk, as "folder/NAME".
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir_.path()).string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    testsupport::TempDir dir_;
};

// The file requester's controls, and the printer panel's, which has the
// same fields.
const char kOpen[] = "key F6\n";
const char kLoad[] = "click 20 73\n", kSave[] = "click 60 73\n", kDel[] = "click 15 87\n", kDone[] = "click 60 87\n";
const char kAway[] = "move 316 196\n";
std::string Field(int y, const std::string& text) {
    return "click 30 " + std::to_string(y) + "\nkey Delete\ntype \"" + text + "\"\nkey Enter\n";
}
std::string Drive(const std::string& d) { return Field(18, d); }
std::string Name(const std::string& n) { return Field(42, n); }
// The notice up, shot; then answered.
std::string Notice(const std::string& shot) { return std::string(kAway) + "idle 4\nshot " + shot + "\nkey Enter\n"; }
// A stroke to show that painting goes on, at the right of the requester.
const char kStroke[] = "drag 150 150 250 150\n" "move 316 196\nshot painting\n";

const char kOld[] = "the old picture";

struct Case {
    const char* name;
    std::vector<std::string> options;  // with {A} for drive A:'s folder
    std::string script;
    std::vector<std::string> said;     // in the notice, shot "said"
    // What the disks hold afterwards.
    std::function<void(const Disk& c, const Disk& a)> check;
};

void Unchanged(const Disk& c, const Disk& a) {
    EXPECT_EQ(a.Text("lores/ART.LBM"), kOld);
    EXPECT_EQ(a.Files(), (std::vector<std::string>{"lores/ART.LBM"}));
    EXPECT_EQ(c.Files(), std::vector<std::string>{});
}

const Case kCases[] = {
    {"SaveOnAProtectedFloppy",
     {"--drive-a", "{A}", "--drive-a-protect"},
     std::string("drag 150 50 250 50\n") + kOpen + Drive("A:") + Name("art") + kSave + "key y\n" + Notice("said"),
     {"File Error", "Disk Write Protected"},
     Unchanged},
    {"DeleteOnAProtectedFloppy",
     {"--drive-a", "{A}", "--drive-a-protect"},
     std::string(kOpen) + Drive("A:") + Name("art") + kDel + "key y\n" + Notice("said"),
     {"File Error", "Disk Write Protected"},
     Unchanged},
    {"ListingADriveWithoutADisk",
     {},
     std::string(kOpen) + Drive("B:") + Notice("said"),
     {"File Error", "Drive not ready"},
     nullptr},
    {"LoadFromADriveWithoutADisk",
     {"--drive-a", "{A}"},
     std::string(kOpen) + Drive("B:") + "key Enter\n" + Name("art") + kLoad + Notice("said"),
     {"File Error", "Drive not ready"},
     Unchanged},
    {"SaveOnTheSecondDriveOfAOneDriveMachine",
     {"--floppies", "1", "--drive-a", "{A}"},
     std::string("drag 150 50 250 50\n") + kOpen + Drive("B:") + Notice("listed") + Name("art") + kSave +
         Notice("said"),
     // The notice's line holds 29 characters: the question mark is cut off.
     {"Floppy drive B: doesn't exist"},
     Unchanged},
    {"SaveOverAPictureOnAFullDisk",
     {"--disk-full"},
     std::string("drag 150 50 250 50\n") + kOpen + Name("old") + kSave + "key y\n" + Notice("said"),
     {"Sorry, your disk is full."},
     [](const Disk& c, const Disk&) {
         EXPECT_EQ(c.Text("lores/OLD.LBM"), kOld);
         EXPECT_EQ(c.Files(), (std::vector<std::string>{"lores/OLD.LBM"})) << "nothing half-written left";
     }},
    {"ChoosingAPrinterOnAProtectedFloppy",
     {"--drive-a", "{A}", "--drive-a-protect"},
     // With the menu bar back, the File menu's "Choose Printer...": the
     // panel stands below the bar. The description is picked from the list.
     "key F9\nmove 10 5\npress\nmove 12 6\nmove 20 59\nrelease\n" + Field(29, "A:") +
         "click 30 112\nclick 40 84\n" + Notice("said"),
     {"File Error", "Disk Write Protected"},
     [](const Disk&, const Disk& a) {
         EXPECT_EQ(a.Files(), (std::vector<std::string>{"lores/ART.LBM", "printer/DOT9.LPT"}));
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Faults : public ::testing::TestWithParam<Case> {};

TEST_P(Faults, AreToldAndLeaveTheFilesAsTheyWere) {
    const Case& k = GetParam();
    Disk c, a;
    if (k.name == std::string("SaveOverAPictureOnAFullDisk")) c.Put("lores/OLD.LBM", kOld);
    a.Put("lores/ART.LBM", kOld);
    if (k.name == std::string("ChoosingAPrinterOnAProtectedFloppy")) {
        fs::copy_file(std::string(KALIDO_SOURCE_DIR) + "/data/printer/dot9.lpt", a.File("printer/DOT9.LPT"));
    }
    std::vector<std::string> options;
    for (const std::string& o : k.options) options.push_back(o == "{A}" ? a.path() : o);
    headless::Run run{"/t", "/m"};
    run.Root(c.path()).HostOptions(options).TimeLimit(30);
    run.Script("key F9\nkey F10\n" + k.script + kStroke);
    ASSERT_EQ(run.status(), 0) << run.err();
    EXPECT_FALSE(run.timed_out());
    const testsupport::PngImage& said = run.Frame("said");
    for (const std::string& line : k.said) EXPECT_TRUE(testsupport::ShowsText(said, line)) << line;
    EXPECT_EQ(run.Frame("painting").At(200, 150), 1) << "painting goes on";
    if (k.check) k.check(c, a);
}

INSTANTIATE_TEST_SUITE_P(DisksAndDrives, Faults, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Floppies, ADiskInTheDriveTakesThePictureAndGivesItBack) {
    Disk c, a;
    headless::Run run{"/t", "/m"};
    run.Root(c.path()).HostOptions({"--drive-b", a.path()});
    run.Script(std::string("key F9\nkey F10\ndrag 150 50 250 150\n") + kOpen + Drive("b:") + Name("art") + kSave +
               kAway + "shot saved\nkey K\n" + kLoad + kAway + "shot loaded\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(a.Files(), (std::vector<std::string>{"lores/ART.LBM"}));
    EXPECT_EQ(c.Files(), std::vector<std::string>{});
    const testsupport::PngImage& saved = run.Frame("saved");
    const testsupport::PngImage& loaded = run.Frame("loaded");
    EXPECT_EQ(saved.At(200, 100), 1);
    EXPECT_EQ(loaded.index, saved.index);
}

// The quit question's Yes opens the requester on a drive without a disk:
// the notice it shows is answered with a discard key, which is not the
// quit question's No: the unsaved picture stays, painting goes on.
TEST(Floppies, TheQuitQuestionsYesOnADriveWithoutADiskDoesNotQuit) {
    Disk c;
    headless::Run run{"/t", "/m"};
    run.Root(c.path());
    run.Script(std::string("key F9\nkey F10\n") + kOpen + Drive("B:") + "key Enter\n" + kOpen +
               "drag 150 50 250 50\nkey Q\nclick 256 77\n" + kAway + "idle 4\nshot said\nkey Space\n" + kStroke);
    ASSERT_EQ(run.status(), 0) << run.err();
    EXPECT_TRUE(testsupport::ShowsText(run.Frame("said"), "Drive not ready"));
    const testsupport::PngImage& painting = run.Frame("painting");
    EXPECT_EQ(painting.At(200, 50), 1) << "the unsaved stroke";
    EXPECT_EQ(painting.At(200, 150), 1) << "painting goes on";
}

// The File menu's entries, chosen by sliding down from its title with the
// menu bar showing.
std::string FileEntry(int i) {
    return "move 10 5\npress\nmove 12 6\nmove 20 " + std::to_string(10 + 11 * i + 5) + "\nrelease\n";
}
const int kChoosePrinter = 4, kPrint = 6;
// The printer panel below the menu bar: a drive typed, or the description
// in the list's second row selected, the panel closed.
const char kSelectSecond[] = "click 30 123\nclick 40 84\nclick 40 98\n";

TEST(Printers, AFaultIsToldInWordsAndNothingHangs) {
    struct Fault {
        const char* option;
        const char* said;
    };
    for (const Fault f : {Fault{"off", "Printer not ready"}, Fault{"paper", "Out of paper"},
                          Fault{"error", "Printer problem"}, Fault{"timeout", "Printer timed out"},
                          Fault{"paper@300", "Out of paper"}}) {
        SCOPED_TRACE(f.option);
        Disk c;
        fs::remove(c.File("printer"));
        fs::copy(std::string(KALIDO_SOURCE_DIR) + "/data/printer", c.File("printer"));
        headless::Run run{"/t", "/m"};
        run.Root(c.path()).HostOptions({"--lpt1-fault", f.option}).TimeLimit(30);
        run.Script("key F10\n" + FileEntry(kChoosePrinter) + kSelectSecond + FileEntry(kPrint) + Notice("said") +
                   "key F9\n" + kStroke);
        ASSERT_EQ(run.status(), 0) << run.err();
        EXPECT_FALSE(run.timed_out());
        EXPECT_TRUE(testsupport::ShowsText(run.Frame("said"), f.said));
        EXPECT_EQ(run.Frame("painting").At(200, 150), 1) << "painting goes on";
        const uint64_t sent = fs::exists(c.File("LPT1.PRN")) ? fs::file_size(c.File("LPT1.PRN")) : 0;
        EXPECT_EQ(sent, f.option == std::string("paper@300") ? 300u : 0u) << "what the printer took";
    }
}

// The chosen printer's description is looked for on a drive without a
// disk: printing says there is no printer, and the next file error is the
// file's own, not the drive's.
TEST(Printers, ADescriptionOnADriveWithoutADiskLeavesNoDriveErrorBehind) {
    Disk c;
    headless::Run run{"/t", "/m"};
    run.Root(c.path());
    run.Script("key F10\n" + FileEntry(kChoosePrinter) + Field(29, "A:") + Notice("listed") + "click 40 98\n" +
               FileEntry(kPrint) + Notice("print") + kOpen + Field(53, "none") + "click 20 84\n" + Notice("said"));
    ASSERT_EQ(run.status(), 0) << run.err();
    EXPECT_TRUE(testsupport::ShowsText(run.Frame("listed"), "Drive not ready"));
    EXPECT_TRUE(testsupport::ShowsText(run.Frame("print"), "Printer not choosen"));
    EXPECT_TRUE(testsupport::ShowsText(run.Frame("said"), "File not found"));
}

}  // namespace
