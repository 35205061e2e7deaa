// Printing as a user does it: a printer chosen in the printer panel, the
// page set up, the picture printed through the File menu to a printer that
// lays its sheets out as PNG images, for each description we ship; the
// picture prints as it is even where a panel covers it; a printer that is
// off, out of paper or failing says so and nothing hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kYellow = 1, kMagenta = 2, kBlack = 8;  // ink bits of a sheet's pixels

// The picture: a black top-left quarter on white, and a red block.
int Colour(int x, int y) {
    if (x < 160 && y < 100) return 0;
    if (x >= 200 && x < 280 && y >= 120 && y < 180) return 4;
    return 15;
}

void Be(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(char(v >> (8 * i)));
}

// The picture as an uncompressed ILBM of four planes without a colour map,
// so that the Tandy mode's default colours stay.
std::string Ilbm() {
    std::string body;
    for (int y = 0; y < 200; ++y)
        for (int p = 0; p < 4; ++p)
            for (int xb = 0; xb < 40; ++xb) {
                int b = 0;
                for (int k = 0; k < 8; ++k) b = b << 1 | ((Colour(xb * 8 + k, y) >> p) & 1);
                body.push_back(char(b));
            }
    std::string bmhd;
    Be(bmhd, 320, 2), Be(bmhd, 200, 2), Be(bmhd, 0, 4);
    bmhd += {4, 0, 0, 0};
    Be(bmhd, 0, 2);
    bmhd += {10, 11};
    Be(bmhd, 320, 2), Be(bmhd, 200, 2);
    std::string form = "ILBM";
    form += "BMHD", Be(form, uint32_t(bmhd.size()), 4), form += bmhd;
    form += "BODY", Be(form, uint32_t(body.size()), 4), form += body;
    std::string file = "FORM";
    Be(file, uint32_t(form.size()), 4);
    return file + form;
}

// Drive C: with the picture and the shipped descriptions.
class Drive {
public:
    Drive() {
        std::filesystem::create_directories(dir_.File("lores"));
        std::ofstream(dir_.File("lores/TARGET.LBM"), std::ios::binary) << Ilbm();
        std::filesystem::copy(std::string(KALIDO_SOURCE_DIR) + "/data/printer", dir_.File("printer"));
    }
    const std::string& path() const { return dir_.path(); }

private:
    testsupport::TempDir dir_;
};

// A File menu entry chosen by sliding down from its title.
std::string FileEntry(int i) {
    return "move 10 5\npress\nmove 12 6\nmove 20 " + std::to_string(10 + 11 * i + 5) + "\nrelease\n";
}
const int kChoosePrinter = 4, kPageSetup = 5, kPrint = 6;

// The printer panel opened, the description in list row `row` picked and
// selected, the panel closed again.
std::string ChoosePrinter(int row) {
    return FileEntry(kChoosePrinter) + "click 30 " + std::to_string(11 + 96 + 11 * row + 5) +
           "\nclick 40 84\nclick 40 98\n";
}
// The page setup with the colour ribbon, accepted.
const char kColourRibbon[] = "click 189 95\nclick 254 135\n";

// A sheet point of the picture's pixel (x, y): 8 inches across from half an
// inch in (the sheet's margin and the print's), 5 inches down.
int Ink(const testsupport::PngImage& sheet, int dpi, int x, int y) {
    return sheet.At(dpi / 2 + (2 * x + 1) * dpi / 80, (2 * y + 1) * dpi / 80);
}

TEST(Printing, EveryShippedPrinterPrintsThePicture) {
    struct Case {
        const char* name;
        int row;  // in the panel's list, in the order DOS finds them
        bool colour;
        int dpi;  // of the sheet
    };
    const Case cases[] = {
        {"colour9", 0, true, 216}, {"dot24", 1, false, 180}, {"dot9", 2, false, 216}, {"inkjet", 3, true, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive drive;
        headless::Run run{"/t", "/m", "/f", "lores\\target"};
        const std::string prefix = run.folder() + "/sheet";
        run.Root(drive.path()).HostOptions({"--lpt1-png", prefix});
        run.Script(ChoosePrinter(c.row) + (c.colour ? FileEntry(kPageSetup) + kColourRibbon : "") +
                   FileEntry(kPrint) + "wait 3000\nmove 250 190\nidle 4\nshot after\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        testsupport::PngImage sheet;
        std::string error;
        ASSERT_TRUE(testsupport::ReadPng(prefix + "-001.png", sheet, error)) << error;
        EXPECT_EQ(sheet.width, c.dpi * 17 / 2);
        EXPECT_EQ(Ink(sheet, c.dpi, 80, 50), kBlack);
        EXPECT_EQ(Ink(sheet, c.dpi, 240, 50), 0);
        EXPECT_EQ(Ink(sheet, c.dpi, 80, 150), 0);
        if (c.colour) {
            EXPECT_EQ(Ink(sheet, c.dpi, 240, 150), kYellow | kMagenta);
        } else {
            // Red is a grey of scattered black dots.
            int dots = 0;
            for (int y = 140; y < 160; ++y)
                for (int x = 230; x < 250; ++x) dots += Ink(sheet, c.dpi, x, y) == kBlack;
            EXPECT_GT(dots, 0);
            EXPECT_LT(dots, 400);
        }
        // The screen is the painting screen again, the picture untouched.
        const testsupport::PngImage& after = run.Frame("after");
        EXPECT_EQ(after.At(100, 50), 0);
        EXPECT_EQ(after.At(240, 150), 4);
        EXPECT_FALSE(std::filesystem::exists(prefix + "-002.png"));
    }
}

TEST(Printing, ThePictureUnderAnOpenPanelPrintsAsItIs) {
    Drive drive;
    headless::Run run{"/t", "/m", "/f", "lores\\target"};
    const std::string prefix = run.folder() + "/sheet";
    run.Root(drive.path()).HostOptions({"--lpt1-png", prefix});
    run.Script(ChoosePrinter(1) + "key F6\n" + FileEntry(kPrint) + "wait 3000\nmove 250 190\nshot after\n");
    ASSERT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(run.Frame("after").At(40, 150), 15) << "the file requester is open";
    testsupport::PngImage sheet;
    std::string error;
    ASSERT_TRUE(testsupport::ReadPng(prefix + "-001.png", sheet, error)) << error;
    int wrong = 0;
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 88; x += 4) wrong += Ink(sheet, 180, x, y) != (Colour(x, y) == 0 ? kBlack : 0);
    EXPECT_EQ(wrong, 0);
}

TEST(Printing, APrinterFaultIsToldAndPaintingGoesOn) {
    for (const char* fault : {"off", "paper", "error", "timeout", "paper@300"}) {
        SCOPED_TRACE(fault);
        Drive drive;
        headless::Run run{"/t", "/m", "/f", "lores\\target"};
        run.Root(drive.path()).HostOptions({"--lpt1-fault", fault}).TimeLimit(30);
        run.Script(ChoosePrinter(1) + FileEntry(kPrint) + "wait 100\nmove 250 190\nidle 4\nshot message\nkey Enter\n"
                   "move 250 190\nidle 4\nshot after\n");
        ASSERT_EQ(run.status(), 0) << run.err();
        EXPECT_FALSE(run.timed_out());
        const testsupport::PngImage& message = run.Frame("message");
        EXPECT_EQ(message.At(42, 42), 15) << "the notice's box";
        const testsupport::PngImage& after = run.Frame("after");
        EXPECT_EQ(after.At(42, 42), 0) << "the picture again";
        EXPECT_EQ(after.At(240, 150), 4);
    }
}

}  // namespace
