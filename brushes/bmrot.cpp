#include "brushes/bmrot.h"

#include <algorithm>
#include <cstdlib>

#include "brushes/brxform.h"
#include "brushes/bmxform.h"
#include "graphics/gr.h"
#include "graphics/rop.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"

namespace kalido {

namespace {

// n x f for a whole number n and a 16.16 f.
Fix16 Times(int16_t n, Fix16 f) { return lfmult(Fix16(n) << 16, f); }

// The direction of the offset (dx, dy) as a sine and cosine, divided by the
// whole-number length of a vector four times as long (which keeps short
// offsets from losing too much); no offset at all points right. The length
// is taken however far the pointer is, so that turning never scales the
// brush on the widest screen either.
void PointerDir(int16_t dx, int16_t dy, Fix16* s, Fix16* c) {
    const int64_t a = 4 * int64_t(dx), b = 4 * int64_t(dy);
    const uint64_t sq = uint64_t(a * a + b * b);
    int64_t d = 0;
    for (int64_t bit = int64_t(1) << 18; bit; bit >>= 1)
        if (uint64_t((d + bit) * (d + bit)) <= sq) d += bit;
    if (d == 0) {
        *s = 0;
        *c = 0x10000;
        return;
    }
    *s = Fix16(b * 65536 / d);
    *c = Fix16(a * 65536 / d);
}

// n x f rounded the way the outline's corners are: 1/16 added, then the
// whole part.
int16_t Corner(int16_t n, Fix16 f) { return int16_t((int32_t(n) * f + 0x1000) >> 16); }

// --- rotation

// The anchor is the bottom-left corner of the brush as shown.
void beginrot() { bpl = Point{int16_t(pnts[0].x + curbr.image->x), pnts[0].y}; }

void invrotb() { XorRotBox(pnts[0].x, pnts[0].y); }

void endrot() {
    if (curpen != -1) return;
    Fix16 s, c;
    PointerDir(int16_t(pnts[0].x - bpl.x), int16_t(pnts[0].y - bpl.y), &s, &c);
    ZZZCursor();
    const int16_t ok = BrFromBase([&](const Bitmap* base, Bitmap* to) { return BMRot(base, to, s, c); });
    UnZZZCursor();
    if (ok) {
        FixBMOBHandle(&curbr);
        return;
    }
    RestoreBrush();
    BrNoMemory();
    AbortIMode();
}

// --- shear

void endShrob() {
    SetPaintMode(savePntMode);
    FixBMOBHandle(&curbr);
}

void killShear() {
    SetPaintMode(savePntMode);
    RestoreBrush();
}

// The lean is how far the pointer is right of the base brush's bottom-right
// corner; the top row stays where the press found it.
void shrtrack() {
    const int16_t W = origbm.w, d = int16_t(pnts[0].x - W - bpl.x);
    if (!BrFromBase([&](const Bitmap* base, Bitmap* to) { return BMShearX(base, to, W, d); })) {
        ClearFB();
        RestoreBrush();
        endShrob();
        BrNoMemory();
        AbortIMode();
        return;
    }
    obclr();
    curbr.image->x = int16_t(-(W + std::max<int16_t>(d, 0)));
    curbr.image->y = int16_t(bpl.y - pnts[0].y);
    obmv();
}

// The start of a rotation or a shear: the brush afresh from the base brush,
// its handle just past the bottom-right corner. 0, with the mode given up,
// when that takes more memory than there is.
int16_t StartPastCorner(int16_t kind) {
    if (!SaveAndRestoreBrush(kind)) {
        RevertIMode();
        return 0;
    }
    curbr.image->x = int16_t(-curbr.image->w);
    curbr.image->y = int16_t(-curbr.image->h);
    return 1;
}

}  // namespace

int16_t BMRot(const Bitmap* src, Bitmap* dst, Fix16 s, Fix16 c) {
    if (!BMHasPixels(src)) return 0;
    const int16_t W = src->w, H = src->h;
    const int64_t as = std::abs(int64_t(s)), ac = std::abs(int64_t(c));
    // The turned box, rounded to whole pixels; wider than a bitmap can be
    // is as good as out of memory.
    const int64_t wide = (H * as + W * ac + lfHalf) >> 16;
    const int64_t high = (W * as + H * ac + lfHalf) >> 16;
    if (wide > INT16_MAX || high > INT16_MAX || !NewBitmap(dst, int16_t(wide), int16_t(high)))
        return 0;
    dst->xpcol = src->xpcol;
    SetBitmap(dst, dst->xpcol);
    // Where the destination's top-left pixel lies in the source: the corner
    // of the source that turns to the top, and the one that turns leftmost.
    int64_t u, v;
    if (s >= 0 && c >= 0) {
        u = -int64_t(lfmult(Times(H, s), c));
        v = lfmult(Times(H, s), s);
    } else if (s >= 0) {
        u = lfmult(Times(W, c), c);
        v = (int64_t(H) << 16) - lfmult(Times(W, s), c);
    } else if (c >= 0) {
        u = lfmult(Times(W, s), s);
        v = lfmult(Times(W, s), c);
    } else {
        u = (int64_t(W) << 16) + lfmult(Times(H, s), c);
        v = lfmult(Times(H, c), c);
    }
    u += lfHalf;
    v += lfHalf;
    const bool plain = !IsRowTable(src->ytab);
    const uint8_t* base = BMRowPtr(src, 0);
    const int32_t stride = 2 * src->wpl, phase = src->align;
    const unsigned xp = dst->xpcol & PIXMASK;
    ForDepth([&](auto depth) {
        using D = decltype(depth);
        for (int16_t i = 0; i < dst->h; ++i) {
            RowWriter<D::kLg> out(BMRowPtr(dst, i));
            int64_t pu = u, pv = v;
            for (int32_t j = 0; j < dst->w; ++j) {
                const int64_t x = pu >> 16, y = pv >> 16;
                if (uint64_t(x) < uint64_t(W) && uint64_t(y) < uint64_t(H)) {
                    const uint8_t* row = plain ? base + y * stride : BMRowPtr(src, int16_t(y));
                    out.Put(D::Get(row, phase + int32_t(x)));
                } else {
                    out.Put(xp);
                }
                pu += c;
                pv -= s;
            }
            out.End();
            u += s;
            v += c;
        }
    });
    return 1;
}

int16_t BMShearX(const Bitmap* src, Bitmap* dst, int16_t width, int16_t d) {
    if (!BMHasPixels(src) || width < 1) return 0;
    if (d == 0) return CopyBitmap(src, dst);
    const int32_t lean = std::abs(int32_t(d)), wide = width + lean, H = src->h;
    if (wide > INT16_MAX || !NewBitmap(dst, int16_t(wide), src->h)) return 0;
    dst->xpcol = src->xpcol;
    SetBitmap(dst, dst->xpcol);
    // The offset moves by whole pixels as the running sum passes the height;
    // starting it at half the height rounds every row's offset to the nearest.
    int32_t e = d > 0 ? 0 : lean, sum = H / 2;
    const int32_t step = d > 0 ? 1 : -1;
    for (int16_t i = 0; i < src->h; ++i) {
        RasterOp(src, src->align, i, dst, int16_t(e), i, width, 1, nullptr, 0);
        sum += lean;
        // As many moves as take the sum back to at most a height.
        const int32_t moves = (sum - 1) / H;
        e += step * moves;
        sum -= moves * H;
    }
    return 1;
}

void IMRotBrush(int16_t) {
    if (!StartPastCorner(kXfRotate)) return;
    IModeProcs(frobsh, frobmv, frobclr, beginrot, invrotb, NOOP, invrotb, endrot);
    killMode = RestoreBrush;
}

void IMShrBrush(int16_t) {
    if (!StartPastCorner(kXfShear)) return;
    killMode = killShear;
    savePntMode = paintMode;
    SetPaintMode(0);
    IModeProcs(obmv, obmv, obclr, beginstr, obmv, shrtrack, obclr, endShrob);
}

void XorRotB1(int16_t x, int16_t y, int16_t w, int16_t h) {
    Fix16 s, c;
    PointerDir(int16_t(x - bpl.x), int16_t(y - bpl.y), &s, &c);
    const Point p0 = bpl;
    const Point p1{int16_t(p0.x + Corner(w, c)), int16_t(p0.y + Corner(w, s))};
    const int16_t ux = Corner(h, s), uy = Corner(int16_t(-h), c);
    const Point p2{int16_t(p1.x + ux), int16_t(p1.y + uy)};
    const Point p3{int16_t(p0.x + ux), int16_t(p0.y + uy)};
    XorLine(p0.x, p0.y, p1.x, p1.y);
    XorLine(p1.x, p1.y, p2.x, p2.y);
    XorLine(p2.x, p2.y, p3.x, p3.y);
    XorLine(p3.x, p3.y, p0.x, p0.y);
}

void XorRotBox(int16_t x, int16_t y) {
    if (BrushDefined()) XorRotB1(x, y, curbr.image->w, curbr.image->h);
}

}  // namespace kalido
