#include "brushes/bmxform.h"

#include <algorithm>
#include <cstdlib>

#include "shell/basics.h"

namespace kalido {

namespace {

// Receives a flip or a quarter turn before it replaces the bitmap's pixels.
// Empty between calls: once its memory has gone to the bitmap, the record
// must not keep it, or the next allocation would free or share it.
Bitmap scratch;

// The scratch bitmap's pixels become bm's.
void TakeScratch(Bitmap* bm) {
    DupBitmap(&scratch, bm);
    scratch = Bitmap{};
}

int16_t DropScratch() {
    FreeBitmap(&scratch);
    scratch = Bitmap{};
    return 0;
}

// dst = src with every row spread over |w| pixels (w < 0 mirrors).
int16_t HorizPass(const Bitmap* src, Bitmap* dst, int32_t w) {
    const int32_t n = std::abs(w);
    if (n > INT16_MAX || !NewBitmap(dst, int16_t(n), src->h)) return 0;
    dst->xpcol = src->xpcol;
    // Every pixel up to the new width is written below; the spare ones
    // after it are the transparent colour.
    SetBitmap(dst, dst->xpcol);
    ForDepth([&](auto depth) {
        using D = decltype(depth);
        for (int16_t y = 0; y < src->h; ++y) {
            const uint8_t* from = BMRowPtr(src, y);
            RowWriter<D::kLg> to(BMRowPtr(dst, y));
            Spread f(src->w, n, w < 0);
            for (int32_t g = 0; g < n; ++g) to.Put(D::Get(from, src->align + f.Next()));
            to.End();
        }
    });
    return 1;
}

// dst = src with its rows spread over |h| rows (h < 0 mirrors), whole words
// at a time, so the pixel phase stays the source's.
int16_t VertPass(const Bitmap* src, Bitmap* dst, int32_t h) {
    if (h == src->h) return CopyBitmap(src, dst);
    const int32_t n = std::abs(h);
    if (n > INT16_MAX || !NewBitmap(dst, src->w, int16_t(n))) return 0;
    dst->xpcol = src->xpcol;
    dst->align = src->align;
    const int16_t words = std::min(src->wpl, dst->wpl);
    if (words < dst->wpl) SetBitmap(dst, dst->xpcol);
    Spread f(src->h, n, h < 0);
    for (int32_t g = 0; g < n; ++g)
        movwbl(src->seg, BMRowOff(src, int16_t(f.Next())), dst->seg, BMRowOff(dst, int16_t(g)),
               uint16_t(words));
    return 1;
}

}  // namespace

int16_t BMStrXY(const Bitmap* src, Bitmap* dst, int16_t w, int16_t h) {
    if (!BMHasPixels(src)) return 0;
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    const int16_t W = src->w, H = src->h, ox = src->x, oy = src->y;
    int16_t ok;
    if (w == W) {
        ok = VertPass(src, dst, h);
    } else if (h == H) {
        ok = HorizPass(src, dst, w);
    } else {
        // The smaller intermediate first: grow across before growing down.
        Bitmap tmp;
        if (H < h) {
            ok = HorizPass(src, &tmp, w) && VertPass(&tmp, dst, h);
        } else {
            ok = VertPass(src, &tmp, h) && HorizPass(&tmp, dst, w);
        }
        FreeBitmap(&tmp);
    }
    if (!ok) return 0;
    // 32 bits: a wide brush's origin times its new width overflows 16.
    dst->x = int16_t(int32_t(w) * ox / W);
    dst->y = int16_t(int32_t(h) * oy / H);
    if (w < 0) dst->x = int16_t(dst->x - dst->w);
    if (h < 0) dst->y = int16_t(dst->y - dst->h);
    return 1;
}

int16_t BMFlipX(Bitmap* bm) {
    if (!BMStrXY(bm, &scratch, int16_t(-bm->w), bm->h)) return DropScratch();
    TakeScratch(bm);
    return 1;
}

int16_t BMFlipY(Bitmap* bm) {
    if (!BMStrXY(bm, &scratch, bm->w, int16_t(-bm->h))) return DropScratch();
    TakeScratch(bm);
    return 1;
}

int16_t BMRot90(Bitmap* bm) {
    if (!BMHasPixels(bm)) return 0;
    const int16_t W = bm->w, H = bm->h;
    // Room for whole source bytes turned: the last byte of a row makes PPB
    // rows even where the row ends sooner.
    const int32_t wide = int32_t(H) + PPBM1, rows = int32_t(PPB) * ((W + PPBM1) / PPB);
    if (wide > INT16_MAX || rows > INT16_MAX || !NewBitmap(&scratch, int16_t(wide), int16_t(rows)))
        return DropScratch();
    scratch.w = H;
    scratch.h = W;
    scratch.xpcol = bm->xpcol;
    SetBitmap(&scratch, scratch.xpcol);
    ForDepth([&](auto depth) {
        using D = decltype(depth);
        uint8_t* to = BMRowPtr(&scratch, 0);
        const int32_t stride = 2 * scratch.wpl;
        for (int16_t r = 0; r < H; ++r) {
            const uint8_t* from = BMRowPtr(bm, r);
            const int32_t c = H - 1 - r;
            for (int32_t x = 0; x < W; ++x) D::Put(to + x * stride, c, D::Get(from, bm->align + x));
        }
    });
    const int16_t nx = int16_t(-bm->y - H), ny = bm->x;
    TakeScratch(bm);
    bm->x = nx;
    bm->y = ny;
    return 1;
}

}  // namespace kalido
