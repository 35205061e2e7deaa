// Fill types: how the inside of every filled shape is coloured.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// The current fill type; 0 is the plain colour.
// TODO: only the plain colour so far; brush pattern, gradients and dither
// (and PatHLine, the span writer that draws them) are still to come.
extern int16_t fillType;

// Sets the gradient box from a box in screen coordinates.
// TODO: does nothing until the gradient fill types exist.
void SetGradBox(const Box* box);
// Sets the gradient box from a box in picture coordinates.
// TODO: stand-in until the gradient fill types exist: does nothing.
void VSetGradBox(const Box* box);
// Writes the span of w pixels from (x, y) with the current fill type.
// TODO: stand-in until the fill types exist: the plain span, DefHLine.
void PatHLine(int16_t x, int16_t y, int16_t w);

}  // namespace kalido
