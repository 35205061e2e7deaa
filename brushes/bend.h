// Bending a brush bitmap along a curve: every point of the curve through
// three control points carries a whole row of the brush (a horizontal bend)
// or a whole column (a vertical bend), so a straight curve gives the brush
// back and a bowed one bows it. The interactive bend feeds it the points:
// the pointer drags the middle of one edge of the brush into a curve, or,
// beyond the edge's ends, moves an end.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

// dst becomes src bent along the curve from pts[0] to pts[2] shaped by
// pts[1] (the curve tool's curve, in any coordinates): horiz 1 moves src's
// rows sideways along a curve running down, horiz 0 moves its columns up
// and down along a curve running across. The result is as big as the
// curve's box plus src's width (horiz) or height, the rest of it src's
// transparent colour. 1, or 0 when memory is short (src untouched).
int16_t BMBend(const Bitmap* src, Bitmap* dst, const Point* pts, int16_t horiz);

// The set-ups of the bend modes: horiz 1 bends the brush's right edge (its
// rows move across), 0 its bottom edge (its columns move up and down).
void BendOps(int16_t horiz);
void IMHBendBrush(int16_t);
void IMVBendBrush(int16_t);

}  // namespace kalido
