#include "brushes/bend.h"

#include <algorithm>

#include "brushes/bmxform.h"
#include "graphics/gr.h"
#include "graphics/rop.h"
#include "render/conic.h"

namespace kalido {

namespace {

// The walk in progress. The curve walker calls plain procedures, so what
// they work on lives here.
int32_t npts;                 // points of the curve
int16_t minx, miny, maxx, maxy;  // their bounding box
const Bitmap* frombm;         // the brush being bent
Bitmap* tobm;                 // the bent brush
int16_t bendH;                // 1: rows move across, 0: columns move up and down
int32_t ipt;                  // index of the next point

// First walk: count the points and find their box.
void findMinMax(int16_t x, int16_t y) {
    if (npts++ == 0) {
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
    if (k >= npts) return;
    const Bitmap* s = frombm;
    const Bitmap* d = tobm;
    if (bendH) {
        if (y < 0 || y >= d->h || x < 0 || x + s->w > d->w) return;
        const int16_t row = int16_t(int64_t(s->h) * k / npts);
        RasterOp(s, s->align, row, d, x, y, s->w, 1, nullptr, 0);
        return;
    }
    if (x < 0 || x >= d->w || y < 0 || y + s->h > d->h) return;
    const int32_t col = s->align + int32_t(int64_t(s->w) * k / npts);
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

}  // namespace

int16_t BMBend(const Bitmap* src, Bitmap* dst, const Point* pts, int16_t horiz) {
    if (!BMHasPixels(src)) return 0;
    npts = 0;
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

}  // namespace kalido
