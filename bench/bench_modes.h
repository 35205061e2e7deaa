// What the benchmarks share: the display modes they run in, one per depth,
// entered as the display configuration would, and noise to work on.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/cgraph.h"
#include "platform/machine.h"

namespace bench {

struct Mode {
    int16_t depth, wpl, rows;
    uint16_t seg, banksz;
    int16_t nbanks;
};

// Indexed by the benchmark argument: CGA 2 colours, CGA 4 colours, Tandy 16
// colours, and the largest screen, Hercules.
inline constexpr Mode kModes[] = {{0, 40, 200, 0xB800, 0x2000, 2},
                                  {1, 40, 200, 0xB800, 0x2000, 2},
                                  {2, 80, 200, 0xB800, 0x2000, 4},
                                  {0, 45, 348, 0xB000, 0x2000, 4}};
inline constexpr int kHercules = 3;

// The display parameters and the graphics state of mode `i`.
inline const Mode& EnterMode(int i) {
    const Mode& m = kModes[i];
    kalido::SCRWPL = m.wpl;
    kalido::NHIGH = m.rows;
    kalido::SCRSEG = m.seg;
    kalido::BANKSZ = m.banksz;
    kalido::NBANKS = m.nbanks;
    kalido::curxpc = -1;
    kalido::GrInit(m.depth);
    return m;
}

// n bytes of the same noise at seg:0 in every run.
inline void Noise(uint16_t seg, uint32_t n) {
    uint32_t s = 12345;
    uint8_t* p = platform::MemPtr(seg, 0);
    for (uint32_t i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        p[i] = uint8_t(s >> 16);
    }
}

inline void SetLabel(benchmark::State& state) {
    static const char* const names[] = {"1 bit", "2 bits", "4 bits", "Hercules"};
    state.SetLabel(names[state.range(0)]);
}

}  // namespace bench
