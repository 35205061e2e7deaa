// Rectangles and points: the common currency of drawing, clipping and
// window code. A box covers x ... x+w-1, y ... y+h-1; w or h <= 0 is empty.
#pragma once

#include <cstdint>

namespace kalido {

struct Point {
    int16_t x = 0;
    int16_t y = 0;
};

struct Box {
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;
};

// Fills `b` with the four values; returns `b`.
Box* MakeBox(Box* b, int16_t x, int16_t y, int16_t w, int16_t h);
// 1 if (x, y) lies inside `b` (right and bottom edge excluded), else 0.
int16_t BoxContains(const Box* b, int16_t x, int16_t y);
// dst = a intersected with c (c null: a, non-empty when a.w > 0). An empty
// result is stored as {0, 0, 0, 0}. dst may be a or c. 1 if not empty.
int16_t BoxAnd(Box* dst, const Box* a, const Box* c);
// The smallest box holding pts[0 .. n-1] (n = 0: the pixel pts[0]); returns `b`.
Box* BoxPoints(Box* b, const Point* pts, int16_t n);
// The smallest box holding both points; returns `b`.
Box* BoxTwoPts(Box* b, Point p1, Point p2);
// Moves `a`, keeping its size, to lie inside `c` as far as it can.
void BoxBeInside(Box* a, const Box* c);
// Grows `a` to hold `c` too; an `a` of width 0 becomes `c`.
void EncloseBox(Box* a, const Box* c);

}  // namespace kalido
