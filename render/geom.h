// Lines and circles: integer walks with additions only, handing every point
// (or, for filled circles, every span) to a procedure, so that the same walk
// serves plain pixels, brush stamps, symmetric copies and counting. Long
// walks poll for a user abort after every step.
#pragma once

#include <cstdint>

namespace kalido {

// What one point of a path does.
using PointProc = void (*)(int16_t x, int16_t y);

// Centre and point procedure of the circle being drawn: the replicators
// below receive only offsets from the centre.
extern int16_t xcen, ycen;
extern PointProc curfunc;

// proc at every point from (x0, y0) to (x1, y1), both ends included
// (Bresenham; a decision value of 0 steps diagonally).
void LineWith(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PointProc proc);
// LineWith through the pixel hook gWrPix.
void Line(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// One octant of the pixel circle of radius r, from the top toward the
// diagonal, as offsets (x, y) with x <= y; sets xcen, ycen.
void CircOct(int16_t xc, int16_t yc, int16_t r, PointProc octproc);
// curfunc at the centre plus (+-x, +-y), each point on an axis once.
void quadpts(int16_t x, int16_t y);
// quadpts of (x, y) and, off the diagonal, of (y, x).
void octpts(int16_t x, int16_t y);
// The four spans of the circle's rows +-y and +-x through gHLine.
void octfillfunc(int16_t x, int16_t y);
// The outline of the circle of horizontal radius r, made to look round on
// this display (a pixel circle below radius 4), each point through proc.
void CircleWith(int16_t xc, int16_t yc, int16_t r, PointProc proc);
// CircleWith through gWrPix.
void Circle(int16_t xc, int16_t yc, int16_t r);
// The filled circle, by spans through gHLine.
void FillCircle(int16_t xc, int16_t yc, int16_t r);
// The vertical radius that looks as long as horizontal radius r on the
// current display mode, rounded to nearest; at least 1.
int16_t CircleXtoY(int16_t r);

}  // namespace kalido
