// The graphics state and its primitives: pixel-format tables, colour words,
// the screen's row table, and pixels, runs, boxes, frames and the
// cross-hair in every write mode against a pixel-by-pixel model.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "platform/machine.h"
#include "tests/unit/graphics/gfx_fixture.h"

namespace kalido {
namespace {

using test::GfxTest;
using test::Guarded;
using test::Rng;

// Three groups of tests share the graphics state that Enter sets up. This one checks the tables
// and counts derived from a mode, GrState checks how colour, write mode, destination and clip are
// set and restored, and Primitives draws random shapes and compares the memory with a slow model
// that works one pixel at a time. The later groups lean on the earlier ones, since the drawing
// code takes its masks, colour words and row offsets from that state.
class PixelFormat : public GfxTest {};

// Pixel 0 sits in the top bits of the first byte, which is the low byte of a word. At 2 bits a
// pixel its mask is therefore 0x00C0, while pixel 4, the first of the second byte, has 0xC000.
TEST_F(PixelFormat, MaskTablesPerDepth) {
    struct Case {
        test::Mode mode;
        uint16_t p_first, p_mid_before, p_mid, p_last;
    };
    // pmask of pixel 0, PPB-1, PPB and PPW-1 as the word reads from memory.
    const Case cases[] = {{test::kCga2, 0x0080, 0x0001, 0x8000, 0x0100},
                          {test::kCga4, 0x00C0, 0x0003, 0xC000, 0x0300},
                          {test::kTandy, 0x00F0, 0x000F, 0xF000, 0x0F00}};
    for (const Case& c : cases) {
        Enter(c.mode);
        EXPECT_EQ(pmask[0], c.p_first) << c.mode.name;
        EXPECT_EQ(pmask[PPB - 1], c.p_mid_before) << c.mode.name;
        EXPECT_EQ(pmask[PPB], c.p_mid) << c.mode.name;
        EXPECT_EQ(pmask[PPWM1], c.p_last) << c.mode.name;
        EXPECT_EQ(lmask[0], 0xFFFF);
        EXPECT_EQ(rmask[PPWM1], 0xFFFF);
        for (int i = 0; i < PPW; ++i) {
            EXPECT_EQ(uint16_t(lmask[i] | rmask[i]), 0xFFFF);
            // lmask[i] covers pixel i and all to its right, rmask[i] pixel i and all to its left,
            // so they share just that pixel. A run inside one word can be masked with the two
            // combined by AND.
            EXPECT_EQ(uint16_t(lmask[i] & rmask[i]), pmask[i]);
        }
        EXPECT_EQ(bpmask[PPB - 1], PIXMASK);
        EXPECT_EQ(bpmask[0], uint8_t(PIXMASK << (8 - RES)));
    }
}

TEST_F(PixelFormat, DerivedCountsPerDepth) {
    struct Case {
        test::Mode mode;
        int16_t res, colours, ppw, ppb, lgppw, lgppb;
    };
    // Everything follows from the bits per pixel: with 4 bits there are 16 colours, 16 / 4 = 4
    // pixels a word and 8 / 4 = 2 a byte, whose logarithms are 2 and 1.
    const Case cases[] = {{test::kCga2, 1, 2, 16, 8, 4, 3},
                          {test::kCga4, 2, 4, 8, 4, 3, 2},
                          {test::kTandy, 4, 16, 4, 2, 2, 1}};
    for (const Case& c : cases) {
        Enter(c.mode);
        EXPECT_EQ(RES, c.res);
        EXPECT_EQ(nColors, c.colours);
        EXPECT_EQ(PIXMASK, c.colours - 1);
        EXPECT_EQ(PPW, c.ppw);
        EXPECT_EQ(PPB, c.ppb);
        EXPECT_EQ(LGPPW, c.lgppw);
        EXPECT_EQ(LGPPB, c.lgppb);
        EXPECT_EQ(NWIDE, c.mode.wpl * c.ppw);
    }
}

TEST_F(PixelFormat, ColourWordRepeatsTheIndexInEveryPixel) {
    Enter(test::kCga2);
    EXPECT_EQ(compcolw(1), 0xFFFF);
    EXPECT_EQ(compcolw(2), 0x0000);  // only the pixel's bits count
    Enter(test::kCga4);
    EXPECT_EQ(compcolw(2), 0xAAAA);
    EXPECT_EQ(compcolw(1), 0x5555);
    Enter(test::kTandy);
    EXPECT_EQ(compcolw(5), 0x5555);
    EXPECT_EQ(compcolw(0xC), 0xCCCC);
    // A colour of -1 has all bits set and so gives the highest index at any depth.
    EXPECT_EQ(compcolw(-1), 0xFFFF);
}

TEST_F(PixelFormat, RowTableInterleavesTheBanks) {
    for (const test::Mode& mode : test::kModes) {
        Enter(mode);
        ASSERT_NE(YTABLE, 0);
        EXPECT_EQ(pcbm.ytab, YTABLE);
        EXPECT_EQ(pcbm.seg, mode.seg);
        EXPECT_EQ(pcbm.w, NWIDE);
        EXPECT_EQ(pcbm.h, mode.rows);
        for (int y = 0; y < mode.rows; ++y) {
            // Neighbouring rows lie in different banks. With two banks of 0x2000 bytes and 80
            // bytes a row, row 1 starts at 0x2000, row 2 at 80 and row 3 at 0x2050.
            const uint16_t want = uint16_t((y / mode.nbanks) * 2 * mode.wpl + (y % mode.nbanks) * mode.banksz);
            ASSERT_EQ(platform::PeekW(platform::DataSeg(), uint16_t(YTABLE + 2 * y)), want) << mode.name << " row " << y;
            ASSERT_EQ(TabRow(YTABLE, int16_t(y)), want);
        }
    }
}

// Changing the mode again and again takes no more of the near heap once
// every mode has been set: the row table and the edge-mask array are
// renewed, not piled up, and the table still fits the mode of the moment.
TEST_F(PixelFormat, ModeChangesReuseTheNearHeap) {
    uint16_t left = 0;
    for (int round = 0; round < 4; ++round) {
        for (const test::Mode& mode : test::kModes) {
            Enter(mode);
            for (int y = 0; y < mode.rows; ++y) {
                const uint16_t want = uint16_t((y / mode.nbanks) * 2 * mode.wpl + (y % mode.nbanks) * mode.banksz);
                ASSERT_EQ(platform::PeekW(platform::DataSeg(), uint16_t(YTABLE + 2 * y)), want) << mode.name;
            }
        }
        // The baseline is taken only after the first round, because setting a mode for the first
        // time may still claim memory.
        if (round == 0) left = platform::StackAvail();
        EXPECT_EQ(platform::StackAvail(), left) << "round " << round;
    }
}

TEST_F(PixelFormat, ReadPixOfTwoBitBytes) {
    Enter(test::kCga4);
    // 0x1B is 00 01 10 11 in binary, so the four pixels have the colours 0 to 3 from left to
    // right; 0xE4 below is the reverse.
    platform::Poke(0xB800, 0, 0x1B);
    for (int16_t x = 0; x < 4; ++x) EXPECT_EQ(ReadPix(x, 0), x);
    platform::Poke(0xB800, 0x2000, 0xE4);  // row 1 lies in the second bank
    for (int16_t x = 0; x < 4; ++x) EXPECT_EQ(ReadPix(x, 1), 3 - x);
    EXPECT_EQ(BMReadPix(&pcbm, 3, 1), 0);
}

TEST_F(PixelFormat, ReadPixAgreesWithTheLayoutInEveryMode) {
    for (const test::Mode& mode : test::kModes) {
        Enter(mode);
        Rng rng(7);
        for (int i = 0; i < 300; ++i) {
            const int x = rng.In(0, NWIDE - 1), y = rng.In(0, NHIGH - 1), c = rng.In(0, PIXMASK);
            // The fixture writes the pixel by its own reckoning of the layout, so an error in the
            // reading code isn't hidden by the same error in writing.
            SetPix(pcbm, x, y, c);
            ASSERT_EQ(ReadPix(int16_t(x), int16_t(y)), c) << mode.name;
            ASSERT_EQ(BMReadPix(&pcbm, int16_t(x), int16_t(y)), c) << mode.name;
        }
    }
}

TEST_F(PixelFormat, BMReadPixReadsTheHiddenPictureByItsPlainRows) {
    Enter(test::kTandy);
    Bitmap hid = pcbm;
    hid.seg = 0x5000;
    // With this table the rows are not banked, so BMReadPix has to find row 120 through the
    // record's ytab and not through the screen's table.
    hid.ytab = kFixedRows;
    SetPix(hid, 9, 120, 11);
    EXPECT_EQ(BMReadPix(&hid, 9, 120), 11);
}

class GrState : public GfxTest {};

TEST_F(GrState, SetColorAfterPatternRebuildsColourWords) {
    SetColor(2);
    SetWPat(0x1234);
    EXPECT_EQ(solidCol, 0);
    // Each hex digit of the pattern serves one row, the lowest digit row 0, and is repeated across
    // the word. 0x1234 gives 0x4444 for row 0 and 0x1111 for row 3.
    EXPECT_EQ(curpat[0], 0x4444);
    EXPECT_EQ(curpat[3], 0x1111);
    SetColor(2);  // the same index, but the pattern must go
    EXPECT_EQ(solidCol, 1);
    for (uint16_t w : curpat) EXPECT_EQ(w, 0xAAAA);
    EXPECT_EQ(COLW, 0xAAAA);
}

TEST_F(GrState, TempXorRestoresAPattern) {
    SetGrOp(2);
    SetWPat(0x0F0F);
    TempXor();
    EXPECT_EQ(curmode, 1);
    EXPECT_EQ(COLW, 0xFFFF);
    RestoreMode();
    EXPECT_EQ(curmode, 2);
    EXPECT_EQ(solidCol, 0);
    // While solidCol is 0, curcol holds the pattern and not a colour index, which is what allows
    // the row words to be built again.
    EXPECT_EQ(curcol, 0x0F0F);
    EXPECT_EQ(curpat[0], 0xFFFF);
    EXPECT_EQ(curpat[1], 0x0000);
}

TEST_F(GrState, PopRestoresDestinationAndClip) {
    Guarded g(40, 10);
    const Box small{2, 2, 5, 5};
    PushGrDest(&g.bm, &small);
    EXPECT_EQ(curbm, &g.bm);
    // CURSEG and grytab repeat what the record says and must change together with curbm, or
    // drawing would mix one bitmap's memory with another's rows.
    EXPECT_EQ(CURSEG, g.bm.seg);
    EXPECT_EQ(grytab, kPlainRows);
    // The clip limits are the last pixels inside: 2 + 5 - 1 = 6.
    EXPECT_EQ(clxmax, 6);
    EXPECT_EQ(clymax, 6);
    PopGrDest();
    EXPECT_EQ(curbm, &pcbm);
    EXPECT_EQ(CURSEG, pcbm.seg);
    EXPECT_EQ(grytab, YTABLE);
    EXPECT_EQ(clipBox.w, pcbm.w);
    EXPECT_EQ(clymax, pcbm.h - 1);
}

TEST_F(GrState, TransparentMaskClearsOnlyThatColour) {
    Enter(test::kCga4);
    SetXPCol(2);
    EXPECT_EQ(xpcolw, 0xAAAA);
    // A byte of four pixels of colour 2 is masked out entirely. In 0x1B only the third pixel is 2,
    // so only its two bits are cleared, which gives 11110011.
    EXPECT_EQ(xpmask[0xAA], 0x00);
    EXPECT_EQ(xpmask[0x1B], 0xF3);  // pixels 0 1 2 3: the third is colour 2
    EXPECT_EQ(xpmask[0x00], 0xFF);
}

TEST_F(GrState, MaskedWriteKeepsUnmaskedBitsInEveryMode) {
    for (int16_t m = 0; m <= 6; ++m) {
        SetGrOp(m);
        COLW = 0x0FF0;
        platform::PokeW(pcbm.seg, 0, 0x3C3C);
        // With no bits selected the word must stay as it is in all seven write modes, even those
        // that would change it under a full mask.
        DOMASK(0, 0);
        EXPECT_EQ(platform::PeekW(pcbm.seg, 0), 0x3C3C) << "mode " << m;
        DOMASK(0, 0xFFFF);
        EXPECT_EQ(platform::PeekW(pcbm.seg, 0), test::Combine(m, 0x0FF0, 0x3C3C)) << "mode " << m;
    }
}

TEST_F(GrState, FillOfNoWordsWritesNothing) {
    platform::PokeW(pcbm.seg, 0, 0x1234);
    COLW = 0xFFFF;
    // A count of 0 must be tested before the first write, or the word at the start would be lost.
    DOFILL(0, 0);
    EXPECT_EQ(platform::PeekW(pcbm.seg, 0), 0x1234);
}

// --- primitives against the model ------------------------------------------

class Primitives : public GfxTest {
protected:
    // Where the primitives draw: the screen, or a plain bitmap with guards.
    struct Target {
        Bitmap* bm;
        uint16_t seg, off;
        uint32_t bytes;
    };
    Target Screen() { return Target{&pcbm, pcbm.seg, 0, ScreenBytes()}; }
    Target Plain(Guarded& g) {
        // The range begins one segment, 16 bytes, before the bitmap and ends 32 bytes after it, so
        // writes that stray past either end are compared too.
        return Target{&g.bm, uint16_t(g.bm.seg - 1), 0, uint32_t(2 * g.bm.wpl * g.bm.h) + 48};
    }

    // The model of a masked write of pixel (x, y) inside the clip box.
    void ModelPix(const Bitmap& bm, int x, int y, uint16_t colw) const {
        // clxmax and clymax are still inside the clip box, hence the strict comparison.
        if (x < clipBox.x || x > clxmax || y < clipBox.y || y > clymax) return;
        SetPix(bm, x, y, test::Combine(curmode, WordPix(colw, x), Pix(bm, x, y)));
    }
    void ModelBox(const Bitmap& bm, const Box& b, uint16_t colw) const {
        // A width or height of 0 or less draws nothing, which the real primitives must match.
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) ModelPix(bm, x, y, colw);
    }

    void RandomColour(Rng& rng, bool allow_pattern) {
        if (allow_pattern && rng.In(0, 2) == 0) {
            SetWPat(int16_t(rng.Next()));
        } else {
            // Marks the state as not solid, so that SetColor builds the colour words anew even
            // when the index is the one already set.
            solidCol = 0;
            SetColor(int16_t(rng.In(-1, PIXMASK)));
        }
    }
    Box RandomBox(Rng& rng, const Bitmap& bm) {
        // The ranges reach past all four edges and include sizes of 0 and below, to exercise
        // clipping and empty boxes.
        const int x = rng.In(-20, bm.w + 4), y = rng.In(-5, bm.h + 2);
        return Box{int16_t(x), int16_t(y), int16_t(rng.In(-2, bm.w / 2)), int16_t(rng.In(-1, 12))};
    }
    void RandomClip(Rng& rng, Bitmap* bm) {
        if (rng.In(0, 1)) {
            // A bitmap serves as its own clip box here; in the other half of the cases the box is
            // random and may be empty.
            SetClipBox(bm);
        } else {
            const Box c{int16_t(rng.In(0, bm->w / 2)), int16_t(rng.In(0, bm->h / 2)),
                        int16_t(rng.In(0, bm->w / 2)), int16_t(rng.In(0, bm->h / 2))};
            SetClipBox(&c);
        }
    }

    // Runs `draw` (which receives the target's bitmap) in every mode, depth and
    // write mode, on the screen and on a plain bitmap, against `model`.
    template <typename Draw, typename Model>
    void Sweep(const char* what, int rounds, bool allow_pattern, Draw draw, Model model) {
        for (const test::Mode& mode : test::kModes) {
            Enter(mode);
            // Made after Enter because its width depends on the mode. The 3 extra pixels make the
            // width odd, so rows end inside a word.
            Guarded g(int16_t(NWIDE / 2 + 3), 24);
            for (int round = 0; round < rounds; ++round) {
                // The seed depends only on round and depth, so a failing case comes back the same
                // on the next run.
                Rng rng(uint32_t(round) + 100u * uint32_t(mode.depth));
                // Even rounds draw on the plain bitmap, odd ones on the banked screen.
                Target t = round % 2 ? Screen() : Plain(g);
                Randomize(*t.bm, rng);
                SetDestBM(t.bm);
                RandomClip(rng, t.bm);
                SetGrOp(int16_t(rng.In(0, 6)));
                RandomColour(rng, allow_pattern);
                const Box b = RandomBox(rng, *t.bm);
                ExpectLikeModel(
                    t.seg, t.off, t.bytes, [&] { draw(b); }, [&] { model(*t.bm, b); }, what);
                // Stops at the first mismatch, as the rounds after it would mostly repeat the
                // message.
                if (HasFailure()) return;
            }
            EXPECT_TRUE(g.GuardsIntact()) << mode.name << " " << what;
        }
    }
};

TEST_F(Primitives, WritePixInEveryWriteMode) {
    Sweep("DefWritePix", 60, true,
          [](const Box& b) { DefWritePix(b.x, b.y); },
          [this](const Bitmap& bm, const Box& b) { ModelPix(bm, b.x, b.y, curpat[b.y & 3]); });
}

TEST_F(Primitives, HLineInEveryWriteModeWithPatterns) {
    Sweep("DefHLine", 80, true,
          [](const Box& b) { DefHLine(b.x, b.y, b.w); },
          [this](const Bitmap& bm, const Box& b) {
              // A line is a box one row high, and its colour word is chosen by the lowest two bits
              // of y, so patterns repeat every four rows.
              ModelBox(bm, Box{b.x, b.y, b.w, 1}, curpat[b.y & 3]);
          });
}

TEST_F(Primitives, FastBoxInEveryWriteMode) {
    Sweep("FastBox", 60, false, [](const Box& b) { FastBox(&b); },
          [this](const Bitmap& bm, const Box& b) { ModelBox(bm, b, COLW); });
}

TEST_F(Primitives, FrameBoxBandsInEveryWriteMode) {
    // The bands are drawn one after another, so thick frames overlap (and
    // XOR twice where they do).
    Sweep("FrameBox", 60, false, [](const Box& b) { FrameBox(&b, int16_t(1 + (b.h & 3))); },
          [this](const Bitmap& bm, const Box& b) {
              // The thickness runs from 1 to 4. With h 5 it is 2: the bands take rows 0-1 and 3-4,
              // and the sides the one row between. With h 3 it is 4, so top and bottom overlap and
              // the sides have no height.
              const int16_t t = int16_t(1 + (b.h & 3));
              ModelBox(bm, Box{b.x, b.y, b.w, t}, COLW);
              ModelBox(bm, Box{b.x, int16_t(b.y + b.h - t), b.w, t}, COLW);
              ModelBox(bm, Box{b.x, int16_t(b.y + t), t, int16_t(b.h - 2 * t)}, COLW);
              ModelBox(bm, Box{int16_t(b.x + b.w - t), int16_t(b.y + t), t, int16_t(b.h - 2 * t)},
                       COLW);
          });
}

TEST_F(Primitives, CrossHairInvertsRowAndColumnButTheCentre) {
    Sweep("InvCrossHair", 40, true, [](const Box& b) { InvCrossHair(b.x, b.y); },
          [this](const Bitmap& bm, const Box& b) {
              const int16_t mode = curmode;
              // ModelPix combines by curmode, so it is switched for the model and put back below.
              // The centre is hit by both lines, and the second XOR undoes the first.
              curmode = 1;  // the model's XOR
              // The lines are longer than any target; the clip box cuts them to size.
              ModelBox(bm, Box{-5000, b.y, 10000, 1}, 0xFFFF);
              ModelBox(bm, Box{b.x, -5000, 1, 10000}, 0xFFFF);
              curmode = mode;
          });
}

TEST_F(Primitives, CrossHairTwiceRestoresTheScreen) {
    Enter(test::kHerc);
    Rng rng(3);
    Randomize(pcbm, rng);
    const auto before = Snap(pcbm.seg, 0, ScreenBytes());
    SetGrOp(2);
    InvCrossHair(100, 77);
    // The cross-hair draws in XOR whatever mode is set, and must leave the caller's mode as it
    // was.
    EXPECT_EQ(curmode, 2);
    InvCrossHair(100, 77);
    EXPECT_EQ(Snap(pcbm.seg, 0, ScreenBytes()), before);
}

TEST_F(Primitives, RunWithinOneWordIsOneMaskedWrite) {
    Enter(test::kCga2);
    SetGrOp(0);
    DefHLine(3, 0, 4);
    // Pixels 3 to 6 of the first byte are 00011110, or 0x1E.
    EXPECT_EQ(platform::PeekW(0xB800, 0), 0x001E);
    EXPECT_EQ(platform::PeekW(0xB800, 2), 0);
    // Two words exactly: the edges only.
    DefHLine(20, 1, 20);
    // Pixels 20 to 39 of row 1 take the last 12 pixels of the second word and the first 8 of the
    // third. Row 1 begins at 0x2000, so these words lie at 0x2002 and 0x2004.
    EXPECT_EQ(platform::PeekW(0xB800, 0x2002), 0xFF0F);
    EXPECT_EQ(platform::PeekW(0xB800, 0x2004), 0x00FF);
}

TEST_F(Primitives, FillBoxWithoutFillTypeIsSolid) {
    Enter(test::kTandy);
    SetGrOp(3);
    SetColor(9);
    const Box b{5, 5, 10, 3};
    FillBox(&b);
    // Goes one pixel past the box on each side, so that a fill which is too large fails as well.
    for (int16_t y = 4; y <= 8; ++y)
        for (int16_t x = 4; x <= 15; ++x)
            EXPECT_EQ(ReadPix(x, y), BoxContains(&b, x, y) ? 9 : 0) << x << "," << y;
}

TEST_F(Primitives, FillBoxWithPatternGoesThroughTheSpanHook) {
    Enter(test::kTandy);
    // Static, because the lambda below must turn into a plain function pointer and so can't
    // capture a local variable.
    static int spans;
    spans = 0;
    gHLine = [](int16_t x, int16_t y, int16_t w) {
        ++spans;
        DefHLine(x, y, w);
    };
    SetWPat(0x4321);
    const Box b{0, 0, 6, 4};
    FillBox(&b);
    // The hook is global, so it is put back before the checks and later drawing no longer counts
    // here.
    gHLine = DefHLine;
    EXPECT_EQ(spans, 4);
    // The digits of 0x4321, read from the lowest, are 1 to 4, so row y has colour y + 1.
    for (int16_t y = 0; y < 4; ++y) EXPECT_EQ(ReadPix(2, y), y + 1);
}

}  // namespace
}  // namespace kalido
