/*
 * Does the rectangle arithmetic behind clipping and invalid areas. Sums of position and size are
 * formed as int and narrowed to 16 bits when a result is stored. The results go out through the
 * pointer the caller passes, and no state is kept between calls.
 */
#include "graphics/box.h"

#include <algorithm>

namespace kalido {

Box* MakeBox(Box* b, int16_t x, int16_t y, int16_t w, int16_t h) {
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = h;
    return b;
}

int16_t BoxContains(const Box* b, int16_t x, int16_t y) {
    return x >= b->x && x < b->x + b->w && y >= b->y && y < b->y + b->h;
}

int16_t BoxAnd(Box* dst, const Box* a, const Box* c) {
    if (!c) {
        *dst = *a;
        return a->w > 0;
    }
    // Read everything first: dst may be a or c.
    const int16_t x = std::max(a->x, c->x);
    const int16_t y = std::max(a->y, c->y);
    // Far edges are compared one past the last pixel. Spans 0 ... 9 and 6 ... 15 give x = 6 and w
    // = min(10, 16) - 6 = 4.
    const int16_t w = int16_t(std::min(a->x + a->w, c->x + c->w) - x);
    const int16_t h = int16_t(std::min(a->y + a->h, c->y + c->h) - y);
    if (w > 0 && h > 0) {
        MakeBox(dst, x, y, w, h);
        return 1;
    }
    MakeBox(dst, 0, 0, 0, 0);
    return 0;
}

Box* BoxPoints(Box* b, const Point* pts, int16_t n) {
    // Seeding from pts[0] keeps x0 <= x1, which is what lets the loop use else-if.
    int16_t x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (int16_t i = 0; i < n; ++i) {
        const Point p = pts[i];
        if (p.x < x0) {
            x0 = p.x;
        } else if (p.x > x1) {
            x1 = p.x;
        }
        if (p.y < y0) {
            y0 = p.y;
        } else if (p.y > y1) {
            y1 = p.y;
        }
    }
    return MakeBox(b, x0, y0, int16_t(x1 - x0 + 1), int16_t(y1 - y0 + 1));
}

Box* BoxTwoPts(Box* b, Point p1, Point p2) {
    const int16_t dx = int16_t(p2.x - p1.x), dy = int16_t(p2.y - p1.y);
    return MakeBox(b, std::min(p1.x, p2.x), std::min(p1.y, p2.y), int16_t((dx < 0 ? -dx : dx) + 1),
                   int16_t((dy < 0 ? -dy : dy) + 1));
}

void BoxBeInside(Box* a, const Box* c) {
    a->x = std::max(a->x, c->x);
    a->y = std::max(a->y, c->y);
    // The far edges are corrected last, so they win when a is too large: width 14 in a c of 0 ...
    // 9 ends at x = -4.
    const int16_t over_x = int16_t(a->x + a->w - c->x - c->w);
    if (over_x > 0) a->x = int16_t(a->x - over_x);
    const int16_t over_y = int16_t(a->y + a->h - c->y - c->h);
    if (over_y > 0) a->y = int16_t(a->y - over_y);
}

void EncloseBox(Box* a, const Box* c) {
    if (a->w == 0) {
        *a = *c;
        return;
    }
    const int16_t x = std::min(a->x, c->x);
    const int16_t y = std::min(a->y, c->y);
    const int16_t w = int16_t(std::max(a->x + a->w, c->x + c->w) - x);
    const int16_t h = int16_t(std::max(a->y + a->h, c->y + c->h) - y);
    MakeBox(a, x, y, w, h);
}

}  // namespace kalido
