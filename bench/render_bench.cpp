// One frame of the renderer in each display mode, from adapter memory full
// of varied bytes (so that no mode gets an easy, uniform screen).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/video.h"

namespace {

using platform::Out;

void SetMode(uint8_t mode) {
    platform::Regs r;
    // A uint8_t value leaves the high byte of AX at zero, which selects function 0, set video
    // mode, of the BIOS video interrupt.
    r.ax = mode;
    platform::Int86(0x10, r);
}

void Board(bool wide) {
    SetMode(9);
    // Port 0x3D4 selects the CRTC register and 0x3D5 then writes it; register 1 is the displayed
    // width in characters, 160 or 80 here.
    Out(0x3D4, 1);
    Out(0x3D5, wide ? 0xA0 : 0x50);
    Out(0x3DA, 0x0F);
}

void Hercules() {
    SetMode(6);
    // The Hercules configuration port has to allow graphics first, or the graphics bit in the next
    // write (0x0A: graphics and video on) is ignored.
    Out(0x3BF, 3);
    Out(0x3B8, 0x0A);
}

void Fill(uint32_t linear, uint32_t bytes) {
    uint32_t x = 12345;
    for (uint32_t i = 0; i < bytes; ++i) {
        // The fixed seed gives every run the same bytes; bits 16 to 23 are stored because the low
        // bits of such a generator repeat quickly.
        x = x * 1103515245 + 12345;
        platform::mem_base[linear + i] = uint8_t(x >> 16);
    }
}

void RenderMode(benchmark::State& state, void (*set)()) {
    platform::Machine m(platform::Config{}, nullptr);
    set();
    uint32_t linear = 0, bytes = 0;
    // Asked only after the mode is set, since the range to fill depends on it.
    platform::DisplayedMemory(m.video().state(), linear, bytes);
    Fill(linear, bytes);
    platform::Frame frame;
    for (auto _ : state) {
        platform::RenderFrame(m.video().state(), frame);
        benchmark::DoNotOptimize(frame.index.data());
    }
    // Items are pixels: a 320 x 200 frame would count 64000 per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * frame.width * frame.height);
}

void BM_RenderText80(benchmark::State& s) { RenderMode(s, [] { SetMode(3); }); }
void BM_RenderCga320(benchmark::State& s) { RenderMode(s, [] { SetMode(4); }); }
void BM_RenderCga640(benchmark::State& s) { RenderMode(s, [] { SetMode(6); }); }
void BM_RenderTandy320(benchmark::State& s) { RenderMode(s, [] { SetMode(9); }); }
void BM_RenderTecmar320(benchmark::State& s) { RenderMode(s, [] { Board(false); }); }
void BM_RenderTecmar640(benchmark::State& s) { RenderMode(s, [] { Board(true); }); }
void BM_RenderHercules(benchmark::State& s) { RenderMode(s, Hercules); }

// What the window host adds on top: pixel values to RGB.
void BM_FrameToRgbHercules(benchmark::State& state) {
    platform::Machine m(platform::Config{}, nullptr);
    Hercules();
    Fill(0xB0000, 0x8000);
    platform::Frame frame;
    // Rendered once, outside the loop, so that only the conversion is timed.
    platform::RenderFrame(m.video().state(), frame);
    std::vector<uint32_t> rgb;
    for (auto _ : state) {
        platform::FrameToRgb(frame, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}

}  // namespace

BENCHMARK(BM_RenderText80);
BENCHMARK(BM_RenderCga320);
BENCHMARK(BM_RenderCga640);
BENCHMARK(BM_RenderTandy320);
BENCHMARK(BM_RenderTecmar320);
BENCHMARK(BM_RenderTecmar640);
BENCHMARK(BM_RenderHercules);
BENCHMARK(BM_FrameToRgbHercules);
