// The pens and the current brush: the bitmaps of the built-in pens for the
// current display mode, which object is stamped, the choice between the
// pens and the custom brush, and picking a brush up from the picture.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"
#include "objects/bmob.h"

namespace kalido {

// The current pen: -1 custom brush, 0 single pixel, 0x1000 + size round,
// 0x2000 + size square, 0x3000 + number dotted.
extern int16_t curpen;

// The shape of the built-in pen: set pixels in the highest colour, the rest
// 0; its x, y are the offset of its top-left pixel from the stamp point.
// It is curpenob's image.
extern Bitmap curpenbm;
// What is stamped and shown under the pointer: &curpenob for a built-in
// pen, &curbr for the custom brush.
extern BMOB* curob;
// The 1-bit images of the dots pens 1 ... 6, (4n + 1) pixels square, rows
// of whole words, most significant bit first.
extern const uint8_t* const dotbms[6];

// Frees the pen object, then gives curpenbm memory for the size set in its
// box (sacrificing the custom brush if that is what it takes), cleared to 0.
// 1, or 0 when even that does not suffice.
int16_t MakePenBM();
// Makes curpenbm the image of curpenob: transparent colour 0, painted in
// the current colour (op 6), handle in the middle pixel.
void FinishPen();
// A round pen of argument n (FixPenSz of its size); 1, or 0 out of memory.
int16_t RoundPen(int16_t n);
// A square pen of argument n; 1, or 0 out of memory.
int16_t SquarePen(int16_t n);
// Dots pen n (clamped to 1 ... 6); 1, or 0 out of memory.
int16_t DotsPen(int16_t n);
// The 1 x 1 pen.
int16_t OneBitPen();
// A pen size as the argument of RoundPen and SquarePen: 2s.
int16_t FixPenSz(int16_t s);

// Makes p the current pen; a built-in pen turns Matte into Color and gets
// its handle in the middle.
void SelPen(int16_t p);
// The pen change alone; the single pixel when p is no pen or memory is short.
void JamPen(int16_t p);

// --- brush pick-up
extern Point brOrig;      // where the picked box's top-left corner lay
extern int16_t brx, bry;  // the picture point under the new brush's handle
void StartSelBrush();
void IMSelBrush(int16_t);
// The box from the press point to the current point, both included.
void BrBox(Box* box);
// The custom brush from a picture box; 1, or 0 when memory is short.
int16_t BrushFromBox(Box* box);
void DoSelBr();
// A right-button pick-up cuts the brush out of the picture.
void MayEraseBrush();
// The custom brush in Matte; with its default modes also dotted freehand.
void UserBr();
void UserBrDefModes();
// The handle in the middle pixel of the object's image.
void FixBMOBHandle(BMOB* ob);
void FixBrHandle();

}  // namespace kalido
