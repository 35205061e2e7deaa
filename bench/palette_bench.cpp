// One tick of colour cycling with four active ranges, as the timer hook runs
// it 18.2 times a second: delivered through the tick vector, with every
// range stepping and the 16 registers loaded at the next vertical retrace,
// and with no range stepping, when the tick only adds the rates.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "palette/ccycle.h"
#include "palette/intr.h"
#include "palette/palette.h"
#include "platform/machine.h"

namespace {

using namespace kalido;

// Four ranges over the 16 registers, two of them reversed and two
// overlapping, at the rate `rate`.
void FourRanges(int16_t rate) {
    cycles[0] = ColorRange{0, rate, kRangeCycles, 1, 14};
    cycles[1] = ColorRange{0, rate, kRangeCycles | kRangeReverse, 2, 6};
    cycles[2] = ColorRange{0, rate, kRangeCycles, 8, 15};
    cycles[3] = ColorRange{0, rate, kRangeCycles | kRangeReverse, 0, 3};
    for (int i = 0; i < 16; ++i) palette[i] = uint8_t(i);
}

void RunTicks(benchmark::State& state, int16_t rate) {
    platform::Machine m{platform::Config{}, nullptr};
    FourRanges(rate);
    StartIntr();
    StartCCyc();
    for (auto _ : state) m.RunTicks(1);
    StopCCyc();
    StopIntr();
}

// Each range steps every tick. The wait for the retrace is part of the
// cost: the registers change while nothing is drawn.
void BM_CycleTickAllStep(benchmark::State& state) { RunTicks(state, 16384); }
BENCHMARK(BM_CycleTickAllStep)->Unit(benchmark::kMicrosecond);

// At rate 0 nothing ever steps: the registers are left alone.
void BM_CycleTickNoneSteps(benchmark::State& state) { RunTicks(state, 0); }
BENCHMARK(BM_CycleTickNoneSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
