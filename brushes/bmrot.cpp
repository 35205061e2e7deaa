#include "brushes/bmrot.h"

#include <cstdlib>

#include "graphics/rop.h"

namespace kalido {

int16_t BMShearX(const Bitmap* src, Bitmap* dst, int16_t width, int16_t d) {
    if (!src->seg || src->h < 1 || width < 1) return 0;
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
