// The Print command and the chosen printer: "my.lpt" and its name, copying
// a description there, the request Print builds, the colour numbers of the
// fixed palettes, and the message for every result.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "objects/bmob.h"
#include "objects/cursor.h"
#include "palette/palette.h"
#include "paint/magops.h"
#include "paint/paintw.h"
#include "print/pcdmp.h"
#include "print/print.h"
#include "tests/unit/print/print_fixture.h"
#include "ui/text.h"
#include "ui/tmpmen.h"

namespace kalido::test {
namespace {

// Drives the Print command through the global fields that hold its settings and judges it by what
// comes out: the message shown, the chosen description on disk and the bytes the printers
// received. Selecting copies a description from the printer folder to MY.LPT and printing works
// from that copy, so the tests that print select first, unless the missing choice is the point.
// The settings outlive a test, so the fixture sets them again once the base class has booted a
// fresh machine. Palette numbers, picture proportions and result texts are checked directly,
// without printing.
class PrintCommand : public PrintTest {
protected:
    PrintCommand() {
        ShipAll();
        SetFields("", "printer\\", "");
        protation = prcenter = colribbon = printerNo = 0;
        // Clears the message too, or a test that expects no error could see the text an earlier
        // one left.
        DispErr("");
    }
    static void SetFields(const char* drive, const char* dir, const char* name) {
        std::snprintf(prDrive, sizeof prDrive, "%s", drive);
        std::snprintf(prDir, sizeof prDir, "%s", dir);
        std::snprintf(prName, sizeof prName, "%s", name);
    }
    std::string MyLpt() const { return testsupport::ReadText(dir_.File("printer/MY.LPT")); }
    // Tells a missing file from an empty one, for the test where nothing may be created.
    bool HasMyLpt() const {
        struct stat st {};
        return stat(dir_.File("printer/MY.LPT").c_str(), &st) == 0;
    }
    // A failed ASSERT leaves only this helper, so the calling test would still run on.
    void Choose(const char* name) {
        std::snprintf(prName, sizeof prName, "%s", name);
        ASSERT_EQ(SelectPr(), 1);
    }
};

TEST_F(PrintCommand, MyNameIsDriveAndFolderUpToTheirLastSeparator) {
    struct Case {
        const char* drive;
        const char* dir;
        const char* name;
    };
    // What follows the last separator is dropped: "a\b\c" keeps "a\b\" and loses "c". The colon of
    // a drive counts as a separator, so "C:" with no folder gives "C:my.lpt".
    const Case cases[] = {
        {"", "printer\\", "printer\\my.lpt"},
        {"C:", "printer\\", "C:printer\\my.lpt"},
        {"C:", "printer\\x", "C:printer\\my.lpt"},
        {"C:", "a\\b\\c", "C:a\\b\\my.lpt"},
        {"C:", "", "C:my.lpt"},
        {"", "", "my.lpt"},
    };
    for (const Case& c : cases) {
        SetFields(c.drive, c.dir, "");
        char buf[kPrPathLen];
        EXPECT_EQ(MakeMyName(buf), 1);
        EXPECT_STREQ(buf, c.name);
    }
    // Fields filled to the last byte still make a name of bounded length.
    std::memset(prDrive, 'D', sizeof prDrive);
    // Neither field has a terminating zero now, so the length must be limited by the code that
    // reads them.
    std::memset(prDir, '\\', sizeof prDir);
    char buf[kPrPathLen];
    EXPECT_EQ(MakeMyName(buf), 1);
    // Nine characters of each field are kept, so the name has 9 + 9 + 6 = 24 characters.
    EXPECT_EQ(std::string(buf), std::string(9, 'D') + std::string(9, '\\') + "my.lpt");
}

TEST_F(PrintCommand, SelectCopiesTheDescriptionToMyLpt) {
    // The name is given without its extension, and its case need not match the file's. The second
    // choice must replace the first one whole, which is why complete texts are compared.
    Choose("DOT24");
    EXPECT_EQ(MyLpt(), ReadShipped("dot24.lpt"));
    Choose("inkjet");
    EXPECT_EQ(MyLpt(), ReadShipped("inkjet.lpt"));
    EXPECT_STREQ(DispErrText(), "");
}

TEST_F(PrintCommand, SelectWithoutANameTouchesNoFile) {
    EXPECT_EQ(SelectPr(), 0);
    EXPECT_STREQ(DispErrText(), " Must specify file name.");
    EXPECT_FALSE(HasMyLpt());
}

TEST_F(PrintCommand, DescriptionThatCannotBeReadKeepsThePrinterChosenBefore) {
    Choose("dot9");
    // The first 100 bytes of a real description: the file opens, but reading it comes up short.
    // MY.LPT must not be touched until the new description has been read, or the printer chosen
    // before would be lost.
    WriteDesc("short.lpt", ReadShipped("dot24.lpt").substr(0, 100));
    std::snprintf(prName, sizeof prName, "short");
    EXPECT_EQ(SelectPr(), 0);
    EXPECT_STREQ(DispErrText(), "Error reading file:");
    EXPECT_STREQ(InfoLine(1), "printer\\short.LPT");
    EXPECT_EQ(MyLpt(), ReadShipped("dot9.lpt"));
    // A name that is no file: the DOS error, and still the same printer.
    std::snprintf(prName, sizeof prName, "nothere");
    // Empties the message so that the next check can't pass on the text of the failure above.
    DispErr("");
    EXPECT_EQ(SelectPr(), 0);
    EXPECT_STREQ(DispErrText(), "File Error");
    EXPECT_STREQ(InfoLine(1), "File not found");
    EXPECT_EQ(MyLpt(), ReadShipped("dot9.lpt"));
}

// The failed selection leaves no MY.LPT behind, so Print has no description to work from and must
// stop before it sends a byte.
TEST_F(PrintCommand, WithoutAChosenPrinterPrintingSaysSo) {
    WriteDesc("short.lpt", ReadShipped("dot24.lpt").substr(0, 100));
    std::snprintf(prName, sizeof prName, "short");
    EXPECT_EQ(SelectPr(), 0);
    Print();
    EXPECT_STREQ(DispErrText(), "Printer not choosen");
    EXPECT_EQ(Printed(), "");
}

TEST_F(PrintCommand, MyLptThatCannotBeWrittenIsADosError) {
    Choose("dot9");
    // Read-only for everyone, so the copy fails on its target and not on its source. The old
    // contents must survive the refused write.
    ASSERT_EQ(chmod(dir_.File("printer/MY.LPT").c_str(), 0444), 0);
    std::snprintf(prName, sizeof prName, "dot24");
    EXPECT_EQ(SelectPr(), 0);
    EXPECT_STREQ(DispErrText(), "File Error");
    EXPECT_STREQ(InfoLine(1), "Directory or file access denied");
    EXPECT_EQ(MyLpt(), ReadShipped("dot9.lpt"));
}

TEST_F(PrintCommand, PrintsThePictureAsThePageSetupSays) {
    Choose("dot9");
    Fill(0, 0, NWIDE, NHIGH, 0);
    // 8 x 5 inches of 72 dots with a quarter inch margin: 594 columns.
    Print();
    EXPECT_STREQ(DispErrText(), "");
    std::string s = Printed();
    // The column count follows the graphics command low byte first: 0x52 + 2 * 256 = 594, which is
    // 8 * 72 = 576 for the picture and 18 for the margin.
    EXPECT_EQ(s.substr(0, 8), Bytes({27, 'U', 1, 27, '*', 5, 0x52, 0x02}));
    // The job ends with a form feed, which ejects the page.
    EXPECT_EQ(s.back(), 12);
    // Landscape, centred, on the second printer: 360 columns and 108 of margin.
    protation = 1;
    prcenter = 1;
    printerNo = 1;
    Print();
    // Printed reads the first printer, so an empty result shows that nothing more went there;
    // printerNo counts from 0, and 1 is the second printer.
    EXPECT_EQ(Printed(), "");
    s = testsupport::ReadText(machine_->printers().OutputPath(1));
    // 0xD4 + 256 = 468 columns: turned sideways the picture is 5 inches wide, 5 * 72 = 360, after
    // a margin of 108.
    EXPECT_EQ(s.substr(0, 8), Bytes({27, 'U', 1, 27, '*', 5, 0xD4, 0x01}));
}

TEST_F(PrintCommand, PrinterThatIsOffIsReportedAndNothingHangs) {
    Choose("dot24");
    machine_->printers().SetFault(0, platform::PrinterFault::NotSelected);
    Print();
    EXPECT_STREQ(DispErrText(), "Printer not ready");
    machine_->printers().SetFault(0, platform::PrinterFault::OutOfPaper, 500);
    Fill(0, 0, NWIDE, NHIGH, 0);
    Print();
    EXPECT_STREQ(DispErrText(), "Out of paper");
    // Printed was not called after the first attempt, so these 500 bytes cover both prints.
    EXPECT_EQ(Printed().size(), 500u);
}

TEST_F(PrintCommand, PointerIsNotPrinted) {
    Choose("dot9");
    // Mode 9 has no fixed colour numbers, so printing uses this array as it stands and the test
    // has to fill it.
    std::memcpy(palette, kSameColours, sizeof palette);  // as the palette editor sets it up
    cursob = BMOB{};
    actCurs = nullptr;
    cursHide = 0;
    xorg = yorg = 0;
    BMOBInit();
    CursInit();
    Fill(0, 0, NWIDE, NHIGH, 0);
    Fill(0, 0, 16, 16, 15);
    CursOnAt(0, 0);  // the arrow's black outline over a white corner
    // Without this check the test could pass simply because no pointer was on the screen.
    ASSERT_EQ(ReadPix(0, 0), 0);
    Print();
    EXPECT_STREQ(DispErrText(), "");
    const std::string s = Printed();
    // 18 blank columns of margin, then the white corner's columns: no ink.
    EXPECT_EQ(s.substr(8 + 18, 16), std::string(16, '\0'));
    EXPECT_EQ(ReadPix(0, 0), 0);  // and the pointer is back
    // The pointer comes off while its buffers still exist; then the globals are emptied, as the
    // next test runs on a new machine and must not find bitmaps of this one.
    CursOff();
    FreeBMOB(&cursob);
    BMOBEnd();
    cursob = BMOB{};
    cursbm = Bitmap{};
    cursmbm = Bitmap{};
    actCurs = nullptr;
    cursHide = 0;
}

TEST_F(PrintCommand, FixedPalettesGiveTheirColourNumbers) {
    struct Case {
        int16_t mode, fg, bg;
        uint8_t first[4];
    };
    // 0xEE marks an entry that must stay untouched. In mode 0 entry 0 is the background and the
    // others go up in fours, from 7 in colour set 1 and from 5 in set 0. The two-colour modes 3
    // and 6 set just two entries, and modes 9 and 4 set none.
    const Case cases[] = {
        {0, 1, 3, {3, 7, 11, 15}},  // CGA colour set 1 on background 3
        {0, 0, 0, {0, 5, 9, 13}},
        {3, 1, 0, {0, 15, 0xEE, 0xEE}},
        {6, 1, 0, {0, 15, 0xEE, 0xEE}},
        {9, 1, 0, {0xEE, 0xEE, 0xEE, 0xEE}},  // the palette editor's
        {4, 1, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::memset(palette, 0xEE, sizeof palette);
        curFg = c.fg;
        curBg = c.bg;
        PrSetColors(c.mode);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(palette[i], c.first[i]) << i;
    }
    // The colours are globals, so they are put back for the tests that follow.
    curFg = 1;
    curBg = 0;
}

TEST_F(PrintCommand, PictureProportionsOfEachMode) {
    struct Case {
        int16_t mode, w, h;
    };
    const Case cases[] = {{0, 320, 200}, {9, 320, 200}, {4, 320, 200}, {3, 640, 200}, {5, 640, 200}, {6, 720, 348}};
    for (const Case& c : cases) {
        // Starting from zero, a size that is never written fails the comparison.
        int16_t w = 0, h = 0;
        PrLogicalSize(c.mode, &w, &h);
        EXPECT_EQ(w, c.w) << c.mode;
        EXPECT_EQ(h, c.h) << c.mode;
    }
}

TEST_F(PrintCommand, MessageOfEveryResult) {
    struct Case {
        uint16_t result;
        const char* text;
    };
    // Order matters where codes overlap. 1, 11 and 255 have the lowest bit set like 9 and 0x81,
    // yet keep their own texts, so whole codes must be matched before bits. 0x3000 contains 0x1000
    // but reports paper, so 0x2000 has to be looked at first.
    const Case cases[] = {
        {1, "Printer not choosen"},
        {2, "Printer not choosen"},
        {3, "Out of memory"},
        {4, "Bad units of measure"},
        {5, "Will print off the printer"},
        {6, "Will print too small"},
        {7, "Will print too small"},
        {11, "Bad printer description"},
        {255, "Aborted"},
        {0x2000, "Out of paper"},
        {0x3000, "Out of paper"},
        {0x1000, "Printer not ready"},
        {0x8000, "Printer timed out"},
        {0x0100, "Printer timed out"},
        {0x0800, "Printer problem"},
        {8, "Printer problem"},
        {9, "Ribbon or ink problem"},  // the low bits say so
        {0x0081, "Ribbon or ink problem"},
    };
    // Zero is success and has no text, so a caller must check for null before showing it.
    EXPECT_EQ(PrResultText(0), nullptr);
    for (const Case& c : cases) EXPECT_STREQ(PrResultText(c.result), c.text) << c.result;
}

}  // namespace
}  // namespace kalido::test
