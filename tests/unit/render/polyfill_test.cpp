// The polygon scan converter against a scan-line model of the even-odd
// rule: simple, self-crossing and many-edged polygons, horizontal edges,
// degenerate ones, and a polygon that cannot get the memory it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "render/polyfill.h"
#include "tests/unit/render/render_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

class Poly : public test::RenderTest {
protected:
    // The polygon as the rule says it is filled: on scan line y each edge
    // with ymin <= y < ymax is sampled at the middle of the line and rounded
    // (in 16.16, with the step per line truncated), and the positions in
    // order pair off into spans covering xl ... xr - 1.
    void Model(const std::vector<Point>& pts, int colour) const {
        struct E {
            int ymin, ymax;
            int64_t x0, dxdy;
        };
        std::vector<E> es;
        for (size_t i = 0; i < pts.size(); ++i) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            const int64_t dxdy = int64_t(b.x - a.x) * 65536 / (b.y - a.y);
            es.push_back({a.y, b.y, int64_t(a.x) * 65536 - (dxdy >> 1) + 32768, dxdy});
        }
        if (es.size() < 2) return;
        for (int y = -400; y < 800; ++y) {
            std::vector<int64_t> xs;
            for (const E& e : es)
                if (e.ymin <= y && y < e.ymax) xs.push_back(e.x0 + e.dxdy * (y - e.ymin + 1));
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                const int xl = int(xs[k] >> 16), xr = int(xs[k + 1] >> 16);
                for (int x = std::max(xl, 0); x < std::min<int>(xr, pcbm.w); ++x)
                    if (y >= 0 && y < pcbm.h) SetPix(pcbm, x, y, colour);
            }
        }
    }

    void ExpectFilled(const std::vector<Point>& pts, const std::string& what) {
        SetColor(2);
        ExpectLikeModel(
            pcbm.seg, 0, ScreenBytes(), [&] { PolyFill(pts.data(), int16_t(pts.size())); },
            [&] { Model(pts, 2); }, what.c_str());
    }
    int Count() const {
        int n = 0;
        for (int y = 0; y < pcbm.h; ++y)
            for (int x = 0; x < pcbm.w; ++x) n += Pix(pcbm, x, y) != 0;
        return n;
    }
};

TEST_F(Poly, SquareLeavesItsRightColumnAndBottomRow) {
    const std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    SetColor(1);
    PolyFill(square.data(), 4);
    EXPECT_EQ(Count(), 100);
    EXPECT_EQ(Pix(pcbm, 9, 9), 1);
    EXPECT_EQ(Pix(pcbm, 10, 5), 0);
    EXPECT_EQ(Pix(pcbm, 5, 10), 0);
    ExpectFilled({{30, 40}, {50, 40}, {50, 45}, {30, 45}}, "rectangle");
}

TEST_F(Poly, NothingWithoutTwoSlantedEdges) {
    const std::vector<std::vector<Point>> cases = {
        {{40, 40}}, {{10, 20}, {60, 20}, {90, 20}}, {{10, 20}, {10, 20}}, {{5, 5}, {9, 5}, {5, 5}}};
    SetColor(3);
    for (const auto& pts : cases) PolyFill(pts.data(), int16_t(pts.size()));
    PolyFill(nullptr, 0);
    EXPECT_EQ(Count(), 0);
}

TEST_F(Poly, SelfCrossingPolygonsByTheEvenOddRule) {
    // A pentagram in one stroke: the points are filled, the centre is not.
    std::vector<Point> star;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({int16_t(160 + std::lround(80 * std::cos(a))), int16_t(100 + std::lround(80 * std::sin(a)))});
    }
    ExpectFilled(star, "pentagram");
    EXPECT_EQ(Pix(pcbm, 160, 100), 0);
    EXPECT_EQ(Pix(pcbm, 160, 35), 2);
    SetBitmap(&pcbm, 0);
    // A figure of eight: both loops.
    ExpectFilled({{20, 20}, {80, 80}, {80, 20}, {20, 80}}, "figure of eight");
    EXPECT_EQ(Pix(pcbm, 30, 50), 2);
    EXPECT_EQ(Pix(pcbm, 70, 50), 2);
    EXPECT_EQ(Pix(pcbm, 50, 30), 0);
}

TEST_F(Poly, HorizontalEdgesAndRepeatedPoints) {
    ExpectFilled({{10, 10}, {40, 10}, {40, 20}, {60, 20}, {60, 30}, {25, 30}, {25, 20}, {10, 20}}, "steps");
    SetBitmap(&pcbm, 0);
    // Closed by clicking: the first vertex twice, a zero-length last edge.
    ExpectFilled({{100, 50}, {150, 60}, {120, 110}, {100, 50}}, "closed twice");
}

// Random polygons, from a few vertices to many more than the table's usual
// hundred edges, partly off the screen, in every depth.
TEST_F(Poly, RandomPolygons) {
    for (const test::Display& d : {test::kDispCga2, test::kDispCga4, test::kDispTandy, test::kDispHerc}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            Show(d);
            test::Rng rng(seed);
            const int n = seed <= 4 ? rng.In(3, 12) : rng.In(90, 400);
            std::vector<Point> pts;
            for (int i = 0; i < n; ++i)
                pts.push_back({int16_t(rng.In(-30, pcbm.w + 30)), int16_t(rng.In(-20, pcbm.h + 20))});
            ExpectFilled(pts, std::string(d.mode->name) + " " + std::to_string(n) + " points");
        }
    }
}

// A polygon of 100 vertices around the screen, as the fill benchmarks draw.
TEST_F(Poly, ManyEdgedConvexPolygon) {
    std::vector<Point> pts;
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * M_PI * i / 100;
        pts.push_back({int16_t(160 + std::lround(150 * std::cos(a))), int16_t(100 + std::lround(95 * std::sin(a)))});
    }
    ExpectFilled(pts, "100 vertices");
}

TEST_F(Poly, NotEnoughMemoryForTheEdges) {
    std::vector<uint16_t> hogs;
    while (uint16_t b = platform::NearAlloc(1024)) hogs.push_back(b);
    while (uint16_t b = platform::NearAlloc(16)) hogs.push_back(b);
    DispErr("");
    SetColor(1);
    const std::vector<Point> tri = {{10, 10}, {50, 10}, {30, 40}};
    PolyFill(tri.data(), 3);
    EXPECT_EQ(Count(), 0);
    EXPECT_STREQ(DispErrText(), "Polygon not filled:");
    for (uint16_t b : hogs) platform::NearFree(b);

    // More edges than the near heap could ever hold.
    std::vector<Point> zigzag;
    for (int i = 0; i < 6000; ++i) zigzag.push_back({int16_t(i % 300), int16_t(i % 2 ? 10 : 150)});
    DispErr("");
    PolyFill(zigzag.data(), int16_t(zigzag.size()));
    EXPECT_EQ(Count(), 0);
    EXPECT_STREQ(DispErrText(), "Polygon not filled:");
}

TEST(SwapMem, ExchangesBlocks) {
    char a[] = "abcdef", b[] = "uvwxyz";
    swapmem(a + 1, b + 2, 3);
    EXPECT_STREQ(a, "awxyef");
    EXPECT_STREQ(b, "uvbcdz");
}

}  // namespace
}  // namespace kalido
