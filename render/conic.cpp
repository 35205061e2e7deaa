/*
 * Turns ellipses and shaped curves into pixels with one integer walk. PQEllps, REllpsWith and
 * Curve work out coefficients relative to their start point and hand them to Conic, which calls
 * proc at the pixels it steps through. With x and y measured from the start, the curve is B x^2 +
 * A y^2 + 2C xy + 2D y - 2E x = 0. PQEllps leaves the centre in xcen and ycen for callbacks such
 * as EllSpan, which get offsets.
 */
#include "render/conic.h"

#include <utility>

#include "graphics/cgraph.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "shell/gconfig.h"

namespace kalido {

int16_t lambda = 4;

namespace {

struct Step {
    int8_t x, y;
};
// Square and diagonal step of each octant.
constexpr Step kSquare[8] = {{1, 0}, {0, 1}, {0, 1}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {1, 0}};
constexpr Step kDiagonal[8] = {{1, 1}, {1, 1}, {-1, 1}, {-1, 1}, {-1, -1}, {-1, -1}, {1, -1}, {1, -1}};
constexpr int8_t kSelect[8] = {0, 1, 3, 2, 7, 6, 4, 5};
// A sign change of u keeps the square step and mirrors the diagonal one (octants 6 and 5 both have
// square step (0, -1)); one of v, through kTurnV, keeps the diagonal and swaps the square step.
constexpr int8_t kTurnU[8] = {7, 2, 1, 4, 3, 6, 5, 0};
constexpr int8_t kTurnV[8] = {1, 0, 3, 2, 5, 4, 7, 6};

// The walk gives up after this many steps: no picture-sized conic needs
// nearly as many, so the coefficients must have gone wrong.
constexpr uint16_t kRunaway = 32768;

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }
// v shifted left by n, for negative v too.
int64_t Shl(int64_t v, int n) { return v * (int64_t(1) << n); }

int16_t lastRow = 0;  // of PFillEllps: the row whose spans were drawn last

// The quarter is walked from its wide end inward, so the first pixel met on a row gives that row's
// full width and later ones on it are skipped.
void EllSpan(int16_t x, int16_t y) {
    if (y == lastRow) return;
    const int16_t w = int16_t(2 * x + 1);
    gHLine(int16_t(xcen - x), int16_t(ycen + y), w);
    gHLine(int16_t(xcen - x), int16_t(ycen - y), w);
    lastRow = y;
}

}  // namespace

void Conic(int64_t A, int64_t B, int64_t C, int64_t D, int64_t E, int16_t xs, int16_t ys,
           int16_t xe, int16_t ye, PointProc proc, int16_t maxTurns, int16_t near) {
    // (D, E) is the direction of the curve at its start: its signs and its larger component pick
    // the octant. PQEllps passes D = 0 and E < 0, so i = 5 and o = 6, whose square step is (0,
    // -1).
    int i = 0;
    if (E < 0) i += 4;
    if (D < 0) i += 2;
    if (Abs(E) > Abs(D)) {
        i += 1;
        std::swap(A, B);
        std::swap(D, E);
        C = -C;
    }
    int o = kSelect[i];
    if (o & 1) {
        A = -A;
        B = -B;
    }
    if (o > 2 && o < 7) D = -D;
    if (o > 3) E = -E;
    if ((o & 3) == 2) E = -E;

    int64_t k1 = 2 * B;
    int64_t k2 = 2 * B + 2 * C;
    int64_t k3 = 2 * A + 2 * C + k2;
    int64_t u = 2 * E - B - C;
    int64_t v = 2 * D - u;
    int64_t d = u - (A >> 2) - D;

    Step sq = kSquare[o], dg = kDiagonal[o];
    int16_t turns = 0;
    int16_t x = xs, y = ys;
    proc(x, y);
    uint16_t steps = 0;
    for (;;) {
        if (++steps == kRunaway) {
            UnDisplay();
            abortFlag = 1;
            return;
        }
        if (CheckAbort()) return;
        if (d < 0) {
            x = int16_t(x + sq.x);
            y = int16_t(y + sq.y);
            u -= k1;
            v += k2;
            d += u;
        } else {
            x = int16_t(x + dg.x);
            y = int16_t(y + dg.y);
            u -= k2;
            v += k3;
            d -= v;
        }
        proc(x, y);
        // Tested only after a step, so that a closed ellipse, whose end is its start, is not over
        // before it begins.
        if (Abs(x - xe) < near && Abs(y - ye) < near) break;
        if (u < 0) {
            o = kTurnU[o];
            const int64_t w = k2 - k1;
            k1 = -k1;
            k2 = k1 + w;
            k3 = 4 * w - k3;
            u = -w - u;
            // The order matters: d needs the new u but the old v, and v then needs the new u.
            d = u - v - d;
            v = v - (2 * u + w);
        } else if (v >= 0) {
            continue;
        } else {
            o = kTurnV[o];
            const int64_t w = 2 * k2 - k3;
            k1 = w - k1;
            k2 = k2 - k3;
            k3 = -k3;
            u = u + v - (k2 >> 1);
            d = u - (v >> 1) + (k3 >> 3) - d;
            v = (w >> 1) - v;
        }
        sq = kSquare[o];
        dg = kDiagonal[o];
        if (++turns > maxTurns) break;
    }
    if (x != xe || y != ye) proc(xe, ye);
}

void PQEllps(int16_t xc, int16_t yc, int16_t a, int16_t b, PointProc proc) {
    if (a < 1 || b < 1) return;
    xcen = xc;
    ycen = yc;
    const int64_t a2 = int64_t(a) * a, b2 = int64_t(b) * b;
    Conic(8 * a2, 8 * b2, 0, 0, -8 * a * b2, a, 0, 0, int16_t(-b), proc, 3, 2);
}

void PFillEllps(int16_t xc, int16_t yc, int16_t a, int16_t b) {
    lastRow = -10000;
    PQEllps(xc, yc, a, b, EllSpan);
}

int64_t sqdist(int64_t a, int64_t b) { return 8 * (a * a + b * b); }

void REllpsWith(const Point* pts, PointProc proc) {
    const int64_t ux = Shl(pts[1].x - pts[0].x, xShft);
    const int64_t uy = Shl(pts[1].y - pts[0].y, yShft);
    const int64_t vx = Shl(pts[2].x - pts[0].x, xShft);
    const int64_t vy = Shl(pts[2].y - pts[0].y, yShft);
    const int64_t A = Shl(sqdist(ux, vx), 2 * yShft);
    const int64_t B = Shl(sqdist(uy, vy), 2 * xShft);
    if (A < 24 || B < 24) return;
    const int64_t C = Shl(-8 * (ux * uy + vx * vy), xShft + yShft);
    const int64_t su = sqdist(ux, uy), sv = sqdist(vx, vy);
    Point start;
    int64_t D, E;
    if (su < sv) {
        start = pts[2];
        D = vy * su;
        E = -su * vx;
    } else {
        start = pts[1];
        D = uy * sv;
        E = -sv * ux;
    }
    Conic(A, B, C, Shl(D, yShft), Shl(E, xShft), start.x, start.y, start.x, start.y, proc,
          15, 1);
}

void Curve(const Point* pts, PointProc proc) {
    const int64_t q = 8 - lambda;
    const int64_t h = q >> 1;
    const int64_t x0 = pts[0].x, y0 = pts[0].y, x1 = pts[1].x, y1 = pts[1].y;
    const int64_t x2 = pts[2].x, y2 = pts[2].y;
    const int64_t Y01 = y0 - y1, X10 = x1 - x0, Y21 = y2 - y1, X12 = x1 - x2;
    const int64_t Y20 = y2 - y0, X02 = x0 - x2;
    const int64_t det = Y01 * X02 - X10 * Y20;
    int64_t A, B, C, D, E;
    if (det == 0) {
        A = B = C = 0;
        // Without squared terms the equation is that of the straight line from pts[0] to pts[2],
        // and (D, E) is 8 times the vector between them.
        D = -8 * X02;
        E = 8 * Y20;
    } else {
        A = lambda * X02 * X02 + q * X10 * X12;
        B = lambda * Y20 * Y20 + q * Y01 * Y21;
        C = lambda * X02 * Y20 + h * (X10 * Y21 + Y01 * X12);
        D = h * X10 * det;
        E = -h * Y01 * det;
        // Flipping every sign leaves the curve the same but makes (D, E) point from pts[0] toward
        // pts[1], the way the walk must set out.
        if (det < 0) {
            A = -A;
            B = -B;
            C = -C;
            D = -D;
            E = -E;
        }
    }
    Conic(A, B, C, D, E, pts[0].x, pts[0].y, pts[2].x, pts[2].y, proc, 8, 2);
}

// At lambda = 4 the curve passes through the mean of its three points, and this solves for pts[1].
// Ends (0, 0) and (20, 0) with the pointer at (10, 10) give (10, 30). pts[1] is changed in place,
// so a second call would move it again.
void FixCurvePoints(Point* pts) {
    pts[1].x = int16_t(3 * pts[1].x - pts[0].x - pts[2].x);
    pts[1].y = int16_t(3 * pts[1].y - pts[0].y - pts[2].y);
}

}  // namespace kalido
