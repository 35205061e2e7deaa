// The cursor: every built-in shape drawn through its mask with its hot spot
// in each depth, the nesting hide count, the hourglass, the paint window's
// cursor choice, and a cursor that keeps to the screen whatever the current
// destination, erasing or not, memory or not.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "tests/unit/objects/obj_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using test::kDepths;
using test::kModes;
using test::ObjTest;
using test::Rng;

// The shapes as the cursor table lists them: one value per row, the top bit
// the leftmost pixel.
struct Shape {
    // Image and mask must have the same number of rows, because WithCursor counts rows by the
    // image and uses the same index into the mask.
    std::vector<uint16_t> image, mask;
    // The hot spot counts from the top left pixel of the image. The width bounds the mask: the
    // fill can's widest mask row, 0xFFF0, sets columns 0 to 11, so its width is 12.
    int hotx, hoty, w;
};

// Row 1 is 0x7800, which lights columns 1 to 4; with the hot spot at (20, 30) those are pixels 21
// to 24 of screen row 31.
const std::vector<uint16_t> kArrowImage = {0x0000, 0x7800, 0x7000, 0x7800, 0x5C00,
                                           0x0E00, 0x0700, 0x0200, 0x0000, 0x0000};
// Where the mask is set but the image is not, the pixel comes out 0, and this makes the outline.
// In row 1 the mask 0xFC00 covers columns 0 to 5 and the image only 1 to 4, so columns 0 and 5 are
// black.
const std::vector<uint16_t> kArrowMask = {0xFC00, 0xFC00, 0xFC00, 0xFC00, 0xFE00,
                                          0xFF00, 0xDF80, 0x0F80, 0x0700, 0x0200};

// Takes the first list by value, so joining more rows to the arrow leaves the shared arrow tables
// as they were.
std::vector<uint16_t> Then(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Globals in one source file are initialised in the order they are defined, so the arrow's tables
// have to stay above the shapes that copy them.
const Shape kArrow{kArrowImage, kArrowMask, 0, 0, 9};
// The hot spot (5, 15) is in the last row, where the mask 0x0400 sets column 5 alone. Shown at
// (60, 40), the shape reaches up to row 25 and left to column 55.
const Shape kFill{{0x0000, 0x0200, 0x0700, 0x0F80, 0x1FC0, 0x3FE0, 0x7FC0, 0x3F80, 0x1F00, 0x0E00,
                   0x0400, 0x0000, 0x1500, 0x0E00, 0x3580, 0x0000},
                  {0x0200, 0x0700, 0x0F80, 0x1FC0, 0x3FE0, 0x7FF0, 0xFFF0, 0x7FE0, 0x3FC0, 0x1F80,
                   0x0F00, 0x0E00, 0x3F80, 0x1F00, 0x3F80, 0x0400},
                  5, 15, 12};
const Shape kPen{{0x0000, 0x7000, 0x6800, 0x5C00, 0x3E00, 0x1F00, 0x0F00, 0x0600, 0x0000},
                 {0xF000, 0xF800, 0xFC00, 0xFE00, 0x7F00, 0x3F80, 0x1F80, 0x0F00, 0x0600},
                 0, 0, 9};
// The arrow's 10 rows are followed by 26 more, 36 in all. The first two added mask rows are empty,
// so the screen must show through between the two parts.
const Shape kPick{Then(kArrowImage, {0x0000, 0x0000, 0x1E00, 0x1100, 0x1E00, 0x1000, 0x1000,
                                     0x0000, 0x1C00, 0x0800, 0x0800, 0x0800, 0x1C00, 0x0000,
                                     0x0E00, 0x1100, 0x1000, 0x1100, 0x0E00, 0x0000, 0x1100,
                                     0x1200, 0x1C00, 0x1200, 0x1100, 0x0000}),
                  Then(kArrowMask, {0x0000, 0x0000, 0x1E00, 0x3F00, 0x3F00, 0x3E00, 0x3000,
                                    0x3000, 0x1C00, 0x3C00, 0x1800, 0x1800, 0x1C00, 0x3C00,
                                    0x0E00, 0x1F00, 0x3300, 0x3100, 0x3F00, 0x1E00, 0x1100,
                                    0x3300, 0x3E00, 0x3E00, 0x3700, 0x3300}),
                  0, 0, 9};
const Shape kBusy{{0x0000, 0x3FE0, 0x0000, 0x0000, 0x0000, 0x0500, 0x0D80, 0x18C0, 0x2020, 0x0000,
                   0x0000},
                  {0x7FF0, 0x7FF0, 0x3FE0, 0x1FC0, 0x0F80, 0x0F80, 0x1FC0, 0x3FE0, 0x7FF0, 0x7FF0,
                   0x7FF0},
                  0, 0, 12};
// Indexed by the number given to SetCursor, so it needs an entry for each number below
// kNumCursors. Several numbers share the arrow; 2, 3, 6 and 10 have shapes of their own.
const Shape* const kShapes[] = {&kArrow, &kArrow, &kFill,  &kPen,   &kArrow, &kArrow,
                                &kPick,  &kArrow, &kArrow, &kArrow, &kBusy};

class Cursor : public ObjTest {
protected:
    // `start` with `shape` drawn with its hot spot at (x, y): where the mask
    // is set, the highest colour for an image bit, 0 for none.
    std::vector<uint8_t> WithCursor(const std::vector<uint8_t>& start, const Shape& shape, int x,
                                    int y) const {
        // The expected picture is painted in the same screen memory the cursor uses. What was
        // there is kept and put back at the end, or a later check that the cursor comes off would
        // see the model's pixels instead.
        const std::vector<uint8_t> now = Screen();
        SetScreen(start);
        for (size_t r = 0; r < shape.image.size(); ++r) {
            for (int c = 0; c < 16; ++c) {
                // For the fill can at (2, 3), row 15 column 5 lands on (2, 3) itself, while row 0
                // column 6 lands on (3, -12), which is off the screen and skipped below.
                const int px = x - shape.hotx + c, py = y - shape.hoty + int(r);
                // Clipping is to the whole screen and not to the current clip box, since the
                // cursor must ignore the current destination.
                if (!(shape.mask[r] & (0x8000 >> c)) || !BoxContains(&pcbm, int16_t(px), int16_t(py)))
                    continue;
                // A failure here points at the Shape table, not at the cursor code: a mask bit
                // lies at or beyond the stated width.
                EXPECT_LT(c, shape.w) << "mask wider than the shape";
                SetPix(pcbm, px, py, shape.image[r] & (0x8000 >> c) ? PixMask() : 0);
            }
        }
        const std::vector<uint8_t> want = Screen();
        SetScreen(now);
        return want;
    }
    // The cursor is on the screen with `shape` at (x, y), over `start`.
    ::testing::AssertionResult Showing(const std::vector<uint8_t>& start, const Shape& shape, int x,
                                       int y) const {
        // C++ does not fix which argument is evaluated first. Either order works because
        // WithCursor leaves the screen as it found it.
        return SameScreen(Screen(), WithCursor(start, shape, x, y));
    }
};

TEST_F(Cursor, EveryShapeDrawsThroughItsMaskAtItsHotSpotAndComesOff) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth + 40));
        NoiseScreen(rng);
        const std::vector<uint8_t> start = Screen();
        CursInit();
        EXPECT_TRUE(SameScreen(Screen(), start)) << "made, not shown";
        for (int16_t n = 0; n < kNumCursors; ++n) {
            // The cursor is hidden at this point, so choosing a shape must leave the screen alone
            // until CursOnAt shows it.
            SetCursor(n);
            EXPECT_EQ(curCursor, n);
            EXPECT_TRUE(SameScreen(Screen(), start)) << "a new shape is not shown yet";
            CursOnAt(60, 40);
            EXPECT_TRUE(Showing(start, *kShapes[n], 60, 40)) << "cursor " << n;
            // A move of (3, 5) makes the old and new places overlap, so pixels left from the first
            // drawing, or saved too early, would show up in the comparison.
            CursMove(63, 45);
            EXPECT_TRUE(Showing(start, *kShapes[n], 63, 45)) << "cursor " << n << " moved";
            CursOff();
            EXPECT_TRUE(SameScreen(Screen(), start)) << "cursor " << n << " off";
        }
    }
}

struct ArrowCase {
    const test::Mode* mode;
    int background;
    int colour;
};

TEST_F(Cursor, ArrowIsTheHighestColourWithABlackOutline) {
    // In the first case the background equals the arrow's own colour, so there only the outline
    // pixels set the arrow apart.
    const ArrowCase cases[] = {{&test::kCga2, 1, 1}, {&test::kCga4, 2, 3}, {&test::kTandy, 5, 15}};
    for (const ArrowCase& c : cases) {
        Enter(*c.mode);
        SetBitmap(&pcbm, int16_t(c.background));
        CursInit();
        CursOnAt(20, 30);
        EXPECT_EQ(Pix(pcbm, 20, 30), 0) << mode_.name << ": the outline at the hot spot";
        EXPECT_EQ(Pix(pcbm, 21, 31), c.colour) << mode_.name;
        EXPECT_EQ(Pix(pcbm, 24, 31), c.colour) << mode_.name;
        EXPECT_EQ(Pix(pcbm, 25, 31), 0) << mode_.name;
        // The mask's first row, 0xFC00, ends at column 5, so column 6 must keep the background.
        EXPECT_EQ(Pix(pcbm, 26, 30), c.background) << mode_.name << ": beyond the mask";
        EXPECT_EQ(Pix(pcbm, 19, 30), c.background) << mode_.name;
        CursOff();
    }
}

// The fill can's hot spot lies low in it: at the top-left corner of the
// screen it hangs off the top and the left edge, over row 0.
TEST_F(Cursor, HangingOffTheTopLeftCornerComesOffExactly) {
    for (const auto& mode : kModes) {
        Enter(mode);
        Rng rng(uint32_t(mode.wpl + 50));
        NoiseScreen(rng);
        const std::vector<uint8_t> start = Screen();
        CursInit();
        SetCursor(2);
        // No CursOff comes between the points, so each show must also take off the one before. At
        // (0, 0) only the last row is on the screen, a single pixel; at (4, 14) just one row and
        // one column are cut off.
        for (const Point at : {Point{2, 3}, Point{0, 0}, Point{4, 14}, Point{1, 2}}) {
            CursOnAt(at.x, at.y);
            EXPECT_TRUE(Showing(start, kFill, at.x, at.y)) << "at " << at.x << ", " << at.y;
        }
        CursOff();
        EXPECT_TRUE(SameScreen(Screen(), start));
    }
}

// --- the hide count --------------------------------------------------------------

TEST_F(Cursor, HidingNestsAndExtraShowsKeepTheCountAtZero) {
    Rng rng(1);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    CursOnAt(30, 20);
    CursOff();
    CursOff();
    // The count goes 1, 2 and back to 1 here; the cursor returns only when it reaches 0.
    CursOn();
    EXPECT_EQ(cursHide, 1);
    EXPECT_TRUE(SameScreen(Screen(), start)) << "still hidden";
    CursOn();
    EXPECT_EQ(cursHide, 0);
    EXPECT_TRUE(Showing(start, kArrow, 30, 20));
    CursOn();
    EXPECT_EQ(cursHide, 0);
    EXPECT_TRUE(Showing(start, kArrow, 30, 20)) << "shown again, in the same place";
    // One hide has to be enough, which holds only if the extra show above did not take the count
    // below 0.
    CursOff();
    EXPECT_TRUE(SameScreen(Screen(), start));
}

TEST_F(Cursor, WhileHiddenAMoveOnlyRecordsWhereToShow) {
    Rng rng(2);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    CursOnAt(30, 20);
    CursOff();
    CursMove(90, 70);
    EXPECT_TRUE(SameScreen(Screen(), start));
    EXPECT_EQ(cursob.x, 90);
    EXPECT_EQ(cursob.y, 70);
    CursOn();
    EXPECT_TRUE(Showing(start, kArrow, 90, 70));
}

TEST_F(Cursor, ShowForcesTheCountToZero) {
    Rng rng(3);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    CursOff();
    CursOff();
    CursOff();
    // Three hides are outstanding, and CursOnAt clears them all instead of undoing one.
    CursOnAt(12, 13);
    EXPECT_EQ(cursHide, 0);
    EXPECT_TRUE(Showing(start, kArrow, 12, 13));
}

TEST_F(Cursor, BusyTakesOneHideLevelAndShowsTheHourglass) {
    Rng rng(4);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    SetCursor(3);
    CursOnAt(50, 50);
    CursOff();
    // The hide above left the count at 1; BusyOn brings it to 0, which puts the hourglass up.
    // curCursor stays 3, so BusyOff knows which shape to return to.
    BusyOn();
    EXPECT_EQ(cursHide, 0);
    EXPECT_TRUE(Showing(start, kBusy, 50, 50));
    EXPECT_EQ(curCursor, 3);
    BusyOff();
    EXPECT_EQ(cursHide, 0);
    EXPECT_TRUE(Showing(start, kPen, 50, 50)) << "back to the cursor chosen last";
}

// Before any cursor exists there is nothing to show or take off.
TEST_F(Cursor, WithoutACursorMovingSaysSoAndHidingCountsOnly) {
    Rng rng(5);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    // The fixture sets actCurs to null and CursInit has not been called, so the move has no object
    // to work on and reports that.
    CursMove(10, 10);
    EXPECT_STREQ(DispErrText(), "CursMove:actCurs=NIL");
    CursOff();
    EXPECT_EQ(cursHide, 1);
    CursOn();
    CursShow();
    CursUnShow();
    EXPECT_EQ(cursHide, 0);
    EXPECT_TRUE(SameScreen(Screen(), start));
}

// --- where and how it draws ----------------------------------------------------

TEST_F(Cursor, DrawsOnTheWholeScreenWhateverTheDestination) {
    Rng rng(6);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    test::Guarded other(40, 10);
    const Box clip{0, 0, 8, 4};
    PushGrDest(&other.bm, &clip);
    // This lies far outside the 40 by 10 bitmap and its 8 by 4 clip box, so a cursor drawn through
    // the current destination would not appear here.
    CursOnAt(300, 190);  // the arrow runs off the bottom right
    EXPECT_TRUE(Showing(start, kArrow, 300, 190));
    CursMove(100, 100);
    EXPECT_TRUE(Showing(start, kArrow, 100, 100));
    EXPECT_EQ(curbm, &other.bm);
    EXPECT_EQ(clipBox.w, 8);
    EXPECT_EQ(clipBox.h, 4);
    CursOff();
    EXPECT_TRUE(SameScreen(Screen(), start));
    EXPECT_TRUE(other.GuardsIntact());
    // The bitmap must still be all zero: none of the showing, moving or hiding may have drawn in
    // it.
    EXPECT_EQ(Pixels(other.bm), std::vector<int>(size_t(other.bm.wpl * PPW * other.bm.h), 0));
    PopGrDest();
}

TEST_F(Cursor, ErasingNeverColoursTheCursor) {
    Rng rng(7);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    SetColor(1);
    erasing = 1;
    CursOnAt(40, 40);
    EXPECT_TRUE(Showing(start, kArrow, 40, 40));
    CursMove(44, 47);
    EXPECT_TRUE(Showing(start, kArrow, 44, 47));
    // The cursor has to ignore the erasing flag without leaving it changed for the caller.
    EXPECT_EQ(erasing, 1);
    CursOff();
    erasing = 0;
    EXPECT_TRUE(SameScreen(Screen(), start));
}

// --- memory short ---------------------------------------------------------------

TEST_F(Cursor, WithoutMemoryTheCursorIsAFrameUntilMemoryIsBack) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth + 60));
        NoiseScreen(rng);
        const std::vector<uint8_t> start = Screen();
        CursInit();
        // Memory is taken only after CursInit, so the cursor is first made normally and it is the
        // change of shape that finds no room.
        const std::vector<uint16_t> taken = TakeDosMemory();
        EXPECT_EQ(JamCursor(2), 0) << mode_.name << ": no room for the save-under";
        // Even when JamCursor fails there is still an active cursor, so the calls below have
        // something to show as a frame.
        EXPECT_EQ(actCurs, &cursob);
        CursOnAt(50, 60);
        EXPECT_TRUE(cursob.flags & obFrame) << mode_.name;
        CursMove(52, 61);
        CursOff();
        EXPECT_TRUE(SameScreen(Screen(), start)) << "the frame comes off exactly";
        // The blocks go back before SetCursor, which can then get its save-under and show the real
        // image again.
        GiveDosMemory(taken);
        SetCursor(2);
        CursOnAt(50, 60);
        EXPECT_TRUE(Showing(start, kFill, 50, 60));
        CursOff();
        FreeBMOB(&cursob);
    }
}

// A caller that has redrawn the screen under a cursor shown as a frame:
// when the cursor next shows as its image it must not pass for a frame.
TEST_F(Cursor, UnShowForgetsAFrameToo) {
    Rng rng(8);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    // Gives up the scratch bitmaps first, so that TakeDosMemory takes their room too and the show
    // has to fall back to the frame.
    BMOBEnd();
    const std::vector<uint16_t> taken = TakeDosMemory();
    CursOnAt(50, 60);
    // The frame is the arrow's box, 9 wide and 10 high, with its one-pixel edge inverted.
    EXPECT_TRUE(SameScreen(Screen(), Framed(start, Box{50, 60, 9, 10}, pcbm)));
    SetScreen(start);
    // The screen has already been put back, so the cursor must forget it was shown without
    // drawing. Inverting the frame again would leave marks.
    CursUnShow();
    GiveDosMemory(taken);
    CursMove(70, 80);
    // An exact match proves that obFrame is clear as well. With it still set, the next move could
    // take the image off as if it were a frame.
    EXPECT_EQ(cursob.flags, obShown);
    EXPECT_TRUE(Showing(start, kArrow, 70, 80));
    CursMove(72, 83);
    EXPECT_TRUE(Showing(start, kArrow, 72, 83));
    CursOff();
    EXPECT_TRUE(SameScreen(Screen(), start));
}

// --- objects over existing bitmaps ---------------------------------------------

TEST_F(Cursor, MadeObjectCanDeriveItsMaskFromTheImage) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth + 70));
        const int16_t xp = int16_t(rng.In(0, PixMask()));
        ASSERT_TRUE(NewBitmap(&image_, 13, 5));
        Randomize(image_, rng);
        // Set beforehand to prove that MakeBMOB clears the flags of an object that is used again.
        ob_.flags = obShown;
        // To derive a mask, the object must already point at the bitmap that will receive it; the
        // mask argument itself is null.
        ob_.mask = &mask_;
        ASSERT_TRUE(MakeBMOB(&ob_, 3, xp, &image_, nullptr, 1));
        EXPECT_EQ(ob_.image, &image_);
        EXPECT_EQ(ob_.mask, &mask_);
        EXPECT_EQ(ob_.flags, 0);
        EXPECT_EQ(image_.xpcol, xp);
        EXPECT_EQ(ob_.save.wpl, image_.wpl);
        EXPECT_EQ(ob_.save.h, image_.h);
        ASSERT_EQ(mask_.wpl, image_.wpl);
        ASSERT_EQ(mask_.h, image_.h);
        // Runs over whole words, so the spare pixels beyond column 12 are checked too.
        for (int y = 0; y < image_.h; ++y)
            for (int x = 0; x < image_.wpl * PPW; ++x)
                ASSERT_EQ(Pix(mask_, x, y), Pix(image_, x, y) == xp ? 0 : PixMask())
                    << mode_.name << " pixel " << x << ", " << y;

        // Without derive the mask given is the mask.
        ASSERT_TRUE(MakeBMOB(&ob_, 1, xp, &image_, nullptr, 0));
        // Without derive, the null argument replaces the pointer to mask_ left from the call
        // before.
        EXPECT_EQ(ob_.mask, nullptr);
        EXPECT_EQ(ob_.op, 1);
        // The object no longer points at mask_, so the bitmap is freed here directly.
        FreeBitmap(&mask_);
    }
}

// --- the paint window's cursor --------------------------------------------------

TEST_F(Cursor, PaintCursorOutsideThePaintWindowIsOnlyRemembered) {
    Rng rng(9);
    NoiseScreen(rng);
    const std::vector<uint8_t> start = Screen();
    CursInit();
    CursOnAt(40, 40);
    inside = 0;
    SetPaintCursor(2);
    EXPECT_EQ(curPaintCursor, 2);
    EXPECT_EQ(curCursor, 0);
    EXPECT_TRUE(Showing(start, kArrow, 40, 40));
    inside = 1;
    SetPaintCursor(6);
    inside = 0;
    EXPECT_EQ(curPaintCursor, 6);
    EXPECT_EQ(curCursor, 6);
    EXPECT_TRUE(SameScreen(Screen(), start)) << "the old shape is off, the new one not yet on";
    // The change of shape did not raise the hide count, so a plain move brings the new one up.
    CursMove(41, 41);
    EXPECT_TRUE(Showing(start, kPick, 41, 41));
}

struct PaintCursorCase {
    void (*choose)();
    int16_t pen;
    int16_t before;
    int16_t after;
};

TEST_F(Cursor, PaintCursorFollowsThePenForThePenAndTheArrow) {
    // DefaultPaintCursor goes by the pen alone: 3 for pen 0, 1 for the others here. ResetCursor
    // and TogCursor make that choice only when the cursor was 1 or 3; 2, 6 and 10 are kept.
    const PaintCursorCase cases[] = {
        {DefaultPaintCursor, 0, 6, 3},      {DefaultPaintCursor, 0x1003, 6, 1},
        {DefaultPaintCursor, -1, 3, 1},     {ResetCursor, 0, 1, 3},
        {ResetCursor, 0x2002, 3, 1},        {ResetCursor, 0x2002, 2, 2},
        {ResetCursor, 0, 6, 6},             {TogCursor, 0, 1, 3},
        {TogCursor, 0x3001, 3, 1},          {TogCursor, 0x3001, 10, 10},
    };
    CursInit();
    inside = 1;
    for (const PaintCursorCase& c : cases) {
        curpen = c.pen;
        curPaintCursor = c.before;
        c.choose();
        EXPECT_EQ(curPaintCursor, c.after) << "pen " << c.pen << ", before " << c.before;
        // The cursor in use must follow even where the paint cursor is kept. In the case with 2
        // before and after, curCursor is still 1 from the previous case and has to become 2.
        EXPECT_EQ(curCursor, c.after) << "pen " << c.pen << ", before " << c.before;
    }
    inside = 0;
    curpen = 0;
}

}  // namespace
}  // namespace kalido
