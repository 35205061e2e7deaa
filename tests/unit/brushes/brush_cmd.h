// What the tests of the brush commands and the spare page share: the
// program started into a display mode as far as the paint views, a custom
// brush picked up from pixels painted on the picture (with a mask if asked),
// the brush read back, and the base brush and spare page forgotten with
// each machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "brushes/brxform.h"
#include "brushes/spare.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "paint/curbrush.h"
#include "tests/unit/brushes/brush_fixture.h"
#include "tests/unit/paint/paint_fixture.h"

namespace kalido::test {

// The base brush and the spare page back to how the program starts; the
// memory they point into belongs to a machine that is gone.
inline void ForgetBrushState() {
    *origBr.image = Bitmap{};
    *origBr.mask = Bitmap{};
    origBr.op = 0;
    curBrXform = kXfNone;
    wStretch = hStretch = 0x10000;
    newDim = BrDims{};
    savePntMode = 0;
    bpl = Point{};
    sparebm = Bitmap{};
    spareThere = spareXPCol = spareDirty = 0;
    spareMainPos = spareMagPos = Point{};
}

// A 5 x 3 brush whose pixels are all told apart (colours, in 16 colours).
inline const Grid kLabels = Rows({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}});

class BrushCmdTest : public painttest::PaintTest {
protected:
    BrushCmdTest() { ForgetBrushState(); }
    ~BrushCmdTest() override { GiveBack(); }

    // A fresh start in `mode`.
    void Start(const painttest::PaintMode& mode = painttest::kTandy) {
        GiveBack();
        if (machine_) painttest::EndPaint();
        Boot(mode);
    }

    // Press at (x0, y0), move to (x1, y1) and release there.
    void Gesture(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        Press(x0, y0);
        Move(x1, y1, 1);
        Release(x1, y1);
    }

    // Pixels of g onto the screen and the hidden picture, top-left at (x, y).
    static void Paint(const Grid& g, int16_t x, int16_t y) {
        for (Bitmap* bm : {&pcbm, &hidbm}) Draw(bm, g, x, y);
    }

    // The custom brush picked up from g painted at (x, y), with the default
    // modes a pick-up gives; with `mask`, a mask set where it is not 0.
    void PickUp(const Grid& g, const Grid* mask = nullptr, int16_t x = 40, int16_t y = 40) {
        // What is shown under the pointer goes first, as a tool's release
        // takes it away before the pick-up.
        ClearFB();
        Paint(g, x, y);
        Box b{x, y, int16_t(g.w), int16_t(g.h)};
        ASSERT_EQ(BrushFromBox(&b), 1);
        if (!mask) return;
        ASSERT_TRUE(NewBitmap(curbr.mask, int16_t(g.w), int16_t(g.h)));
        SetBitmap(curbr.mask, 0);
        Grid on = *mask;
        for (int& p : on.px) p = p ? PIXMASK : 0;
        Draw(curbr.mask, on, 0, 0);
    }

    // The pixels of bm at its pixel phase.
    static Grid Pixels(const Bitmap& bm) {
        Grid g(bm.w, bm.h);
        for (int y = 0; y < bm.h; ++y)
            for (int x = 0; x < bm.w; ++x) g.at(x, y) = BMReadPix(&bm, int16_t(bm.align + x), int16_t(y));
        return g;
    }
    static Grid Image() { return Pixels(*curbr.image); }
    // The mask with 1 where it is set, or an empty grid without one.
    static Grid Mask() {
        if (!BMOBHasMask(&curbr)) return Grid{};
        Grid g = Pixels(*curbr.mask);
        for (int& p : g.px) p = p ? 1 : 0;
        return g;
    }

    // Gives back what the base brush and the spare page hold, while the machine lives.
    void GiveBack() {
        if (machine_) {
            ClearBrXform();
            FreeSpare();
        }
        ForgetBrushState();
    }

private:
    static void Draw(Bitmap* bm, const Grid& g, int16_t x, int16_t y) {
        PushGrDest(bm, bm);
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i) {
                TempMode(0, int16_t(g.at(i, j)));
                DefWritePix(int16_t(x + i), int16_t(y + j));
                RestoreMode();
            }
        PopGrDest();
    }
};

}  // namespace kalido::test
