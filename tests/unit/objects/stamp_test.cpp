// Stamping straight into the destination, against the composition it
// stands in for: showing the object without a save-under (a copy of the
// covered words, the image combined into it, the copy put back under the
// clip box) must leave the very same bytes, in every screen layout and in
// plain bitmaps, at every phase, clipped or not, with solid colours and
// patterns, masked or not, painting or erasing.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "paint/paintw.h"
#include "tests/unit/objects/obj_fixture.h"

namespace kalido {
namespace {

using test::Guarded;
using test::kModes;
using test::Rng;

struct StampCase {
    int op;
    bool masked;
    bool erasing;
    bool pattern;
};
// The write modes that stamp directly: 5 and 6 (and every mode while
// erasing) paint the colour through the image's shape, 0 replaces.
constexpr StampCase kCases[] = {
    {6, false, false, false}, {6, true, false, false}, {5, false, false, false},
    {6, false, false, true},  {5, true, false, true},  {0, false, false, false},
    {0, true, false, false},  {3, false, true, false}, {3, true, true, true},
    {0, false, true, false},  {6, false, true, true},
};

class Stamping : public test::ObjTest {
protected:
    // An object of random pixels whose spare pixels, right of the image,
    // are random too: the composition takes the stencil's rows as one run,
    // so what lies there may reach the row below.
    void MakeStamp(Rng& rng, const StampCase& c, int maxW) {
        const int w = rng.In(1, maxW), h = rng.In(1, 14);
        MakeObject(rng, w, h, rng.In(0, w - 1), rng.In(0, h - 1), c.op, c.masked);
        for (int y = 0; y < h; ++y) {
            for (int x = w; x < image_.wpl * PPW; ++x) {
                SetPix(image_, x, y, rng.In(0, PixMask()));
                if (c.masked) SetPix(mask_, x, y, rng.In(0, 1) * PixMask());
            }
        }
        // A brush may rest at another phase after a transparent copy.
        AlignBM(&image_, int16_t(rng.In(0, PPW - 1)), compcolw(image_.xpcol));
        if (c.pattern) {
            SetWPat(int16_t(rng.Next()));
        } else {
            SetColor(int16_t(rng.In(0, PixMask())));
        }
    }

    // The stamp at (x, y) into bm under clip, composed and direct, from the
    // same bytes of [seg:0, seg:bytes); false with a message if they differ.
    ::testing::AssertionResult SameBothWays(Bitmap* bm, const Box& clip, int x, int y, bool erase,
                                            uint16_t seg, uint32_t bytes) {
        const std::vector<uint8_t> start = Snap(seg, 0, bytes);
        PushGrDest(bm, &clip);
        erasing = int16_t(erase);
        ob_.x = int16_t(x);
        ob_.y = int16_t(y);
        MkVisBMOB(&ob_, 0);
        const std::vector<uint8_t> composed = Snap(seg, 0, bytes);
        Restore(seg, 0, start);
        ob_.x = ob_.y = 0;
        DispBMOB(&ob_, int16_t(x), int16_t(y));
        erasing = 0;
        PopGrDest();
        const std::vector<uint8_t> direct = Snap(seg, 0, bytes);
        for (uint32_t i = 0; i < bytes; ++i) {
            if (direct[i] != composed[i]) {
                char msg[80];
                std::snprintf(msg, sizeof msg, "%s: byte 0x%X is 0x%02X, composed 0x%02X", mode_.name,
                              unsigned(i), direct[i], composed[i]);
                return ::testing::AssertionFailure() << msg;
            }
        }
        if (ob_.x != 0 || ob_.y != 0) return ::testing::AssertionFailure() << "the object moved";
        return ::testing::AssertionSuccess();
    }

    // A box inside `area`, or all of it.
    static Box ClipIn(Rng& rng, const Box& area) {
        if (rng.In(0, 2) == 0) return area;
        const int16_t x = int16_t(rng.In(0, area.w - 1)), y = int16_t(rng.In(0, area.h - 1));
        return Box{x, y, int16_t(rng.In(1, area.w - x)), int16_t(rng.In(1, area.h - y))};
    }
};

TEST_F(Stamping, DirectStampOnTheScreenLeavesWhatTheCompositionLeft) {
    for (const auto& mode : kModes) {
        Enter(mode);
        Rng rng(uint32_t(mode.wpl + mode.depth));
        for (int trial = 0; trial < 40; ++trial) {
            for (const StampCase& c : kCases) {
                NoiseScreen(rng);
                MakeStamp(rng, c, trial % 4 == 0 ? 150 : 40);
                const Box clip = ClipIn(rng, Box{0, 0, NWIDE, NHIGH});
                const int x = rng.In(-image_.w - 16, NWIDE + 8), y = rng.In(-image_.h, NHIGH);
                ASSERT_TRUE(SameBothWays(&pcbm, clip, x, y, c.erasing, pcbm.seg, ScreenBytes()))
                    << "op " << c.op << (c.masked ? " masked" : "") << (c.erasing ? " erasing" : "")
                    << (c.pattern ? " pattern" : "") << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(Stamping, DirectStampInAPlainBitmapLeavesWhatTheCompositionLeft) {
    for (const auto& mode : test::kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth + 77));
        for (int trial = 0; trial < 30; ++trial) {
            for (const StampCase& c : kCases) {
                Guarded dst(int16_t(rng.In(1, 200)), int16_t(rng.In(1, 30)));
                Randomize(dst.bm, rng);
                MakeStamp(rng, c, 60);
                const Box clip = ClipIn(rng, Box{0, 0, int16_t(dst.bm.wpl * PPW), dst.bm.h});
                const int x = rng.In(-image_.w - 16, dst.bm.wpl * PPW), y = rng.In(-image_.h, dst.bm.h);
                ASSERT_TRUE(SameBothWays(&dst.bm, clip, x, y, c.erasing, dst.bm.seg,
                                         uint32_t(2 * dst.bm.wpl * dst.bm.h)))
                    << "op " << c.op << (c.masked ? " masked" : "") << (c.erasing ? " erasing" : "")
                    << (c.pattern ? " pattern" : "") << " at " << x << ", " << y;
                EXPECT_TRUE(dst.GuardsIntact());
                FreeBMOB(&ob_);
            }
        }
    }
}

}  // namespace
}  // namespace kalido
