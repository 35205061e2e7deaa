// Fill types: how the inside of every filled shape is coloured - the plain
// colour, the custom brush as wallpaper, or a gradient through the colour
// range of the current colour, roughened by dither. Everything filled goes
// through the one span writer PatHLine, installed as the span hook.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// 0 plain colour, 2 brush, 3 gradient across x, 4 across y, 5 along each span.
extern int16_t fillType;
extern int16_t ditherN;  // 0 ... 16384; 0 = no dither
extern Box gradBox;      // screen coordinates
extern int16_t gradRight, gradBottom;
extern int32_t gradXStep, gradYStep;  // 16.16 colour steps per pixel and per row
extern int16_t spanL, spanR;          // the span being written, before clipping
extern Box patbox;     // the brush tile: where it was picked up, and its size
extern Point patOrg;   // the tile origin on the screen

void SetFillType(int16_t t);
// The gradient box from a box in screen coordinates (nothing for the plain colour).
void SetGradBox(const Box* box);
// The same from a box in picture coordinates.
void VSetGradBox(const Box* box);
// w pixels from (x, y) of the current destination, in the fill type;
// feedback (no live painting) is always the plain colour.
void PatHLine(int16_t x, int16_t y, int16_t w);
// The solid span from column x to xr inclusive.
void NormHLine(int16_t x, int16_t y, int16_t xr);
// Nothing: the brush fill reads the current brush as it is.
void PatFromBrush();

}  // namespace kalido
