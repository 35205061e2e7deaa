// Drawing the toolkit's boxes, in each pixel depth: a notice painted whole,
// the screen beneath kept and put back, a pull-down menu's list, and a line
// of text.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_modes.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/menbox.h"
#include "ui/text.h"
#include "ui/tmpmen.h"

namespace {

using namespace kalido;

const char* const kEntries[] = {"Flip Horiz (x)", "Flip Vert  (y)", "Rotate90   (z)", "Stretch    (Z)",
                                "Halve      (h)", "Double     (H)", "Rotate",         "Bend Horiz",
                                "Bend Vert",      "Shear"};

void NoPick(MIMarquee*, int16_t, int16_t, int16_t, int16_t) {}

// A machine in one display mode, its text cell and menu width set the way
// the display configuration sets them, noise on the screen, the cursor made.
class Screen {
public:
    explicit Screen(int mode) {
        const bench::Mode& m = bench::EnterMode(mode);
        bench::Noise(pcbm.seg, uint32_t(m.nbanks) * m.banksz);
        MAXSEG = 0xFFFF;
        datseg = dataseg();
        textRes = m.depth == 2 ? 2 : 1;
        effRes = textRes;
        effNWIDE = m.depth == 0 ? 640 : 320;
        SetTextSize();
        // The cursor of an earlier machine is forgotten, not freed: its
        // memory went with that machine.
        cursob = BMOB{};
        actCurs = nullptr;
        CursInit();
    }

    platform::Machine machine{platform::Config{}, nullptr};
};

void BM_NoticePaint(benchmark::State& state) {
    Screen s(int(state.range(0)));
    MBInstal(&infobox);
    infobox.shadow = 1;
    InfoMessage("File Error", "Directory or file access denied");  // the lines only: no loop here
    for (auto _ : state) MBPaint(&infobox, &infobox.box);
    MBRemove(&infobox);
    bench::SetLabel(state);
}
BENCHMARK(BM_NoticePaint)->DenseRange(0, 2);

void BM_KeepAndPutBackBeneath(benchmark::State& state) {
    Screen s(int(state.range(0)));
    MBRescale(&infobox);
    for (auto _ : state) {
        Bitmap under;
        SaveScrRect(&under, &infobox.box);
        RestScrRect(&under);
    }
    bench::SetLabel(state);
}
BENCHMARK(BM_KeepAndPutBackBeneath)->DenseRange(0, 2);

void BM_MenuListPaint(benchmark::State& state) {
    Screen s(int(state.range(0)));
    MIMarquee list({0, 0, 120, 0}, kEntries, 10, 1, 0, 0, NoPick);
    MenuBox menu({100, 10, 120, 110}, &list);
    MBInstal(&menu);
    list.sel = 3;
    for (auto _ : state) MBPaintItem(&list);
    MBRemove(&menu);
    bench::SetLabel(state);
}
BENCHMARK(BM_MenuListPaint)->DenseRange(0, 2);

void BM_TextLine(benchmark::State& state) {
    Screen s(int(state.range(0)));
    SetColor(1);
    SetGrOp(0);
    for (auto _ : state) DispStr("Do you want to Over-Write ?", 8, 100);
    bench::SetLabel(state);
}
BENCHMARK(BM_TextLine)->DenseRange(0, 2);

}  // namespace
