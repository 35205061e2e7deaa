// The pens and the current brush: the built-in pen shapes made into the pen
// object for the display mode, the choice between them and the custom
// brush, and picking a brush up from the picture.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

struct BMOB;

// The current pen: -1 custom brush, 0 single pixel, 0x1000 + size round,
// 0x2000 + size square, 0x3000 + number dotted.
extern int16_t curpen;
// The object stamped and shown under the pointer: the pen or the brush.
extern BMOB* curob;
extern Bitmap curpenbm;
// Each builds the pen bitmap; 1, or 0 when memory ran out.
int16_t RoundPen(int16_t n);
int16_t SquarePen(int16_t n);
int16_t DotsPen(int16_t n);
int16_t OneBitPen();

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
