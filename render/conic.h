// One incremental conic rasteriser for every curved outline: quarter
// ellipses (circles and filled circles), rotated ellipses and the curve
// tool's arcs. It walks one pixel a step, square or diagonal by the sign of
// a decision value kept up with additions, and changes octant when one of
// two indicators changes sign.
#pragma once

#include <cstdint>

#include "graphics/box.h"
#include "render/geom.h"

namespace kalido {

// Weight of the curve tool's conic.
extern int16_t lambda;

// Draws the conic with coefficients A ... E (relative to the start, so no
// constant term) from (xs, ys) toward (xe, ye), proc at every pixel; stops
// within `near` of the end (the end itself is always drawn) or after
// maxTurns octant changes. A walk that runs away is taken back and the
// gesture aborted. The arithmetic is wide enough for every on-screen shape.
void Conic(int64_t A, int64_t B, int64_t C, int64_t D, int64_t E, int16_t xs, int16_t ys,
           int16_t xe, int16_t ye, PointProc proc, int16_t maxTurns, int16_t near);
// The quarter of the ellipse with semi-axes a, b from (a, 0) to (0, -b), as
// offsets from (xc, yc) (which become xcen, ycen); nothing if a or b < 1.
void PQEllps(int16_t xc, int16_t yc, int16_t a, int16_t b, PointProc proc);
// The filled axis-aligned ellipse, one pair of spans per row through gHLine.
void PFillEllps(int16_t xc, int16_t yc, int16_t a, int16_t b);
// The whole ellipse with centre pts[0] and conjugate radius ends pts[1],
// pts[2]; nothing for a degenerate one.
void REllpsWith(const Point* pts, PointProc proc);
// The curve from pts[0] to pts[2] shaped by pts[1] (a line if collinear).
void Curve(const Point* pts, PointProc proc);
// pts[1] = 3 pts[1] - pts[0] - pts[2]: the shaping point that makes the
// curve pass through the pointer position given in pts[1].
void FixCurvePoints(Point* pts);
// 8 (a^2 + b^2).
int64_t sqdist(int64_t a, int64_t b);

}  // namespace kalido
