/*
 * Copies and combines rectangles between bitmaps in memory or on the screen. The entry points turn
 * pixel positions into word offsets, a skew and edge masks, load them into the row engine's global
 * registers and run an inner routine over one row, a set of rows or a whole bitmap. RasterOp hands
 * plain copies of equal phase to WordBlt, and BitmapOp falls back on RasterOp for operations that
 * need neither stencil nor transparency. Registers and mask array are shared, so one transfer must
 * end before the next starts.
 */
#include "graphics/rop.h"

#include <algorithm>

#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "graphics/raster.h"
#include "paint/paintw.h"
#include "platform/machine.h"
#include "shell/basics.h"

namespace kalido {

namespace {

// The widest screen row; wider transfers borrow a bigger array for the call.
constexpr uint16_t kMaskWords = 160;
uint16_t maskArray = 0;  // data-segment offset of the edge-mask array

// One transfer's edge masks in the data segment: the first word `first`,
// the last ANDed with `last`, all ones between.
class EdgeMasks {
public:
    // A one-word transfer has both edges in the same word, so `last` is ANDed in, not stored: at 8
    // pixels a word, pixels 2 to 5 give lmask[2] & rmask[5]. Short transfers share maskArray, so
    // two such objects must not be alive at once.
    EdgeMasks(uint16_t n, uint16_t first, uint16_t last) {
        if (n <= kMaskWords && maskArray) {
            off_ = maskArray;
        } else {
            // From 0x8000 words on, 2 * n would overflow 16 bits, so nothing is borrowed and off()
            // stays 0.
            off_ = borrowed_ = n < 0x8000 ? platform::NearAlloc(uint16_t(2 * n)) : 0;
        }
        if (!off_ || n == 0) return;
        uint8_t* p = platform::MemPtr(platform::DataSeg(), off_);
        for (uint16_t i = 0; i < n; ++i) PutW(p + 2 * i, 0xFFFF);
        PutW(p, first);
        PutW(p + 2 * (n - 1), uint16_t(GetW(p + 2 * (n - 1)) & last));
    }
    ~EdgeMasks() {
        if (borrowed_) platform::NearFree(borrowed_);
    }
    EdgeMasks(const EdgeMasks&) = delete;
    EdgeMasks& operator=(const EdgeMasks&) = delete;
    // 0 when the near heap had no room for a wide transfer.
    uint16_t off() const { return off_; }

private:
    uint16_t off_ = 0;
    uint16_t borrowed_ = 0;
};

// The destination registers of the multi-row routines: rows dy, dy +
// step, ... of dst, from byte `byte` of each.
void DestRows(const Bitmap* dst, int16_t dy, int16_t step, uint16_t byte) {
    DSTSEG = dst->seg;
    if (IsRowTable(dst->ytab)) {
        DSTTAB = dst->ytab;
        DSTROW = dy;
        DSTIND = byte;
        // DSTDEL counts rows here but bytes in the other branch; MultiRows tells them apart by
        // DSTTAB.
        DSTDEL = step;
    } else {
        DSTTAB = 0;
        DSTIND = uint16_t(BMRowOff(dst, dy) + byte);
        DSTDEL = int16_t(2 * dst->wpl * step);
    }
}

}  // namespace

void RopInit() {
    if (maskArray) platform::NearFree(maskArray);  // the graphics set-up runs at every mode change
    // If this yields 0, EdgeMasks borrows an array for each transfer instead.
    maskArray = platform::NearAlloc(2 * kMaskWords);
}

int16_t RasterOp(const Bitmap* src, int16_t sx, int16_t sy, const Bitmap* dst, int16_t dx, int16_t dy,
                 int16_t w, int16_t h, const Box* clip, int16_t op) {
    if (!src->seg || !dst->seg) return 1;
    // The phase difference in pixels. Clipping below moves source and destination by the same
    // amount, so k stays valid.
    const int16_t k = int16_t((sx - dx) & PPWM1);
    Box r{dx, dy, w, h};
    if (op == 0 && k == 0) {
        // Same phase, plain copy: whole words, clipped exactly to the rectangle.
        const uint16_t sb = PixWordOff(sx), db = PixWordOff(dx);
        // At 8 pixels a word, source pixels 5 to 10 lie in words 0 and 1, at byte offsets 0 and 2,
        // so n = (2 - 0 + 2) / 2 = 2.
        const int16_t n = int16_t((int16_t(PixWordOff(int16_t(sx + w - 1)) - sb) + 2) / 2);
        if (clip) BoxAnd(&r, &r, clip);
        WordBlt(src, int16_t(sb), sy, dst, int16_t(db), dy, n, h, &r);
        return 0;
    }
    if (!BoxAnd(&r, &r, clip) || r.h <= 0) return 0;
    sx = int16_t(sx + r.x - dx);
    sy = int16_t(sy + r.y - dy);
    const int16_t xl = r.x, xr = int16_t(r.x + r.w - 1);
    SKWMSK = k ? lmask[k] : 0;
    NWORDS = uint16_t((xr >> LGPPW) - (xl >> LGPPW) + 1);
    // With RES 2 and 8 pixels a word, sx = 5 and dx = 3 give k = 2: destination pixel 0 matches
    // source pixel 2, so the word holding sx must be read ahead, and SKEW = 12 turns the joined
    // word left by two pixels. With sx = 9 and dx = 7 the earlier word holds only pixels left of
    // the rectangle, so none is preloaded.
    PRELOAD = k != 0 && (sx & PPWM1) >= k;
    SKEW = k ? int16_t(16 - k * RES) : 0;
    // Counts only words the rectangle touches. In the first example above, a width of 3 ends at
    // pixel 7, so one word is read and the second is taken as 0, which the edge mask discards.
    SRCWDS = uint16_t(((sx + r.w - 1) >> LGPPW) - (sx >> LGPPW) + 1);
    const EdgeMasks masks(NWORDS, lmask[xl & PPWM1], rmask[xr & PPWM1]);
    if (!masks.off()) return 0;
    SETRROP(op);
    const uint16_t sbyte = PixWordOff(sx), dbyte = PixWordOff(xl);
    // Operation 6 changes COLW from row to row, and a source with a row table has no fixed SRCDEL,
    // so both take the loop below.
    if (op != 6 && !IsRowTable(src->ytab)) {
        // Rows of plain memory lie evenly apart: all of them in one go.
        SRCSEG = src->seg;
        SRCIND = uint16_t(BMRowOff(src, sy) + sbyte);
        SRCDEL = int16_t(2 * src->wpl);
        MSKSEG = platform::DataSeg();
        MSKIND = masks.off();
        SPIXH = r.h;
        DestRows(dst, r.y, 1, dbyte);
        ROPLMS();
        return 0;
    }
    for (int16_t i = 0; i < r.h; ++i) {
        // ROPCOL and ROPLM advance the three offsets, so they are set afresh for each row; the
        // same edge masks serve again.
        SRCSEG = src->seg;
        SRCIND = uint16_t(BMRowOff(src, int16_t(sy + i)) + sbyte);
        DSTSEG = dst->seg;
        DSTIND = uint16_t(BMRowOff(dst, int16_t(r.y + i)) + dbyte);
        MSKSEG = platform::DataSeg();
        MSKIND = masks.off();
        if (op == 6) {
            // The pattern row follows the destination row, not the top of the rectangle, so
            // adjoining transfers match.
            COLW = curpat[(r.y + i) & 3];
            ROPCOL();
        } else {
            ROPLM();
        }
    }
    return 0;
}

// sxb and dxb are byte offsets while clip is in pixels. Both sides are taken to have the same
// phase, as no skew is applied; without horizontal clipping the words go through the unmasked copy
// routines.
int16_t WordBlt(const Bitmap* src, int16_t sxb, int16_t sy, const Bitmap* dst, int16_t dxb,
                int16_t dy, int16_t nwords, int16_t nrows, const Box* clip) {
    if (!src->seg || !dst->seg) return 1;
    uint16_t lm = 0xFFFF, rm = 0xFFFF;
    bool masked = false;
    if (clip) {
        if (clip->y > dy) {
            const int16_t skip = int16_t(clip->y - dy);
            sy = int16_t(sy + skip);
            dy = int16_t(dy + skip);
            nrows = int16_t(nrows - skip);
        }
        const int16_t bottom = int16_t(clip->y + clip->h);
        if (dy + nrows > bottom) nrows = int16_t(bottom - dy);
        const int32_t first = int32_t(dxb) * PPB;
        const int32_t last = first + int32_t(nwords) * PPW - 1;
        if (clip->x > first) {
            const int32_t in = clip->x - first;
            const int16_t bytes = int16_t(in >> LGPPB);
            sxb = int16_t(sxb + bytes);
            dxb = int16_t(dxb + bytes);
            nwords = int16_t(nwords - bytes / 2);
            // With 4 pixels a byte and dxb = 0, clip->x = 6 gives in = 6: one byte is skipped,
            // nwords is unchanged because 1 / 2 is 0, and lmask[2] hides the two pixels left over.
            lm = lmask[in & PPBM1];
            masked = true;
        }
        // An odd number of bytes skipped on the left leaves the run one byte
        // longer than asked: its end stays a limit even where clip is wider.
        const int32_t limit = std::min<int32_t>(clip->x + clip->w - 1, last);
        const int32_t excess = int32_t(dxb) * PPB + int32_t(nwords) * PPW - 1 - limit;
        if (excess > 0) {
            nwords = int16_t(nwords - (excess >> LGPPW));
            // Continuing that example with 2 words asked for, the run now covers pixels 4 to 19
            // but the limit is 15. The excess of 4 drops no whole word, and rmask[3] keeps pixels
            // 12 to 15.
            rm = rmask[PPWM1 - (excess & PPWM1)];
            masked = true;
        }
    }
    if (nwords <= 0 || nrows <= 0) return 0;
    if (masked) {
        const EdgeMasks masks(uint16_t(nwords), lm, rm);
        if (!masks.off()) return 0;
        NWORDS = uint16_t(nwords);
        for (int16_t i = 0; i < nrows; ++i) {
            SRCSEG = src->seg;
            SRCIND = uint16_t(BMRowOff(src, int16_t(sy + i)) + sxb);
            DSTSEG = dst->seg;
            DSTIND = uint16_t(BMRowOff(dst, int16_t(dy + i)) + dxb);
            MSKSEG = platform::DataSeg();
            MSKIND = masks.off();
            BYTLMSK();
        }
        return 0;
    }
    const bool from_screen = PCTypeBM(src), to_screen = PCTypeBM(dst);
    // The routines reach screen rows through YTABLE, so that side passes its row number; the other
    // side needs evenly spaced rows, with the stride in words.
    if (to_screen && !IsRowTable(src->ytab)) {
        WRTMS(src->seg, uint16_t(BMRowOff(src, sy) + sxb), uint16_t(src->wpl), dst->seg,
              uint16_t(dxb), dy, uint16_t(nwords), uint16_t(nrows));
    } else if (from_screen && !IsRowTable(dst->ytab)) {
        WRTSM(dst->seg, uint16_t(BMRowOff(dst, dy) + dxb), uint16_t(dst->wpl), src->seg,
              uint16_t(sxb), sy, uint16_t(nwords), uint16_t(nrows));
    } else {
        for (int16_t i = 0; i < nrows; ++i)
            movwbl(src->seg, uint16_t(BMRowOff(src, int16_t(sy + i)) + sxb), dst->seg,
                   uint16_t(BMRowOff(dst, int16_t(dy + i)) + dxb), uint16_t(nwords));
    }
    return 0;
}

// Clips only against dst: a dxb of -3 moves sxb on by 3 and shortens the row by 3. The caller must
// keep the source range inside src. Between two bitmaps with row tables nothing is copied.
void ByteBlt(const Bitmap* src, int16_t sxb, int16_t sy, const Bitmap* dst, int16_t dxb, int16_t dy,
             int16_t nbytes, int16_t nrows) {
    if (!src->seg || !dst->seg) return;
    const bool from_screen = IsRowTable(src->ytab), to_screen = IsRowTable(dst->ytab);
    if (from_screen && to_screen) return;
    if (dxb < 0) {
        sxb = int16_t(sxb - dxb);
        nbytes = int16_t(nbytes + dxb);
        dxb = 0;
    }
    if (dy < 0) {
        sy = int16_t(sy - dy);
        nrows = int16_t(nrows + dy);
        dy = 0;
    }
    const int16_t row_bytes = int16_t(2 * dst->wpl);
    if (dxb + nbytes > row_bytes) nbytes = int16_t(row_bytes - dxb);
    if (dy + nrows > dst->h) nrows = int16_t(dst->h - dy);
    if (nbytes <= 0 || nrows <= 0) return;
    if (to_screen) {
        BYTMS(src->seg, uint16_t(BMRowOff(src, sy) + sxb), uint16_t(2 * src->wpl), dst->seg,
              uint16_t(dxb), dy, uint16_t(nbytes), uint16_t(nrows));
    } else if (from_screen) {
        BYTSM(dst->seg, uint16_t(BMRowOff(dst, dy) + dxb), uint16_t(row_bytes), src->seg,
              uint16_t(sxb), sy, uint16_t(nbytes), uint16_t(nrows));
    } else {
        BYTMM(src->seg, uint16_t(BMRowOff(src, sy) + sxb), uint16_t(2 * src->wpl), dst->seg,
              uint16_t(BMRowOff(dst, dy) + dxb), uint16_t(row_bytes), uint16_t(nbytes),
              uint16_t(nrows));
    }
}

void MaskBlt(Bitmap* src, const Bitmap* dst, int16_t x, int16_t y, const Box* clip) {
    if (!src->seg || !dst->seg) return;
    SetXPCol(src->xpcol);
    Box r{x, y, src->w, src->h};
    if (!BoxAnd(&r, &r, clip) || r.h <= 0) return;
    const int16_t p = int16_t(x & PPWM1);
    AlignBM(src, p, compcolw(src->xpcol));
    // Counts on AlignBM having put src's first pixel at column p. With x = 10, p = 2 and r.x = 12,
    // scol is 4, the same phase as pixel 12, so maskcpy needs no skew.
    const int16_t scol = int16_t(r.x + p - x), srow = int16_t(r.y - y);
    const int16_t xr = int16_t(r.x + r.w - 1);
    NWORDS = uint16_t((xr >> LGPPW) - (r.x >> LGPPW) + 1);
    const EdgeMasks masks(NWORDS, lmask[r.x & PPWM1], rmask[xr & PPWM1]);
    if (!masks.off()) return;
    for (int16_t i = 0; i < r.h; ++i) {
        DSTSEG = dst->seg;
        DSTIND = uint16_t(BMRowOff(dst, int16_t(r.y + i)) + PixWordOff(r.x));
        SRCSEG = src->seg;
        SRCIND = uint16_t(src->off + 2 * src->wpl * (srow + i) + PixWordOff(scol));
        MSKSEG = platform::DataSeg();
        MSKIND = masks.off();
        maskcpy();
    }
}

// Outside the RasterOp branch the operands run as one unbroken stream of words without strides, so
// source, mask and destination must share the same wpl.
void BitmapOp(Bitmap* src, Bitmap* mask, const Bitmap* dst, int16_t op) {
    if (!src->seg || !dst->seg) return;
    if (erasing) op = 5;
    Bitmap* m = mask && mask->seg ? mask : nullptr;
    if (op == 1 || op == 5 || op == 6) {
        const Bitmap* stencil = m ? m : src;
        SetXPCol(m ? 0 : src->xpcol);
        SetSrcDst(stencil, dst);
        CmpMsks(stencil, dst);
        if (op == 1) {
            XORMASK();
        } else if (solidCol == 1) {
            AUTCOL();
        } else {
            // Replaces the whole-bitmap count from SetSrcDst with one row; AUTCOL leaves the
            // offsets at the next row.
            NWORDS = uint16_t(src->wpl);
            for (int16_t row = dst->y; row < dst->y + dst->h; ++row) {
                COLW = curpat[row & 3];
                AUTCOL();
            }
        }
    } else if (op == 3 && m) {
        SetSrcDst(src, dst);
        MSKSEG = m->seg;
        MSKIND = m->off;
        AlignBM(src, dst->x, compcolw(src->xpcol));
        // BYTLMSK cannot skew, so both bitmaps are aligned first. The zero fill makes mask pixels
        // shifted in leave the destination alone.
        AlignBM(m, dst->x, 0);
        BYTLMSK();
    } else if (op == 3) {
        SetXPCol(src->xpcol);
        SetSrcDst(src, dst);
        CmpMsks(src, dst);
        AUTML();
    } else {
        RasterOp(src, 0, 0, dst, dst->x, 0, src->w, src->h, nullptr, op);
    }
}

void StencilBlt(const Bitmap* stencil, int16_t xpc, const Bitmap* dst, int16_t x, int16_t y,
                const Box* clip) {
    if (!stencil->seg || !dst->seg) return;
    SetXPCol(xpc);
    // The composition starts at the byte holding x and runs the stencil's
    // whole words wide.
    Box r{int16_t((x >> LGPPB) << LGPPB), y, int16_t(stencil->wpl * PPW), stencil->h};
    const Box all{0, 0, int16_t(dst->wpl * PPW), dst->h};
    if (!BoxAnd(&r, &r, &all) || !BoxAnd(&r, &r, clip)) return;
    const int16_t xl = r.x, xr = int16_t(r.x + r.w - 1);
    // Stencil word j lands on destination word (x >> LGPPW) + j, skewed by x's phase.
    const int16_t first = int16_t((xl >> LGPPW) - (x >> LGPPW));
    // With RES 2 and x = 13, p is 3 and SKEW is 10: the stencil moves right by five pixels, the
    // phase of x in its word.
    const int16_t p = int16_t(-x & PPWM1);
    SKWMSK = p ? lmask[p] : 0;
    SKEW = p ? int16_t(16 - p * RES) : 0;
    SHFILL = xpcolw;
    NWORDS = uint16_t((xr >> LGPPW) - (xl >> LGPPW) + 1);
    const EdgeMasks masks(NWORDS, lmask[xl & PPWM1], rmask[xr & PPWM1]);
    if (!masks.off()) return;
    SRCSEG = stencil->seg;
    MSKSEG = platform::DataSeg();
    MSKIND = masks.off();
    const int16_t pitch = int16_t(2 * stencil->wpl);
    // n rows from dy on, step apart. The word before a row's first is the
    // one left of it in the row, or with a solid colour the last of the row
    // above: the stencil's rows run on as one stream.
    const auto rows = [&](int16_t dy, int16_t n, int16_t step, int16_t preload) {
        const int16_t row = int16_t(dy - y);
        PRELOAD = preload;
        SRCIND = uint16_t(stencil->off + pitch * row + 2 * (first - preload));
        SRCDEL = int16_t(pitch * step);
        // Words left in the stencil row, plus the preloaded one. Zeros taken past them fall
        // outside the edge mask, since r ends no later than the stencil's last pixel.
        SRCWDS = uint16_t(stencil->wpl - first + preload);
        SPIXH = n;
        DestRows(dst, dy, step, PixWordOff(xl));
        AUTCOLM();
    };
    if (solidCol == 1) {
        // Only the stream's first row has SHFILL before it.
        const int16_t head = first == 0 && r.y == y;
        // Preloading this row would read the word in front of the stencil's data. If first > 0
        // that word is in the row itself, and if the top is clipped it ends the row above.
        if (head) rows(r.y, 1, 1, 0);
        if (r.h > head) rows(int16_t(r.y + head), int16_t(r.h - head), 1, 1);
    } else {
        // A pattern colours rows by their phase: four runs of rows.
        for (int16_t i = 0; i < 4 && i < r.h; ++i) {
            COLW = curpat[(r.y + i) & 3];
            // The count covers rows i, i + 4 and so on: a height of 6 gives runs of 2, 2, 1 and 1.
            rows(int16_t(r.y + i), int16_t((r.h - 1 - i) / 4 + 1), 4, int16_t(first > 0));
        }
    }
}

void SetSrcDst(const Bitmap* src, const Bitmap* dst) {
    SRCSEG = src->seg;
    SRCIND = src->off;
    DSTSEG = dst->seg;
    DSTIND = dst->off;
    // The product must fit 16 bits, and rows must follow each other without gaps from off.
    NWORDS = uint16_t(src->h * src->wpl);
}

void CmpMsks(const Bitmap*, const Bitmap* dst) {
    const int16_t p = int16_t(-dst->x & PPWM1);
    SKWMSK = p ? lmask[p] : 0;
    SKEW = p ? int16_t(16 - p * RES) : 0;
    // Pixels before the first source word then count as transparent, so SetXPCol has to come
    // before this call.
    SHFILL = xpcolw;
}

}  // namespace kalido
