// Rotation by any angle and horizontal shear: of brush bitmaps, and of the
// custom brush with the mouse. Both bitmap operations build the result in
// the destination and never touch the source, so when memory is short they
// return 0 with the source as it was.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "paint/sym.h"

namespace kalido {

// dst becomes src turned by the angle whose sine is s and cosine c (16.16):
// src's x axis points along (c, s) in dst, the corners dst does not reach
// are src's transparent colour. 1, or 0 when memory is short.
int16_t BMRot(const Bitmap* src, Bitmap* dst, Fix16 s, Fix16 c);
// dst becomes src sheared across by d pixels over its height, `width`
// pixels of every row copied: the top row stays, the bottom row moves by
// about d. 1/0.
int16_t BMShearX(const Bitmap* src, Bitmap* dst, int16_t width, int16_t d);

// The rotation mode's set-up: the brush stands on its bottom edge, which
// turns about its left end towards the pointer; the release turns the brush.
void IMRotBrush(int16_t);
// The shear mode's set-up: the top row stays, the bottom row follows the
// pointer across.
void IMShrBrush(int16_t);
// Inverts the outline of a w x h box standing on the line from the anchor
// bpl towards (x, y); drawn twice it is gone.
void XorRotB1(int16_t x, int16_t y, int16_t w, int16_t h);
// The same for the brush's own size.
void XorRotBox(int16_t x, int16_t y);

}  // namespace kalido
