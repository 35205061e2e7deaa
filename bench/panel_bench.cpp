// The menu bar and the control panel, in each pixel depth and on Hercules:
// repainting the whole panel, opening and closing a menu, choosing a colour
// and a tool on the panel, and hiding and showing the panel (which repaints
// the screen).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "platform/machine.h"
#include "tests/unit/ui/panel_boot.h"
#include "ui/window.h"

namespace {

using namespace kalido;

// Indexed like bench::kModes: 1, 2 and 4 bits per pixel, then Hercules.
constexpr painttest::PaintMode kPanelModes[] = {painttest::kCga2, painttest::kCga4, painttest::kTandy,
                                                painttest::kHerc};

// The program started with bar and panel in one display mode on a machine
// of its own.
class Program {
public:
    explicit Program(benchmark::State& state) {
        if (!paneltest::BootPanel(kPanelModes[state.range(0)])) state.SkipWithError("no display mode");
        bench::SetLabel(state);
    }
    ~Program() { paneltest::EndPanel(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::Machine machine{platform::Config{}, nullptr};
};

void BM_PanelRepaint(benchmark::State& state) {
    Program p(state);
    for (auto _ : state) {
        for (Window* w : {&penwin, &actwin, &cdspwin, &colwin}) WPaint(w, &w->box);
    }
}
BENCHMARK(BM_PanelRepaint)->DenseRange(0, 3);

void BM_MenuOpenAndClose(benchmark::State& state) {
    Program p(state);
    for (auto _ : state) {
        PullDown(0);  // the longest menu
        PullUp();
    }
}
BENCHMARK(BM_MenuOpenAndClose)->DenseRange(0, 3);

void BM_ColourChosen(benchmark::State& state) {
    Program p(state);
    int16_t i = 0;
    for (auto _ : state) CPChgCol(int16_t(2 + (i++ & 1)));
}
BENCHMARK(BM_ColourChosen)->DenseRange(0, 3);

// A shape cell's icon replaced and put back with each change.
void BM_ToolChosen(benchmark::State& state) {
    Program p(state);
    int16_t i = 0;
    for (auto _ : state) CPChgAct((i++ & 1) ? 7 : 3);
}
BENCHMARK(BM_ToolChosen)->DenseRange(0, 3);

void BM_PanelHiddenAndShown(benchmark::State& state) {
    Program p(state);
    for (auto _ : state) {
        TogGrMenu();
        TogGrMenu();
    }
}
BENCHMARK(BM_PanelHiddenAndShown)->DenseRange(0, 3);

}  // namespace
