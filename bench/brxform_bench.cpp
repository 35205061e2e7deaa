// The brush commands and the spare page as the user runs them, in each
// pixel depth: doubling a brush of half the screen, the release of a 45°
// rotation and of a bend of a screen-sized brush through the mode machine,
// and swapping the pages (both views redrawn).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "brushes/brxform.h"
#include "brushes/spare.h"
#include "graphics/bitmap.h"
#include "paint/curbrush.h"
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

// The program in one display mode with a brush of noise picked up, the box
// that `size` gives for the screen.
class WithBrush {
public:
    WithBrush(benchmark::State& state, Box (*size)()) {
        if (!painttest::BootPaint(kDepthModes[state.range(0)])) state.SkipWithError("no display mode");
        bench::Noise(pcbm.seg, 0x4000);
        Box b = size();
        if (!BrushFromBox(&b)) state.SkipWithError("no brush");
        Send(evEnter, 0, 0, 0);
        bench::SetLabel(state);
    }
    ~WithBrush() {
        ClearBrXform();
        FreeSpare();
        painttest::EndPaint();
        sparebm = Bitmap{};
    }
    WithBrush(const WithBrush&) = delete;
    WithBrush& operator=(const WithBrush&) = delete;

    // One event to the main view at (x, y).
    static void Send(int16_t ev, int16_t but, int16_t x, int16_t y) { mainMproc(&mainW, ev, but, x, y); }
    // Enters mode m and drags from (x0, y0) to (x1, y1).
    static void Gesture(uint8_t m, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        NewIMode(m);
        Send(evMove, 0, x0, y0);
        Send(evDown, 1, x0, y0);
        Send(evMove, 1, x1, y1);
        Send(evUp, 0, x1, y1);
    }

    platform::Machine machine{platform::Config{}, nullptr};
};

Box HalfScreen() { return Box{0, 0, int16_t(NWIDE / 2), int16_t(NHIGH / 2)}; }
Box Screen() { return Box{0, 0, NWIDE, NHIGH}; }
// A whole screen turned by 45 degrees in 4 bits would pass one 64 KB
// segment: there the brush is 150 rows high.
Box TurnableScreen() { return Box{0, 0, NWIDE, int16_t(LGRES == 2 ? 150 : NHIGH)}; }
Box Small() { return Box{0, 0, 8, 8}; }

void BM_DoubleHalfScreenBrush(benchmark::State& state) {
    WithBrush b(state, HalfScreen);
    for (auto _ : state) {
        BrDubl();
        // Back to the base brush's scale: the next double is the same work.
        wStretch = hStretch = 0x10000;
    }
}
BENCHMARK(BM_DoubleHalfScreenBrush)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The press on the right edge puts the anchor just left of the screen; the
// release is 100 right of and 100 below it.
void BM_Rotate45ScreenBrush(benchmark::State& state) {
    WithBrush b(state, TurnableScreen);
    for (auto _ : state) WithBrush::Gesture(21, int16_t(NWIDE - 1), 40, 99, 140);
}
BENCHMARK(BM_Rotate45ScreenBrush)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The middle of the right edge pulled out by a fifth of the brush's height.
void BM_BendScreenBrush(benchmark::State& state) {
    WithBrush b(state, Screen);
    for (auto _ : state) WithBrush::Gesture(30, 100, 100, int16_t(100 + NHIGH / 5), 100);
}
BENCHMARK(BM_BendScreenBrush)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SwapPages(benchmark::State& state) {
    WithBrush b(state, Small);
    for (auto _ : state) SwapSpare();
}
BENCHMARK(BM_SwapPages)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
