// The flood fill's pixel scanners: tight loops over the packed pixels of
// one row of the current destination, a byte at a time against the seed
// colour, pixel by pixel only where a run ends. They never look outside the
// fill limits.
#pragma once

#include <cstdint>

namespace kalido {

// The seed colour repeated across a byte.
extern uint8_t INTOCOL;
// The fill limits: the destination bitmap and the clip box together.
extern int16_t FXMIN, FYMIN, FXMAX, FYMAX;

// The first x' >= x on row y of the seed colour, or FXMAX + 1.
int16_t FIRSTRT(int16_t x, int16_t y);
// The first x' <= x on row y of the seed colour, or FXMIN - 1.
int16_t FIRSTLF(int16_t x, int16_t y);
// The right end of the seed-coloured run from x (x - 1 if x is not of the
// seed colour), at most FXMAX.
int16_t LASTRT(int16_t x, int16_t y);
// The left end of the seed-coloured run from x (x + 1 if x is not of the
// seed colour), at least FXMIN.
int16_t LASTLF(int16_t x, int16_t y);

}  // namespace kalido
