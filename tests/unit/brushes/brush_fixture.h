// What the brush transform tests share: brushes made from grids of pixels
// at any pixel phase, read back the same way, checks of the spare pixels
// around them, and DOS memory taken away so that transforms run short.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "tests/unit/graphics/gfx_fixture.h"
#include "tests/unit/objects/obj_fixture.h"

namespace kalido::test {

// w x h pixel values, row by row.
struct Grid {
    int w = 0, h = 0;
    std::vector<int> px;

    Grid() = default;
    Grid(int width, int height, int fill = 0) : w(width), h(height), px(size_t(width * height), fill) {}
    int& at(int x, int y) { return px[size_t(y * w + x)]; }
    int at(int x, int y) const { return px[size_t(y * w + x)]; }
    friend bool operator==(const Grid&, const Grid&) = default;
};

// How a failing check shows a grid: its size, then its rows.
inline void PrintTo(const Grid& g, std::ostream* os) {
    *os << g.w << " x " << g.h;
    for (int y = 0; y < g.h; ++y) {
        *os << "\n ";
        for (int x = 0; x < g.w; ++x) *os << ' ' << g.at(x, y);
    }
}

// Rows of text, one number per pixel.
inline Grid Rows(std::initializer_list<std::initializer_list<int>> rows) {
    Grid g;
    for (const auto& r : rows) {
        g.w = int(r.size());
        ++g.h;
        g.px.insert(g.px.end(), r.begin(), r.end());
    }
    return g;
}

inline Grid Random(Rng& rng, int w, int h, int colours) {
    Grid g(w, h);
    for (int& p : g.px) p = rng.In(0, colours - 1);
    return g;
}

// Takes DOS memory until the largest block left is `paras` paragraphs; the
// blocks taken, for GiveBackDos.
inline std::vector<uint16_t> LeaveDos(uint16_t paras) {
    std::vector<uint16_t> taken;
    for (uint16_t n = MEMAVAIL(); n; n = MEMAVAIL()) {
        const uint16_t seg = ALLOCDOS(n);
        if (!seg) break;
        taken.push_back(seg);
    }
    if (taken.empty()) return taken;
    const uint16_t first = taken.front();
    // The size of the first (largest) block, from its memory control block.
    const uint16_t size = platform::PeekW(uint16_t(first - 1), 3);
    freedos(first);
    taken.front() = size > paras + 1 ? ALLOCDOS(uint16_t(size - paras - 1)) : 0;
    if (!taken.front()) taken.erase(taken.begin());
    EXPECT_EQ(MEMAVAIL(), size > paras + 1 ? paras : size);
    return taken;
}
inline void GiveBackDos(const std::vector<uint16_t>& taken) {
    for (const uint16_t seg : taken) freedos(seg);
}

// Paragraphs of the DOS block NewBitmap(w, h) takes in the current depth.
inline uint16_t BitmapParas(int w, int h) {
    const int wpl = (w + 2 * (PPW - 1)) >> LGPPW;
    return uint16_t((2 * wpl * h + 15) >> 4);
}

class BrushTest : public ObjTest {
protected:
    int Colours() const { return 1 << Res(); }

    // bm gets memory of its own (the machine's, gone with it) holding g with pixel 0 at phase `align`;
    // every other pixel of its words is `xpcol`.
    void Make(Bitmap* bm, const Grid& g, int align = 0, int xpcol = 0) {
        ASSERT_TRUE(NewBitmap(bm, int16_t(g.w), int16_t(g.h)));
        bm->xpcol = uint8_t(xpcol);
        bm->align = uint8_t(align);
        const int across = bm->wpl * PPW;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < across; ++x) {
                const int i = x - align;
                SetPix(*bm, x, y, i >= 0 && i < g.w ? g.at(i, y) : xpcol);
            }
    }

    // The pixels of bm at its pixel phase.
    Grid Read(const Bitmap& bm) const {
        Grid g(bm.w, bm.h);
        for (int y = 0; y < bm.h; ++y)
            for (int x = 0; x < bm.w; ++x) g.at(x, y) = Pix(bm, bm.align + x, y);
        return g;
    }

    // Every pixel of bm's words outside its w pixels is colour c.
    ::testing::AssertionResult SpareIs(const Bitmap& bm, int c) const {
        const int across = bm.wpl * PPW;
        for (int y = 0; y < bm.h; ++y)
            for (int x = 0; x < across; ++x) {
                if (x >= bm.align && x < bm.align + bm.w) continue;
                if (Pix(bm, x, y) != c)
                    return ::testing::AssertionFailure()
                           << "spare pixel (" << x << ", " << y << ") is " << Pix(bm, x, y)
                           << ", not " << c;
            }
        return ::testing::AssertionSuccess();
    }

    // The record and every byte of its memory, to see that nothing changed.
    struct Snapshot {
        Bitmap rec;
        std::vector<uint8_t> bytes;
        friend bool operator==(const Snapshot& a, const Snapshot& b) {
            return a.bytes == b.bytes && std::memcmp(&a.rec, &b.rec, sizeof a.rec) == 0;
        }
    };
    static Snapshot SnapBM(const Bitmap& bm) {
        return Snapshot{bm, Snap(bm.seg, bm.off, uint32_t(2 * bm.wpl * bm.h))};
    }

    // What a transform made: its pixels and its origin.
    struct Result {
        Grid px;
        int16_t x = 0, y = 0;
    };
    // op(&src, &dst) with src holding g at a random phase, transparent colour
    // xp and origin (ox, oy), dst perhaps holding memory of another size
    // already. It must succeed, leave src as it was, give the result's spare
    // pixels the colour xp, and keep no memory once both are freed.
    template <typename Op>
    Result RunChecked(Rng& rng, const Grid& g, int xp, Op op, int16_t ox = 0, int16_t oy = 0) {
        const uint16_t free_before = MEMAVAIL();
        Bitmap src, dst;
        Make(&src, g, rng.In(0, PPW - 1), xp);
        src.x = ox;
        src.y = oy;
        if (rng.In(0, 1)) {
            EXPECT_TRUE(NewBitmap(&dst, int16_t(rng.In(1, 50)), int16_t(rng.In(1, 9))));
        }
        const Snapshot before = SnapBM(src);
        Result r;
        if (op(&src, &dst) != 1) {
            ADD_FAILURE() << "the transform failed";
        } else {
            r = Result{Read(dst), dst.x, dst.y};
            EXPECT_TRUE(SpareIs(dst, xp));
            EXPECT_EQ(dst.xpcol, xp);
        }
        EXPECT_TRUE(SnapBM(src) == before) << "the source changed";
        FreeBitmap(&dst);
        FreeBitmap(&src);
        EXPECT_EQ(MEMAVAIL(), free_before) << "memory kept";
        return r;
    }
};

}  // namespace kalido::test
