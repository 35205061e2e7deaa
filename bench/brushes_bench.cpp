// Brush transforms on the biggest brushes they meet, in each pixel depth:
// turning a screen-sized brush by 45 degrees, bending it both ways, and
// doubling a brush of half the screen's width and height.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "brushes/bend.h"
#include "brushes/bmrot.h"
#include "brushes/bmxform.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "render/conic.h"

namespace {

using namespace kalido;

// A machine in one display mode with a w x h brush of noise picked up.
class Brush {
public:
    Brush(int mode, int16_t w, int16_t h) {
        bench::EnterMode(mode);
        NewBitmap(&image, w, h);
        bench::Noise(image.seg, uint32_t(2 * image.wpl * image.h));
    }

    platform::Machine machine{platform::Config{}, nullptr};
    Bitmap image;
    Bitmap result;
};

using bench::SetLabel;

// The screen's width and height in mode i.
int16_t Wide(int i) { return int16_t(bench::kModes[i].wpl * (16 >> bench::kModes[i].depth)); }
int16_t High(int i) { return bench::kModes[i].rows; }

// The pointer 100 right of and 100 below the anchor. In 4 bits a whole
// screen turned by 45 degrees needs more than one 64 KB segment, which no
// bitmap may have; there the brush is as wide as the screen and 150 rows high.
void BM_Rotate45Screen(benchmark::State& state) {
    const int mode = int(state.range(0));
    Brush b(mode, Wide(mode), int16_t(bench::kModes[mode].depth == 2 ? 150 : High(mode)));
    const Fix16 s = 46397, c = 46397;
    for (auto _ : state) {
        if (!BMRot(&b.image, &b.result, s, c)) state.SkipWithError("out of memory");
    }
    SetLabel(state);
}
BENCHMARK(BM_Rotate45Screen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The middle of the bend pulled out by a fifth of the brush's height
// (horizontal bend) or width (vertical), through the pointer as the
// interactive bend does it.
void BendScreen(benchmark::State& state, int16_t horiz) {
    const int mode = int(state.range(0));
    const int16_t W = Wide(mode), H = High(mode);
    Brush b(mode, W, H);
    Point pts[3];
    if (horiz) {
        pts[0] = {W, 0};
        pts[1] = {int16_t(W + H / 5), int16_t(H / 2)};
        pts[2] = {W, int16_t(H - 1)};
    } else {
        pts[0] = {0, H};
        pts[1] = {int16_t(W / 2), int16_t(H + W / 5)};
        pts[2] = {int16_t(W - 1), H};
    }
    FixCurvePoints(pts);
    for (auto _ : state) {
        if (!BMBend(&b.image, &b.result, pts, horiz)) state.SkipWithError("out of memory");
    }
    SetLabel(state);
}
void BM_BendAcrossScreen(benchmark::State& state) { BendScreen(state, 1); }
void BM_BendDownScreen(benchmark::State& state) { BendScreen(state, 0); }
BENCHMARK(BM_BendAcrossScreen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BendDownScreen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_DoubleHalfScreen(benchmark::State& state) {
    const int mode = int(state.range(0));
    Brush b(mode, int16_t(Wide(mode) / 2), int16_t(High(mode) / 2));
    for (auto _ : state) {
        if (!BMStrXY(&b.image, &b.result, int16_t(2 * b.image.w), int16_t(2 * b.image.h)))
            state.SkipWithError("out of memory");
    }
    SetLabel(state);
}
BENCHMARK(BM_DoubleHalfScreen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
