// Reading and writing a picture-sized file through DOS on drive C:, the
// way the program's file code does: create, write in blocks, close; open,
// read in blocks, close.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/machine.h"

namespace {

constexpr uint16_t kBuf = 0x6000;       // a transfer buffer below the adapters
constexpr uint16_t kBlock = 0x8000;     // bytes per DOS call
constexpr int kBlocks = 2;              // 64 KB, a 16-colour picture and more

// A machine whose drive C: is a fresh folder, removed again afterwards.
class Drive {
public:
    Drive() {
        char tmpl[] = "/tmp/kalido-bench-XXXXXX";
        dir_ = mkdtemp(tmpl);
        platform::Config c;
        c.root_dir = dir_;
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        std::strcpy(reinterpret_cast<char*>(platform::MemPtr(kBuf, 0xFF00)), "PICTURE.LBM");
    }
    ~Drive() {
        machine_.reset();
        std::filesystem::remove_all(dir_);
    }

    uint16_t Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        platform::Regs r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.ds = kBuf;
        platform::Int86(0x21, r);
        return r.cflag ? 0xFFFF : r.ax;
    }

private:
    std::string dir_;
    std::unique_ptr<platform::Machine> machine_;
};

void Write(Drive& d) {
    const uint16_t h = d.Call(0x3C00, 0, 0, 0xFF00);
    for (int i = 0; i < kBlocks; ++i) d.Call(0x4000, h, kBlock, 0);
    d.Call(0x3E00, h);
}

void BM_DosWrite64K(benchmark::State& state) {
    Drive d;
    for (auto _ : state) Write(d);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlock * kBlocks);
}
BENCHMARK(BM_DosWrite64K);

void BM_DosRead64K(benchmark::State& state) {
    Drive d;
    Write(d);
    for (auto _ : state) {
        const uint16_t h = d.Call(0x3D00, 0, 0, 0xFF00);
        for (int i = 0; i < kBlocks; ++i) benchmark::DoNotOptimize(d.Call(0x3F00, h, kBlock, 0));
        d.Call(0x3E00, h);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlock * kBlocks);
}
BENCHMARK(BM_DosRead64K);

}  // namespace
