// Moving the cursor and a brush-sized object over a screen of noise, in
// each pixel depth: the overlap-optimised move, a few pixels at a time the
// way the pointer goes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "platform/machine.h"

namespace {

using namespace kalido;

// A machine in one display mode with noise on the screen and the cursor
// made; everything the objects hold is given back before the machine goes.
class Screen {
public:
    explicit Screen(int mode) {
        const bench::Mode& m = bench::EnterMode(mode);
        bench::Noise(pcbm.seg, uint32_t(m.nbanks) * m.banksz);
        CursInit();
    }
    ~Screen() {
        FreeBMOB(&cursob);
        FreeBMOB(&brush);
        BMOBEnd();
        cursob = BMOB{};
        actCurs = nullptr;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    platform::Machine machine{platform::Config{}, nullptr};
    BMOB brush;
    Bitmap brushbm;
};

using bench::SetLabel;

void BM_CursorMove(benchmark::State& state) {
    Screen s(int(state.range(0)));
    CursOnAt(100, 100);
    int16_t i = 0;
    for (auto _ : state) {
        ++i;
        CursMove(int16_t(100 + 3 * (i & 1)), int16_t(100 + 2 * (i & 1)));
    }
    if (cursob.flags != obShown) state.SkipWithError("the cursor is not shown as its image");
    SetLabel(state);
}
BENCHMARK(BM_CursorMove)->DenseRange(0, 2);

// A 32 x 32 brush with a transparent colour, as picked up from the picture.
void BM_BrushMove(benchmark::State& state) {
    Screen s(int(state.range(0)));
    s.brush.image = &s.brushbm;
    CreateBMOB(&s.brush, 3, &pcbm, 40, 40, 32, 32, 16, 16);
    MvBMOB(&s.brush, &pcbm, &pcbm, 120, 90);
    int16_t i = 0;
    for (auto _ : state) {
        ++i;
        MvBMOB(&s.brush, &pcbm, &pcbm, int16_t(120 + 3 * (i & 1)), int16_t(90 + 2 * (i & 1)));
    }
    if (s.brush.flags != obShown) state.SkipWithError("the brush is not shown as its image");
    SetLabel(state);
}
BENCHMARK(BM_BrushMove)->DenseRange(0, 2);

}  // namespace
