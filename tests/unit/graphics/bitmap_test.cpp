// The bitmap record: where memory comes from and goes back to, sizes per
// depth, copies, fills of the banked screen, recolouring, realignment and
// depth conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "tests/unit/graphics/gfx_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using test::GfxTest;
using test::Guarded;
using test::Rng;

// Each test fills a record, calls one bitmap function and then looks at the record, the pixels or
// the free memory. A record's seg and ytab steer the functions under test: seg 0 stands for no
// memory, kPlainRows for an ordinary block, kFixedRows for the hidden picture, and the screen's
// own table for banked rows. Tests that depend on a depth call Enter first, because PPW, the
// colour words and the screen record follow the mode.
class Bitmaps : public GfxTest {
protected:
    // Takes all of DOS memory, so that nothing more can be allocated.
    void ExhaustDos() {
        uint16_t got = 0;
        // One call need not empty DOS when its free memory lies in several blocks, so the request
        // is repeated until it returns 0.
        while (ALLOCSOME(0xFFFF, &got) != 0) {
        }
    }
};

TEST_F(Bitmaps, WordsPerRowHoldTheWidthAtAnyPhase) {
    struct Case {
        test::Mode mode;
        int16_t w, wpl;
    };
    // The row must hold w pixels starting at any pixel of a word, which is (w + 2 * (PPW - 1)) /
    // PPW words. At 16 pixels a word, w 16 gives 46 / 16 = 2, since a start at pixel 1 spills
    // over; w 17 gives 47 / 16, still 2. For 320 pixels at 4 a word it is 326 / 4 = 81.
    const Case cases[] = {{test::kCga2, 1, 1},  {test::kCga2, 16, 2}, {test::kCga2, 17, 2},
                          {test::kCga4, 8, 2},  {test::kCga4, 1, 1},  {test::kTandy, 4, 2},
                          {test::kTandy, 1, 1}, {test::kTandy, 320, 81}};
    for (const Case& c : cases) {
        Enter(c.mode);
        Bitmap bm;
        ASSERT_EQ(NewBitmap(&bm, c.w, 3), 1);
        EXPECT_EQ(bm.wpl, c.wpl) << c.mode.name << " w " << c.w;
        EXPECT_EQ(bm.w, c.w);
        EXPECT_EQ(bm.h, 3);
        EXPECT_EQ(bm.off, 0);
        EXPECT_EQ(bm.ytab, kPlainRows);
        EXPECT_EQ(FreeBitmap(&bm), 1);
        EXPECT_EQ(bm.seg, 0);
    }
}

TEST_F(Bitmaps, SameSizeKeepsItsBlockOtherSizeGetsANewOne) {
    Bitmap bm;
    ASSERT_EQ(AllocBM(&bm, 10, 10), 1);
    const uint16_t seg = bm.seg;
    // Values left by earlier use: a kept block must still come back with its other fields reset.
    bm.xpcol = 3;
    bm.x = 9;
    ASSERT_EQ(AllocBM(&bm, 10, 10), 1);
    EXPECT_EQ(bm.seg, seg);
    EXPECT_EQ(bm.xpcol, 0);
    EXPECT_EQ(bm.x, 0);
    ASSERT_EQ(AllocBM(&bm, 20, 10), 1);
    // The old block went back to DOS first, and DOS gave the same place again.
    EXPECT_EQ(bm.seg, seg);
    EXPECT_EQ(bm.wpl, 20);
    Bitmap other;
    ASSERT_EQ(AllocBM(&other, 10, 10), 1);
    // The first block is still held, so the new one has to lie above it.
    EXPECT_GT(other.seg, seg);
}

// A record with kFixedRows reports success whatever size is asked for, and not one byte of it
// changes. A caller that gets 1 here may therefore hold a bitmap of another size than it
// requested.
TEST_F(Bitmaps, HiddenPictureRecordIsNeverReplaced) {
    Bitmap hid = pcbm;
    hid.seg = 0x5000;
    hid.ytab = kFixedRows;
    const Bitmap before = hid;
    EXPECT_EQ(AllocBM(&hid, 3, 7), 1);
    EXPECT_EQ(std::memcmp(&hid, &before, sizeof hid), 0);
}

TEST_F(Bitmaps, NoBitmapBeyondOneSegment) {
    // 3 x 30000 words wrap a 16-bit product to a small block that the rows
    // would then overrun; 2 x 32000 words overflow the paragraph count.
    const uint16_t before = MEMAVAIL();
    Bitmap a, b;
    EXPECT_EQ(AllocBM(&a, 3, 30000), 0);
    EXPECT_EQ(AllocBM(&b, 2, 32000), 0);
    EXPECT_EQ(a.seg, 0);
    EXPECT_EQ(b.seg, 0);
    // A refused size must not keep any memory either.
    EXPECT_EQ(MEMAVAIL(), before);
    Bitmap full;
    EXPECT_EQ(AllocBM(&full, 128, 256), 1);  // exactly 64 KB still is one
    Bitmap none;
    EXPECT_EQ(AllocBM(&none, 4, 0), 0);
    // The product of two negative sizes is a harmless looking 16, so the signs have to be tested
    // before multiplying.
    EXPECT_EQ(AllocBM(&none, -4, -4), 0);
}

TEST_F(Bitmaps, NoMemoryIsAFailureWithoutAMessage) {
    ExhaustDos();
    // Empties the message text, so that anything found there later was put there by NewBitmap.
    DispErr("");
    Bitmap bm;
    EXPECT_EQ(NewBitmap(&bm, 10, 10), 0);
    EXPECT_EQ(bm.seg, 0);
    EXPECT_STREQ(DispErrText(), "");
}

// FreeBitmap answers 1 both for the screen and for a record without memory, so callers can free
// either without asking first. The screen's seg stays, because the record is still needed for
// drawing.
TEST_F(Bitmaps, FreeingLeavesAdapterMemoryAlone) {
    Bitmap screen = pcbm;
    EXPECT_EQ(FreeBitmap(&screen), 1);
    EXPECT_EQ(screen.seg, 0xB800);
    Bitmap empty;
    EXPECT_EQ(FreeBitmap(&empty), 1);
}

TEST_F(Bitmaps, FreeingNearHeapMemoryGivesItBack) {
    // 40 bytes are exactly the 2 words by 10 rows of the record made below.
    const uint16_t off = platform::NearAlloc(40);
    Bitmap bm;
    MakeBM(&bm, datseg, off, 2, 0, 0, 16, 10, kPlainRows);
    EXPECT_EQ(FreeBitmap(&bm), 1);
    EXPECT_EQ(bm.seg, 0);
    EXPECT_EQ(bm.off, 0);
    // Getting the same offset again shows that the block really went back to the near heap, not
    // just that the record was cleared.
    EXPECT_EQ(platform::NearAlloc(40), off);
}

// Clearing seg after a failed free keeps a later call from trying the same bad block again.
// DupBitmap words its own message and still goes on to take over the source's memory.
TEST_F(Bitmaps, RefusedFreeIsReportedAndTheRecordClearedAnyway) {
    Bitmap bm;
    MakeBM(&bm, 0x5003, 0, 2, 0, 0, 16, 10, kPlainRows);  // no DOS block starts there
    EXPECT_EQ(FreeBitmap(&bm), 0);
    EXPECT_STREQ(DispErrText(), "Free Error in FreeBitmap");
    EXPECT_EQ(bm.seg, 0);
    MakeBM(&bm, 0x5003, 0, 2, 0, 0, 16, 10, kPlainRows);
    Bitmap src;
    ASSERT_EQ(NewBitmap(&src, 16, 4), 1);
    DupBitmap(&src, &bm);
    EXPECT_STREQ(DispErrText(), "Free Error in DupBitmap");
    EXPECT_EQ(bm.seg, src.seg);
}

// Afterwards both records name one block, so only one of them may be freed. The target's old block
// must be released before its seg is overwritten, or nothing would know of it any more.
TEST_F(Bitmaps, DupSharesMemoryAfterFreeingTheOld) {
    Bitmap a, b;
    ASSERT_EQ(NewBitmap(&a, 16, 4), 1);
    ASSERT_EQ(NewBitmap(&b, 16, 4), 1);
    const uint16_t b_seg = b.seg;
    DupBitmap(&a, &b);
    EXPECT_EQ(b.seg, a.seg);
    Bitmap c;
    ASSERT_EQ(NewBitmap(&c, 16, 4), 1);
    EXPECT_EQ(c.seg, b_seg);  // b's old block was free to be given again
}

TEST_F(Bitmaps, CopyBitmapFromPlainAndFromTheScreen) {
    for (const test::Mode& mode : test::kDepths) {
        Enter(mode);
        Rng rng(3);
        Guarded src(50, 6);
        Randomize(src.bm, rng);
        // Values other than the defaults, so that a copy which moved only the pixels would be
        // noticed.
        src.bm.align = 2;
        src.bm.xpcol = 1;
        Bitmap copy;
        ASSERT_EQ(CopyBitmap(&src.bm, &copy), 1);
        EXPECT_EQ(copy.align, 2);
        EXPECT_EQ(copy.xpcol, 1);
        EXPECT_EQ(Pixels(copy), Pixels(src.bm)) << mode.name;
        Randomize(pcbm, rng);
        Bitmap shot;
        ASSERT_EQ(CopyBitmap(&pcbm, &shot), 1);
        // The copy of the screen has its rows one after another, so the two are compared pixel by
        // pixel and not as raw bytes.
        EXPECT_EQ(shot.ytab, kPlainRows);
        EXPECT_EQ(Pixels(shot), Pixels(pcbm)) << mode.name;
    }
}

TEST_F(Bitmaps, ScreenFillLeavesTheGapsBetweenBanks) {
    for (const test::Mode& mode : test::kModes) {
        Enter(mode);
        // The marker byte goes into the gaps too, where it must survive the fill.
        std::memset(platform::MemPtr(mode.seg, 0), 0x5A, ScreenBytes());
        SetBitmap(&pcbm, 3);
        const uint32_t bank_bytes = uint32_t(2 * WrdsPerBank());
        // For kCga4 this is 2 * 40 * 200 / 2 = 8000 bytes used in each bank of 8192, which leaves
        // the 192 checked at the end.
        EXPECT_EQ(bank_bytes, uint32_t(2 * mode.wpl * mode.rows / mode.nbanks));
        const uint8_t fill = uint8_t(compcolw(3));
        for (int b = 0; b < mode.nbanks; ++b) {
            // A segment step is 16 bytes, so a bank of 0x2000 bytes lies 0x200 segments after the
            // one before it.
            const uint8_t* bank = platform::MemPtr(uint16_t(mode.seg + b * (mode.banksz / 16)), 0);
            for (uint32_t i = 0; i < mode.banksz; ++i)
                ASSERT_EQ(bank[i], i < bank_bytes ? fill : 0x5A) << mode.name << " bank " << b << " byte " << i;
        }
    }
    Enter(test::kCga4);
    EXPECT_EQ(0x2000 - 2 * WrdsPerBank(), 192);
}

TEST_F(Bitmaps, PlainFillCoversItsRowsOnly) {
    Enter(test::kTandy);
    Guarded g(30, 5);
    SetBitmap(&g.bm, 6);
    // The fill works on whole words, so the pixels between w and the end of the row's last word
    // are filled as well.
    for (int x = 0; x < g.bm.wpl * PPW; ++x) EXPECT_EQ(Pix(g.bm, x, 4), 6);
    EXPECT_TRUE(g.GuardsIntact());
    const auto vectors = Snap(0, 0, 0x400);
    Bitmap empty;
    SetBitmap(&empty, 6);  // nothing to fill, and nothing at 0000:0000 changes
    EXPECT_EQ(Snap(0, 0, 0x400), vectors);
}

TEST_F(Bitmaps, ChangedColoursAreJudgedAsTheyWere) {
    Enter(test::kTandy);
    Guarded g(16, 1);
    for (int x = 0; x < 16; ++x) SetPix(g.bm, x, 0, x % 4);
    // The pairs chain on purpose: a 1 must become 2 and stop there, not be taken on to 3 by the
    // second pair. Each pixel is compared with its old colour.
    const int16_t from1[] = {1, 2}, to1[] = {2, 3};
    BMChgCol(&g.bm, 2, from1, to1);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pix(g.bm, x, 0), x % 4 == 0 ? 0 : x % 4 == 3 ? 3 : x % 4 + 1) << x;
    // The later pair wins when a colour is listed twice.
    for (int x = 0; x < 16; ++x) SetPix(g.bm, x, 0, 1);
    const int16_t from2[] = {1, 1}, to2[] = {2, 3};
    BMChgCol(&g.bm, 2, from2, to2);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pix(g.bm, x, 0), 3);
}

TEST_F(Bitmaps, ChangedColoursThenFixTheSpareEdge) {
    Enter(test::kCga4);
    Guarded g(5, 2);
    SetBitmap(&g.bm, 1);
    g.bm.xpcol = 2;
    const int16_t from[] = {1}, to[] = {3};
    BMChgCol(&g.bm, 1, from, to);
    // Pixels 0 to 4 are the picture and go from 1 to 3. Those from 5 on are spare and end in the
    // transparent colour 2, whatever the exchange made of them.
    for (int x = 0; x < g.bm.wpl * PPW; ++x) EXPECT_EQ(Pix(g.bm, x, 1), x < 5 ? 3 : 2) << x;
    EXPECT_TRUE(g.GuardsIntact());
    EXPECT_EQ(curmode, 3);  // the edge fill's mode was temporary
    EXPECT_EQ(curbm, &pcbm);
}

TEST_F(Bitmaps, TranslateIntoAFreshRecordOrAcrossScreens) {
    Enter(test::kCga4);
    uint8_t invert[256];
    // One table entry translates a whole byte of pixels. Four pixels of colour 1 are 0x55, which
    // turns into 0xAA, four of colour 2.
    for (int i = 0; i < 256; ++i) invert[i] = uint8_t(~i);
    Guarded g(20, 3);
    SetBitmap(&g.bm, 1);
    Bitmap out;
    XlatBM(&g.bm, &out, invert);
    ASSERT_NE(out.seg, 0);
    EXPECT_EQ(Pix(out, 7, 2), 2);
    // A screen-layout source goes only to a screen-layout destination.
    SetBitmap(&pcbm, 1);
    Bitmap plain;
    XlatBM(&pcbm, &plain, invert);
    EXPECT_EQ(plain.seg, 0);
    XlatBM(&pcbm, &pcbm, invert);
    // The last pixel of the last row, which lies in the second bank, shows that the translation
    // reached every bank.
    EXPECT_EQ(Pix(pcbm, 319, 199), 2);
}

TEST_F(Bitmaps, TranslateWithoutMemoryLeavesTheVectorTableAlone) {
    // The mask of a new cursor is translated into a record of its own; when
    // DOS has no block for it, the bytes must not land at 0000:0000.
    Guarded g(64, 8);
    SetBitmap(&g.bm, 3);
    ExhaustDos();
    // Taken after the memory is used up, so that only what XlatBM does can make a difference.
    const auto vectors = Snap(0, 0, 0x400);
    Bitmap mask;
    XlatBM(&g.bm, &mask, xpmask);
    EXPECT_EQ(mask.seg, 0);
    EXPECT_EQ(Snap(0, 0, 0x400), vectors);
}

TEST_F(Bitmaps, AlignShiftsTheWholeRunAndBack) {
    for (const test::Mode& mode : test::kDepths) {
        Enter(mode);
        Rng rng(8);
        Guarded g(int16_t(3 * PPW), 4);
        Randomize(g.bm, rng);
        const std::vector<int> before = Pixels(g.bm);
        const int across = g.bm.wpl * PPW;
        // The phase is taken modulo PPW, so PPW + 3 means 3. The bitmap is moved as one run of
        // pixels, so what leaves the end of a row enters the start of the next.
        AlignBM(&g.bm, int16_t(PPW + 3), compcolw(1));
        EXPECT_EQ(g.bm.align, 3);
        const std::vector<int> after = Pixels(g.bm);
        // One run: pixel q moves to q + 3, the first three from the fill.
        for (size_t q = 0; q + 3 < before.size(); ++q) ASSERT_EQ(after[q + 3], before[q]) << mode.name << " " << q;
        for (int q = 0; q < 3; ++q) EXPECT_EQ(after[size_t(q)], 1 & PixMask());
        AlignBM(&g.bm, 0, compcolw(2));
        const std::vector<int> back = Pixels(g.bm);
        for (size_t q = 0; q + 3 < before.size(); ++q) ASSERT_EQ(back[q], before[q]);
        // The last three pixels were pushed out by the first shift and can't return; the second
        // fill colour takes their place.
        for (int q = 1; q <= 3; ++q) EXPECT_EQ(back[back.size() - size_t(q)], 2 & PixMask());
        EXPECT_EQ(across * g.bm.h, int(before.size()));
        EXPECT_TRUE(g.GuardsIntact());
    }
}

TEST_F(Bitmaps, DeeperCopyWidensEveryPixel) {
    struct Case {
        int16_t from, to, pixel, want;
    };
    // Depths 0, 1 and 2 have 1, 2 and 4 bits a pixel, and a pixel's bits are repeated to fill the
    // wider one. From 1 to 2, colour 2 is binary 10 and becomes 1010, which is 10.
    const Case cases[] = {{0, 2, 1, 15}, {0, 1, 1, 3}, {1, 2, 2, 10}, {1, 2, 3, 15}, {0, 2, 0, 0}};
    for (const Case& c : cases) {
        // A near-heap source of depth `from`.
        Enter(c.from == 0 ? test::kCga2 : test::kCga4);
        const uint16_t off = platform::NearAlloc(8);
        Bitmap src;
        MakeBM(&src, datseg, off, 2, 0, 0, 12, 2, kPlainRows);
        src.xpcol = 1;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2 * PPW; ++x) SetPix(src, x, y, x == 5 ? c.pixel : 0);
        Bitmap dst;
        ASSERT_EQ(BMCvtRes(&src, &dst, c.from, c.to), 1);
        EXPECT_EQ(dst.seg, datseg);
        // The pixel count stays the same while each step doubles the bits, so 2 words become 4
        // after one step and 8 after two.
        EXPECT_EQ(dst.wpl, 2 << (c.to - c.from));
        EXPECT_EQ(dst.w, 12);
        EXPECT_EQ(dst.xpcol, 1);
        // Pix reads at the depth of the current mode, so the mode must match the converted bitmap
        // before it is read.
        Enter(c.to == 1 ? test::kCga4 : test::kTandy);
        for (int x = 0; x < 12; ++x) EXPECT_EQ(Pix(dst, x, 1), x == 5 ? c.want : 0) << c.from << "->" << c.to;
    }
}

TEST_F(Bitmaps, ShallowerConversionDoesNothing) {
    Enter(test::kTandy);
    Guarded g(8, 1);
    Bitmap dst;
    // A return of 1 does not promise a bitmap: going to fewer bits leaves dst empty, and only its
    // seg tells.
    EXPECT_EQ(BMCvtRes(&g.bm, &dst, 2, 0), 1);
    EXPECT_EQ(dst.seg, 0);
    EXPECT_EQ(BMCvtRes(&g.bm, &dst, 2, 2), 1);  // a plain copy
    EXPECT_NE(dst.seg, 0);
}

TEST_F(Bitmaps, ExpansionTablesDoubleBitsOrBitPairs) {
    uint16_t t[256];
    BldExpTab(t, 0);
    EXPECT_EQ(t[0x10], 0x0003);  // high nibble first in memory
    EXPECT_EQ(t[0x01], 0x0300);
    // 0xA is 1010 and doubles to 11001100, 0xCC in the low byte; 5 is 0101 and gives 0x33 in the
    // high byte.
    EXPECT_EQ(t[0xA5], 0x33CC);
    BldExpTab(t, 1);
    // Now pairs are repeated: 0x1F holds pixels 0, 1, 3, 3, which become 0, 5, 15, 15, or the
    // bytes 05 FF in memory.
    EXPECT_EQ(t[0x1F], 0xFF05);
    EXPECT_EQ(t[0x40], 0x0050);
}

TEST_F(Bitmaps, ScreenRecordIsTheOnlyBankedOne) {
    EXPECT_EQ(PCTypeBM(&pcbm), 1);
    Guarded g(8, 1);
    EXPECT_EQ(PCTypeBM(&g.bm), 0);
    // It shares the screen's segment, so the answer has to come from the row table and not from
    // seg.
    Bitmap hid = pcbm;
    hid.ytab = kFixedRows;
    EXPECT_EQ(PCTypeBM(&hid), 0);
}

}  // namespace
}  // namespace kalido
