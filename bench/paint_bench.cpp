// The painting engine's whole operations, in each pixel depth: a full
// redraw of the magnified view, undo of a whole-screen change, one stamp of
// a screen-sized brush, and one freehand step with a 64 x 64 brush in Matte.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "graphics/bitmap.h"
#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "platform/machine.h"
#include "tests/unit/paint/paint_boot.h"
#include "ui/window.h"

namespace {

using namespace kalido;

// Indexed like bench::kModes: 1, 2 and 4 bits per pixel.
constexpr painttest::PaintMode kDepthModes[] = {painttest::kCga2, painttest::kCga4, painttest::kTandy};

// The program started in one display mode on a machine of its own (made
// before the body runs, gone after it), the picture and the screen noise.
class Program {
public:
    explicit Program(benchmark::State& state) {
        if (!painttest::BootPaint(kDepthModes[state.range(0)])) state.SkipWithError("no display mode");
        bench::Noise(hidbm.seg, uint32_t(2 * hidbm.wpl) * uint32_t(hidbm.h));
        MainPaint();
        bench::SetLabel(state);
    }
    ~Program() { painttest::EndPaint(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::Machine machine{platform::Config{}, nullptr};
};

void BM_MagnifierRefresh(benchmark::State& state) {
    Program p(state);
    magW.mag = int16_t(state.range(1));
    ShowMag(int16_t(NWIDE / 3), int16_t(NHIGH / 2));
    for (auto _ : state) MWRefresh(&magW);
    state.counters["mag"] = double(magW.mag);
}
BENCHMARK(BM_MagnifierRefresh)->ArgsProduct({{0, 1, 2}, {3, 24}});

void BM_UndoWholeScreen(benchmark::State& state) {
    Program p(state);
    bench::Noise(pcbm.seg, 0x4000);  // the screen differs from the picture
    Painting = 1;
    RecChAll();
    Painting = 0;
    for (auto _ : state) Undo();
}
BENCHMARK(BM_UndoWholeScreen)->DenseRange(0, 2);

// The custom brush picked up from the box, painting in Matte.
void PickBrush(benchmark::State& state, int16_t w, int16_t h) {
    Box box{0, 0, w, h};
    if (!BrushFromBox(&box)) state.SkipWithError("no memory for the brush");
    UpdtOFF();
}

void BM_StampScreenBrush(benchmark::State& state) {
    Program p(state);
    PickBrush(state, NWIDE, NHIGH);
    UpdtON();
    for (auto _ : state) mDispOB(int16_t(NWIDE / 2), int16_t(NHIGH / 2));
    UpdtOFF();
}
BENCHMARK(BM_StampScreenBrush)->DenseRange(0, 2);

void BM_FreehandStep64(benchmark::State& state) {
    Program p(state);
    PickBrush(state, 64, 64);
    NewIMode(2);
    msW = &mainW;
    mainMproc(&mainW, evEnter, 0, 100, 100);
    mainMproc(&mainW, evDown, 1, 100, 100);
    int16_t i = 0;
    for (auto _ : state) {
        ++i;
        mainMproc(&mainW, evMove, 1, int16_t(100 + 4 * (i & 1)), int16_t(100 + 2 * (i & 1)));
    }
    mainMproc(&mainW, evUp, 0, 100, 100);
}
BENCHMARK(BM_FreehandStep64)->DenseRange(0, 2);

}  // namespace
