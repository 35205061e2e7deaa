// One character typed with the text tool, in each pixel depth: drawn into
// the picture, recorded, the cursor frame moved on; and the same with the
// magnifier open, which then follows.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "graphics/gr.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "platform/machine.h"
#include "tests/unit/paint/paint_boot.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

using namespace kalido;

constexpr painttest::PaintMode kDepthModes[] = {painttest::kCga2, painttest::kCga4, painttest::kTandy};

// The program started in one display mode on a machine of its own, the
// text tool clicked at (40, 40).
class Typing {
public:
    Typing(benchmark::State& state, bool magnified) {
        textX = textY = textX0 = ptext = tblinkOn = 0;
        killMode = NOOP;
        if (!painttest::BootPaint(kDepthModes[state.range(0)])) state.SkipWithError("no display mode");
        if (magnified) ShowMag(48, 48);
        msW = &mainW;
        mainMproc(&mainW, evEnter, 0, 40, 40);
        mainCproc(&mainW, 't', 0);
        mainMproc(&mainW, evDown, 1, 40, 40);
        mainMproc(&mainW, evUp, 0, 40, 40);
        bench::SetLabel(state);
    }
    ~Typing() {
        killMode = NOOP;
        painttest::EndPaint();
    }
    Typing(const Typing&) = delete;
    Typing& operator=(const Typing&) = delete;

    platform::Machine machine{platform::Config{}, nullptr};
};

void TypeOn(benchmark::State& state) {
    for (auto _ : state) {
        textX = 40;  // the same cell every time: no wrap, no scroll
        mainCproc(&mainW, 'W', 0);
    }
}

void BM_TypeCharacter(benchmark::State& state) {
    Typing t(state, false);
    TypeOn(state);
}
BENCHMARK(BM_TypeCharacter)->DenseRange(0, 2);

void BM_TypeCharacterMagnified(benchmark::State& state) {
    Typing t(state, true);
    TypeOn(state);
}
BENCHMARK(BM_TypeCharacterMagnified)->DenseRange(0, 2);

}  // namespace
