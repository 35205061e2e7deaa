// Stamps of the largest round pen straight into the screen, in each depth
// and on Hercules: a line across the screen in Replace, and in Color with a
// pattern colour (the rows take their colours by phase).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench/bench_modes.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "paint/curbrush.h"
#include "platform/machine.h"
#include "render/geom.h"
#include "shell/gconfig.h"

namespace {

using namespace kalido;

// Mode code and shifts to the 640 x 400 measure, indexed like bench::kModes.
struct Display {
    int16_t code, xshft, yshft;
};
constexpr Display kDisplays[] = {{3, 0, 1}, {0, 1, 1}, {9, 1, 1}, {6, 0, 0}};

// A machine in one display mode with the largest pen made; the pen and
// the scratch bitmaps are given back before the machine goes.
class PenScreen {
public:
    explicit PenScreen(benchmark::State& state) {
        const bench::Mode& m = bench::EnterMode(int(state.range(0)));
        curGrMode = kDisplays[state.range(0)].code;
        xShft = kDisplays[state.range(0)].xshft;
        yShft = kDisplays[state.range(0)].yshft;
        std::memset(platform::MemPtr(pcbm.seg, 0), 0, uint32_t(m.nbanks) * m.banksz);
        if (RoundPen(FixPenSz(50)) != 1) state.SkipWithError("no memory for the pen");
        bench::SetLabel(state);
    }
    ~PenScreen() {
        FreeBMOB(&curpenob);
        BMOBEnd();
        curpenob = BMOB{};
        curpenbm = Bitmap{};
    }
    PenScreen(const PenScreen&) = delete;
    PenScreen& operator=(const PenScreen&) = delete;

    platform::Machine machine{platform::Config{}, nullptr};
};

void Stamp(int16_t x, int16_t y) { DispBMOB(&curpenob, x, y); }

// Argument 1: 0 Replace, 6 Color with a pattern colour.
void BM_PenLine(benchmark::State& state) {
    PenScreen s(state);
    curpenob.op = int16_t(state.range(1));
    if (curpenob.op == 6) {
        SetWPat(0x1234);
    } else {
        SetColor(1);
    }
    for (auto _ : state) LineWith(0, 0, int16_t(pcbm.w - 1), int16_t(pcbm.h - 1), Stamp);
}
BENCHMARK(BM_PenLine)->ArgsProduct({{0, 1, 2, 3}, {0, 6}})->Unit(benchmark::kMillisecond);

}  // namespace
