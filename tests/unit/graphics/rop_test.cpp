// Raster operations against a pixel-by-pixel model: the aligned fast path
// against the skewing general path, every combining code, whole-word copies
// clipped to the pixel, byte copies, transparent copies and BitmapOp, in
// every depth, on plain bitmaps and on the banked screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/raster.h"
#include "graphics/rop.h"
#include "paint/paintw.h"
#include "platform/machine.h"
#include "tests/unit/graphics/gfx_fixture.h"

namespace kalido {
namespace {

using test::GfxTest;
using test::Guarded;
using test::Rng;

// The result of raster op `op` on one pixel (c: the pattern pixel for op 6).
int RopPixel(int op, int s, int d, int c, int mask) {
    // Ops 0, 3 and 5 fall to the default and copy. Op 6 chooses bit by bit: with s = 1, c = 2 and
    // d = 3, bit 0 comes from the pattern (0) and bit 1 from the destination (1), giving 2.
    switch (op) {
    case 1: return s ^ d;
    case 2: return s | d;
    case 4: return s & d;
    case 6: return ((s & c) | (~s & d)) & mask;
    default: return s;
    }
}

// Shared by all the raster tests: it supplies source and destination bitmaps, the memory region to
// compare, a pixel model of RasterOp and a generator of random transfers that are run against that
// model.
class RasterOps : public GfxTest {
protected:
    // A bitmap to read from: plain with guards, plain in the near heap at an
    // odd place, or the screen.
    struct Source {
        Bitmap* bm;
        bool screen;
    };

    // Region of a destination for the byte-for-byte comparison.
    struct Region {
        uint16_t seg, off;
        // Needs more than 16 bits: the two banks of 0x8000 bytes in kTec320 and kTec640 make
        // 0x10000.
        uint32_t bytes;
    };
    Region RegionOf(const Guarded& g) const {
        // Starts at the guard paragraph before the bitmap. The 48 extra bytes cover both guard
        // paragraphs and the padding that rounds the bitmap up to a paragraph, so a stray write
        // into a guard shows up as a difference.
        return Region{uint16_t(g.bm.seg - 1), 0, uint32_t(2 * g.bm.wpl * g.bm.h) + 48};
    }
    // Takes in the bytes of each bank that belong to no row, so writes that miss the rows are
    // noticed as well.
    Region ScreenRegion() const { return Region{pcbm.seg, 0, ScreenBytes()}; }

    Bitmap NearBitmap(int16_t w, int16_t h) {
        // The most words that w pixels can touch at any starting phase. With 16 pixels to a word,
        // 1 pixel needs (1 + 30) >> 4 = 1 word, but 2 pixels need 2, since they may straddle a
        // boundary.
        const int16_t wpl = int16_t((w + 2 * (PPW - 1)) >> LGPPW);
        platform::NearAlloc(6);  // so the bitmap does not start on a round offset
        const uint16_t off = platform::NearAlloc(uint16_t(2 * wpl * h));
        EXPECT_NE(off, 0);
        Bitmap bm;
        // The bitmap shares the data segment and has a nonzero offset, unlike the Guarded ones, so
        // a routine that ignores off fails here. It has no guard bytes.
        MakeBM(&bm, platform::DataSeg(), off, wpl, 0, 0, w, h, kPlainRows);
        return bm;
    }

    // The model of RasterOp.
    void ModelRop(const Bitmap& src, int sx, int sy, const Bitmap& dst, int dx, int dy, int w, int h,
                  const Box* clip, int op) const {
        Box r{int16_t(dx), int16_t(dy), int16_t(w), int16_t(h)};
        // An empty intersection draws nothing at all.
        if (clip && !BoxAnd(&r, &r, clip)) return;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                // The source position is worked out from the unclipped dx and dy, so clipping cuts
                // pixels away without shifting the rest: with sx = 3 and dx = 0, a clip starting
                // at x = 10 reads source pixel 13 first.
                const int s = Pix(src, sx + x - dx, sy + y - dy);
                // The pattern is tied to destination coordinates and repeats every four rows, so
                // it does not move with the source or the clip.
                SetPix(dst, x, y, RopPixel(op, s, Pix(dst, x, y), WordPix(curpat[y & 3], x), PixMask()));
            }
        }
    }

    // One random RasterOp between random bitmaps, checked against the model.
    void RandomRop(Rng& rng, int op, Guarded& plain_src, Bitmap& near_src, Guarded& plain_dst) {
        const int pick = rng.In(0, 2);
        const Bitmap* src = pick == 0 ? &plain_src.bm : pick == 1 ? &near_src : &pcbm;
        // A screen source never goes with a screen destination. The model reads and writes pixel
        // by pixel, so an overlap would make its result depend on the drawing order.
        const bool dst_screen = src != &pcbm && rng.In(0, 1);
        const Bitmap* dst = dst_screen ? &pcbm : &plain_dst.bm;
        const Region region = dst_screen ? ScreenRegion() : RegionOf(plain_dst);
        const int src_across = src->wpl * PPW, dst_across = dst->wpl * PPW;
        // At most three quarters of the narrower row, which leaves room for the start positions,
        // and so the phases, to vary.
        const int w = rng.In(1, std::min(src_across, dst_across) * 3 / 4);
        const int h = rng.In(1, std::min<int>(std::min(src->h, dst->h), 12));
        int sx = rng.In(0, src_across - w), dx = rng.In(0, dst_across - w);
        // With 16 pixels to a word, dx = 40 and sx = 21 become dx = 32 + 5 = 37, and both start at
        // phase 5.
        if (rng.In(0, 2) == 0) dx = (dx & ~PPWM1) | (sx & PPWM1);  // same phase: the fast path for op 0
        const int sy = rng.In(0, src->h - h), dy = rng.In(0, dst->h - h);
        // Width and height may come out as 0, so empty clips are tried too. The box is drawn even
        // when it goes unused, which keeps the sequence of random numbers the same either way.
        Box clip{int16_t(rng.In(0, dst_across / 2)), int16_t(rng.In(0, dst->h / 2)),
                 int16_t(rng.In(0, dst_across)), int16_t(rng.In(0, dst->h))};
        const Box* c = rng.In(0, 1) ? &clip : nullptr;
        // These draws come after the geometry is settled. Ops 0 and 3 skip them, so two generators
        // with the same seed give both ops the same transfer.
        if (op == 6) {
            if (rng.In(0, 1)) {
                SetWPat(int16_t(rng.Next()));
            } else {
                // An earlier round may have left a pattern in the colour words; with solidCol
                // cleared, SetColor has to rebuild them.
                solidCol = 0;
                SetColor(int16_t(rng.In(0, PIXMASK)));
            }
        }
        char what[96];
        std::snprintf(what, sizeof what, "op %d from %d (%d,%d) to %s (%d,%d) %dx%d clip %d", op, pick,
                      sx, sy, dst_screen ? "screen" : "plain", dx, dy, w, h, c != nullptr);
        // Both runs start from the same destination bytes, and the model's result is what stays in
        // memory afterwards. The pattern must be set by now, because RasterOp and the model both
        // use it.
        ExpectLikeModel(
            region.seg, region.off, region.bytes,
            [&] {
                RasterOp(src, int16_t(sx), int16_t(sy), dst, int16_t(dx), int16_t(dy), int16_t(w),
                         int16_t(h), c, int16_t(op));
            },
            [&] { ModelRop(*src, sx, sy, *dst, dx, dy, w, h, c, op); }, what);
    }

    // Enters each mode in turn, which resets the graphics globals before the callback runs. It
    // stops after the first mode with a failure, so one fault is not reported again for the modes
    // that follow.
    template <typename Each>
    void EveryMode(Each each) {
        for (const test::Mode& mode : test::kModes) {
            Enter(mode);
            each(mode);
            if (HasFailure()) return;
        }
    }
};

TEST_F(RasterOps, AlignedFastPathAndSkewingPathBothMatchTheModel) {
    // op 0 takes the whole-word path when the phases agree; op 3 is the same
    // copy through the skewing row engine.
    EveryMode([&](const test::Mode& mode) {
        // The bitmaps are made inside the callback because their sizes depend on NWIDE and PPW,
        // which belong to the mode just entered.
        Guarded src(int16_t(NWIDE / 2), 30), dst(int16_t(NWIDE / 2 + 5), 30);
        Bitmap near = NearBitmap(int16_t(NWIDE / 3), 20);
        for (int i = 0; i < 120 && !HasFailure(); ++i) {
            // Each round is seeded from its own number and the mode, so a failing round does not
            // depend on the rounds before it.
            Rng rng(uint32_t(i) * 31u + uint32_t(mode.wpl));
            Randomize(src.bm, rng);
            Randomize(near, rng);
            Randomize(dst.bm, rng);
            Randomize(pcbm, rng);
            const uint32_t seed = rng.Next();
            // Two generators with one seed choose the same bitmaps, rectangles and clip, so the
            // two paths are compared on identical transfers.
            Rng a(seed), b(seed);
            RandomRop(a, 0, src, near, dst);
            RandomRop(b, 3, src, near, dst);
        }
        // The guards of the source lie outside the compared region, so they are checked separately
        // here.
        EXPECT_TRUE(src.GuardsIntact() && dst.GuardsIntact()) << mode.name;
    });
}

TEST_F(RasterOps, EveryCombiningCodeMatchesTheModel) {
    EveryMode([&](const test::Mode& mode) {
        Guarded src(int16_t(NWIDE / 2), 24), dst(int16_t(NWIDE / 2 + 9), 24);
        Bitmap near = NearBitmap(int16_t(NWIDE / 4), 16);
        for (int i = 0; i < 140 && !HasFailure(); ++i) {
            // Modes of equal depth share their seeds, while the step of 1000 keeps the 140 rounds
            // of different depths apart.
            Rng rng(uint32_t(i) + 1000u * uint32_t(mode.depth));
            Randomize(src.bm, rng);
            Randomize(near, rng);
            Randomize(dst.bm, rng);
            Randomize(pcbm, rng);
            // Codes 0 ... 6 get 20 rounds each. The model treats 3 and 5 as plain copies, like 0.
            RandomRop(rng, i % 7, src, near, dst);
        }
        EXPECT_TRUE(src.GuardsIntact() && dst.GuardsIntact()) << mode.name;
    });
}

TEST_F(RasterOps, PreloadOnlyWhenTheFirstSourcePhaseReachesTheDifference) {
    Enter(test::kCga2);
    Guarded src(64, 1), dst(64, 1);
    Rng rng(5);
    Randomize(src.bm, rng);
    // Phase 3 to phase 0: the first destination word needs the first two source words.
    RasterOp(&src.bm, 3, 0, &dst.bm, 0, 0, 30, 1, nullptr, 3);
    // PRELOAD is a global of the row engine, so it can be read after the call to see which way the
    // transfer was set up.
    EXPECT_EQ(PRELOAD, 1);
    for (int x = 0; x < 30; ++x) ASSERT_EQ(Pix(dst.bm, x, 0), Pix(src.bm, x + 3, 0)) << x;
    // Phase 3 to phase 5: the source is behind, so no word is read ahead.
    RasterOp(&src.bm, 3, 0, &dst.bm, 5, 0, 30, 1, nullptr, 3);
    // Destination pixels 5 ... 15 come from source pixels 3 ... 13, all of them in the first
    // source word.
    EXPECT_EQ(PRELOAD, 0);
    for (int x = 5; x < 35; ++x) ASSERT_EQ(Pix(dst.bm, x, 0), Pix(src.bm, x - 2, 0)) << x;
}

TEST_F(RasterOps, SkewedCopyReadsNoWordPastTheSourceRectangle) {
    // The source's last word is the last word of its segment: a row routine
    // that read one word more would have to wrap and would drop the row.
    Enter(test::kCga2);
    Bitmap src;
    // Four words from offset 0xFFF8 occupy 0xFFF8 ... 0xFFFF, the very end of the segment.
    MakeBM(&src, 0x9000, 0xFFF8, 4, 0, 0, 64, 1, kPlainRows);
    Rng rng(9);
    Randomize(src, rng);
    Guarded dst(64, 1);
    struct Case {
        int16_t sx, dx, w, preload;
    };
    // All three read from the last word, pixels 48 ... 63. The first has a phase difference that
    // would call for a following word, but its rectangle ends at pixel 60. The second spreads one
    // source word over two destination words. The third ends on the segment's last pixel.
    const Case cases[] = {{51, 0, 10, 1}, {48, 5, 12, 0}, {62, 1, 2, 1}};
    for (const Case& c : cases) {
        // Clears what the previous case drew, so that old pixels cannot satisfy the check.
        std::memset(platform::MemPtr(dst.bm.seg, 0), 0, 8);
        RasterOp(&src, c.sx, 0, &dst.bm, c.dx, 0, c.w, 1, nullptr, 3);
        EXPECT_EQ(PRELOAD, c.preload);
        for (int i = 0; i < c.w; ++i)
            EXPECT_EQ(Pix(dst.bm, c.dx + i, 0), Pix(src, c.sx + i, 0)) << "from " << c.sx << " pixel " << i;
    }
}

TEST_F(RasterOps, StencilPaintsTheRowsPatternWhereTheSourceIsSet) {
    Enter(test::kTandy);
    Guarded src(8, 4), dst(8, 4);
    // Colour 15 has all four bits set and so lets the whole pattern pixel through; colour 0 has
    // none and keeps the destination's 7.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) SetPix(src.bm, x, y, x < 4 ? 15 : 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) SetPix(dst.bm, x, y, 7);
    // Each hexadecimal digit is the colour of one row, lowest digit first: row 0 paints 1 and row
    // 3 paints 4.
    SetWPat(0x4321);
    RasterOp(&src.bm, 0, 0, &dst.bm, 0, 0, 8, 4, nullptr, 6);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Pix(dst.bm, x, y), x < 4 ? y + 1 : 7) << x << "," << y;
}

TEST_F(RasterOps, WideTransferBeyondTheMaskArrayStaysInItsRows) {
    // Wider than the 160 words of the screen's widest row: a brush stretched
    // long and thin can be this wide, and its edge masks must not overrun.
    Enter(test::kCga2);
    // At one bit per pixel this takes (4000 + 30) >> 4 = 251 words a row.
    Guarded src(4000, 2), dst(4000, 2);
    Rng rng(11);
    Randomize(src.bm, rng);
    // A marked block in the data segment, to catch edge masks written beyond their array into the
    // near heap.
    const uint16_t neighbour = platform::NearAlloc(64);
    std::memset(platform::MemPtr(platform::DataSeg(), neighbour), 0x5A, 64);
    // The destination starts zeroed, so combining with OR must leave an exact copy of the source.
    // The call covers destination pixels 1 ... 3990, and the pixels on either side are checked
    // below.
    EXPECT_EQ(RasterOp(&src.bm, 3, 0, &dst.bm, 1, 0, 3990, 2, nullptr, 2), 0);
    for (int x = 1; x < 3991; ++x) ASSERT_EQ(Pix(dst.bm, x, 1), Pix(src.bm, x + 2, 1)) << x;
    EXPECT_EQ(Pix(dst.bm, 0, 0), 0);
    EXPECT_EQ(Pix(dst.bm, 3991, 0), 0);
    EXPECT_TRUE(dst.GuardsIntact());
    for (int i = 0; i < 64; ++i) ASSERT_EQ(platform::Peek(platform::DataSeg(), uint16_t(neighbour + i)), 0x5A);
}

TEST_F(RasterOps, NoMemoryAnswersOne) {
    // This bitmap is given no storage. It is tried as source and as destination, through op 0 and
    // op 3, and the answer has to be 1 each time.
    Bitmap empty;
    Guarded g(16, 1);
    EXPECT_EQ(RasterOp(&empty, 0, 0, &g.bm, 0, 0, 8, 1, nullptr, 0), 1);
    EXPECT_EQ(RasterOp(&g.bm, 0, 0, &empty, 0, 0, 8, 1, nullptr, 3), 1);
    EXPECT_EQ(WordBlt(&empty, 0, 0, &g.bm, 0, 0, 1, 1, nullptr), 1);
}

// --- WordBlt -----------------------------------------------------------------

class WordCopy : public RasterOps {
protected:
    // The model: whole bytes from (sxb, sy), only the pixels inside clip change.
    void ModelWordBlt(const Bitmap& src, int sxb, int sy, const Bitmap& dst, int dxb, int dy, int nwords,
                      int nrows, const Box* clip) const {
        // Columns count bytes while the width counts words, hence 2 * nwords bytes a row. A run
        // may therefore start on an odd byte.
        for (int r = 0; r < nrows; ++r) {
            for (int i = 0; i < 2 * nwords; ++i) {
                for (int j = 0; j < Ppb(); ++j) {
                    // Source and destination use the same j, so pixels never shift within a byte.
                    // With 4 pixels to a byte, dxb = 3, i = 2 and j = 1 give x = 21.
                    const int x = (dxb + i) * Ppb() + j, y = dy + r;
                    if (clip && !BoxContains(clip, int16_t(x), int16_t(y))) continue;
                    SetPix(dst, x, y, Pix(src, (sxb + i) * Ppb() + j, sy + r));
                }
            }
        }
    }
};

TEST_F(WordCopy, ClipsExactlyToThePixel) {
    EveryMode([&](const test::Mode& mode) {
        Guarded src(int16_t(NWIDE / 2), 20), dst(int16_t(NWIDE / 2), 20);
        for (int i = 0; i < 150 && !HasFailure(); ++i) {
            Rng rng(uint32_t(i) + 7u * uint32_t(mode.wpl));
            Randomize(src.bm, rng);
            Randomize(dst.bm, rng);
            Randomize(pcbm, rng);
            const bool to_screen = rng.In(0, 1);
            // A copy to the screen reads the plain bitmap, so source and destination are never the
            // same memory.
            const Bitmap* from = to_screen ? &src.bm : (rng.In(0, 1) ? &pcbm : &src.bm);
            const Bitmap* to = to_screen ? &pcbm : &dst.bm;
            const Region region = to_screen ? ScreenRegion() : RegionOf(dst);
            // One word less than the narrower row, so that the byte columns chosen below have room
            // to be odd.
            const int nwords = rng.In(1, std::min(from->wpl, to->wpl) - 1);
            const int nrows = rng.In(1, 10);
            // The upper limits keep the run within its row: the last start column plus 2 * nwords
            // bytes is exactly the row length.
            const int sxb = rng.In(0, 2 * (from->wpl - nwords)), dxb = rng.In(0, 2 * (to->wpl - nwords));
            const int sy = rng.In(0, from->h - nrows), dy = rng.In(0, to->h - nrows);
            // Width of the run in pixels, used to place the clip edges around it.
            const int span = 2 * nwords * Ppb();
            // Clip edges near the run's own edges, inside words and outside them.
            const Box clip{int16_t(dxb * Ppb() + rng.In(-PPW, span / 2)), int16_t(dy + rng.In(-2, 2)),
                           int16_t(rng.In(0, span + 2 * PPW)), int16_t(rng.In(0, nrows + 2))};
            const Box* c = rng.In(0, 3) ? &clip : nullptr;
            ExpectLikeModel(
                region.seg, region.off, region.bytes,
                [&] {
                    WordBlt(from, int16_t(sxb), int16_t(sy), to, int16_t(dxb), int16_t(dy),
                            int16_t(nwords), int16_t(nrows), c);
                },
                [&] { ModelWordBlt(*from, sxb, sy, *to, dxb, dy, nwords, nrows, c); }, "WordBlt");
        }
        EXPECT_TRUE(dst.GuardsIntact()) << mode.name;
    });
}

TEST_F(WordCopy, OddByteSkippedOnTheLeftLeavesTheByteAfterTheRunAlone) {
    // Skipping three bytes on the left leaves a run that starts mid-word; its
    // last word would reach one byte past the copy unless the run's own end
    // still limits it.
    Enter(test::kCga2);
    Guarded src(64, 1), dst(64, 1);
    std::memset(platform::MemPtr(src.bm.seg, 0), 0xFF, 8);
    // The left edge at pixel 24 is byte 3; the right edge lies far beyond the run and so must not
    // be what ends it.
    const Box clip{24, 0, 200, 1};
    WordBlt(&src.bm, 0, 0, &dst.bm, 0, 0, 3, 1, &clip);
    // The run is bytes 0 ... 5, of which 3 ... 5 remain. Two whole words from byte 3 would also
    // set byte 6.
    const uint8_t want[] = {0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(std::memcmp(platform::MemPtr(dst.bm.seg, 0), want, 8), 0);
}

TEST_F(WordCopy, ClipInsideAWordKeepsBothSides) {
    Enter(test::kCga4);
    Guarded src(32, 1), dst(32, 1);
    std::memset(platform::MemPtr(src.bm.seg, 0), 0xFF, 8);
    // With 8 pixels to a word, the left edge cuts the first word at pixel 3 and the right edge
    // cuts the second before pixel 12, so each word needs a mask of its own.
    const Box clip{3, 0, 9, 1};
    WordBlt(&src.bm, 0, 0, &dst.bm, 0, 0, 2, 1, &clip);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pix(dst.bm, x, 0), x >= 3 && x < 12 ? 3 : 0) << x;
}

// --- ByteBlt -----------------------------------------------------------------

TEST_F(RasterOps, ByteCopyClipsToTheDestinationAndMovesTheSource) {
    Enter(test::kCga2);
    Guarded src(64, 4), dst(32, 3);
    const int sstride = 2 * src.bm.wpl, dstride = 2 * dst.bm.wpl;
    // Values start at 1, so a byte that was never written still reads as 0 and stands out.
    for (int i = 0; i < 4 * sstride; ++i) platform::Poke(src.bm.seg, uint16_t(i), uint8_t(i + 1));
    ByteBlt(&src.bm, 0, 0, &dst.bm, -2, -1, 8, 4);
    // Row -1 and bytes -2 and -1 fall off: source row 1 from byte 2 lands at (0, 0).
    for (int r = 0; r < 3; ++r) {
        // A source row is 10 bytes long, so the first byte expected is 10 + 2 + 1 = 13.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(platform::Peek(dst.bm.seg, uint16_t(r * dstride + i)), (r + 1) * sstride + 2 + i + 1)
                << r << "," << i;
        for (int i = 6; i < dstride; ++i) EXPECT_EQ(platform::Peek(dst.bm.seg, uint16_t(r * dstride + i)), 0);
    }
    // Too wide and too tall for the destination: cut at its row length and height.
    ByteBlt(&src.bm, 0, 0, &dst.bm, 4, 2, 20, 5);
    // A destination row has 6 bytes, so only bytes 4 and 5 of row 2 are filled. The last one holds
    // source byte 1, whose value is 2.
    EXPECT_EQ(platform::Peek(dst.bm.seg, uint16_t(2 * dstride + dstride - 1)), dstride - 4);
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(RasterOps, ByteCopyReachesAndLeavesTheBankedScreen) {
    Enter(test::kTandy);
    Guarded src(16, 4), back(16, 4);
    const int stride = 2 * src.bm.wpl;
    // Starting at 0x80 keeps the values distinct from the zeroed screen.
    for (int i = 0; i < 4 * stride; ++i) platform::Poke(src.bm.seg, uint16_t(i), uint8_t(0x80 + i));
    // Rows 5 ... 8 fall in banks 1, 2, 3 and 0, so the copy has to wrap to the next line of the
    // first bank.
    ByteBlt(&src.bm, 0, 0, &pcbm, 10, 5, 8, 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(platform::Peek(0xB800, uint16_t(RowOff(pcbm, 5 + r) + 10)), 0x80 + stride * r);
    // The way back goes to a separate bitmap, so the comparison below cannot pass on bytes that
    // never left the source.
    ByteBlt(&pcbm, 10, 5, &back.bm, 0, 0, 8, 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::memcmp(platform::MemPtr(back.bm.seg, uint16_t(r * stride)),
                              platform::MemPtr(src.bm.seg, uint16_t(r * stride)), 8), 0);
}

TEST_F(RasterOps, ByteCopyScreenToScreenDoesNothing) {
    Enter(test::kCga4);
    Rng rng(2);
    Randomize(pcbm, rng);
    const auto before = Snap(pcbm.seg, 0, ScreenBytes());
    // Source and destination overlap here, and the call must leave all of the adapter memory as it
    // was.
    ByteBlt(&pcbm, 0, 0, &pcbm, 3, 3, 20, 20);
    EXPECT_EQ(Snap(pcbm.seg, 0, ScreenBytes()), before);
}

// --- MaskBlt and BitmapOp ------------------------------------------------------

class TransparentOps : public RasterOps {
protected:
    // A bitmap with spare pixels of its transparent colour, as brushes have them.
    void MakeBrush(Guarded& g, Rng& rng, int xpcol) {
        Randomize(g.bm, rng);
        g.bm.xpcol = uint8_t(xpcol);
        g.bm.align = 0;
        // Comes after Randomize, which also fills the spare pixels to the right of the width;
        // these have to be transparent or they would be drawn once the bitmap is realigned.
        BMFixEdge(&g.bm, int16_t(xpcol));
    }
    // The logical pixels of a bitmap (from its phase on), row by row.
    std::vector<int> Logical(const Bitmap& bm) const {
        // Reading from align on makes the result independent of the phase: at align 3, logical
        // pixel 0 is stored at position 3. Lists taken before and after a realignment can
        // therefore be compared directly.
        std::vector<int> v;
        for (int y = 0; y < bm.h; ++y)
            for (int x = 0; x < bm.w; ++x) v.push_back(Pix(bm, bm.align + x, y));
        return v;
    }
};

TEST_F(TransparentOps, MaskBltCopiesAllButTheTransparentColour) {
    EveryMode([&](const test::Mode& mode) {
        for (int i = 0; i < 60 && !HasFailure(); ++i) {
            Rng rng(uint32_t(i) + 50u * uint32_t(mode.depth));
            Guarded brush(int16_t(rng.In(1, 70)), int16_t(rng.In(1, 12)));
            const int xp = rng.In(0, PixMask());
            MakeBrush(brush, rng, xp);
            // Start at some phase, as a brush left by an earlier copy would be.
            AlignBM(&brush.bm, int16_t(rng.In(0, PPWM1)), compcolw(int16_t(xp)));
            Randomize(pcbm, rng);
            // Taken after the starting phase is set and before MaskBlt can change it, as the
            // reference for both the model and the check for lost pixels.
            const std::vector<int> logical = Logical(brush.bm);
            // The range lets the brush hang over every edge of the screen.
            const int x = rng.In(-30, NWIDE - 10), y = rng.In(-5, NHIGH - 5);
            const Box clip{int16_t(rng.In(0, 40)), int16_t(rng.In(0, 40)), int16_t(rng.In(0, NWIDE)),
                           int16_t(rng.In(0, NHIGH))};
            // A Bitmap serves as a Box here, so pcbm stands for clipping to the screen alone.
            const Box* c = rng.In(0, 2) ? &clip : &pcbm;
            const Bitmap shape = brush.bm;
            ExpectLikeModel(
                pcbm.seg, 0, ScreenBytes(), [&] { MaskBlt(&brush.bm, &pcbm, int16_t(x), int16_t(y), c); },
                [&] {
                    for (int by = 0; by < shape.h; ++by)
                        for (int bx = 0; bx < shape.w; ++bx) {
                            // Uses the saved list instead of the brush's memory: MaskBlt has
                            // already realigned the brush by now, and restoring the screen bytes
                            // does not undo that.
                            const int px = x + bx, py = y + by, s = logical[size_t(by * shape.w + bx)];
                            if (BoxContains(c, int16_t(px), int16_t(py)) && BoxContains(&pcbm, int16_t(px), int16_t(py)) &&
                                s != xp)
                                SetPix(pcbm, px, py, s);
                        }
                },
                "MaskBlt");
            // The new phase is expected only if the brush meets the clip. For a negative x the
            // mask still gives a valid phase: with 16 pixels to a word, -3 gives 13.
            Box r{int16_t(x), int16_t(y), shape.w, shape.h};
            if (BoxAnd(&r, &r, c)) {
                EXPECT_EQ(brush.bm.align, x & PPWM1);
            }
            EXPECT_EQ(Logical(brush.bm), logical) << mode.name << ": realigning lost pixels";
            EXPECT_TRUE(brush.GuardsIntact());
        }
    });
}

TEST_F(TransparentOps, AllTransparentMaskBltChangesNothingButRealignsTheSource) {
    Enter(test::kCga4);
    Guarded brush(20, 3);
    // Every pixel is colour 2, which the next line makes the transparent one.
    SetBitmap(&brush.bm, 2);
    brush.bm.xpcol = 2;
    Rng rng(1);
    Randomize(pcbm, rng);
    const auto before = Snap(pcbm.seg, 0, ScreenBytes());
    MaskBlt(&brush.bm, &pcbm, 13, 7, &pcbm);
    EXPECT_EQ(Snap(pcbm.seg, 0, ScreenBytes()), before);
    // With 8 pixels to a word the phase is 13 & 7 = 5, set even though nothing was drawn.
    EXPECT_EQ(brush.bm.align, 13 & PPWM1);
}

TEST_F(TransparentOps, BitmapOpMatchesTheModelForEveryCode) {
    EveryMode([&](const test::Mode& mode) {
        for (int i = 0; i < 120 && !HasFailure(); ++i) {
            Rng rng(uint32_t(i) + 77u * uint32_t(mode.depth));
            const int op = i % 7;
            const int16_t w = int16_t(rng.In(1, 60)), h = int16_t(rng.In(1, 8));
            Guarded image(w, h), dst(w, h), mask(w, h);
            const int xp = rng.In(0, PixMask());
            MakeBrush(image, rng, xp);
            Randomize(dst.bm, rng);
            const bool with_mask = rng.In(0, 1);
            // Mask pixels are all ones or all zeros, never a partial value, and those past the
            // width stay 0.
            if (with_mask) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < mask.bm.wpl * PPW; ++x)
                        SetPix(mask.bm, x, y, x < w && rng.In(0, 1) ? PixMask() : 0);
            }
            // Only the position within a byte varies. The bitmap has room for it, since its row
            // length allows for any starting phase.
            dst.bm.x = int16_t(rng.In(0, PPB - 1));
            // Moves the pattern, not the storage: with y = 3, stored row 2 uses pattern row (3 +
            // 2) & 3 = 1.
            dst.bm.y = int16_t(rng.In(0, 3));
            if (rng.In(0, 1)) {
                SetWPat(int16_t(rng.Next()));
            } else {
                solidCol = 0;
                SetColor(int16_t(rng.In(0, PixMask())));
            }
            // Copies of the descriptors, and below them of the image and mask pixels, are taken
            // before BitmapOp runs, so the model does not depend on any realignment it makes.
            const Bitmap img = image.bm, d = dst.bm;
            const std::vector<int> pix = Logical(img);
            std::vector<int> mk;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) mk.push_back(Pix(mask.bm, x, y));
            ExpectLikeModel(
                uint16_t(dst.bm.seg - 1), 0, uint32_t(2 * d.wpl * h) + 48,
                [&] { BitmapOp(&image.bm, with_mask ? &mask.bm : nullptr, &dst.bm, int16_t(op)); },
                [&] {
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const int s = pix[size_t(y * w + x)], px = d.x + x, o = Pix(d, px, y);
                            // A mask, when given, decides alone; the transparent colour counts
                            // only without one.
                            const bool opaque = with_mask ? mk[size_t(y * w + x)] != 0 : s != xp;
                            const int c = WordPix(curpat[(d.y + y) & 3], px);
                            int v = o;
                            switch (op) {
                            // Inverts the destination under the shape; the colour of the image
                            // pixel plays no part.
                            case 1: v = opaque ? o ^ PixMask() : o; break;
                            case 3: v = opaque ? s : o; break;
                            case 5:
                            case 6: v = opaque ? c : o; break;
                            // Ops 0, 2 and 4 act on all pixels, transparent or masked out ones
                            // included. The pattern argument can be 0 because RopPixel uses it for
                            // op 6 alone.
                            default: v = RopPixel(op, s, o, 0, PixMask()); break;
                            }
                            SetPix(d, px, y, v);
                        }
                },
                "BitmapOp");
            EXPECT_TRUE(dst.GuardsIntact()) << mode.name << " op " << op;
        }
    });
}

TEST_F(TransparentOps, InvertTwiceRestores) {
    Enter(test::kTandy);
    Rng rng(4);
    Guarded image(37, 6), dst(37, 6);
    MakeBrush(image, rng, 3);
    Randomize(dst.bm, rng);
    // An odd phase makes the image and the destination start at different places within a byte.
    dst.bm.x = 1;
    const auto before = Snap(dst.bm.seg, 0, uint32_t(2 * dst.bm.wpl * 6));
    BitmapOp(&image.bm, nullptr, &dst.bm, 1);
    // Shows that the first call did something; otherwise two calls without effect would pass as
    // well.
    EXPECT_NE(Snap(dst.bm.seg, 0, uint32_t(2 * dst.bm.wpl * 6)), before);
    // Flipping all four bits twice gives the old value back: 5 becomes 10 and then 5 again. This
    // also needs the image's shape to survive the first call.
    BitmapOp(&image.bm, nullptr, &dst.bm, 1);
    EXPECT_EQ(Snap(dst.bm.seg, 0, uint32_t(2 * dst.bm.wpl * 6)), before);
}

TEST_F(TransparentOps, ErasingPaintsTheShapeInTheCurrentColour) {
    Enter(test::kCga4);
    Guarded image(8, 1), dst(8, 1);
    for (int x = 0; x < 8; ++x) SetPix(image.bm, x, 0, x % 2 ? 3 : 0);
    image.bm.xpcol = 0;
    BMFixEdge(&image.bm, 0);
    SetColor(2);
    // Op 3 would normally copy the image's colour 3; with erasing set, the shape has to come out
    // in colour 2 instead.
    erasing = 1;
    BitmapOp(&image.bm, nullptr, &dst.bm, 3);
    // Put back at once, since erasing is a global that would alter later copies.
    erasing = 0;
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pix(dst.bm, x, 0), x % 2 ? 2 : 0) << x;
}

}  // namespace
}  // namespace kalido
