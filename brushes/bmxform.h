// Brush transforms at the bitmap level: stretch, mirror, quarter turn.
// Each builds its result apart from the source and touches the source only
// once the result is complete, so a transform that runs out of memory
// returns 0 and leaves the source exactly as it was. Source pixels are read at the
// source's pixel phase; results start at phase 0 unless a whole-row copy
// keeps the source's.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "platform/machine.h"

namespace kalido {

// dst becomes src stretched to |w| x |h| (0 counts as 1; a negative w
// mirrors left-right, a negative h top-bottom), its origin scaled with it.
// 1, or 0 when memory is short or src has no pixels.
int16_t BMStrXY(const Bitmap* src, Bitmap* dst, int16_t w, int16_t h);
// Mirrors bm left-right in place; a handle hx from the left becomes w - hx. 1/0.
int16_t BMFlipX(Bitmap* bm);
// Mirrors bm top-bottom in place. 1/0.
int16_t BMFlipY(Bitmap* bm);
// Turns bm a quarter turn clockwise in place: the top row becomes the right
// column. 1/0.
int16_t BMRot90(Bitmap* bm);

// --- what the brush transforms share

// bm has memory and at least one pixel: something to transform.
inline bool BMHasPixels(const Bitmap* bm) { return bm->seg != 0 && bm->w > 0 && bm->h > 0; }

// Pixel access with the depth fixed at compile time, so that the inner
// loops shift by constants.

template <int kLgRes>
struct Depth {
    static constexpr int kLg = kLgRes;
    static constexpr int kRes = 1 << kLgRes;
    static constexpr int kPpb = 8 >> kLgRes;
    static constexpr int kLgPpb = 3 - kLgRes;
    static constexpr unsigned kMask = (1u << kRes) - 1;

    // Pixel p of a row, p counted from the row's first byte.
    static unsigned Get(const uint8_t* row, int32_t p) {
        return (row[p >> kLgPpb] >> ((kPpb - 1 - (p & (kPpb - 1))) * kRes)) & kMask;
    }
    // Sets pixel p of a row to c, its neighbours in the byte kept.
    static void Put(uint8_t* row, int32_t p, unsigned c) {
        const int shift = (kPpb - 1 - (p & (kPpb - 1))) * kRes;
        uint8_t& b = row[p >> kLgPpb];
        b = uint8_t((b & ~(kMask << shift)) | (c << shift));
    }
};

// Calls f(Depth<LGRES>{}): one instance of a loop per pixel depth.
template <typename F>
void ForDepth(F&& f) {
    switch (LGRES) {
    case 0: f(Depth<0>{}); break;
    case 1: f(Depth<1>{}); break;
    default: f(Depth<2>{}); break;
    }
}

// Writes a row's pixels one after another from its first pixel, a whole
// byte at a time; End keeps the pixels after the last one written.
template <int kLgRes>
class RowWriter {
    using D = Depth<kLgRes>;

public:
    explicit RowWriter(uint8_t* row) : p_(row) {}
    void Put(unsigned c) {
        acc_ = (acc_ << D::kRes) | c;
        if (++n_ == D::kPpb) {
            *p_++ = uint8_t(acc_);
            acc_ = 0;
            n_ = 0;
        }
    }
    void End() {
        if (!n_) return;
        const int rest = (D::kPpb - n_) * D::kRes;
        *p_ = uint8_t((acc_ << rest) | (*p_ & ((1u << rest) - 1)));
        n_ = 0;
    }

private:
    uint8_t* p_;
    unsigned acc_ = 0;
    int n_ = 0;
};

// floor(i * from / to) for i = 0, 1, ..., to - 1, or for i = to - 1, ...,
// 0 when backwards: which source pixel (or row) the i-th of `to` pixels
// spread over `from` takes, by a running sum (from >= 0, to > 0).
class Spread {
public:
    Spread(int32_t from, int32_t to, bool backwards)
        : to_(to), q_(from / to), rm_(from % to), back_(backwards) {
        if (back_) {
            const int64_t last = int64_t(to - 1) * from;
            f_ = int32_t(last / to);
            r_ = int32_t(last % to);
        }
    }
    int32_t Next() {
        const int32_t f = f_;
        if (back_) {
            f_ -= q_;
            r_ -= rm_;
            if (r_ < 0) {
                r_ += to_;
                --f_;
            }
        } else {
            f_ += q_;
            r_ += rm_;
            if (r_ >= to_) {
                r_ -= to_;
                ++f_;
            }
        }
        return f;
    }

private:
    int32_t to_, q_, rm_;
    bool back_;
    int32_t f_ = 0, r_ = 0;
};

// Host address of row y of a bitmap with memory.
inline uint8_t* BMRowPtr(const Bitmap* bm, int16_t y) {
    return platform::MemPtr(bm->seg, BMRowOff(bm, y));
}

}  // namespace kalido
