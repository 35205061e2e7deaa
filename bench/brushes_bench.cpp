// Brush transforms on the biggest brushes they meet, in each pixel depth:
// doubling a brush of half the screen's width and height.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "brushes/bmxform.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "platform/machine.h"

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
