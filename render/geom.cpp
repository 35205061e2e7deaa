/*
 * Draws lines and circles through a callback that gets the points. Circles of radius below 4 come
 * from an octant walk, larger ones from the quarter ellipse of the conic code, with the vertical
 * radius adapted to the display mode. The circle walks produce offsets from xcen and ycen; quadpts
 * and octpts mirror them and pass pixels to curfunc, so these globals must be set before a walk
 * and left alone during it.
 */
#include "render/geom.h"

#include "graphics/cgraph.h"
#include "paint/modes.h"
#include "paint/sym.h"
#include "render/conic.h"
#include "shell/gconfig.h"

namespace kalido {

namespace {

void NoPoint(int16_t, int16_t) {}

// q / d to the nearest whole number, in 32 bits (the divisors are odd).
int16_t Nearest(int32_t q, int32_t d) {
    // 32 / 9 is 3 remainder 5, and 5 > 4 makes it 4; an odd d cannot leave an exact half.
    int32_t r = q / d;
    if (q % d > d / 2) ++r;
    return int16_t(r);
}

}  // namespace

int16_t xcen = 0, ycen = 0;
PointProc curfunc = NoPoint;

void LineWith(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PointProc proc) {
    int16_t dx = int16_t(x1 - x0), dy = int16_t(y1 - y0);
    const int16_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    if (dx < 0) dx = int16_t(-dx);
    if (dy < 0) dy = int16_t(-dy);
    int16_t x = x0, y = y0;
    proc(x, y);
    // d = 0 steps diagonally: (0, 0) to (4, 2) goes through (1, 1), (2, 1) and (3, 2). Equal dx
    // and dy take the other branch, where every step is then diagonal.
    if (dx > dy) {
        int16_t d = int16_t(2 * dy - dx);
        for (int16_t i = 0; i < dx; ++i) {
            x = int16_t(x + sx);
            if (d < 0) {
                d = int16_t(d + 2 * dy);
            } else {
                y = int16_t(y + sy);
                d = int16_t(d + 2 * dy - 2 * dx);
            }
            proc(x, y);
            if (CheckAbort()) return;
        }
    } else {
        int16_t d = int16_t(2 * dx - dy);
        for (int16_t i = 0; i < dy; ++i) {
            y = int16_t(y + sy);
            if (d < 0) {
                d = int16_t(d + 2 * dx);
            } else {
                x = int16_t(x + sx);
                d = int16_t(d + 2 * dx - 2 * dy);
            }
            proc(x, y);
            if (CheckAbort()) return;
        }
    }
}

void Line(int16_t x0, int16_t y0, int16_t x1, int16_t y1) { LineWith(x0, y0, x1, y1, gWrPix); }

void CircOct(int16_t xc, int16_t yc, int16_t r, PointProc octproc) {
    xcen = xc;
    ycen = yc;
    int16_t x = 0, y = r;
    int16_t d = int16_t(3 - 2 * r);
    while (x < y) {
        octproc(x, y);
        if (d < 0) {
            d = int16_t(d + 4 * x + 5);
        } else {
            d = int16_t(d + 4 * (x - y) + 10);
            --y;
        }
        if (CheckAbort()) return;
        ++x;
    }
    // The loop ends before the diagonal, so a pixel on it is drawn here, once; r = 0 gives just
    // the centre.
    if (x == y) octproc(x, y);
}

// On an axis the four mirror images fall together in pairs, and at the centre all into one; the
// tests keep each pixel to one call, which matters if curfunc inverts.
void quadpts(int16_t x, int16_t y) {
    curfunc(int16_t(xcen + x), int16_t(ycen + y));
    if (y != 0) curfunc(int16_t(xcen + x), int16_t(ycen - y));
    if (x != 0) {
        curfunc(int16_t(xcen - x), int16_t(ycen + y));
        if (y != 0) curfunc(int16_t(xcen - x), int16_t(ycen - y));
    }
}

void octpts(int16_t x, int16_t y) {
    quadpts(x, y);
    if (x != y) quadpts(y, x);
}

void octfillfunc(int16_t x, int16_t y) {
    gHLine(int16_t(xcen - x), int16_t(ycen + y), int16_t(2 * x + 1));
    gHLine(int16_t(xcen - x), int16_t(ycen - y), int16_t(2 * x + 1));
    gHLine(int16_t(xcen - y), int16_t(ycen + x), int16_t(2 * y + 1));
    gHLine(int16_t(xcen - y), int16_t(ycen - x), int16_t(2 * y + 1));
}

void CircleWith(int16_t xc, int16_t yc, int16_t r, PointProc proc) {
    curfunc = proc;
    if (r < 4) {
        CircOct(xc, yc, r, octpts);
    } else {
        PQEllps(xc, yc, r, CircleXtoY(r), quadpts);
    }
}

void Circle(int16_t xc, int16_t yc, int16_t r) { CircleWith(xc, yc, r, gWrPix); }

void FillCircle(int16_t xc, int16_t yc, int16_t r) {
    if (r < 4) {
        CircOct(xc, yc, r, octfillfunc);
    } else {
        PFillEllps(xc, yc, r, CircleXtoY(r));
    }
}

int16_t CircleXtoY(int16_t r) {
    int16_t ry;
    switch (curGrMode) {
    case 0:
    case 9: ry = Nearest(8 * int32_t(r), 9); break;
    case 3: ry = Nearest(4 * int32_t(r), 9); break;
    case 6: ry = Nearest(2 * int32_t(r), 3); break;
    default: ry = XtoY(r); break;
    }
    // PQEllps draws nothing for a radius below 1: r = 1 in mode 3 gives 4 / 9, which rounds to 0
    // and is raised to 1.
    return ry < 1 ? 1 : ry;
}

}  // namespace kalido
