// The file requester and the printer panel as the user works them, with the
// menu bar and the control panel up, in each pixel depth and on Hercules:
// opening and closing the requester over a folder of 80 pictures (the list
// made, the screen painted twice), switching its kind (the list made
// again), scrolling the list a row, loading a full-screen picture through
// it, and opening and closing the printer panel.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_modes.h"
#include "files/iomenu.h"
#include "files/picio.h"
#include "platform/machine.h"
#include "print/print.h"
#include "shell/basics.h"
#include "tests/unit/ui/panel_boot.h"

namespace {

using namespace kalido;
namespace fs = std::filesystem;

constexpr painttest::PaintMode kPanelModes[] = {painttest::kCga2, painttest::kCga4, painttest::kTandy,
                                                painttest::kHerc};

// The program with bar and panel, on a machine whose drive C: holds 80
// small pictures and a full-screen one, and four printer descriptions.
class Program {
public:
    explicit Program(benchmark::State& state) : root_(MakeRoot()) {
        platform::Config c;
        c.root_dir = root_;
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        if (!paneltest::BootPanel(kPanelModes[state.range(0)])) state.SkipWithError("no display mode");
        bench::SetLabel(state);
        bench::Noise(hidbm.seg, uint32_t(hidbm.wpl) * 2 * hidbm.h);
        savebm("lores\\FULL.LBM", &hidbm);
        BrOrPic = 1;
        std::snprintf(picDir, sizeof picDir, "lores\\");
    }
    ~Program() {
        if (iombox.showing) ToglIOMenu();
        if (prmbox.showing) ToglPrMenu();
        paneltest::EndPanel();
        machine_.reset();
        fs::remove_all(root_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

private:
    static std::string MakeRoot() {
        char tmpl[] = "/tmp/kalido-iomenu-bench-XXXXXX";
        const std::string dir = mkdtemp(tmpl);
        fs::create_directories(dir + "/lores");
        fs::create_directories(dir + "/printer");
        for (int i = 0; i < 80; ++i) std::ofstream(dir + "/lores/P" + std::to_string(i) + ".LBM") << "x";
        for (const char* n : {"DOT9", "DOT24", "COLOUR9", "INKJET"}) std::ofstream(dir + "/printer/" + n + ".LPT") << "x";
        return dir;
    }
    std::string root_;
    std::unique_ptr<platform::Machine> machine_;
};

void BM_RequesterOpenAndClose(benchmark::State& state) {
    Program p(state);
    for (auto _ : state) {
        ToglIOMenu();
        ToglIOMenu();
    }
}
BENCHMARK(BM_RequesterOpenAndClose)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_RequesterListMadeAgain(benchmark::State& state) {
    Program p(state);
    ToglIOMenu();
    for (auto _ : state) UpdtIOMenu();
}
BENCHMARK(BM_RequesterListMadeAgain)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_RequesterScrollsARow(benchmark::State& state) {
    Program p(state);
    ToglIOMenu();
    int16_t up = 0;
    for (auto _ : state) {
        NLScroll(&ioNames, up);
        if (ioNames.first == 0 || ioNames.first == ioNames.n - ioNames.shown) up = int16_t(!up);
    }
}
BENCHMARK(BM_RequesterScrollsARow)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_RequesterLoadsAFullPicture(benchmark::State& state) {
    Program p(state);
    ToglIOMenu();
    std::snprintf(picName, sizeof picName, "FULL");
    for (auto _ : state) {
        NotDirty();
        Load();
    }
}
BENCHMARK(BM_RequesterLoadsAFullPicture)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_PrinterPanelOpenAndClose(benchmark::State& state) {
    Program p(state);
    for (auto _ : state) {
        ToglPrMenu();
        ToglPrMenu();
    }
}
BENCHMARK(BM_PrinterPanelOpenAndClose)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
