// The file requester's rules: the full name it makes of the fields, the
// path of the command line, the list of at most 80 names with its
// scrolling and picking, the kind switch, the confirmations before a file
// is written over or deleted, the second floppy drive that is not there,
// one side panel at a time, and the panel's place beside the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brushes/brxform.h"
#include "files/picio.h"
#include "paint/curbrush.h"
#include "paint/mainmag.h"
#include "palette/tpalette.h"
#include "shell/basics.h"
#include "shell/main.h"
#include "tests/unit/files/requester_fixture.h"

namespace kalido::filetest {
namespace {

void SetFields(const char* drive, const char* dir, const char* name) {
    char* const d = BrOrPic ? pathname1 : brDrive;
    char* const f = BrOrPic ? picDir : brDir;
    std::snprintf(d, 10, "%s", drive);
    std::snprintf(f, 10, "%s", dir);
    std::snprintf(nowName(), BrOrPic ? sizeof picName : sizeof brName, "%s", name);
}

std::vector<std::string> Listed() {
    std::vector<std::string> v;
    for (int16_t i = 0; i < ioNames.n; ++i) v.emplace_back(ioNames.names[i]);
    return v;
}

class Requester : public PanelTest {
protected:
    Requester() { Boot(); }
    // A pixel of the picture, and the views showing it.
    static void SetPix(int16_t x, int16_t y, int16_t c) {
        PushGrDest(&hidbm, &hidbm);
        SetColor(c);
        const Box b{x, y, 1, 1};
        FastBox(&b);
        PopGrDest();
        MWGrRefr(&mainGr);
    }
    static int Picture(int16_t x, int16_t y) { return BMReadPix(&hidbm, x, y); }
    static int Screen(int16_t x, int16_t y) { return BMReadPix(&pcbm, x, y); }
    // The requester open on the pictures.
    void Open() {
        BrOrPic = 1;
        ToglIOMenu();
        ASSERT_TRUE(iombox.showing);
    }
};

TEST_F(Requester, FullNameOfTheFields) {
    struct Case {
        int16_t kind;
        const char *drive, *dir, *name, *full;
    };
    const Case cases[] = {
        {1, "C:", "lores\\", "FOO", "C:lores\\FOO.LBM"},
        {1, "C:", "lores\\", "FOO.PIC", "C:lores\\FOO.PIC"},
        {1, "", "", "FOO", "FOO.LBM"},
        // A dot in the folder counts as the extension's.
        {1, "C:", "A.B\\", "FOO", "C:A.B\\FOO"},
        {0, "C:", "brushes\\", "STAR", "C:brushes\\STAR.LBM"},
        {0, "", "brushes\\", "STAR.", "brushes\\STAR."},
    };
    for (const Case& c : cases) {
        BrOrPic = c.kind;
        SetFields(c.drive, c.dir, c.name);
        char buf[kIoPathLen];
        EXPECT_EQ(MakeName(buf), 1) << c.full;
        EXPECT_STREQ(buf, c.full);
    }
    SetFields("C:", "lores\\", "");
    char buf[kIoPathLen];
    EXPECT_EQ(MakeName(buf), 0);
    EXPECT_STREQ(DispErrText(), " Must specify file name.");
}

TEST_F(Requester, TheSecondFloppyIsAskedForOnlyOnAMachineWithOne) {
    const uint16_t equipment = platform::PeekW(platform::kBiosDataSeg, 0x10);
    struct Case {
        int floppies;
        const char* path;
        bool ok;
    };
    const Case cases[] = {
        {1, "B:PIC", false}, {1, "b:\\x", false}, {1, "A:PIC", true},
        {1, "C:B:", true},   {2, "B:PIC", true},
    };
    for (const Case& c : cases) {
        platform::PokeW(platform::kBiosDataSeg, 0x10, uint16_t((equipment & ~0xC0) | ((c.floppies - 1) << 6)));
        DispErr("");
        EXPECT_EQ(OneDriveChk(c.path), c.ok) << c.path;
        EXPECT_STREQ(DispErrText(), c.ok ? "" : "Floppy drive B: doesn't exist?") << c.path;
    }
    // Then neither a name nor a list is made of it.
    platform::PokeW(platform::kBiosDataSeg, 0x10, uint16_t(equipment & ~0xC0));
    SetFields("B:", "lores\\", "PIC");
    char buf[kIoPathLen];
    EXPECT_EQ(MakeName(buf), 0);
    Put("lores/ONE.LBM");
    Open();
    EXPECT_EQ(ioNames.n, 0);
}

TEST_F(Requester, PathOfTheCommandLine) {
    struct Case {
        const char *path, *dir, *name;
    };
    const Case cases[] = {
        {"LORES\\PAINTCAN", "LORES\\", "PAINTCAN"},
        {"X.LBM", "", "X.LBM"},
        {"C:PIC", "C:", "PIC"},
        {"A/B\\C.LBM", "A/B\\", "C.LBM"},
        // A folder longer than its field: the whole path is the name.
        {"C:\\PICTURES\\ART\\X.LBM", "", "C:\\PICTURES\\ART\\X.LBM"},
    };
    for (const Case& c : cases) {
        std::snprintf(pathname1, sizeof pathname1, "C:");
        SetCurName(c.path);
        EXPECT_STREQ(pathname1, "") << c.path;
        EXPECT_STREQ(picDir, c.dir) << c.path;
        EXPECT_STREQ(picName, c.name) << c.path;
    }
    // Longer than the name can hold: cut, never past the buffer.
    const std::string lengthy(100, 'N');
    SetCurName(lengthy.c_str());
    EXPECT_EQ(std::string(picName), lengthy.substr(0, sizeof picName - 1));
}

TEST_F(Requester, ListHoldsEightyNamesAndScrollsUntilTheLastIsInTheLastRow) {
    for (int i = 0; i < 85; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "lores/P%02d.LBM", i);
        Put(name);
    }
    Put("lores/NOTE.TXT");
    Open();
    ASSERT_EQ(ioNames.n, 80);
    EXPECT_EQ(Listed().front(), "P00");
    EXPECT_EQ(Listed().back(), "P79");
    EXPECT_EQ(ioNames.shown, 8);
    for (int i = 0; i < 100; ++i) NLScroll(&ioNames, 0);
    EXPECT_EQ(ioNames.first, 72);
    EXPECT_STREQ(ioNames.list->strs[7], "P79");
    for (int i = 0; i < 100; ++i) NLScroll(&ioNames, 1);
    EXPECT_EQ(ioNames.first, 0);
}

TEST_F(Requester, PickingANameAndSwitchingTheKind) {
    Put("lores/SUN.LBM");
    Put("lores/MOON.LBM");
    Put("brushes/STAR.LBM");
    Open();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"MOON", "SUN"}));  // as DOS finds them
    // Held over the second row it is lit; released there, it is the name.
    MBMouseDo(&iombox, evDown, 1, 20, 96 + 11 + 5);
    EXPECT_EQ(ioNames.list->sel, 1);
    MBMouseDo(&iombox, evUp, 0, 20, 96 + 11 + 5);
    EXPECT_STREQ(picName, "SUN");
    EXPECT_EQ(ioNames.list->sel, -1);
    // Below the last name nothing is picked.
    Click(&iombox, 20, 96 + 11 * 5 + 5);
    EXPECT_STREQ(picName, "SUN");
    // "Brush": the brushes' folder and name, the list made of them.
    Click(&iombox, 10, 55);
    EXPECT_EQ(BrOrPic, 0);
    EXPECT_EQ(Listed(), std::vector<std::string>{"STAR"});
    Click(&iombox, 20, 96 + 5);
    EXPECT_STREQ(brName, "STAR");
    EXPECT_STREQ(picName, "SUN");
    Click(&iombox, 50, 55);
    EXPECT_EQ(BrOrPic, 1);
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(Requester, SavingANewNameAppendsItAndAnOldOneIsAskedFor) {
    Put("lores/B.LBM");
    Open();
    SetFields("C:", "lores\\", "A");
    BPSave();
    EXPECT_TRUE(Has("lores/A.LBM"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"B", "A"}));  // at the end, not in order
    EXPECT_EQ(unanswered, 0);
    // Over an old name only after "Yes".
    const std::string before = Read("lores/A.LBM");
    SetPix(10, 10, 5);
    Answer("n");
    BPSave();
    EXPECT_EQ(Asked(0), "Do you want to Over-Write");
    EXPECT_EQ(Asked(1), "C:lores\\A.LBM ?");
    EXPECT_EQ(Read("lores/A.LBM"), before);
    Answer("y");
    BPSave();
    EXPECT_NE(Read("lores/A.LBM"), before);
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(Requester, AFileTheListDoesNotShowIsAskedForToo) {
    Open();
    Put("lores/LATE.LBM", "old");  // made after the list was
    SetFields("C:", "lores\\", "LATE");
    BPSave();
    EXPECT_EQ(unanswered, 1);
    EXPECT_EQ(Read("lores/LATE.LBM"), "old");
}

TEST_F(Requester, OnlyThePicturesOwnSaveMarksTheWorkSaved) {
    Put("lores/KEEP");
    Put("brushes/KEEP");
    Open();
    IsDirty();
    BrOrPic = 0;
    SetFields("C:", "brushes\\", "B");
    BPSave();
    EXPECT_STREQ(DispErrText(), "No brush to save");
    Box b{100, 50, 8, 8};  // beside the panel
    ASSERT_EQ(BrushFromBox(&b), 1);
    BPSave();
    EXPECT_TRUE(Has("brushes/B.LBM"));
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(platform::Machine::Current().label(), "");  // the window still names no picture
    BrOrPic = 1;
    SetFields("C:", "lores\\", "P");
    BPSave();
    EXPECT_TRUE(Has("lores/P.LBM"));
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(platform::Machine::Current().label(), "P");
}

TEST_F(Requester, DeletingAsksWithTheFullNameAndEmptiesTheField) {
    Put("lores/OLD.LBM");
    Open();
    SetFields("C:", "lores\\", "OLD");
    Answer("n");
    DelFile();
    EXPECT_EQ(Asked(0), "Do you want to Delete");
    EXPECT_EQ(Asked(1), "C:lores\\OLD.LBM ?");
    EXPECT_TRUE(Has("lores/OLD.LBM"));
    EXPECT_STREQ(picName, "OLD");
    Answer("y");
    DelFile();
    EXPECT_FALSE(Has("lores/OLD.LBM"));
    EXPECT_STREQ(picName, "");
    EXPECT_TRUE(Listed().empty());
    // A file that is not there is said to be missing.
    SetFields("C:", "lores\\", "OLD");
    Answer("y");
    DelFile();
    EXPECT_STREQ(InfoLine(1), "File not found");
}

TEST_F(Requester, LoadingAPictureReplacesItAndUnsavedWorkIsAskedForFirst) {
    Put("lores/KEEP");
    SetPix(100, 3, 9);
    ASSERT_EQ(savebm("lores\\NINE.LBM", &hidbm), 1);
    SetPix(100, 3, 0);
    Open();
    SetFields("C:", "lores\\", "NINE");
    IsDirty();
    Answer("n");
    Load();
    EXPECT_EQ(Picture(100, 3), 0);
    EXPECT_EQ(dirty, 1);
    Answer("y");
    Load();
    EXPECT_EQ(Picture(100, 3), 9);
    EXPECT_EQ(Screen(100, 3), 9);  // beside the panel the picture is where it was
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(platform::Machine::Current().label(), "NINE");
    // A file that is no picture leaves the picture as it was.
    Put("lores/BAD.LBM", "FORM");
    SetFields("C:", "lores\\", "BAD");
    Load();
    EXPECT_EQ(Picture(100, 3), 9);
    EXPECT_STREQ(DispErrText(), "Invalid file format.");
    EXPECT_EQ(platform::Machine::Current().label(), "NINE");
}

TEST_F(Requester, ALoadedBrushIsThePenHeldByItsMiddle) {
    Box b{0, 0, 6, 4};
    SetPix(0, 0, 3);
    ASSERT_EQ(BrushFromBox(&b), 1);
    ASSERT_EQ(SaveBMOB("STAMP.LBM", &curbr), 1);
    SelPen(0);
    BrOrPic = 0;
    SetFields("", "", "STAMP");
    Load();
    EXPECT_EQ(curpen, -1);
    EXPECT_EQ(paintMode, 0);
    EXPECT_EQ(curbr.image->w, 6);
    EXPECT_EQ(curbr.image->x, -3);
    EXPECT_EQ(curbr.image->y, -2);
    EXPECT_EQ(BMReadPix(curbr.image, 0, 0), 3);
    EXPECT_EQ(curBrXform, 0);
}

TEST_F(Requester, OneSidePanelAtATime) {
    Open();
    ToglPrMenu();
    EXPECT_FALSE(prmbox.showing);
    ToglPaletteMenu();
    EXPECT_FALSE(palMbox.showing);
    ToglIOMenu();
    EXPECT_FALSE(iombox.showing);
    ToglPrMenu();
    EXPECT_TRUE(prmbox.showing);
    BrOrPic = 0;
    ToglIOMenu();
    EXPECT_FALSE(iombox.showing);
    ToglPrMenu();
    ToglPaletteMenu();
    ASSERT_TRUE(palMbox.showing);
    ToglIOMenu();
    EXPECT_FALSE(iombox.showing);
    ToglPaletteMenu();
}

TEST_F(Requester, ThePaintAreaMakesRoomForThePanel) {
    struct Case {
        painttest::PaintMode mode;
        int16_t width, rows;
    };
    const Case cases[] = {{painttest::kTandy, 88, 8}, {painttest::kCga2, 176, 8}, {painttest::kHerc, 176, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.name);
        Boot(c.mode);
        const Box before = mainBox;
        Open();
        EXPECT_EQ(iombox.box.w, c.width);
        EXPECT_EQ(iomWidth, c.width);
        EXPECT_EQ(ioNames.shown, c.rows);
        EXPECT_EQ(mainBox.x, before.x + c.width);
        EXPECT_EQ(mainBox.w, before.w - c.width);
        ToglIOMenu();
        EXPECT_EQ(mainBox.x, before.x);
        EXPECT_EQ(mainBox.w, before.w);
        EXPECT_EQ(ioNames.block, 0);
    }
}

TEST_F(Requester, NamesTypedNeverLeadOutOfDriveC) {
    const std::filesystem::path outside = std::filesystem::path(dir_.path()).parent_path();
    const struct {
        const char *dir, *name;
    } cases[] = {{"..\\", "OUT"}, {"\\..\\", "OUT"}, {"..\\..\\", "OUT"}, {"lores\\", "..\\..\\OUT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + c.name);
        SetFields("C:", c.dir, c.name);
        BPSave();
        EXPECT_STREQ(InfoLine(0), "File Error");
        EXPECT_FALSE(std::filesystem::exists(outside / "OUT.LBM"));
        EXPECT_FALSE(std::filesystem::exists(outside / "OUT"));
        Load();
        DelFile();
    }
    EXPECT_EQ(unanswered, 4 * 3);  // each said why, and the deletion was asked for
}

TEST_F(Requester, FoldersThatAreNotThereListNothingAndDrivesThatAreNotReadySaySo) {
    Open();
    SetFields("C:", "NONE\\", "");
    UpdtIOMenu();
    EXPECT_TRUE(Listed().empty());
    EXPECT_STREQ(DispErrText(), "");
    SetFields("A:", "lores\\", "");
    UpdtIOMenu();
    EXPECT_TRUE(Listed().empty());
    EXPECT_STREQ(DispErrText(), "File Error");
    EXPECT_STREQ(InfoLine(1), "Drive not ready");
    SetFields("Q:", "lores\\", "");
    UpdtIOMenu();
    EXPECT_STREQ(InfoLine(1), "Disk drive invalid");
}

}  // namespace
}  // namespace kalido::filetest
