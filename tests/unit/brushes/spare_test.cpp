// The spare page: made on the first swap or copy, swapping pictures with
// what belongs to each, copying, deleting after the user agrees, running
// short of memory, undo after each, and the hidden picture's own memory
// given back to it when the spare page goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "brushes/spare.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "palette/ccycle.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "shell/basics.h"
#include "shell/gconfig.h"
#include "tests/unit/brushes/brush_cmd.h"
#include "ui/tmpmen.h"

namespace kalido {
namespace {

using test::BrushCmdTest;
using test::Grid;

class SparePage : public BrushCmdTest {
protected:
    ~SparePage() override { msgBoxesOn = 0; }

    // Every pixel of bm, row by row.
    static std::vector<int> PixelsOf(const Bitmap& bm) {
        std::vector<int> px;
        for (int16_t y = 0; y < hidbm.h; ++y)
            for (int16_t x = 0; x < hidbm.w; ++x) px.push_back(BMReadPix(&bm, x, y));
        return px;
    }
    static std::vector<int> Picture() { return PixelsOf(hidbm); }
    // The screen without the feedback (the main view shows all of the picture).
    static std::vector<int> Shown() {
        ClearFB();
        return PixelsOf(pcbm);
    }
    // A mark of colour c at (x, y) on the picture, as a commit leaves it.
    static void Mark(int16_t x, int16_t y, int c) {
        ClearFB();
        Paint(Grid(9, 5, c), x, y);
    }
    // Deletes the page answering the question with key k.
    void DeleteAnswering(char k) {
        const auto key = platform::KeyForChar(k);
        ASSERT_TRUE(key.has_value());
        machine_->keyboard().HostKey({key->scan, true, false});
        machine_->keyboard().HostKey({key->scan, false, false});
        msgBoxesOn = 1;
        DeletePage();
        msgBoxesOn = 0;
    }
};

TEST_F(SparePage, TheFirstSwapShowsAnEmptyPageTheSecondBringsThePictureBack) {
    for (const auto& mode : painttest::kPaintModes) {
        SCOPED_TRACE(mode.name);
        Start(mode);
        Mark(30, 20, 1);
        IsDirty();
        const std::vector<int> picture = Picture();
        const uint16_t ownSeg = hidbm.seg;
        Key('j');
        ASSERT_EQ(spareThere, 1);
        const int empty = curxpc & PIXMASK;
        EXPECT_EQ(Picture(), std::vector<int>(picture.size(), empty)) << "filled with the transparent colour";
        EXPECT_EQ(Shown(), Picture());
        EXPECT_EQ(dirty, 0);
        EXPECT_EQ(spareDirty, 1);
        Key('j');
        EXPECT_EQ(Picture(), picture);
        EXPECT_EQ(Shown(), picture);
        EXPECT_EQ(dirty, 1);
        EXPECT_EQ(hidbm.seg, ownSeg) << "the memory changed hands and back";
    }
}

TEST_F(SparePage, ACopyIsTheSamePictureAndStaysUntouched) {
    Start();
    Mark(30, 20, 5);
    const std::vector<int> picture = Picture();
    CopyToSpare();
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(spareDirty, 0);
    Key('j');
    EXPECT_EQ(Shown(), picture) << "the same picture";
    Drag(10, 100, 200, 100);
    Key('j');
    Key('j');
    const std::vector<int> painted = Picture();
    EXPECT_NE(painted, picture) << "the stroke is on this page";
    Key('j');
    EXPECT_EQ(Picture(), picture) << "the copy on the other page has none of it";
}

TEST_F(SparePage, TheViewsScrollPositionsGoWithTheirPage) {
    Start();
    ShowMag(40, 100);
    MWScroll(&mainW, 3, 0);
    const Point main{mainW.scrollX, mainW.scrollY}, mag{magW.scrollX, magW.scrollY};
    Key('j');
    MWScroll(&mainW, -2, 0);
    MWScroll(&magW, 0, 5);
    const Point spareMain{mainW.scrollX, mainW.scrollY}, spareMag{magW.scrollX, magW.scrollY};
    ASSERT_FALSE(spareMain.x == main.x && spareMag.y == mag.y) << "the spare page is scrolled elsewhere";
    Key('j');
    EXPECT_EQ(mainW.scrollX, main.x);
    EXPECT_EQ(magW.scrollX, mag.x);
    EXPECT_EQ(magW.scrollY, mag.y);
    Key('j');
    EXPECT_EQ(mainW.scrollX, spareMain.x);
    EXPECT_EQ(magW.scrollY, spareMag.y);
}

TEST_F(SparePage, DeleteAfterYesLeavesTheSparePageAndNoOther) {
    Start();
    Mark(30, 20, 2);
    const std::vector<int> first = Picture();
    Key('j');
    Mark(60, 40, 3);
    const std::vector<int> second = Picture();
    Key('j');
    DeleteAnswering('n');
    EXPECT_EQ(Picture(), first) << "no: nothing happens";
    EXPECT_EQ(spareThere, 1);
    DeleteAnswering('y');
    EXPECT_EQ(Picture(), second);
    EXPECT_EQ(Shown(), second);
    EXPECT_EQ(spareThere, 0);
    InfoMessage("", "");
    DeletePage();
    EXPECT_STREQ(InfoLine(0), "No spare page to delete");
    EXPECT_EQ(Picture(), second);
}

TEST_F(SparePage, UndoRightAfterwardsChangesNothing) {
    enum Op { kSwap, kCopy, kDelete };
    for (const Op op : {kSwap, kCopy, kDelete}) {
        SCOPED_TRACE(int(op));
        Start();
        if (op == kDelete) CopyToSpare();
        Drag(10, 100, 200, 100);
        if (op == kSwap) Key('j');
        if (op == kCopy) CopyToSpare();
        if (op == kDelete) DeleteAnswering('y');
        const std::vector<int> shown = Shown();
        Key('u');
        EXPECT_EQ(Shown(), shown);
    }
}

TEST_F(SparePage, WithoutMemoryNothingChangesButTheNotice) {
    Start();
    Mark(30, 20, 4);
    const std::vector<int> picture = Picture();
    const std::vector<uint16_t> taken = test::LeaveDos(0);
    for (const char* what : {"swap", "copy"}) {
        SCOPED_TRACE(what);
        InfoMessage("", "");
        if (what[0] == 's') {
            Key('j');
        } else {
            CopyToSpare();
        }
        EXPECT_STREQ(InfoLine(0), "Not enough memory");
        EXPECT_STREQ(InfoLine(1), "for Spare page");
        EXPECT_EQ(spareThere, 0);
        EXPECT_EQ(Picture(), picture);
        EXPECT_EQ(Shown(), picture);
    }
    test::GiveBackDos(taken);
}

// The display set-up gives the hidden picture's memory back itself at the
// end, however often the pages were swapped: when the spare page goes, the
// picture is in that memory again.
TEST_F(SparePage, WhenTheSparePageGoesThePictureHasItsOwnMemory) {
    for (const auto& mode : painttest::kPaintModes) {
        for (int swaps : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << mode.name << ", " << swaps << " swaps");
            Start(mode);
            const uint16_t freeBefore = MEMAVAIL();
            CopyToSpare();
            Mark(20, 20, 1);
            for (int i = 0; i < swaps; ++i) Key('j');
            const std::vector<int> shown = Picture();
            FreeSpare();
            EXPECT_EQ(hidbm.seg, HIDSEG);
            EXPECT_EQ(Picture(), shown);
            EXPECT_GE(MEMAVAIL(), freeBefore) << "the other block is free";
            Key('j');
            EXPECT_EQ(spareThere, 1) << "and a new spare page can be made";
        }
    }
}

// At the end the text mode is back before the spare page goes, and on some
// adapters the hidden picture's memory is the text screen's then: dropping
// the spare page writes nothing anywhere, and still frees the right block.
TEST_F(SparePage, DroppedAtTheEndTheSparePageWritesNoMemory) {
    for (const auto& mode : painttest::kPaintModes) {
        for (int swaps : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << mode.name << ", " << swaps << " swaps");
            Start(mode);
            const uint16_t freeBefore = MEMAVAIL();
            CopyToSpare();
            Mark(20, 20, 1);
            for (int i = 0; i < swaps; ++i) Key('j');
            // A page's own bytes: the blocks around it are DOS's.
            const auto bytes = [](uint16_t seg) {
                const uint8_t* p = platform::MemPtr(seg, 0);
                return std::vector<uint8_t>(p, p + 2 * hidbm.wpl * hidbm.h);
            };
            const uint16_t pictureSeg = hidbm.seg, spareSeg = sparebm.seg;
            const std::vector<uint8_t> picture = bytes(pictureSeg), spare = bytes(spareSeg);
            DropSpare();
            EXPECT_EQ(bytes(pictureSeg), picture);
            EXPECT_EQ(bytes(spareSeg), spare);
            if (HIDSEG != 0) {
                EXPECT_EQ(hidbm.seg, HIDSEG);
            }
            EXPECT_EQ(spareThere, 0);
            EXPECT_GE(MEMAVAIL(), freeBefore) << "the other block is free";
        }
    }
}

TEST_F(SparePage, ColourCyclingGoesOnAcrossASwap) {
    Start();
    StartCCyc();
    Key('j');
    EXPECT_EQ(cycling, 1);
    EXPECT_EQ(cycPaused, 0);
    StopCCyc();
    Key('j');
    EXPECT_EQ(cycling, 0) << "and stays off when it was off";
}

TEST_F(SparePage, ABrushPickedUpOnOnePagePaintsOnTheOther) {
    Start();
    PickUp(Grid(3, 3, 6));
    Key('j');
    Press(100, 100);
    Release(100, 100);
    Key('j');
    Key('j');
    EXPECT_EQ(BMReadPix(&hidbm, 100, 100), 6);
}

}  // namespace
}  // namespace kalido
