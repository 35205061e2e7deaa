// The custom brush reshaped in place: flips, quarter turns, halving and
// doubling, stretching, its colours changed, and the base brush: an untouched
// copy kept while transforms of one kind follow each other, so that every
// stretch, rotation, shear or bend is made afresh from it and repeating one
// never wears the brush down. A brush with a mask takes its mask through
// every transform with it, so the two always have the same shape. When
// memory runs short a notice says so, and the brush is left as it was, or,
// when a stretch or turn made afresh from the base brush does not fit, it
// is the base brush again.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"
#include "objects/bmob.h"
#include "paint/sym.h"

namespace kalido {

// What the base brush is kept for.
constexpr int16_t kXfNone = 0, kXfStretch = 1, kXfRotate = 2, kXfShear = 3, kXfVBend = 4,
                  kXfHBend = 5;

// The base brush (image origbm, and its mask when the brush has one), valid
// while curBrXform is not kXfNone.
extern BMOB origBr;
extern Bitmap origbm;
extern int16_t curBrXform;
// The brush's scale against the base brush, negative when mirrored.
extern Fix16 wStretch, hStretch;
// The size the stretch in progress makes.
struct BrDims {
    int16_t w = 0, h = 0;
};
extern BrDims newDim;
// The paint mode an interactive transform puts back when it ends.
extern int16_t savePntMode;
// The anchor of an interactive stretch, rotation or shear.
extern Point bpl;

// The custom brush has an image with pixels.
int16_t BrushDefined();
// ob has a mask with pixels.
int16_t BMOBHasMask(const BMOB* ob);

// A bitmap operation in place: 1, or 0 with the bitmap as it was.
using BMOp = int16_t (*)(Bitmap*);
// op on the custom brush (image and mask) when it is the current object,
// then the handle back in the middle. 0 only if the image could not be done.
int16_t XFobj(BMOp op);
void BrFlipX();
void BrFlipY();
void BrRot90();

// Scales the brush from the base brush by wNum/wDen across and hNum/hDen
// down, on top of the scale it has (a mirrored stretch stays mirrored);
// sizes below a pixel or beyond the screen's area are refused without a word.
void StrBrush(int32_t wNum, int32_t wDen, int32_t hNum, int32_t hDen);
void BrHalf();
void BrDubl();
void BrBigger();   // by 12/11
void BrSmaller();  // by 11/12
// The base brush stretched to newDim into the brush: 1/0.
int16_t TryStr();
// The stretch mode's set-up: the brush is dragged out from its top-left corner.
void IMStrBrush(int16_t);
// The anchor bpl at the top-left corner of the brush as shown: where a
// stretch or a shear holds the brush.
void beginstr();

// Steps every colour of the brush (and of the base brush) one place along
// its cycle range, d < 0 backwards; needs the multi-cycle table.
void BrCycleCols(int16_t d);
// Background-coloured pixels of the brush (and of the base brush) become
// the drawing colour, or the two colours change places. Only with the custom
// brush as pen and a real drawing colour.
void BrBGtoFG();
void BrBGxFG();

// --- the base brush
// Keeps the brush as the base brush for transforms of `kind`, unless one is
// kept for that kind already. 1, or 0 (none kept) when memory is short.
int16_t SaveBrush(int16_t kind);
// Back to the base brush, which is given up.
void RestoreBrush();
// SaveBrush, then the brush becomes a copy of the base brush again: the
// start of every rotation, shear and bend. 1/0.
int16_t SaveAndRestoreBrush(int16_t kind);
// dst's image (and mask) become copies of src's, with its op. 1/0.
int16_t CopyBMOB(const BMOB* src, BMOB* dst);
// Forgets the base brush (a new brush was picked up or loaded).
void ClearBrXform();

// f(base, brush) on the image, then on the mask when the base brush has
// one: the brush made afresh from the base brush. 1, or 0 when memory is
// short (the brush must then be restored).
template <typename F>
int16_t BrFromBase(F f) {
    if (!f(origBr.image, curbr.image)) return 0;
    return !BMOBHasMask(&origBr) || f(origBr.mask, curbr.mask);
}

// --- shared by the interactive transforms
// The brush under the pointer with an inverted frame around it: shown,
// moved, taken off.
void frobsh();
void frobmv();
void frobclr();
// The notice for a transform that ran out of memory.
void BrNoMemory();

}  // namespace kalido
