// Moving the cursor and a brush-sized object over a screen of noise, in
// each pixel depth: the overlap-optimised move, a few pixels at a time the
// way the pointer goes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "platform/machine.h"

namespace {

using namespace kalido;

struct Mode {
    int16_t depth, wpl, rows;
    uint16_t seg, banksz;
    int16_t nbanks;
};
// Indexed by the benchmark argument: CGA 2 colours, CGA 4 colours, Tandy 16 colours.
constexpr Mode kModes[] = {{0, 40, 200, 0xB800, 0x2000, 2},
                           {1, 40, 200, 0xB800, 0x2000, 2},
                           {2, 80, 200, 0xB800, 0x2000, 4}};

// A machine in one display mode with noise on the screen and the cursor
// made; everything the objects hold is given back before the machine goes.
class Screen {
public:
    explicit Screen(int mode) {
        const Mode& m = kModes[mode];
        SCRWPL = m.wpl;
        NHIGH = m.rows;
        SCRSEG = m.seg;
        BANKSZ = m.banksz;
        NBANKS = m.nbanks;
        curxpc = -1;
        GrInit(m.depth);
        uint32_t s = 12345;
        uint8_t* p = platform::MemPtr(pcbm.seg, 0);
        for (uint32_t i = 0; i < uint32_t(m.nbanks) * m.banksz; ++i) {
            s = s * 1103515245u + 12345u;
            p[i] = uint8_t(s >> 16);
        }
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

void SetLabel(benchmark::State& state) {
    static const char* const names[] = {"1 bit", "2 bits", "4 bits"};
    state.SetLabel(names[state.range(0)]);
}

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
