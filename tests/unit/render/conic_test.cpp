// The conic rasteriser: quarter ellipses, rotated ellipses and curves end
// where they must, stay connected and on the shape; degenerate input draws
// nothing, a runaway walk is stopped and taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "paint/modes.h"
#include "render/conic.h"
#include "tests/unit/render/render_fixture.h"

namespace kalido {
namespace {

using test::Pts;
using test::Record;
using test::Recorded;

// Runs the conic walks with a callback that records each plotted point, then checks the recorded
// list instead of the screen. Because the list keeps the plotting order, its two ends show where a
// walk began and stopped, and neighbouring entries show whether it jumped. Distance to the exact
// curve, computed in floating point, shows whether the walk stayed on the shape. The list grows
// across calls, so it has to start empty for each shape that is measured, while the tests for
// degenerate input let several calls share one check for emptiness.
class ConicTest : public test::RenderTest {};

// Diagonal steps count as connected, but plotting the same pixel twice in a row fails, as dx + dy
// is then 0. A list of fewer than two points passes, so callers check separately that something
// was drawn.
void ExpectConnected(const Pts& p, const char* what) {
    for (size_t i = 1; i < p.size(); ++i) {
        const int dx = std::abs(p[i].first - p[i - 1].first), dy = std::abs(p[i].second - p[i - 1].second);
        ASSERT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0)
            << what << ": a jump from " << p[i - 1].first << "," << p[i - 1].second << " to "
            << p[i].first << "," << p[i].second;
    }
}

// The distance of every point from the curve c(t), t in [0, 1], sampled finely.
template <typename F>
double Farthest(const Pts& p, F c) {
    // Measures from the points to the curve and not back, so a missing stretch of curve goes
    // unnoticed here. An empty list gives 0, the best result, which is why callers rule that out
    // first.
    double worst = 0;
    for (auto [x, y] : p) {
        double best = 1e9;
        // The steps are fine enough not to blur the limits: on the largest quarter ellipse, 319
        // wide, samples lie at most 319 * (pi / 2) / 4000, about 0.13 pixels, apart.
        for (int i = 0; i <= 4000; ++i) {
            const auto [cx, cy] = c(i / 4000.0);
            best = std::min(best, std::hypot(x - cx, y - cy));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

TEST_F(ConicTest, QuarterEllipseRunsFromTheXAxisToTheTop) {
    struct Case {
        int16_t a, b;
    };
    // Besides circles and ordinary shapes there are very thin ones such as 1 x 14 and 2 x 59,
    // where the walk has to turn within a pixel or two.
    const Case cases[] = {{5, 5}, {1, 1}, {4, 3}, {20, 7}, {7, 20}, {100, 60}, {319, 199}, {1, 14}, {2, 59}, {59, 4}};
    for (const Case& c : cases) {
        Recorded().clear();
        PQEllps(100, 50, c.a, c.b, Record);
        const Pts& p = Recorded();
        EXPECT_EQ(xcen, 100);
        EXPECT_EQ(ycen, 50);
        ASSERT_FALSE(p.empty());
        // Points arrive relative to the centre, which is left in xcen and ycen, and up is
        // negative: 20 x 7 starts at (20, 0) and ends at (0, -7).
        EXPECT_EQ(p.front(), std::make_pair(int(c.a), 0)) << c.a << "x" << c.b;
        EXPECT_EQ(p.back(), std::make_pair(0, -int(c.b))) << c.a << "x" << c.b;
        ExpectConnected(p, "quarter");
        const double d = Farthest(p, [&](double t) {
            return std::make_pair(c.a * std::cos(t * M_PI / 2), -c.b * std::sin(t * M_PI / 2));
        });
        // Within a pixel; at the sharp ends of flat ones a quarter more.
        EXPECT_LT(d, 1.25) << c.a << "x" << c.b;
    }
}

TEST_F(ConicTest, QuarterEllipseWithoutExtentDrawsNothing) {
    PQEllps(10, 10, 0, 5, Record);
    PQEllps(10, 10, 5, 0, Record);
    PQEllps(10, 10, -3, 5, Record);
    // One check covers all three calls: zero width, zero height and a negative radius must each
    // plot nothing.
    EXPECT_TRUE(Recorded().empty());
}

// The radii are perpendicular in the 640 x 400 measure, as the oval tool
// makes them.
TEST_F(ConicTest, RotatedEllipseGoesOnceAround) {
    struct Case {
        const test::Display* d;
        Point c, p1, p2;
    };
    // Example of the right angle: in the third case the radii are (80, -20) and (40, 40). With
    // heights doubled to reach the 640 x 400 measure they are (80, -40) and (40, 80), and 80 * 40
    // - 40 * 80 = 0.
    const Case cases[] = {
        {&test::kDispTandy, {160, 100}, {190, 120}, {150, 115}},
        {&test::kDispTandy, {100, 100}, {110, 100}, {100, 110}},
        {&test::kDispCga2, {320, 100}, {400, 80}, {360, 140}},
        {&test::kDispHerc, {360, 170}, {360, 10}, {700, 170}},
        {&test::kDispTandy, {160, 100}, {160, 101}, {170, 100}},
    };
    for (const Case& c : cases) {
        Show(*c.d);
        const Point pts[3] = {c.c, c.p1, c.p2};
        REllpsWith(pts, Record);
        const Pts& p = Recorded();
        ASSERT_GT(p.size(), 4u);
        // The starting pixel must be plotted again at the end, which proves that the walk came all
        // the way round.
        EXPECT_EQ(p.front(), p.back()) << "not closed";
        ExpectConnected(p, "ellipse");
        // Here the recorded points are absolute, so the exact ellipse is the centre plus u * cos +
        // v * sin. That gives p1 at t = 0 and p2 at t = 0.25, and it holds in plain pixel
        // coordinates whatever their proportions.
        const double ux = c.p1.x - c.c.x, uy = c.p1.y - c.c.y, vx = c.p2.x - c.c.x, vy = c.p2.y - c.c.y;
        const auto at = [&](double t) {
            const double a = 2 * M_PI * t;
            return std::make_pair(c.c.x + ux * std::cos(a) + vx * std::sin(a),
                                  c.c.y + uy * std::cos(a) + vy * std::sin(a));
        };
        EXPECT_LT(Farthest(p, at), 1.6) << c.p1.x << "," << c.p1.y;
        // And every part of the ellipse was drawn.
        for (int i = 0; i < 64; ++i) {
            const auto [ex, ey] = at(i / 64.0);
            double best = 1e9;
            for (auto [x, y] : p) best = std::min(best, std::hypot(x - ex, y - ey));
            EXPECT_LT(best, 1.5) << "nothing near " << ex << "," << ey;
        }
    }
}

TEST_F(ConicTest, RotatedEllipseStartsAtTheLongerRadius) {
    struct Case {
        Point p1, p2, start;
    };
    // Tandy: equal radii in the 640 x 400 measure go to the first.
    const Case cases[] = {{{110, 100}, {100, 110}, {110, 100}},
                          {{105, 100}, {100, 110}, {100, 110}},
                          {{120, 100}, {100, 110}, {120, 100}}};
    for (const Case& c : cases) {
        Recorded().clear();
        const Point pts[3] = {{100, 100}, c.p1, c.p2};
        REllpsWith(pts, Record);
        ASSERT_FALSE(Recorded().empty());
        EXPECT_EQ(Recorded().front(), std::make_pair(int(c.start.x), int(c.start.y)));
    }
}

TEST_F(ConicTest, DegenerateRotatedEllipseDrawsNothing) {
    // Both radii are zero here; in the second call they are (10, 0) and (20, 0), which enclose no
    // area. Neither leaves an ellipse to walk.
    const Point same[3] = {{50, 50}, {50, 50}, {50, 50}};
    REllpsWith(same, Record);
    // Both radii along one line: a flat ellipse.
    const Point flat[3] = {{50, 50}, {60, 50}, {70, 50}};
    REllpsWith(flat, Record);
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(ConicTest, CurveThroughCollinearPointsIsTheSegment) {
    struct Case {
        Point p0, p1, p2;
    };
    // In the last case the shaping point (30, 30) lies beyond the end (10, 10). The walk must
    // still stop at the end and not run out towards the shaping point and back.
    const Case cases[] = {{{0, 0}, {5, 5}, {10, 10}}, {{10, 20}, {13, 21}, {22, 24}},
                          {{40, 5}, {40, 30}, {40, 60}}, {{90, 50}, {60, 50}, {10, 50}},
                          {{0, 0}, {30, 30}, {10, 10}}};
    for (const Case& c : cases) {
        Recorded().clear();
        const Point pts[3] = {c.p0, c.p1, c.p2};
        Curve(pts, Record);
        const Pts& p = Recorded();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.front(), std::make_pair(int(c.p0.x), int(c.p0.y)));
        EXPECT_EQ(p.back(), std::make_pair(int(c.p2.x), int(c.p2.y)));
        ExpectConnected(p, "segment");
        const double d = Farthest(p, [&](double t) {
            return std::make_pair(c.p0.x + t * (c.p2.x - c.p0.x), c.p0.y + t * (c.p2.y - c.p0.y));
        });
        // Tighter than the limits for curves, since a well-drawn line stays within about half a
        // pixel of the exact one.
        EXPECT_LE(d, 0.75) << c.p0.x << "," << c.p0.y << " to " << c.p2.x << "," << c.p2.y;
    }
}

TEST_F(ConicTest, ShapingPointForThePointer) {
    Point pts[3] = {{0, 0}, {10, 10}, {20, 0}};
    FixCurvePoints(pts);
    // The middle point is replaced by three times the pointer less both ends: x is 30 - 0 - 20 =
    // 10 and y is 30 - 0 - 0 = 30. The ends must stay as they were.
    EXPECT_EQ(pts[1].x, 10);
    EXPECT_EQ(pts[1].y, 30);
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[2].x, 20);
}

// With the shaping point fixed, the curve passes through the pointer.
TEST_F(ConicTest, CurvePassesThroughThePointer) {
    struct Case {
        Point p0, ptr, p2;
    };
    const Case cases[] = {{{0, 0}, {10, 10}, {20, 0}},      {{30, 150}, {160, 20}, {290, 150}},
                          {{50, 50}, {60, 120}, {250, 90}}, {{100, 20}, {20, 100}, {100, 180}}};
    for (const Case& c : cases) {
        Recorded().clear();
        // Not const, because FixCurvePoints overwrites the middle point in place; the pointer's
        // own position stays in c.ptr for the check below.
        Point pts[3] = {c.p0, c.ptr, c.p2};
        FixCurvePoints(pts);
        Curve(pts, Record);
        const Pts& p = Recorded();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.front(), std::make_pair(int(c.p0.x), int(c.p0.y)));
        EXPECT_EQ(p.back(), std::make_pair(int(c.p2.x), int(c.p2.y)));
        ExpectConnected(p, "curve");
        // Just one recorded point has to come within a pixel of the pointer, wherever along the
        // curve that happens.
        double best = 1e9;
        for (auto [x, y] : p) best = std::min(best, std::hypot(x - c.ptr.x, y - c.ptr.y));
        EXPECT_LE(best, 1.0) << "through " << c.ptr.x << "," << c.ptr.y;
    }
}

TEST_F(ConicTest, RunawayWalkIsTakenBackAndAborted) {
    // Nothing to steer by: the walk heads off diagonally for ever.
    Conic(0, 0, 0, 0, 0, 0, 0, 100, -100, Record, 8, 2);
    EXPECT_EQ(abortFlag, 1);
    // The walk ends by count, as it never meets its end point: 32768 calls of the plotting
    // function in all. Without such a limit it would not return, and abortFlag records that it was
    // cut short.
    EXPECT_EQ(Recorded().size(), 32768u);
    EXPECT_NE(Recorded().back(), std::make_pair(100, -100));
}

}  // namespace
}  // namespace kalido
