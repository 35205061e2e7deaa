// What the object and cursor tests share: a machine in a display mode with
// a screen of noise, objects of random pixels, and a per-pixel model of
// what showing an object does, written from the combining rules alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/magops.h"
#include "paint/paintw.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "tests/unit/graphics/gfx_fixture.h"

namespace kalido::test {

// An object's pixels as they were made, to model it by.
struct ObjPixels {
    int w = 0, h = 0;
    int hotx = 0, hoty = 0;
    int op = 3;
    bool masked = false;
    int xpcol = 0;
    std::vector<int> image;  // w x h, row by row
    std::vector<int> mask;   // 0 or all ones per pixel, when masked
};

class ObjTest : public GfxTest {
protected:
    ObjTest() { ForgetObjects(); }
    // Gives everything back while the machine still exists: the scratch
    // bitmaps and the cursor's records are globals that outlive it.
    ~ObjTest() override {
        FreeBMOB(&ob_);
        FreeBMOB(&cursob);
        BMOBEnd();
        ForgetObjects();
    }

    static void ForgetObjects() {
        cursob = BMOB{};
        cursbm = Bitmap{};
        cursmbm = Bitmap{};
        actCurs = nullptr;
        cursHide = 0;
        xorg = yorg = 0;
        curbgcol = 0;
    }

    // Every byte of the adapter memory the screen lies in, gaps included,
    // gets noise.
    void NoiseScreen(Rng& rng) const {
        uint8_t* p = platform::MemPtr(pcbm.seg, 0);
        for (uint32_t i = 0; i < ScreenBytes(); ++i) p[i] = uint8_t(rng.Next());
    }
    std::vector<uint8_t> Screen() const { return Snap(pcbm.seg, 0, ScreenBytes()); }
    void SetScreen(const std::vector<uint8_t>& s) const { Restore(pcbm.seg, 0, s); }

    // ob_ over image_ (and mask_): w x h random pixels, spare pixels in the
    // transparent colour (mask: 0), hot spot at (hotx, hoty) in the image.
    ObjPixels MakeObject(Rng& rng, int w, int h, int hotx, int hoty, int op, bool masked) {
        ObjPixels o;
        o.w = w;
        o.h = h;
        o.hotx = hotx;
        o.hoty = hoty;
        o.op = op;
        o.masked = masked;
        o.xpcol = rng.In(0, PixMask());
        EXPECT_TRUE(NewBitmap(&image_, int16_t(w), int16_t(h)));
        if (masked) {
            EXPECT_TRUE(NewBitmap(&mask_, int16_t(w), int16_t(h)));
        }
        const int across = image_.wpl * PPW;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < across; ++x) {
                const int c = x < w ? rng.In(0, PixMask()) : o.xpcol;
                SetPix(image_, x, y, c);
                if (x < w) o.image.push_back(c);
                if (!masked) continue;
                const int m = x < w && rng.In(0, 2) ? PixMask() : 0;
                SetPix(mask_, x, y, m);
                if (x < w) o.mask.push_back(m);
            }
        }
        EXPECT_TRUE(MakeBMOB(&ob_, int16_t(op), int16_t(o.xpcol), &image_, masked ? &mask_ : nullptr, 0));
        image_.x = int16_t(-hotx);
        image_.y = int16_t(-hoty);
        return o;
    }

    // The pixel object pixel (i, j) leaves over the old pixel d.
    int ModelPix(const ObjPixels& o, int i, int j, int d, int op) const {
        const int s = o.image[j * o.w + i];
        const bool opaque = o.masked ? o.mask[j * o.w + i] != 0 : s != o.xpcol;
        switch (op) {
        case 0: return s;
        case 1: return opaque ? d ^ PixMask() : d;
        case 2: return s | d;
        case 4: return s & d;
        case 5:
        case 6: return opaque ? WordPix(COLW, 0) : d;
        default: return opaque ? s : d;
        }
    }

    // The screen that showing o with its hot spot at (x, y), clipped to
    // clip, should leave over `start`.
    std::vector<uint8_t> ModelShow(const std::vector<uint8_t>& start, const ObjPixels& o, int x,
                                   int y, const Box& clip, int op) const {
        const std::vector<uint8_t> now = Screen();
        SetScreen(start);
        for (int j = 0; j < o.h; ++j) {
            for (int i = 0; i < o.w; ++i) {
                const int px = x - o.hotx + i, py = y - o.hoty + j;
                if (!BoxContains(&clip, int16_t(px), int16_t(py)) ||
                    !BoxContains(&pcbm, int16_t(px), int16_t(py)))
                    continue;
                SetPix(pcbm, px, py, ModelPix(o, i, j, Pix(pcbm, px, py), op));
            }
        }
        const std::vector<uint8_t> want = Screen();
        SetScreen(now);
        return want;
    }

    // The first screen byte where got and want differ, for the message.
    ::testing::AssertionResult SameScreen(const std::vector<uint8_t>& got,
                                          const std::vector<uint8_t>& want) const {
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] != want[i]) {
                char msg[80];
                std::snprintf(msg, sizeof msg, "%s: screen byte 0x%zX is 0x%02X, want 0x%02X", mode_.name,
                              i, got[i], want[i]);
                return ::testing::AssertionFailure() << msg;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // `start` with the 1-pixel frame around box inverted inside clip.
    std::vector<uint8_t> Framed(const std::vector<uint8_t>& start, const Box& box,
                                const Box& clip) const {
        const std::vector<uint8_t> now = Screen();
        SetScreen(start);
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                const bool edge = x == box.x || x == box.x + box.w - 1 || y == box.y ||
                                  y == box.y + box.h - 1;
                if (edge && BoxContains(&clip, int16_t(x), int16_t(y)) &&
                    BoxContains(&pcbm, int16_t(x), int16_t(y)))
                    SetPix(pcbm, x, y, Pix(pcbm, x, y) ^ PixMask());
            }
        }
        const std::vector<uint8_t> want = Screen();
        SetScreen(now);
        return want;
    }

    // Takes all DOS memory, so that the next allocation fails; the blocks taken.
    static std::vector<uint16_t> TakeDosMemory() {
        std::vector<uint16_t> taken;
        for (uint16_t n = MEMAVAIL(); n; n = MEMAVAIL()) {
            const uint16_t seg = ALLOCDOS(n);
            if (!seg) break;
            taken.push_back(seg);
        }
        return taken;
    }
    static void GiveDosMemory(const std::vector<uint16_t>& taken) {
        for (const uint16_t seg : taken) freedos(seg);
    }

    BMOB ob_;
    Bitmap image_;
    Bitmap mask_;
};

}  // namespace kalido::test
