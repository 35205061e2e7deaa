// The fill tool and the filled shapes through the paint operations the
// tools call, in each pixel depth and on the Hercules screen: flood fills
// of the empty picture and of a serpentine corridor, a gradient flood fill
// of the whole picture, a filled polygon of a hundred vertices and a
// gradient ellipse as large as the screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_modes.h"
#include "graphics/cgraph.h"
#include "objects/cursor.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "platform/machine.h"
#include "render/fill.h"
#include "render/patfill.h"
#include "tests/unit/paint/paint_boot.h"

namespace {

using namespace kalido;

// Indexed like bench::kModes: 1, 2 and 4 bits per pixel, then Hercules;
// last the largest screen that offers gradients.
constexpr painttest::PaintMode kDepthModes[] = {painttest::kCga2, painttest::kCga4, painttest::kTandy,
                                                painttest::kHerc, painttest::kTec640};
constexpr int kTec640 = 4;

// The program started in one display mode on a machine of its own, the
// screen cleared, real painting on.
class Program {
public:
    explicit Program(benchmark::State& state) {
        if (!painttest::BootPaint(kDepthModes[state.range(0)])) state.SkipWithError("no display mode");
        CursOff();  // the pointer's image would be a region of its own
        MainPaint();
        UpdtON();
        if (state.range(0) == kTec640) {
            state.SetLabel("4 bits, 640 wide");
        } else {
            bench::SetLabel(state);
        }
    }
    ~Program() {
        UpdtOFF();
        painttest::EndPaint();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    uint32_t ScreenBytes() const { return uint32_t(NBANKS) * BANKSZ; }

    platform::Machine machine{platform::Config{}, nullptr};
};

// Walls every fourth row across the screen, each open at alternate ends:
// one corridor that winds down the whole screen, turning back at every row.
void Serpentine() {
    const Box all{0, 0, pcbm.w, pcbm.h};
    SetColor(0);
    FastBox(&all);
    SetColor(1);
    for (int16_t y = 3, i = 0; y < pcbm.h; y = int16_t(y + 4), ++i) {
        const Box wall{int16_t(i % 2 ? 4 : 0), y, int16_t(pcbm.w - 4), 1};
        FastBox(&wall);
    }
}

// Fills from (2, 1) with the fill type, the screen put back between runs.
void FillBench(benchmark::State& state, Program& p, int16_t type) {
    const std::vector<uint8_t> start(platform::MemPtr(pcbm.seg, 0), platform::MemPtr(pcbm.seg, 0) + p.ScreenBytes());
    SetFillType(type);
    SetFGCol(1);
    for (auto _ : state) {
        mFillArea(2, 1);
        state.PauseTiming();
        std::memcpy(platform::MemPtr(pcbm.seg, 0), start.data(), start.size());
        UpdtON();
        state.ResumeTiming();
    }
    if (fillOvfl) state.SkipWithError("the fill ran out of memory");
    SetFillType(0);
}

void BM_FillToolEmpty(benchmark::State& state) {
    Program p(state);
    FillBench(state, p, 0);
}
BENCHMARK(BM_FillToolEmpty)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_FillToolSerpentine(benchmark::State& state) {
    Program p(state);
    Serpentine();
    FillBench(state, p, 0);
}
BENCHMARK(BM_FillToolSerpentine)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The whole picture through the gradient across x (3) or along each span
// (5), dithered by the starting amount.
void BM_GradientFillWholeScreen(benchmark::State& state) {
    Program p(state);
    FillBench(state, p, int16_t(state.range(1)));
    state.counters["type"] = double(state.range(1));
}
BENCHMARK(BM_GradientFillWholeScreen)->ArgsProduct({{0, 1, 2, 3, kTec640}, {3, 5}})->Unit(benchmark::kMillisecond);

// A star of 100 vertices across the screen, filled as the polygon tool
// fills it.
void BM_FilledPolygon100(benchmark::State& state) {
    Program p(state);
    std::vector<Point> pts;
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * M_PI * i / 100, r = i % 2 ? 0.35 : 0.5;
        pts.push_back({int16_t(pcbm.w / 2 + std::lround(r * pcbm.w * std::cos(a))),
                       int16_t(pcbm.h / 2 + std::lround(r * pcbm.h * std::sin(a)))});
    }
    for (auto _ : state) mDoPoly(pts.data(), int16_t(pts.size()), 1);
}
BENCHMARK(BM_FilledPolygon100)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The filled oval tool's largest ellipse, turned, in the vertical gradient.
void BM_GradientEllipse(benchmark::State& state) {
    Program p(state);
    SetFillType(4);
    SetFGCol(1);
    const int16_t cx = int16_t(pcbm.w / 2), cy = int16_t(pcbm.h / 2);
    const Point pts[3] = {{cx, cy}, {int16_t(cx + pcbm.w / 3), int16_t(cy + pcbm.h / 4)},
                          {int16_t(cx - pcbm.w / 4), int16_t(cy + pcbm.h / 3)}};
    for (auto _ : state) mFillRotEllps(pts);
    SetFillType(0);
}
BENCHMARK(BM_GradientEllipse)->DenseRange(0, kTec640)->Unit(benchmark::kMillisecond);

}  // namespace
