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

}  // namespace kalido
