#include "brushes/brxform.h"

#include "brushes/bmxform.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "palette/ccycle.h"
#include "platform/machine.h"
#include "ui/tmpmen.h"

namespace kalido {

namespace {
Bitmap origmask;  // the base brush's mask
}  // namespace

Bitmap origbm;
BMOB origBr{0, 0, 0, 0, Bitmap{}, &origbm, &origmask};
int16_t curBrXform = kXfNone;
Fix16 wStretch = 0x10000, hStretch = 0x10000;
BrDims newDim;
int16_t savePntMode = 0;
Point bpl;

namespace {

constexpr Fix16 kOne = 0x10000;

// 32-bit products wrap the way the machine's do; sizes that wrap come out
// below one pixel and are refused.
int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

void FreeBase() {
    FreeBitmap(&origbm);
    FreeBitmap(&origmask);
    curBrXform = kXfNone;
}

// op (n times) on bm; 1, or 0 as soon as one fails.
int16_t Repeat(BMOp op, Bitmap* bm, int n) {
    for (int i = 0; i < n; ++i)
        if (!op(bm)) return 0;
    return 1;
}

// --- the interactive stretch

void endstr() {
    SetPaintMode(savePntMode);
    FixBrHandle();
}

// The corner anchored at the press stays; the opposite one follows the
// pointer, and crossing the anchor mirrors the brush.
void strtrack() {
    const int16_t width = int16_t(pnts[0].x - bpl.x + 1), height = int16_t(pnts[0].y - bpl.y + 1);
    if (!BrFromBase([&](const Bitmap* base, Bitmap* to) { return BMStrXY(base, to, width, height); })) {
        ClearFB();
        RestoreBrush();
        BrNoMemory();
        killMode = NOOP;
        SetPaintMode(savePntMode);
        AbortIMode();
        return;
    }
    obclr();
    wStretch = Fix16(int32_t(width) * 65536 / origbm.w);
    hStretch = Fix16(int32_t(height) * 65536 / origbm.h);
    curbr.image->x = int16_t(width > 0 ? -width : 0);
    curbr.image->y = int16_t(height > 0 ? -height : 0);
    obmv();
}

// --- colours

// bm's pixels through a byte table, its transparent colour with them.
void XlatCols(Bitmap* bm, const uint8_t* table) {
    XlatBM(bm, bm, table);
    bm->xpcol = uint8_t(table[bm->xpcol] & PIXMASK);
}

// The colour pairs from -> to in the brush and the base brush.
void BrMapCols(int16_t n, const int16_t* from, const int16_t* to) {
    if (curpen != -1 || !BrushDefined() || curcol < 0 || curcol >= nColors) return;
    BMChgCol(curbr.image, n, from, to);
    if (curBrXform != kXfNone) BMChgCol(&origbm, n, from, to);
}

// The box just outside the brush where it is shown, in picture coordinates.
Box FrameAround() {
    const Bitmap* im = curob->image;
    return Box{int16_t(OBCurX(curob) + im->x - 1), int16_t(OBCurY(curob) + im->y - 1), int16_t(im->w + 2),
               int16_t(im->h + 2)};
}

void InvFrameAround() {
    if (!curob || !curob->image) return;
    const Box b = FrameAround();
    minvFrame(&b);
}

}  // namespace

int16_t BrushDefined() { return curbr.image && curbr.image->seg != 0; }

int16_t BMOBHasMask(const BMOB* ob) { return ob->mask && ob->mask->seg != 0; }

int16_t XFobj(BMOp op) {
    if (curob != &curbr || !BrushDefined()) return 1;
    if (!op(curbr.image)) {
        BrNoMemory();
        return 0;
    }
    if (BMOBHasMask(&curbr) && !op(curbr.mask)) {
        // The mask could not follow: turn the image back (a flip undoes
        // itself, a quarter turn takes three more), or, if even that fails,
        // let the brush go without its mask rather than with a mask of
        // another shape.
        if (!Repeat(op, curbr.image, op == BMRot90 ? 3 : 1)) FreeBitmap(curbr.mask);
        BrNoMemory();
    }
    FixBrHandle();
    return 1;
}

void BrFlipX() { XFobj(BMFlipX); }

void BrFlipY() { XFobj(BMFlipY); }

void BrRot90() { XFobj(BMRot90); }

void StrBrush(int32_t wNum, int32_t wDen, int32_t hNum, int32_t hDen) {
    if (curpen != -1 || !SaveBrush(kXfStretch)) return;
    const Fix16 w2 = Mul32(wNum, wStretch) / wDen, h2 = Mul32(hNum, hStretch) / hDen;
    const int32_t width = Mul32(w2, origbm.w) >> 16, height = Mul32(h2, origbm.h) >> 16;
    // A brush stretched through its anchor has a negative scale; it stays
    // mirrored as it grows or shrinks.
    const int32_t across = width < 0 ? -width : width, down = height < 0 ? -height : height;
    if (across < 1 || down < 1 || across * down > int32_t(pcbm.w) * pcbm.h) return;
    newDim = BrDims{int16_t(width), int16_t(height)};
    if (!TryStr()) {
        ClearFB();
        if (!TryStr()) {
            RestoreBrush();
            BrNoMemory();
            return;
        }
    }
    wStretch = w2;
    hStretch = h2;
    FixBrHandle();
}

void BrHalf() { StrBrush(1, 2, 1, 2); }

void BrDubl() { StrBrush(2, 1, 2, 1); }

void BrBigger() { StrBrush(12, 11, 12, 11); }

void BrSmaller() { StrBrush(11, 12, 11, 12); }

int16_t TryStr() {
    return BrFromBase([](const Bitmap* base, Bitmap* to) { return BMStrXY(base, to, newDim.w, newDim.h); });
}

void beginstr() { bpl = Point{int16_t(pnts[0].x + curbr.image->x), int16_t(pnts[0].y + curbr.image->y)}; }

void IMStrBrush(int16_t) {
    if (curpen != -1 || !SaveBrush(kXfStretch)) {
        RevertIMode();
        return;
    }
    Bitmap* im = curbr.image;
    im->x = int16_t(1 - im->w);
    im->y = int16_t(1 - im->h);
    savePntMode = paintMode;
    SetPaintMode(0);
    newDim = BrDims{im->w, im->h};
    IModeProcs(obmv, obmv, obclr, beginstr, obmv, strtrack, obclr, endstr);
    killMode = endstr;
}

void BrCycleCols(int16_t d) {
    if (curpen != -1 || cycXlatTab == 0 || !BrushDefined()) return;
    const uint8_t* table = platform::MemPtr(platform::DataSeg(), cycXlatTab);
    uint8_t back[256];
    if (d < 0) {
        // The table steps forward; backwards every colour goes to the one
        // that steps onto it.
        for (int v = 0; v < 256; ++v) back[v] = uint8_t(v);
        for (int16_t k = 0; k < nColors; ++k) {
            const int16_t to = int16_t(table[k] & PIXMASK);
            if (to != k) ReplcPix(back, to, k);
        }
        table = back;
    }
    XlatCols(curbr.image, table);
    if (curBrXform != kXfNone) XlatCols(&origbm, table);
}

void BrBGtoFG() {
    const int16_t from = curbgcol, to = curcol;
    BrMapCols(1, &from, &to);
}

void BrBGxFG() {
    const int16_t from[2] = {curbgcol, curcol}, to[2] = {curcol, curbgcol};
    BrMapCols(2, from, to);
}

int16_t SaveBrush(int16_t kind) {
    if (!BrushDefined()) return 0;
    int16_t ok = 1;
    if (kind != curBrXform) {
        ok = CopyBMOB(&curbr, &origBr);
        if (!ok) {
            ClearFB();
            FreeBase();
        }
        wStretch = hStretch = kOne;
    }
    curBrXform = ok ? kind : kXfNone;
    if (!ok) BrNoMemory();
    return ok;
}

void RestoreBrush() {
    if (curBrXform == kXfNone) return;
    DupBitmap(&origbm, curbr.image);
    if (BMOBHasMask(&origBr)) {
        DupBitmap(&origmask, curbr.mask);
    } else {
        FreeBitmap(curbr.mask);
    }
    // The memory is the brush's now: the base brush's records must not free it.
    origbm = Bitmap{};
    origmask = Bitmap{};
    curBrXform = kXfNone;
    curbr.op = origBr.op;
    wStretch = hStretch = 0;
    curbr.flags = 0;
    FixBMOBHandle(&curbr);
}

int16_t SaveAndRestoreBrush(int16_t kind) {
    if (curpen != -1 || !SaveBrush(kind)) return 0;
    if (!CopyBMOB(&origBr, &curbr)) {
        RestoreBrush();
        BrNoMemory();
        return 0;
    }
    return 1;
}

int16_t CopyBMOB(const BMOB* src, BMOB* dst) {
    if (!CopyBitmap(src->image, dst->image)) return 0;
    dst->op = src->op;
    if (!dst->mask) return 1;
    if (BMOBHasMask(src)) return CopyBitmap(src->mask, dst->mask);
    FreeBitmap(dst->mask);
    return 1;
}

void ClearBrXform() { FreeBase(); }

void frobsh() {
    obmv();
    InvFrameAround();
}

void frobmv() {
    InvFrameAround();
    obmv();
    InvFrameAround();
}

void frobclr() {
    InvFrameAround();
    obclr();
}

void BrNoMemory() { InfoMessage("Not enough memory", "to change the brush"); }

}  // namespace kalido
