/*
 * Sends a PNG through the reader, the fitter, the picture writer and back, and anything else
 * through the picture reader, the PNG writer and back. Input that a reader or the fitter turns
 * down is passed over quietly. Whatever goes wrong once it has been accepted ends in Fail, which
 * aborts so that a fuzzer sees a crash. Both directions build a new Workbench over the one folder
 * from Drive and enter a display mode before a picture is read or written there.
 */
#include "tests/fuzz/kalconv/kalconv_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

#include "tools/kalconv/fit.h"
#include "tools/kalconv/image.h"
#include "tools/kalconv/modes.h"
#include "tools/kalconv/pngfile.h"
#include "tools/kalconv/workbench.h"

namespace kalconv {

namespace {

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "kalconv fuzz: %s\n", why);
    std::abort();
}

// Drive C: of every run: a folder of its own, removed at exit.
const std::string& Drive() {
    static const testsupport::TempDir drive;
    return drive.path();
}

constexpr char kLetters[] = {'t', 'c', 'b', 'h', 'x', 'w'};

void FromPng(const uint8_t* data, size_t size) {
    // The length picks the mode, so no byte of the PNG is spent on the choice: 100 bytes give 100
    // % 6 = 4, the letter x.
    const Mode& mode = *ModeByLetter(kLetters[size % 6]);
    Workbench bench(Drive());
    std::string error;
    if (!bench.EnterMode(mode, error)) Fail("the display mode cannot be had");
    for (const bool crop : {false, true}) {
        Image image;
        if (ReadPng(data, size, bench.ScreenWidth(), bench.ScreenHeight(), crop, image, error) != PngResult::Ok)
            continue;
        if (image.width > bench.ScreenWidth() || image.height > bench.ScreenHeight()) Fail("a picture not cropped");
        Fitted fitted;
        if (!Fit(image, mode, fitted)) continue;
        for (const uint8_t v : fitted.values)
            if (v >= mode.colours) Fail("a pixel value the mode does not have");
        if (!bench.WritePicture(fitted, image.width, image.height, "OUT.LBM", error)) Fail("a fitted picture not written");
        Image back;
        if (!bench.ReadPicture("OUT.LBM", back, error)) Fail("a written picture does not read back");
        if (back.width != image.width || back.height != image.height) Fail("a picture comes back another size");
        for (size_t i = 0; i < back.index.size(); ++i) {
            const bool shown = fitted.opaque.empty() || fitted.opaque[i];
            // A pixel under the mask is stored as its value plus the mode's number of colours:
            // with 4 colours a hidden 2 has to read back as 6. An empty mask means that every
            // pixel is shown.
            if (back.index[i] != fitted.values[i] + (shown ? 0 : mode.colours)) Fail("a picture comes back changed");
        }
    }
}

void FromPicture(const uint8_t* data, size_t size) {
    const std::string in = Drive() + "/IN.LBM";
    std::FILE* f = std::fopen(in.c_str(), "wb");
    // The result of fclose counts too, as buffered bytes may fail to reach the disk only there.
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) Fail("the input cannot be put on the drive");
    Workbench bench(Drive());
    const int planes = bench.Planes("IN.LBM");
    std::string error;
    if (!bench.EnterMode(ModeForPlanes(planes), error)) Fail("the display mode cannot be had");
    Image image;
    if (!bench.ReadPicture("IN.LBM", image, error)) return;
    std::FILE* png = std::tmpfile();
    if (!png) Fail("no temporary file");
    if (!WritePng(png, image, error)) Fail("a picture read is not written as a PNG");
    // The position after writing is the PNG's length, so it is taken before the rewind.
    std::vector<uint8_t> bytes(size_t(std::ftell(png)));
    std::rewind(png);
    if (std::fread(bytes.data(), 1, bytes.size(), png) != bytes.size()) Fail("the PNG cannot be read back");
    std::fclose(png);
    Image back;
    if (ReadPng(bytes.data(), bytes.size(), image.width, image.height, false, back, error) != PngResult::Ok)
        Fail("a PNG written does not read");
    if (back.index != image.index || back.palette != image.palette) Fail("a PNG comes back changed");
}

}  // namespace

void KalconvFuzzOne(const uint8_t* data, size_t size) {
    if (IsPng(data, size)) {
        FromPng(data, size);
    } else {
        FromPicture(data, size);
    }
}

}  // namespace kalconv
