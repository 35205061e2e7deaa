// Lines and circles: the exact points of the walks, and the aspect of
// circles on each display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "graphics/cgraph.h"
#include "render/geom.h"
#include "tests/unit/render/render_fixture.h"

namespace kalido {
namespace {

using test::Pts;
using test::Record;
using test::Recorded;

// Checks the line and circle routines by handing them a recording function in place of a drawing
// one and comparing the points with fixed lists or with limits worked out from the geometry.
// Points gather in the list behind Recorded and spans in the one behind Spans; both outlive a
// single walk, so they are cleared before each new one. The replicators take their centre and plot
// function from the globals xcen, ycen and curfunc, which have to be set before a call. Where the
// real hooks are tested, the pixels are read back from pcbm instead.
class Geom : public test::RenderTest {};

// Spans given to the span hook, as {y, x first, x last}.
std::vector<std::array<int, 3>>& Spans() {
    static std::vector<std::array<int, 3>> spans;
    return spans;
}
// A start and a width become inclusive ends: x 9 with w 3 is stored as 9 ... 11.
void RecordSpan(int16_t x, int16_t y, int16_t w) { Spans().push_back({y, x, x + w - 1}); }

// Per row, the leftmost and rightmost x.
std::map<int, std::pair<int, int>> RowExtents(const Pts& pts) {
    // The map is ordered by y, so callers take begin() and rbegin() as the top and bottom rows. A
    // row with a single point holds the same x twice.
    std::map<int, std::pair<int, int>> rows;
    for (auto [x, y] : pts) {
        auto it = rows.find(y);
        if (it == rows.end()) {
            rows[y] = {x, x};
        } else {
            it->second.first = std::min(it->second.first, x);
            it->second.second = std::max(it->second.second, x);
        }
    }
    return rows;
}

TEST_F(Geom, LineExamples) {
    struct Case {
        int x0, y0, x1, y1;
        Pts want;
    };
    // In the first case the true y at x = 1 ... 4 is 0.4, 0.8, 1.2 and 1.6, which rounds to 0, 1,
    // 1, 2.
    const Case cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {2, 2, 2, 2, {{2, 2}}},
        // A tie takes the diagonal step.
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    };
    for (const Case& c : cases) {
        Recorded().clear();
        LineWith(int16_t(c.x0), int16_t(c.y0), int16_t(c.x1), int16_t(c.y1), Record);
        EXPECT_EQ(Recorded(), c.want) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

// In every octant: the ends, one point per step of the longer axis, and
// every point within half a pixel of the true line.
TEST_F(Geom, LineInEveryOctant) {
    // One end in each of the eight octants, then the four axes and the four diagonals, where the
    // choice of the longer axis is at its limit.
    const int ends[][2] = {{7, 3}, {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}, {3, -7}, {7, -3},
                           {9, 0}, {0, 9}, {-9, 0}, {0, -9}, {5, 5}, {-5, 5}, {-5, -5}, {5, -5}};
    for (const auto& e : ends) {
        const int x0 = 50, y0 = 40, x1 = x0 + e[0], y1 = y0 + e[1];
        Recorded().clear();
        LineWith(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), Record);
        const Pts& p = Recorded();
        const int n = std::max(std::abs(e[0]), std::abs(e[1]));
        // This must stop the test on failure, because the loop below indexes p up to n.
        ASSERT_EQ(int(p.size()), n + 1) << e[0] << "," << e[1];
        EXPECT_EQ(p.front(), std::make_pair(x0, y0));
        EXPECT_EQ(p.back(), std::make_pair(x1, y1));
        for (int i = 1; i <= n; ++i) {
            const int sx = p[i].first - p[i - 1].first, sy = p[i].second - p[i - 1].second;
            // With n steps between ends n apart on the longer axis, a limit of one per step forces
            // that axis to advance at every step.
            EXPECT_LE(std::abs(sx), 1);
            EXPECT_LE(std::abs(sy), 1);
            EXPECT_TRUE(sx * e[0] >= 0 && sy * e[1] >= 0) << "steps backwards";
            // Distance from the line along the shorter axis, times n.
            const int off = std::abs(e[0]) >= std::abs(e[1])
                                ? (p[i].second - y0) * e[0] - (p[i].first - x0) * e[1]
                                : (p[i].first - x0) * e[1] - (p[i].second - y0) * e[0];
            // The distance is |off| / n, so half a pixel becomes 2 * |off| <= n without fractions.
            // Towards (7, 3) the point (2, 1) gives 1 * 7 - 2 * 3 = 1, and 2 <= 7.
            EXPECT_LE(std::abs(off) * 2, n) << e[0] << "," << e[1] << " point " << i;
        }
    }
}

TEST_F(Geom, LineGoesThroughThePixelHook) {
    SetColor(3);
    Line(10, 5, 13, 5);
    // The window is one column wider than the line on both sides, so it shows that both ends are
    // drawn and nothing beyond them.
    EXPECT_EQ(Picture(pcbm, 9, 5, 6, 1), std::vector<std::string>{".3333."});
}

TEST_F(Geom, OctantOfSmallRadii) {
    // Indexed by radius. The points are offsets from the centre, not screen positions: each list
    // starts at {0, r} although the centre is (20, 30).
    const Pts want[] = {
        {{0, 0}},
        {{0, 1}},
        {{0, 2}, {1, 2}},
        {{0, 3}, {1, 3}, {2, 2}},
        {{0, 4}, {1, 4}, {2, 3}, {3, 3}},
        {{0, 5}, {1, 5}, {2, 5}, {3, 4}},
    };
    for (int16_t r = 0; r <= 5; ++r) {
        Recorded().clear();
        CircOct(20, 30, r, Record);
        EXPECT_EQ(Recorded(), want[r]) << "radius " << r;
        EXPECT_EQ(xcen, 20);
        EXPECT_EQ(ycen, 30);
    }
}

TEST_F(Geom, ReplicatorsProducePointsOnTheAxesOnce) {
    curfunc = Record;
    xcen = 10;
    ycen = 20;
    struct Case {
        void (*rep)(int16_t, int16_t);
        int x, y;
        Pts want;
    };
    // Mirror images that coincide must be plotted once, since a second plot in an exclusive-or
    // mode would erase the first. Hence two points on an axis, and four for octpts when x equals
    // y.
    const Case cases[] = {
        {quadpts, 0, 0, {{10, 20}}},
        {quadpts, 0, 2, {{10, 22}, {10, 18}}},
        {quadpts, 3, 0, {{13, 20}, {7, 20}}},
        {quadpts, 1, 2, {{11, 22}, {11, 18}, {9, 22}, {9, 18}}},
        {octpts, 2, 2, {{12, 22}, {12, 18}, {8, 22}, {8, 18}}},
        {octpts, 0, 1, {{10, 21}, {10, 19}, {11, 20}, {9, 20}}},
    };
    for (const Case& c : cases) {
        Recorded().clear();
        c.rep(int16_t(c.x), int16_t(c.y));
        EXPECT_EQ(Recorded(), c.want) << c.x << "," << c.y;
    }
}

TEST_F(Geom, OctantSpansInOrder) {
    gHLine = RecordSpan;
    Spans().clear();
    xcen = 10;
    ycen = 20;
    octfillfunc(1, 3);
    // The offsets (1, 3) give rows 20 +- 3 with half width 1, then, swapped, rows 20 +- 1 with
    // half width 3.
    const std::vector<std::array<int, 3>> want = {{23, 9, 11}, {17, 9, 11}, {21, 7, 13}, {19, 7, 13}};
    EXPECT_EQ(Spans(), want);
}

TEST_F(Geom, VerticalRadiusPerMode) {
    struct Case {
        const test::Display* d;
        int16_t r, want;
    };
    // The last case pins the lower limit: even radius 0 gives a vertical radius of 1.
    const Case cases[] = {
        {&test::kDispTandy, 9, 8},  {&test::kDispTandy, 1, 1},  {&test::kDispTandy, 5, 4},
        {&test::kDispCga4, 27, 24}, {&test::kDispCga4, 14, 12}, {&test::kDispCga2, 1, 1},
        {&test::kDispCga2, 6, 3},   {&test::kDispCga2, 9, 4},   {&test::kDispCga2, 7, 3},
        {&test::kDispHerc, 3, 2},   {&test::kDispHerc, 4, 3},   {&test::kDispHerc, 8, 5},
        {&test::kDispTec640, 7, 3}, {&test::kDispTec320, 7, 7}, {&test::kDispTandy, 0, 1},
    };
    for (const Case& c : cases) {
        Show(*c.d);
        EXPECT_EQ(CircleXtoY(c.r), c.want) << c.d->mode->name << " radius " << c.r;
    }
}

TEST_F(Geom, SmallCirclesArePixelCirclesOnEveryDisplay) {
    for (const test::Display& d : test::kDisplays) {
        Show(d);
        // CircleXtoY turns 3 into 2 on kDispHerc above, yet here radius 3 must reach three rows up
        // and down, so these radii bypass the aspect.
        for (int16_t r = 1; r <= 3; ++r) {
            Recorded().clear();
            CircleWith(50, 40, r, Record);
            const auto rows = RowExtents(Recorded());
            EXPECT_EQ(rows.begin()->first, 40 - r) << d.mode->name;
            EXPECT_EQ(rows.rbegin()->first, 40 + r) << d.mode->name;
            EXPECT_EQ(rows.at(40), std::make_pair(50 - r, 50 + r)) << d.mode->name;
        }
    }
}

TEST_F(Geom, LargerCirclesFollowTheAspect) {
    struct Case {
        const test::Display* d;
        int16_t r;
        int ry;
    };
    const Case cases[] = {{&test::kDispTandy, 9, 8}, {&test::kDispCga2, 12, 5}, {&test::kDispHerc, 9, 6},
                          {&test::kDispTandy, 4, 4}};
    for (const Case& c : cases) {
        Show(*c.d);
        Recorded().clear();
        CircleWith(100, 60, c.r, Record);
        const auto rows = RowExtents(Recorded());
        EXPECT_EQ(rows.begin()->first, 60 - c.ry) << c.d->mode->name;
        EXPECT_EQ(rows.rbegin()->first, 60 + c.ry) << c.d->mode->name;
        // Only the height follows the aspect; the centre row keeps the full horizontal radius.
        EXPECT_EQ(rows.at(60), std::make_pair(100 - c.r, 100 + c.r)) << c.d->mode->name;
    }
}

// The filled circle covers, row by row, exactly what lies between the
// outline's ends, without gaps.
TEST_F(Geom, FilledCircleMatchesItsOutline) {
    for (const test::Display* d : {&test::kDispTandy, &test::kDispCga2, &test::kDispHerc}) {
        Show(*d);
        gHLine = RecordSpan;
        for (int16_t r = 0; r <= 14; ++r) {
            Recorded().clear();
            CircleWith(80, 70, r, Record);
            Spans().clear();
            FillCircle(80, 70, r);
            // A row may be filled by several spans, so they are merged into one extent per row
            // before the comparison.
            std::map<int, std::pair<int, int>> filled;
            for (const auto& s : Spans()) {
                auto it = filled.find(s[0]);
                if (it == filled.end()) {
                    filled[s[0]] = {s[1], s[2]};
                    continue;
                }
                // Spans may overlap or just touch: after 7 ... 9, a span 10 ... 12 passes, while
                // 11 ... 12 would leave column 10 empty and fails.
                EXPECT_TRUE(s[1] <= it->second.second + 1 && s[2] >= it->second.first - 1)
                    << "a gap in row " << s[0];
                it->second = {std::min(it->second.first, s[1]), std::max(it->second.second, s[2])};
            }
            // Comparing whole maps also catches rows that only one of the two has.
            EXPECT_EQ(filled, RowExtents(Recorded())) << d->mode->name << " radius " << r;
        }
    }
}

TEST_F(Geom, PlainCircleDrawsWithThePixelHook) {
    SetColor(-1);
    Circle(10, 10, 1);
    EXPECT_EQ(Picture(pcbm, 8, 8, 5, 5),
              (std::vector<std::string>{".....", "..#..", ".#.#.", "..#..", "....."}));
    // At radius 1 the fill differs from the outline only by the centre pixel.
    FillCircle(20, 10, 1);
    EXPECT_EQ(Picture(pcbm, 18, 8, 5, 5),
              (std::vector<std::string>{".....", "..#..", ".###.", "..#..", "....."}));
}

}  // namespace
}  // namespace kalido
