#include "brushes/bmrot.h"

#include <cstdlib>

#include "brushes/bmxform.h"
#include "graphics/gr.h"
#include "graphics/rop.h"
#include "paint/sym.h"

namespace kalido {

namespace {

// n x f for a whole number n and a 16.16 f.
Fix16 Times(int16_t n, Fix16 f) { return lfmult(Fix16(n) << 16, f); }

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

}  // namespace kalido
