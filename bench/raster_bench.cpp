// The rasterisers as the paint tools drive them: a line stamped with the
// largest round pen, one symmetric stroke step, flood fills of an empty
// screen and of a maze, and a filled polygon of a hundred vertices, in each
// depth (and on the Hercules screen, the largest).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_modes.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "paint/curbrush.h"
#include "paint/sym.h"
#include "platform/machine.h"
#include "render/fill.h"
#include "render/geom.h"
#include "render/polyfill.h"
#include "shell/gconfig.h"

namespace {

using namespace kalido;

// Mode code and shifts to the 640 x 400 measure of each benchmark mode.
struct Display {
    int16_t code, xshft, yshft;
};
constexpr Display kDisplays[] = {{3, 0, 1}, {0, 1, 1}, {9, 1, 1}, {6, 0, 0}};

// A machine in one display mode, the screen cleared, everything the
// objects hold given back before the machine goes.
class Screen {
public:
    explicit Screen(int mode) : mode_(bench::EnterMode(mode)) {
        curGrMode = kDisplays[mode].code;
        xShft = kDisplays[mode].xshft;
        yShft = kDisplays[mode].yshft;
        std::memset(platform::MemPtr(pcbm.seg, 0), 0, Bytes());
    }
    ~Screen() {
        FreeBMOB(&curpenob);
        BMOBEnd();
        curpenob = BMOB{};
        curpenbm = Bitmap{};
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    uint32_t Bytes() const { return uint32_t(mode_.nbanks) * mode_.banksz; }

    platform::Machine machine{platform::Config{}, nullptr};

private:
    const bench::Mode& mode_;
};

void Stamp(int16_t x, int16_t y) { DispBMOB(&curpenob, x, y); }

// The largest round pen: size 50.
bool LargestPen() { return RoundPen(FixPenSz(50)) == 1; }

void BM_LineWithLargestPen(benchmark::State& state) {
    Screen s(int(state.range(0)));
    if (!LargestPen()) state.SkipWithError("no memory for the pen");
    SetColor(1);
    for (auto _ : state) LineWith(0, 0, int16_t(pcbm.w - 1), int16_t(pcbm.h - 1), Stamp);
    bench::SetLabel(state);
}
BENCHMARK(BM_LineWithLargestPen)->Arg(bench::kHercules)->Unit(benchmark::kMillisecond);

Point strokePt[1];
void StampStroke() { Stamp(strokePt[0].x, strokePt[0].y); }

// One event of freehand painting with symmetry of order 40, mirrored: 80 stamps.
void BM_SymmetricStampLargestPen(benchmark::State& state) {
    Screen s(int(state.range(0)));
    if (!LargestPen()) state.SkipWithError("no memory for the pen");
    SetColor(1);
    SymSet(40, 1, int16_t(pcbm.w / 2), int16_t(pcbm.h / 2));
    for (auto _ : state) {
        strokePt[0] = {int16_t(pcbm.w / 2 + pcbm.w / 5), int16_t(pcbm.h / 2 + pcbm.h / 7)};
        SymDo(1, strokePt, StampStroke);
    }
    SymSet(3, 1, 0, 0);
    bench::SetLabel(state);
}
BENCHMARK(BM_SymmetricStampLargestPen)->Arg(2)->Arg(bench::kHercules)->Unit(benchmark::kMillisecond);

// A perfect maze of corridors `cell` - 2 pixels wide between walls 2 thick,
// every corridor reachable from every other: the fill must turn back at
// every bend.
void DrawMaze(int cell) {
    const int cw = pcbm.w / cell, ch = pcbm.h / cell;
    SetColor(1);
    const Box all{0, 0, pcbm.w, pcbm.h};
    FastBox(&all);
    SetColor(0);
    std::vector<char> seen(size_t(cw * ch), 0);
    std::vector<int> todo{0};
    seen[0] = 1;
    uint32_t rnd = 1;
    const auto open = [&](int c) {
        const Box b{int16_t(c % cw * cell + 1), int16_t(c / cw * cell + 1), int16_t(cell - 2), int16_t(cell - 2)};
        FastBox(&b);
    };
    open(0);
    while (!todo.empty()) {
        const int c = todo.back();
        int next[4], n = 0;
        const int x = c % cw, y = c / cw;
        if (x > 0 && !seen[size_t(c - 1)]) next[n++] = c - 1;
        if (x + 1 < cw && !seen[size_t(c + 1)]) next[n++] = c + 1;
        if (y > 0 && !seen[size_t(c - cw)]) next[n++] = c - cw;
        if (y + 1 < ch && !seen[size_t(c + cw)]) next[n++] = c + cw;
        if (n == 0) {
            todo.pop_back();
            continue;
        }
        rnd = rnd * 1103515245u + 12345u;
        const int d = next[(rnd >> 16) % uint32_t(n)];
        seen[size_t(d)] = 1;
        open(d);
        // The wall between the two cells.
        const int lo = std::min(c, d);
        const Box gap = d - c == 1 || c - d == 1
                            ? Box{int16_t(lo % cw * cell + cell - 1), int16_t(lo / cw * cell + 1), 2, int16_t(cell - 2)}
                            : Box{int16_t(lo % cw * cell + 1), int16_t(lo / cw * cell + cell - 1), int16_t(cell - 2), 2};
        FastBox(&gap);
        todo.push_back(d);
    }
}

void FillBench(benchmark::State& state, bool maze) {
    Screen s(int(state.range(0)));
    if (maze) DrawMaze(6);
    const std::vector<uint8_t> start(platform::MemPtr(pcbm.seg, 0), platform::MemPtr(pcbm.seg, 0) + s.Bytes());
    SetColor(int16_t(PIXMASK));
    Box box{};
    for (auto _ : state) {
        FillArea(3, 3, &box);
        state.PauseTiming();
        std::memcpy(platform::MemPtr(pcbm.seg, 0), start.data(), start.size());
        state.ResumeTiming();
    }
    if (box.w < pcbm.w - 6 || fillOvfl) state.SkipWithError("the fill did not cover the screen");
    bench::SetLabel(state);
}
void BM_FillEmptyScreen(benchmark::State& state) { FillBench(state, false); }
void BM_FillMaze(benchmark::State& state) { FillBench(state, true); }
BENCHMARK(BM_FillEmptyScreen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillMaze)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A star of 100 vertices across the whole screen: fifty spikes, a hundred
// edges, many of them active on every line.
void BM_PolyFill100(benchmark::State& state) {
    Screen s(int(state.range(0)));
    std::vector<Point> pts;
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * M_PI * i / 100, r = i % 2 ? 0.35 : 0.5;
        pts.push_back({int16_t(pcbm.w / 2 + std::lround(r * pcbm.w * std::cos(a))),
                       int16_t(pcbm.h / 2 + std::lround(r * pcbm.h * std::sin(a)))});
    }
    SetColor(1);
    for (auto _ : state) PolyFill(pts.data(), int16_t(pts.size()));
    bench::SetLabel(state);
}
BENCHMARK(BM_PolyFill100)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
