// The picture converter: fitting a screenful of colours to a display mode,
// and whole conversions of a full screen each way, as kalconv runs them
// (the emulated PC built, the mode entered, the file read and written).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/kalconv/fit.h"
#include "tools/kalconv/image.h"
#include "tools/kalconv/modes.h"
#include "tools/kalconv/pngfile.h"
#include "tools/kalconv/workbench.h"

namespace {

using namespace kalconv;

// A drawing of w x h pixels in n colours, in blocks, as direct colour.
Image Drawing(int w, int h, int n) {
    Image im;
    im.width = w;
    im.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = uint32_t((x / 20 + y / 25) % n) * 0x3F1F0Fu;
            im.pixels.push_back(Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        }
    return im;
}

struct Folder {
    Folder() {
        char tmpl[] = "/tmp/kalconv-bench-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

const char kLetters[] = {'t', 'c', 'h'};
const int kSizes[][2] = {{320, 200}, {320, 200}, {720, 348}};

void BM_Fit(benchmark::State& state) {
    const Mode& mode = *ModeByLetter(kLetters[state.range(0)]);
    const Image im = Drawing(kSizes[state.range(0)][0], kSizes[state.range(0)][1], mode.colours);
    Fitted f;
    for (auto _ : state) {
        Fit(im, mode, f);
        benchmark::DoNotOptimize(f.values.data());
    }
}
BENCHMARK(BM_Fit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// PNG in, picture file out: the whole of kalconv's work but reading the
// input and renaming the output.
void BM_PngToPicture(benchmark::State& state) {
    const Mode& mode = *ModeByLetter(kLetters[state.range(0)]);
    Image drawing = Drawing(kSizes[state.range(0)][0], kSizes[state.range(0)][1], mode.colours);
    // As an indexed PNG, the way another program would write it.
    Image indexed;
    indexed.width = drawing.width;
    indexed.height = drawing.height;
    indexed.indexed = true;
    for (const Rgba& c : drawing.pixels) {
        size_t i = 0;
        while (i < indexed.palette.size() && !(indexed.palette[i] == c)) ++i;
        if (i == indexed.palette.size()) indexed.palette.push_back(c);
        indexed.index.push_back(uint8_t(i));
    }
    std::FILE* f = std::tmpfile();
    std::string error;
    WritePng(f, indexed, error);
    std::vector<uint8_t> png(size_t(std::ftell(f)));
    std::rewind(f);
    if (std::fread(png.data(), 1, png.size(), f) != png.size()) state.SkipWithError("no PNG");
    std::fclose(f);
    Folder drive;
    for (auto _ : state) {
        Workbench bench(drive.path);
        bench.EnterMode(mode, error);
        Image im;
        ReadPng(png.data(), png.size(), bench.ScreenWidth(), bench.ScreenHeight(), false, im, error);
        Fitted fitted;
        Fit(im, mode, fitted);
        if (!bench.WritePicture(fitted, im.width, im.height, "OUT.LBM", error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_PngToPicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PictureToPng(benchmark::State& state) {
    const Mode& mode = *ModeByLetter(kLetters[state.range(0)]);
    const Image drawing = Drawing(kSizes[state.range(0)][0], kSizes[state.range(0)][1], mode.colours);
    Folder drive;
    std::string error;
    {
        Workbench bench(drive.path);
        bench.EnterMode(mode, error);
        Fitted fitted;
        Fit(drawing, mode, fitted);
        if (!bench.WritePicture(fitted, drawing.width, drawing.height, "IN.LBM", error)) state.SkipWithError(error.c_str());
    }
    for (auto _ : state) {
        Workbench bench(drive.path);
        bench.EnterMode(ModeForPlanes(bench.Planes("IN.LBM")), error);
        Image im;
        bench.ReadPicture("IN.LBM", im, error);
        std::FILE* f = std::tmpfile();
        WritePng(f, im, error);
        std::fclose(f);
    }
}
BENCHMARK(BM_PictureToPng)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
