// The polygon scan converter: any closed polygon filled by the even-odd
// rule, one span at a time through the span hook.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// Fills the polygon of the n points at pts (screen coordinates), closed
// from the last point back to the first, through gHLine. Edges are sampled
// in the middle of each scan line; the rightmost column and the bottom row
// are not covered. Fewer than two edges that are not horizontal draw
// nothing; so does a polygon whose edges do not fit in memory, after a
// notice.
void PolyFill(const Point* pts, int16_t n);
// Exchanges two n-byte blocks.
void swapmem(void* a, void* b, uint16_t n);

}  // namespace kalido
