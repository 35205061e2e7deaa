#include "render/polyfill.h"

#include <cstring>

#include "graphics/cgraph.h"
#include "paint/sym.h"
#include "platform/machine.h"
#include "render/patfill.h"
#include "shell/basics.h"
#include "ui/tmpmen.h"

namespace kalido {

namespace {

// The edge table, in the near heap: records of {ymin, ymax, dxdy, x}, the
// last two 16.16, sorted by ymin; the active edges are actStart ... actEnd - 1,
// sorted by x.
constexpr uint16_t kEdgeBytes = 12;
// Room for this many edges at least; more when the polygon has more.
constexpr int16_t kMinEdges = 100;

uint16_t edges = 0;
int16_t nEdges = 0, actStart = 0, actEnd = 0, scanY = 0;

struct Edge {
    int16_t ymin, ymax;
    Fix16 dxdy, x;
};

uint8_t* EdgeAt(int16_t i) {
    return platform::MemPtr(platform::DataSeg(), uint16_t(edges + kEdgeBytes * uint16_t(i)));
}
Fix16 Get32(const uint8_t* p) { return Fix16(uint32_t(GetW(p)) | uint32_t(GetW(p + 2)) << 16); }
void Put32(uint8_t* p, Fix16 v) {
    PutW(p, uint16_t(uint32_t(v)));
    PutW(p + 2, uint16_t(uint32_t(v) >> 16));
}
int16_t Ymin(int16_t i) { return int16_t(GetW(EdgeAt(i))); }
int16_t Ymax(int16_t i) { return int16_t(GetW(EdgeAt(i) + 2)); }
Fix16 Dxdy(int16_t i) { return Get32(EdgeAt(i) + 4); }
Fix16 X(int16_t i) { return Get32(EdgeAt(i) + 8); }
void SetX(int16_t i, Fix16 v) { Put32(EdgeAt(i) + 8, v); }
void Store(int16_t i, const Edge& e) {
    uint8_t* p = EdgeAt(i);
    PutW(p, uint16_t(e.ymin));
    PutW(p + 2, uint16_t(e.ymax));
    Put32(p + 4, e.dxdy);
    Put32(p + 8, e.x);
}
void MoveEdge(int16_t from, int16_t to) { std::memmove(EdgeAt(to), EdgeAt(from), kEdgeBytes); }

void AddEdge(Point a, Point b) {
    if (a.y == b.y) return;
    const Point u = a.y < b.y ? a : b, l = a.y < b.y ? b : a;
    int16_t i = nEdges;
    while (i > 0 && u.y < Ymin(int16_t(i - 1))) {
        MoveEdge(int16_t(i - 1), i);
        --i;
    }
    Edge e;
    e.ymin = u.y;
    e.ymax = l.y;
    // 64-bit on the way so that no screen-sized polygon can overflow; the
    // table keeps 32 bits.
    e.dxdy = Fix16(int64_t(l.x - u.x) * 65536 / (l.y - u.y));
    e.x = Fix16(uint32_t(int64_t(u.x) * 65536 - (e.dxdy >> 1) + 32768));
    Store(i, e);
    ++nEdges;
}

void ScanEdges() {
    scanY = Ymin(0);
    actStart = actEnd = 0;
    for (;;) {
        while (actEnd < nEdges && Ymin(actEnd) <= scanY) ++actEnd;
        for (int16_t i = actStart; i < actEnd; ++i) {
            if (Ymax(i) > scanY) {
                SetX(i, Fix16(uint32_t(X(i)) + uint32_t(Dxdy(i))));
                // Edges change places only where they cross: one pass of
                // exchanges keeps them in order.
                for (int16_t j = i; j > actStart && X(int16_t(j - 1)) > X(j); --j)
                    swapmem(EdgeAt(int16_t(j - 1)), EdgeAt(j), kEdgeBytes);
            } else {
                for (int16_t j = i; j > actStart; --j) MoveEdge(int16_t(j - 1), j);
                ++actStart;
            }
        }
        if (actStart == actEnd) return;
        for (int16_t k = 0; k < (actEnd - actStart) / 2; ++k) {
            const int16_t xl = highHalf(X(int16_t(actStart + 2 * k)));
            const int16_t xr = highHalf(X(int16_t(actStart + 2 * k + 1)));
            gHLine(xl, scanY, int16_t(xr - xl));
        }
        ++scanY;
    }
}

}  // namespace

void swapmem(void* a, void* b, uint16_t n) {
    auto* p = static_cast<uint8_t*>(a);
    auto* q = static_cast<uint8_t*>(b);
    for (uint16_t i = 0; i < n; ++i) {
        const uint8_t t = p[i];
        p[i] = q[i];
        q[i] = t;
    }
}

void PolyFill(const Point* pts, int16_t n) {
    if (n < 1) return;
    int32_t slanted = 0;
    for (int16_t i = 0; i < n; ++i) slanted += pts[i].y != pts[(i + 1) % n].y;
    if (slanted < 2) return;
    // The table grows past its usual size for polygons with more edges,
    // so that every polygon is filled whole or not at all.
    const uint32_t bytes = uint32_t(slanted < kMinEdges ? kMinEdges : slanted) * kEdgeBytes;
    edges = bytes <= 0xFFFF ? platform::NearAlloc(uint16_t(bytes)) : 0;
    if (!edges) {
        const int16_t type = fillType;
        fillType = 0;
        InfoMessage("Polygon not filled:", "not enough memory.");
        fillType = type;
        return;
    }
    nEdges = 0;
    for (int16_t i = 0; i + 1 < n; ++i) AddEdge(pts[i], pts[i + 1]);
    AddEdge(pts[n - 1], pts[0]);
    ScanEdges();
    platform::NearFree(edges);
    edges = 0;
}

}  // namespace kalido
