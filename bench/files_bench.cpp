// Pictures by name, the way the file requester loads and saves them: a
// full screen in each depth, of noise (the worst case for the packer) and
// of large blocks (a drawing); and the ByteRun1 packer and decoders on
// their worst rows.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_modes.h"
#include "files/ilbmr.h"
#include "files/ilbmw.h"
#include "files/picio.h"
#include "graphics/bitmap.h"
#include "platform/machine.h"
#include "tests/fuzz/ilbm/ilbm_machine.h"

namespace {

// Display mode codes by the benchmark argument: 1, 2 and 4 bits per pixel.
constexpr int16_t kModeCodes[] = {3, 0, 9};

// A machine in a display mode whose drive C: is a fresh folder.
class Screen {
public:
    Screen(int i, bool noise) {
        char tmpl[] = "/tmp/kalido-bench-XXXXXX";
        dir_ = mkdtemp(tmpl);
        platform::Config c;
        c.root_dir = dir_;
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        kalido::files_test::StartMode(kModeCodes[i]);
        const uint32_t bytes = uint32_t(kalido::hidbm.wpl) * 2 * kalido::hidbm.h;
        if (noise) {
            bench::Noise(kalido::hidbm.seg, bytes);
        } else {
            // Blocks of 40 x 25 pixels, each its own colour.
            const int ppb = 8 / kalido::RES;
            uint8_t* p = platform::MemPtr(kalido::hidbm.seg, 0);
            for (int y = 0; y < kalido::hidbm.h; ++y)
                for (int b = 0; b < kalido::hidbm.wpl * 2; ++b) {
                    const int colour = ((b * ppb / 40) + (y / 25)) % kalido::nColors;
                    p[y * kalido::hidbm.wpl * 2 + b] = uint8_t(kalido::compcolw(int16_t(colour)));
                }
        }
    }
    ~Screen() {
        machine_.reset();
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
    std::unique_ptr<platform::Machine> machine_;
};

void Label(benchmark::State& state, const char* what) {
    static const char* const depths[] = {"1 bit", "2 bits", "4 bits"};
    state.SetLabel(std::string(depths[state.range(0)]) + ", " + what);
}

void BM_SavePicture(benchmark::State& state) {
    Screen s(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(kalido::savebm("PIC.LBM", &kalido::hidbm));
    Label(state, state.range(1) ? "noise" : "blocks");
}
BENCHMARK(BM_SavePicture)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_LoadPicture(benchmark::State& state) {
    Screen s(int(state.range(0)), state.range(1) != 0);
    kalido::savebm("PIC.LBM", &kalido::hidbm);
    for (auto _ : state) benchmark::DoNotOptimize(kalido::getbm("PIC.LBM", &kalido::hidbm));
    Label(state, state.range(1) ? "noise" : "blocks");
}
BENCHMARK(BM_LoadPicture)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The widest plane row a picture has (720 pixels), in its worst forms:
// no two neighbours alike (all literals), and pairs (literals a run could
// almost have taken).
std::vector<uint8_t> WorstRow(bool pairs) {
    std::vector<uint8_t> row(90);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(pairs ? i / 2 : i * 37);
    return row;
}

void BM_PackRow(benchmark::State& state) {
    const std::vector<uint8_t> row = WorstRow(state.range(0) != 0);
    uint8_t out[128];
    for (auto _ : state) {
        benchmark::DoNotOptimize(kalido::PackRow(row.data(), out, int16_t(row.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(row.size()));
    state.SetLabel(state.range(0) ? "pairs" : "all different");
}
BENCHMARK(BM_PackRow)->Arg(0)->Arg(1);

// Decoding a packed plane row into 1-, 2- and 4-bit pixels: the literal
// row, and a row of 2-byte runs (the most control bytes per row).
void BM_DecodeRow(benchmark::State& state) {
    const int bpp = 1 << state.range(0);
    std::vector<uint8_t> packed(128);
    int16_t len = 0;
    if (state.range(1)) {
        for (int i = 0; i < 45; ++i) {
            packed[size_t(len++)] = uint8_t(-1);
            packed[size_t(len++)] = uint8_t(i);
        }
    } else {
        const std::vector<uint8_t> row = WorstRow(false);
        len = kalido::PackRow(row.data(), packed.data(), int16_t(row.size()));
    }
    uint8_t dst[360] = {};
    const int16_t n = int16_t(90 * bpp);
    for (auto _ : state) {
        if (bpp == 1) {
            benchmark::DoNotOptimize(kalido::DCROW1(packed.data(), len, 90, dst, n));
        } else {
            benchmark::DoNotOptimize(kalido::DCROW(packed.data(), len, 90, dst, n, int16_t(bpp), 1));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 90);
    state.SetLabel(std::to_string(bpp) + (bpp == 1 ? " bit, " : " bits, ") +
                   (state.range(1) ? "2-byte runs" : "literals"));
}
BENCHMARK(BM_DecodeRow)->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace
