#include "objects/bmob.h"

#include <algorithm>

#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "paint/magops.h"
#include "paint/paintw.h"
#include "ui/text.h"

namespace kalido {

namespace {
Bitmap brushImage, brushMask;  // the custom brush's own two bitmaps
}  // namespace

BMOB curbr{0, 0, 0, 0, Bitmap{}, &brushImage, &brushMask};
BMOB curpenob;

namespace {

// Scratch bitmaps shared by all objects; they keep the size of the largest
// object shown so far, so moving one object allocates nothing.
Bitmap nsavebm;  // the next save-under while an object moves
Bitmap compbm;   // the covered area with the image combined into it

// Where the object would cover the destination now.
Box NewBox(const BMOB* ob) {
    return Box{int16_t(ob->x + ob->image->x), int16_t(ob->y + ob->image->y), ob->image->w,
               ob->image->h};
}

void SetSaveBox(BMOB* ob, const Box& b) {
    ob->save.x = b.x;
    ob->save.y = b.y;
    ob->save.w = b.w;
    ob->save.h = b.h;
}

// ByteBlt reading only the bytes that lie inside src. Outside it there is
// nothing worth saving, and a row of the screen starting left of its
// segment's first byte would wrap the segment and not be copied at all,
// leaving a row of the save-under stale.
void ReadFrom(const Bitmap* src, int16_t sxb, int16_t sy, const Bitmap* dst, int16_t dxb,
              int16_t dy, int16_t nbytes, int16_t nrows) {
    if (sxb < 0) {
        dxb = int16_t(dxb - sxb);
        nbytes = int16_t(nbytes + sxb);
        sxb = 0;
    }
    if (sy < 0) {
        dy = int16_t(dy - sy);
        nrows = int16_t(nrows + sy);
        sy = 0;
    }
    nbytes = int16_t(std::min(int(nbytes), 2 * src->wpl - sxb));
    nrows = int16_t(std::min(int(nrows), src->h - sy));
    ByteBlt(src, sxb, sy, dst, dxb, dy, nbytes, nrows);
}

// All of the destination's rows, every word of them.
Box DestExtent() { return Box{0, 0, int16_t(curbm->wpl * PPW), curbm->h}; }

// Runs `op` with bm as destination and clip as clip box.
template <typename Op>
void WithDest(Bitmap* bm, const Box* clip, Op op) {
    PushGrDest(bm, clip);
    op();
    PopGrDest();
}

}  // namespace

void BMOBInit() {}

void BMOBEnd() {
    FreeBitmap(&nsavebm);
    FreeBitmap(&compbm);
}

void BMOBFreeTmp() { FreeBitmap(&compbm); }

void FreeBMOB(BMOB* ob) {
    if (ob->image) FreeBitmap(ob->image);
    if (ob->mask) FreeBitmap(ob->mask);
    FreeBitmap(&ob->save);
}

int16_t CreateBMOB(BMOB* ob, int16_t op, Bitmap* src, int16_t sx, int16_t sy, int16_t w,
                   int16_t h, int16_t hotx, int16_t hoty) {
    FreeBMOB(ob);
    if (!NewBitmap(ob->image, w, h)) return 0;
    RasterOp(src, sx, sy, ob->image, 0, 0, w, h, ob->image, 0);
    BMFixEdge(ob->image, curbgcol);
    if (!NewBMEquiv(ob->image, &ob->save)) {
        FreeBMOB(ob);
        return 0;
    }
    ob->op = op;
    ob->image->x = int16_t(-hotx);
    ob->image->y = int16_t(-hoty);
    ob->x = int16_t(sx + hotx);
    ob->y = int16_t(sy + hoty);
    ob->flags = 0;
    ob->image->xpcol = uint8_t(curbgcol);
    return 1;
}

void ZAlignBM(Bitmap* bm) {
    if (bm) AlignBM(bm, 0, compcolw(bm->xpcol));
}

void AlignBMOB(BMOB* ob) {
    ZAlignBM(ob->image);
    ZAlignBM(ob->mask);
}

void InvSaveBox(BMOB* ob) {
    const Box frame{int16_t(ob->save.x + xorg), int16_t(ob->save.y + yorg), ob->save.w, ob->save.h};
    InvFrame(&frame, 1);
}

void MkVisBMOB(BMOB* ob, int16_t keepSave) {
    AlignBMOB(ob);
    const Box b = NewBox(ob);
    const int16_t n = ob->image->wpl;
    const int16_t bx = int16_t(b.x >> LGPPB);  // the byte holding the left edge
    bool frame = false;
    if (!NewBMEquiv(ob->image, &compbm)) {
        FreeBitmap(&ob->save);
        if (!keepSave) return;
        frame = true;
    } else {
        ReadFrom(curbm, bx, b.y, &compbm, 0, 0, int16_t(2 * n), b.h);
        if (keepSave) {
            if (CopyBitmap(&compbm, &ob->save)) {
                SetSaveBox(ob, b);
            } else {
                FreeBitmap(&compbm);
                FreeBitmap(&ob->save);
                frame = true;
            }
        }
    }
    if (frame) {
        // No memory for the pixels underneath: an inverted frame needs none
        // and comes off again by inverting it once more.
        ob->flags |= obFrame;
        SetSaveBox(ob, b);
        InvSaveBox(ob);
        return;
    }
    compbm.x = int16_t(b.x & PPBM1);
    compbm.y = b.y;
    BitmapOp(ob->image, ob->mask, &compbm, ob->op);
    WordBlt(&compbm, 0, 0, curbm, bx, b.y, n, b.h, &clipBox);
}

void MoveVisBMOB(BMOB* ob) {
    const Box b = NewBox(ob);
    if (!(ob->flags & obShown)) {
        MkVisBMOB(ob, 1);
    } else if (ob->flags & obFrame) {
        CheapMove(ob);
        return;
    } else if (ob->save.seg) {
        // Bytes across, rows down.
        const int16_t ox = int16_t(ob->save.x >> LGPPB), oy = ob->save.y;
        const int16_t nx = int16_t(b.x >> LGPPB), ny = b.y;
        const int16_t W = int16_t(2 * ob->image->wpl), H = ob->image->h;
        const int16_t dx = int16_t(nx - ox), dy = int16_t(ny - oy);
        if (!NewBMEquiv(&ob->save, &nsavebm)) {
            CheapMove(ob);
            return;
        }
        // Columns: ow overlap; nc the first newly covered, oc the first uncovered.
        int16_t ow, nc, oc;
        if (dx > 0) {
            ow = int16_t(std::max(W - dx, 0));
            nc = int16_t(std::max(ox + W, int(nx)));
            oc = ox;
        } else {
            ow = int16_t(std::max(dx + W, 0));
            nc = nx;
            oc = int16_t(ox + ow);
        }
        // Rows: oh overlap from r0; nr the first newly covered, orow the first uncovered.
        int16_t oh, r0, nr, orow;
        if (dy > 0) {
            oh = int16_t(std::max(H - dy, 0));
            r0 = ny;
            nr = int16_t(std::max(oy + H, int(ny)));
            orow = oy;
        } else {
            oh = int16_t(std::max(dy + H, 0));
            r0 = oy;
            nr = ny;
            orow = int16_t(oy + oh);
        }
        const int16_t sw = int16_t(W - ow), sh = int16_t(H - oh);

        // The new save-under: what the move newly covers comes from the
        // screen, the overlap from the old save-under.
        ReadFrom(curbm, nc, r0, &nsavebm, int16_t(nc - nx), int16_t(r0 - ny), sw, oh);
        ReadFrom(curbm, nx, nr, &nsavebm, 0, int16_t(nr - ny), W, sh);
        ByteBlt(&ob->save, 0, 0, &nsavebm, int16_t(-dx), int16_t(-dy), W, H);

        if (!CopyBitmap(&nsavebm, &compbm)) {
            FreeBitmap(&nsavebm);
            CheapMove(ob);
            return;
        }
        compbm.x = int16_t(b.x & PPBM1);
        compbm.y = ny;
        BitmapOp(ob->image, ob->mask, &compbm, ob->op);
        // Only what the object leaves is restored; the overlap is replaced by
        // the composition in one copy, so the object never flickers.
        ByteBlt(&ob->save, int16_t(oc - ox), int16_t(r0 - oy), curbm, oc, r0, sw, oh);
        ByteBlt(&ob->save, 0, int16_t(orow - oy), curbm, ox, orow, W, sh);
        WordBlt(&compbm, 0, 0, curbm, nx, ny, ob->image->wpl, H, &clipBox);
        // The old block waits in nsavebm for the next move.
        std::swap(ob->save.seg, nsavebm.seg);
        std::swap(ob->save.off, nsavebm.off);
    }
    SetSaveBox(ob, b);
    ob->flags |= obShown;
}

void CheapMove(BMOB* ob) {
    if (ob->flags & obFrame) {
        InvSaveBox(ob);
        AlignBMOB(ob);
        SetSaveBox(ob, NewBox(ob));
        InvSaveBox(ob);
    } else {
        ClearBMOB(ob);
        MkVisBMOB(ob, 1);
    }
    ob->flags |= obShown;
}

void ClearBMOB(BMOB* ob) {
    if (ob->flags == 0) return;
    if (ob->flags & obFrame) {
        InvSaveBox(ob);
        ob->flags &= ~obFrame;
    } else if (!curbm || !curbm->seg) {
        DispErr("Error in ClearBMOB");
    } else {
        WordBlt(&ob->save, 0, 0, curbm, int16_t(ob->save.x >> LGPPB), ob->save.y, ob->save.wpl,
                ob->save.h, &clipBox);
    }
    AlignBMOB(ob);
    ob->flags &= ~obShown;
}

void MoveBMOB(BMOB* ob, int16_t x, int16_t y) {
    ob->x = x;
    ob->y = y;
    MoveVisBMOB(ob);
}

void ShowBMOB(BMOB* ob) { MoveBMOB(ob, ob->x, ob->y); }

void DispBMOB(BMOB* ob, int16_t x, int16_t y) {
    const int16_t oldx = ob->x, oldy = ob->y;
    ob->x = x;
    ob->y = y;
    if (erasing || ob->op == 5 || ob->op == 6) {
        // A stamp keeps nothing underneath, so the colour goes straight
        // through the image's shape into the destination, with no copy of
        // the covered area to compose in.
        AlignBMOB(ob);
        const Box b = NewBox(ob);
        const bool masked = ob->mask && ob->mask->seg;
        StencilBlt(masked ? ob->mask : ob->image, masked ? 0 : ob->image->xpcol, curbm, b.x, b.y,
                   &clipBox);
    } else if (ob->op == 0) {
        AlignBMOB(ob);
        const Box b = NewBox(ob);
        const Box all = DestExtent();
        Box clip;
        if (BoxAnd(&clip, &clipBox, &all)) RasterOp(ob->image, 0, 0, curbm, b.x, b.y, b.w, b.h, &clip, 0);
    } else if (ob->op != 3) {
        MkVisBMOB(ob, 0);
    } else {
        MaskBlt(ob->image, curbm, int16_t(ob->image->x + x), int16_t(ob->image->y + y), &clipBox);
    }
    ob->x = oldx;
    ob->y = oldy;
}

void ClrBMOB(BMOB* ob, Bitmap* bm, const Box* clip) {
    WithDest(bm, clip, [&] { ClearBMOB(ob); });
}

void MvBMOB(BMOB* ob, Bitmap* bm, const Box* clip, int16_t x, int16_t y) {
    WithDest(bm, clip, [&] { MoveBMOB(ob, x, y); });
}

void ShwBMOB(BMOB* ob, Bitmap* bm, const Box* clip) {
    WithDest(bm, clip, [&] { ShowBMOB(ob); });
}

}  // namespace kalido
