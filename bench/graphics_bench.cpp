// The graphics core's inner loops on whole screens: raster copies aligned
// and skewed, whole-word copies plain and clipped inside words, runs, boxes
// and the banked screen fill, in each pixel depth.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "platform/machine.h"

namespace {

using namespace kalido;

// A machine in one display mode, with a picture-sized plain bitmap of noise.
class Screen {
public:
    // EnterMode has to come first, because the picture's size below is taken from the globals of
    // the mode it enters.
    explicit Screen(int mode) {
        bench::EnterMode(mode);
        solidCol = 0;
        SetColor(1);
        // One word wider than the screen, so that copies starting 1 or 3 pixels, or a whole word,
        // into the picture still read inside its rows.
        MakeBM(&picture, 0x5000, 0, int16_t(SCRWPL + 1), 0, 0, int16_t(NWIDE + PPW), NHIGH, kPlainRows);
        bench::Noise(0x5000, uint32_t(2 * picture.wpl * picture.h));
    }

    platform::Machine machine{platform::Config{}, nullptr};
    Bitmap picture;
};

using bench::SetLabel;

void BM_RasterOpScreenAligned(benchmark::State& state) {
    Screen s(int(state.range(0)));
    for (auto _ : state) RasterOp(&s.picture, 0, 0, &pcbm, 0, 0, NWIDE, NHIGH, &pcbm, 0);
    SetLabel(state);
}
// The argument indexes bench::kModes; 0 to 2 give one mode per depth and leave out kHercules.
BENCHMARK(BM_RasterOpScreenAligned)->DenseRange(0, 2);

void BM_RasterOpScreenSkewed(benchmark::State& state) {
    Screen s(int(state.range(0)));
    // Starting at pixel 3 against 0 shifts the data by 3, 6 or 12 bits in the three depths, so
    // source and screen words never line up.
    for (auto _ : state) RasterOp(&s.picture, 3, 0, &pcbm, 0, 0, NWIDE, NHIGH, &pcbm, 0);
    SetLabel(state);
}
BENCHMARK(BM_RasterOpScreenSkewed)->DenseRange(0, 2);

void BM_RasterOpScreenXorSkewed(benchmark::State& state) {
    Screen s(int(state.range(0)));
    for (auto _ : state) RasterOp(&s.picture, 1, 0, &pcbm, 0, 0, NWIDE, NHIGH, &pcbm, 1);
    SetLabel(state);
}
BENCHMARK(BM_RasterOpScreenXorSkewed)->DenseRange(0, 2);

void BM_WordBltScreen(benchmark::State& state) {
    Screen s(int(state.range(0)));
    for (auto _ : state) WordBlt(&s.picture, 0, 0, &pcbm, 0, 0, SCRWPL, NHIGH, nullptr);
    SetLabel(state);
}
BENCHMARK(BM_WordBltScreen)->DenseRange(0, 2);

void BM_WordBltScreenClippedInsideWords(benchmark::State& state) {
    Screen s(int(state.range(0)));
    const Box clip{3, 0, int16_t(NWIDE - 6), NHIGH};
    // Columns here count words, while the clip counts pixels. Source words 1 to SCRWPL are read,
    // the last being the picture's spare word.
    for (auto _ : state) WordBlt(&s.picture, 1, 0, &pcbm, 0, 0, SCRWPL, NHIGH, &clip);
    SetLabel(state);
}
BENCHMARK(BM_WordBltScreenClippedInsideWords)->DenseRange(0, 2);

void BM_DefHLineScreenRows(benchmark::State& state) {
    Screen s(int(state.range(0)));
    SetGrOp(1);
    for (auto _ : state)
        for (int16_t y = 0; y < NHIGH; ++y) DefHLine(3, y, int16_t(NWIDE - 7));
    SetLabel(state);
}
BENCHMARK(BM_DefHLineScreenRows)->DenseRange(0, 2);

void BM_FastBoxScreen(benchmark::State& state) {
    Screen s(int(state.range(0)));
    SetGrOp(1);
    // The right edge falls at NWIDE - 4, inside a word at 1 and 2 bits but on a word boundary at 4
    // bits, where a word holds 4 pixels.
    const Box b{3, 0, int16_t(NWIDE - 7), NHIGH};
    for (auto _ : state) FastBox(&b);
    SetLabel(state);
}
BENCHMARK(BM_FastBoxScreen)->DenseRange(0, 2);

void BM_FastBoxSmall(benchmark::State& state) {
    Screen s(int(state.range(0)));
    // Pixels 37 to 45 lie within one word at 1 bit, straddle two at 2 bits, and at 4 bits cover a
    // full word between two partial ones.
    const Box b{37, 50, 9, 9};
    for (auto _ : state) FastBox(&b);
    SetLabel(state);
}
BENCHMARK(BM_FastBoxSmall)->DenseRange(0, 2);

void BM_SetBitmapScreen(benchmark::State& state) {
    Screen s(int(state.range(0)));
    for (auto _ : state) SetBitmap(&pcbm, 2);
    SetLabel(state);
}
BENCHMARK(BM_SetBitmapScreen)->DenseRange(0, 2);

}  // namespace
