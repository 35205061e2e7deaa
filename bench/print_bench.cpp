// Printing a whole screen of noise with the 24-pin description, through to
// the byte stream the printer gets: the dump alone (bytes thrown away) and
// with the emulated printer laying every dot on paper.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_modes.h"
#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "print/pcdmp.h"

namespace {

namespace fs = std::filesystem;
using namespace kalido;

// The shipped 24-pin description, looked for from the working folder up
// (make bench runs from the top of the tree, a build folder lies below it).
fs::path FindDescription() {
    fs::path dir = fs::current_path();
    for (int up = 0; up < 4; ++up, dir = dir.parent_path()) {
        const fs::path p = dir / "data" / "printer" / "dot24.lpt";
        if (fs::exists(p)) return p;
    }
    return {};
}

class PrintBench {
public:
    explicit PrintBench(int mode, bool paper) : root_(fs::temp_directory_path() / "kalido-print-bench") {
        fs::remove_all(root_);
        fs::create_directories(root_ / "printer");
        const fs::path desc = FindDescription();
        ok_ = !desc.empty();
        if (ok_) fs::copy_file(desc, root_ / "printer" / "dot24.lpt");
        platform::Config c;
        c.root_dir = root_.string();
        c.lpt_path[0] = "/dev/null";
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        if (paper) machine_->printers().RenderPages(0, [](const platform::PrintedPage&) {});
        const bench::Mode& m = bench::EnterMode(mode);
        bench::Noise(m.seg, uint32_t(m.nbanks) * m.banksz);
        req_.name = "printer\\dot24.lpt";
        req_.logW = NWIDE;
        req_.logH = NHIGH;
        req_.width = 8.0f;
        req_.left = 0.25f;
        region_ = PrRegion{0, 0, NWIDE, NHIGH, kColours};
    }
    ~PrintBench() {
        machine_.reset();
        fs::remove_all(root_);
    }
    bool ok() const { return ok_; }
    uint16_t Print() {
        PrRequest r = req_;
        const uint16_t result = grafprint(3, &r, &region_, &desc_);
        if (machine_) machine_->printers().FinishPages();
        return result;
    }

private:
    static constexpr uint8_t kColours[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    fs::path root_;
    bool ok_ = false;
    std::unique_ptr<platform::Machine> machine_;
    PrRequest req_;
    PrRegion region_;
    PrDesc desc_;
};

void Run(benchmark::State& state, bool paper) {
    PrintBench b(int(state.range(0)), paper);
    if (!b.ok()) {
        state.SkipWithError("data/printer/dot24.lpt not found from the working folder");
        return;
    }
    for (auto _ : state) {
        if (b.Print() != 0) {
            state.SkipWithError("the print failed");
            return;
        }
    }
    bench::SetLabel(state);
}

void BM_PrintScreen24Pin(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_PrintScreen24Pin)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PrintScreen24PinOnPaper(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_PrintScreen24PinOnPaper)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
