/*
 * Allocates, copies, recolours, shifts and frees bitmaps whose pixels are packed into words of DOS
 * memory. A bitmap's ytab decides how it is walked: with a row table the offset of a row is looked
 * up, otherwise the rows follow one another and can be handled as a single run. New and copied
 * bitmaps get their memory through AllocBM, which reads a seg of 0 as "holds nothing", so seg must
 * be valid or 0 before the call.
 */
#include "graphics/bitmap.h"

#include <cstdio>

#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "graphics/raster.h"
#include "graphics/rop.h"
#include "platform/machine.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"
#include "ui/text.h"

namespace kalido {

Bitmap pcbm;
Bitmap hidbm;

namespace {

// One segment's offsets reach 64 KB: no bitmap may be larger.
constexpr int32_t kMaxWords = 0x8000;

void FreeError(const char* who) {
    char msg[40];
    std::snprintf(msg, sizeof msg, "Free Error in %s", who);
    DispErr(msg);
}

bool IsPlain(const Bitmap* bm) { return !IsRowTable(bm->ytab); }

}  // namespace

// With a row table bm->off plays no part. Otherwise a row is 2 * wpl bytes: off 100, wpl 4, row 3
// gives 124.
uint16_t BMRowOff(const Bitmap* bm, int16_t y) {
    if (IsRowTable(bm->ytab)) return TabRow(bm->ytab, y);
    return uint16_t(bm->off + 2 * bm->wpl * y);
}

// Rounds up to 16-byte paragraphs: 5 words are 10 bytes, (10 + 15) >> 4 = 1 paragraph.
uint16_t wrdalloc(uint16_t nwords) { return ALLOCDOS(uint16_t((2u * nwords + 15) >> 4)); }

// A block of the same shape is kept with its contents, but the header is still reset, so callers
// fill in x, y, w and xpcol afterwards.
int16_t AllocBM(Bitmap* bm, int16_t wpl, int16_t h) {
    // A product of 16-bit sizes can wrap; a bitmap beyond one segment is no memory.
    const int32_t words = int32_t(wpl) * h;
    const uint16_t want = wpl > 0 && h > 0 && words <= kMaxWords ? uint16_t(words) : 0;
    if (bm->seg == 0) {
        bm->seg = want ? wrdalloc(want) : 0;
    } else if (bm->ytab == kFixedRows) {
        // Fixed rows: success without comparing the shape asked for or touching the header.
        return 1;
    } else if (bm->wpl != wpl || bm->h != h) {
        if (!FreeBitmap(bm)) {
            FreeError("AllocBM");
            return 0;
        }
        bm->seg = want ? wrdalloc(want) : 0;
    }
    if (bm->seg == 0) return 0;
    bm->off = 0;
    bm->x = bm->y = 0;
    bm->ytab = kPlainRows;
    bm->wpl = wpl;
    bm->h = h;
    bm->xpcol = 0;
    bm->align = 0;
    return 1;
}

int16_t NewBitmap(Bitmap* bm, int16_t w, int16_t h) {
    // Room for w pixels starting at any phase: at 8 pixels a word, 10 pixels get (10 + 14) >> 3 =
    // 3 words, enough even from pixel 7.
    if (!AllocBM(bm, int16_t((w + 2 * (PPW - 1)) >> LGPPW), h)) return 0;
    if (bm->seg == 0) DispErr("NewBitmap:NIL ptr");
    bm->x = bm->y = 0;
    bm->w = w;
    return 1;
}

int16_t NewBMEquiv(const Bitmap* src, Bitmap* dst) {
    if (!AllocBM(dst, src->wpl, src->h)) return 0;
    if (dst->seg == 0) DispErr("NewBMEquiv:NIL ptr");
    dst->x = src->x;
    dst->y = src->y;
    dst->w = src->w;
    dst->xpcol = src->xpcol;
    return 1;
}

int16_t CopyBitmap(const Bitmap* src, Bitmap* dst) {
    if (!NewBMEquiv(src, dst)) return 0;
    if (IsPlain(src) && IsPlain(dst)) {
        movwbl(src->seg, src->off, dst->seg, dst->off, uint16_t(src->h * src->wpl));
    } else {
        WordBlt(src, 0, 0, dst, 0, 0, src->wpl, src->h, nullptr);
    }
    // The words were copied as shifted in src, so dst must carry the same phase.
    dst->align = src->align;
    return 1;
}

// Describes memory that already exists. What bm held before is not freed here, so the caller must
// do that first.
void MakeBM(Bitmap* bm, uint16_t seg, uint16_t off, int16_t wpl, int16_t x, int16_t y, int16_t w,
            int16_t h, uint16_t ytab) {
    bm->seg = seg;
    bm->off = off;
    bm->wpl = wpl;
    bm->x = x;
    bm->y = y;
    bm->w = w;
    bm->h = h;
    bm->ytab = ytab;
    bm->xpcol = 0;
    bm->align = 0;
}

// Afterwards both headers name the same memory, so only one of them may free it.
void DupBitmap(const Bitmap* src, Bitmap* dst) {
    if (!FreeBitmap(dst)) FreeError("DupBitmap");
    *dst = *src;
}

int16_t FreeBitmap(Bitmap* bm) {
    if (bm->seg == 0 || bm->seg >= 0xA000) return 1;
    int16_t res = 1;
    if (bm->seg == datseg) {
        platform::NearFree(bm->off);
    } else if (freedos(bm->seg) != 0) {
        FreeError("FreeBitmap");
        res = 0;
    }
    // Cleared even when DOS refused the block, so it is not freed twice.
    bm->seg = 0;
    bm->off = 0;
    return res;
}

// Without the YTABLE test, a ytab of 0 would match while no table is set.
int16_t PCTypeBM(const Bitmap* bm) { return YTABLE != 0 && bm->ytab == YTABLE; }

int16_t WrdsPerBank() { return int16_t((SCRWPL * NHIGH) / (NBANKS > 0 ? NBANKS : 1)); }

void SetBitmap(Bitmap* bm, int16_t colour) {
    const uint16_t w = compcolw(colour);
    if (PCTypeBM(bm)) {
        // Bank by bank: the gap after each bank's last row is not the screen's.
        const uint16_t words = uint16_t(WrdsPerBank());
        for (int16_t b = 0; b < NBANKS; ++b)
            fillw(uint16_t(bm->seg + b * (BANKSZ / 16)), bm->off, words, w);
    } else if (bm->seg) {
        fillw(bm->seg, bm->off, uint16_t(bm->h * bm->wpl), w);
    }
}

void XlatBM(const Bitmap* src, Bitmap* dst, const uint8_t* table) {
    if (IsRowTable(src->ytab)) {
        if (!IsRowTable(dst->ytab)) return;
        for (int16_t y = 0; y < src->h; ++y)
            TRANSW(src->seg, TabRow(src->ytab, y), dst->seg, TabRow(dst->ytab, y), table,
                   uint16_t(src->wpl));
        return;
    }
    // Without memory of its own the copy would land at 0000:0000, over the
    // interrupt vectors.
    if (dst != src && !NewBMEquiv(src, dst)) return;
    TRANSW(src->seg, src->off, dst->seg, dst->off, table, uint16_t(src->h * src->wpl));
}

void BMChgCol(Bitmap* bm, int16_t n, const int16_t* from, const int16_t* to) {
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(v);
    for (int16_t i = 0; i < n; ++i) ReplcPix(table, from[i], to[i]);
    XlatBM(bm, bm, table);
    // The table also recoloured the padding right of w; this paints it back to xpcol.
    BMFixEdge(bm, bm->xpcol);
}

void AlignBM(Bitmap* bm, int16_t x, uint16_t fill) {
    if (bm->seg == 0) return;
    const int16_t p = int16_t(x & (PPW - 1));
    if (p == bm->align) return;
    // Only the difference in phase is shifted: from align 2 to x 13 at 8 pixels a word, p is 5, so
    // 3 pixels.
    shbl(bm->seg, bm->off, int16_t((p - bm->align) * RES), uint16_t(bm->h * bm->wpl), fill);
    bm->align = uint8_t(p);
}

void BMFixEdge(Bitmap* bm, int16_t colour) {
    // With w 13 and two words of 8 pixels, columns 13 to 15 are painted.
    const int16_t room = int16_t(bm->wpl * PPW);
    if (bm->w >= room) return;
    const Box edge{bm->w, 0, int16_t(room - bm->w), bm->h};
    PushGrDest(bm, &edge);
    TempMode(0, colour);
    FastBox(&edge);
    RestoreMode();
    PopGrDest();
}

int16_t BMCvtRes(const Bitmap* src, Bitmap* dst, int16_t fromDepth, int16_t toDepth) {
    const int16_t n = int16_t(toDepth - fromDepth);
    if (n == 0) return CopyBitmap(src, dst);
    if (n < 0) return 1;
    uint16_t table[256];
    BldExpTab(table, fromDepth);
    const uint16_t ds = platform::DataSeg();
    uint16_t bytes = uint16_t(2 * src->h * src->wpl);
    uint16_t from = src->off, buf = 0;
    for (int16_t pass = 0; pass < n; ++pass) {
        buf = 2u * bytes <= 0xFFFF ? platform::NearAlloc(uint16_t(2 * bytes)) : 0;
        const uint8_t* in = platform::MemPtr(pass ? ds : src->seg, from);
        if (buf) EXPBTOW(table, in, platform::MemPtr(ds, buf), bytes);
        // Frees the previous pass's buffer, even when the new one was refused; src's own memory is
        // not touched, and dst is still unchanged on failure.
        if (pass > 0) platform::NearFree(from);
        if (!buf) return 0;
        from = buf;
        bytes = uint16_t(2 * bytes);
    }
    DupBitmap(src, dst);
    // The result lies in the near heap, and the data segment in seg is how FreeBitmap knows to
    // return it there.
    dst->seg = ds;
    dst->off = buf;
    dst->wpl = int16_t(src->wpl << n);
    return 1;
}

void BldExpTab(uint16_t* table, int16_t depth) {
    if (depth == 0) {
        BLDDUB1(table);
    } else {
        BLDDUB2(table);
    }
}

}  // namespace kalido
