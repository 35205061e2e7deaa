#include "brushes/bend.h"

#include <algorithm>

#include "brushes/bmxform.h"
#include "brushes/brxform.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "graphics/rop.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "render/conic.h"

namespace kalido {

namespace {

// The walk in progress. The curve walker calls plain procedures, so what
// they work on lives here.
int32_t nCurve;               // points of the curve
int16_t minx, miny, maxx, maxy;  // their bounding box
const Bitmap* frombm;         // the brush being bent
Bitmap* tobm;                 // the bent brush
int16_t bendH;                // 1: rows move across, 0: columns move up and down
int32_t ipt;                  // index of the next point

// First walk: count the points and find their box.
void findMinMax(int16_t x, int16_t y) {
    if (nCurve++ == 0) {
        minx = maxx = x;
        miny = maxy = y;
        return;
    }
    minx = std::min(minx, x);
    maxx = std::max(maxx, x);
    miny = std::min(miny, y);
    maxy = std::max(maxy, y);
}

// Second walk: the k-th point of n carries source row (column) k H / n.
// When the user cuts one of the walks short the two need not agree; points
// past the first walk's count carry nothing.
void BendPoint(int16_t x, int16_t y) {
    const int32_t k = ipt++;
    if (k >= nCurve) return;
    const Bitmap* s = frombm;
    const Bitmap* d = tobm;
    if (bendH) {
        if (y < 0 || y >= d->h || x < 0 || x + s->w > d->w) return;
        const int16_t row = int16_t(int64_t(s->h) * k / nCurve);
        RasterOp(s, s->align, row, d, x, y, s->w, 1, nullptr, 0);
        return;
    }
    if (x < 0 || x >= d->w || y < 0 || y + s->h > d->h) return;
    const int32_t col = s->align + int32_t(int64_t(s->w) * k / nCurve);
    // The bent brush is ours and plain; the source may lie anywhere.
    const bool plain = !IsRowTable(s->ytab);
    const int32_t from_stride = 2 * s->wpl, to_stride = 2 * d->wpl;
    ForDepth([&](auto depth) {
        using D = decltype(depth);
        const uint8_t* from = BMRowPtr(s, 0);
        uint8_t* to = BMRowPtr(d, y);
        for (int16_t r = 0; r < s->h; ++r, to += to_stride) {
            const uint8_t* row = plain ? from + r * from_stride : BMRowPtr(s, r);
            D::Put(to, x, D::Get(row, col));
        }
    });
}

// --- the interactive bend

Point startP[3];         // the curve the press made: straight along the edge
Point curP[3];           // the curve the pointer has made of it
int16_t limLo, limHi;    // the edge's ends; beyond them the pointer moves an end
int16_t horizBend;       // 1: the right edge bends, 0: the bottom edge
int16_t olDx, olDy;      // from a pixel of the bent edge to the opposite edge
int16_t olMinX, olMinY, olMaxX, olMaxY;  // the outline's curve on the screen

void InitP() { startP[0] = startP[1] = startP[2] = pnts[0]; }

void begbend() {
    InitP();
    const Bitmap* im = curbr.image;
    const int16_t x = pnts[0].x, y = pnts[0].y;
    if (horizBend) {
        limLo = int16_t(y + im->y);
        limHi = int16_t(limLo + im->h - 1);
        startP[0] = Point{x, limLo};
        startP[2] = Point{x, limHi};
    } else {
        limLo = int16_t(x + im->x);
        limHi = int16_t(limLo + im->w - 1);
        startP[0] = Point{limLo, y};
        startP[2] = Point{limHi, y};
    }
}

// A pixel of the bent edge and its partner on the opposite edge, inverted.
// A brush one pixel across has the two in one place: that pixel is
// inverted once, or the outline would not show at all.
void OutlinePix(int16_t x, int16_t y) {
    olMinX = std::min(olMinX, x);
    olMinY = std::min(olMinY, y);
    olMaxX = std::max(olMaxX, x);
    olMaxY = std::max(olMaxY, y);
    gWrPix(x, y);
    if (olDx || olDy) gWrPix(int16_t(x + olDx), int16_t(y + olDy));
}

// The brush's outline with the curve the pointer makes of its edge, in XOR:
// the two straight edges across, the bent edge and its copy opposite.
void bendOutline() {
    std::copy(startP, startP + 3, curP);
    const Point p = pnts[0];
    const int16_t along = horizBend ? p.y : p.x;
    if (along < limLo || along > limHi) {
        Point& end = curP[along < limLo ? 0 : 2];
        if (horizBend) {
            end.x = p.x;
        } else {
            end.y = p.y;
        }
    } else {
        curP[1] = p;
        FixCurvePoints(curP);
    }
    olDx = horizBend ? int16_t(1 - curbr.image->w) : int16_t(0);
    olDy = horizBend ? int16_t(0) : int16_t(1 - curbr.image->h);
    XorLine(int16_t(curP[0].x + olDx), int16_t(curP[0].y + olDy), curP[0].x, curP[0].y);
    Point mapped[3];
    PMapPoints(curP, mapped, 3);
    olMinX = olMinY = INT16_MAX;
    olMaxX = olMaxY = INT16_MIN;
    TempXor();
    DisableAbort();
    Curve(mapped, OutlinePix);
    EnableAbort();
    RestoreMode();
    if (olMaxX >= olMinX) {
        const Box b{int16_t(olMinX + olDx - xorg), int16_t(olMinY + olDy - yorg),
                    int16_t(olMaxX - olMinX + 1 - olDx), int16_t(olMaxY - olMinY + 1 - olDy)};
        UpdtScreen(&b);
    }
    XorLine(int16_t(curP[2].x + olDx), int16_t(curP[2].y + olDy), curP[2].x, curP[2].y);
}

void bendRender() {
    ZZZCursor();
    // Quick enough not to need stopping, and a bend cut short would be
    // a brush half bent.
    DisableAbort();
    const int16_t ok =
        BrFromBase([](const Bitmap* base, Bitmap* to) { return BMBend(base, to, curP, horizBend); });
    EnableAbort();
    UnZZZCursor();
    if (!ok) {
        RestoreBrush();
        BrNoMemory();
        AbortIMode();
        return;
    }
    FixBMOBHandle(&curbr);
}

}  // namespace

int16_t BMBend(const Bitmap* src, Bitmap* dst, const Point* pts, int16_t horiz) {
    if (!BMHasPixels(src)) return 0;
    nCurve = 0;
    Curve(pts, findMinMax);
    const int32_t bw = maxx - minx + 1, bh = maxy - miny + 1;
    const int32_t wide = horiz ? src->w + bw : bw, high = horiz ? bh : src->h + bh;
    if (wide > INT16_MAX || high > INT16_MAX || !NewBitmap(dst, int16_t(wide), int16_t(high)))
        return 0;
    dst->xpcol = src->xpcol;
    SetBitmap(dst, dst->xpcol);
    Point at[3];
    for (int i = 0; i < 3; ++i) at[i] = Point{int16_t(pts[i].x - minx), int16_t(pts[i].y - miny)};
    frombm = src;
    tobm = dst;
    bendH = horiz;
    ipt = 0;
    Curve(at, BendPoint);
    return 1;
}

void BendOps(int16_t horiz) {
    if (!SaveAndRestoreBrush(horiz ? kXfHBend : kXfVBend)) {
        RevertIMode();
        return;
    }
    horizBend = horiz;
    // The handle in the middle of the edge that bends.
    Bitmap* im = curbr.image;
    im->x = int16_t(1 - im->w);
    im->y = int16_t(1 - im->h);
    if (horiz) {
        im->y = int16_t(im->y >> 1);
    } else {
        im->x = int16_t(im->x >> 1);
    }
    IModeProcs(frobsh, frobmv, frobclr, begbend, bendOutline, NOOP, bendOutline, bendRender);
    killMode = RestoreBrush;
}

void IMHBendBrush(int16_t) { BendOps(1); }

void IMVBendBrush(int16_t) { BendOps(0); }

}  // namespace kalido
