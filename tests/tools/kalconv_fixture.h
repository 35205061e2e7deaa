// What the converter's tests share: the kalconv binary run in a folder of
// the test's own, and a machine in a display mode beside it that makes and
// reads picture files with the program's own writer and reader, so that
// what kalconv writes is judged the way kalido will see it.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/iff.h"
#include "files/ilbmr.h"
#include "files/ilbmw.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/color.h"
#include "palette/palette.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "tests/fuzz/ilbm/ilbm_machine.h"
#include "tests/support/png_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace kalconv_test {

using kalido::Bitmap;

struct DisplayMode {
    char letter;
    int16_t code;
    int width, height, bpp;
};
inline constexpr DisplayMode kModes[] = {
    {'t', 9, 320, 200, 4}, {'c', 0, 320, 200, 2}, {'b', 3, 640, 200, 1},
    {'h', 6, 720, 348, 1}, {'x', 4, 320, 200, 4}, {'w', 5, 640, 200, 4},
};
inline const DisplayMode& ModeOf(char letter) {
    for (const DisplayMode& m : kModes)
        if (m.letter == letter) return m;
    return kModes[0];
}

inline std::string Tool(const std::string& name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
        struct stat st {};
        const std::string path = dir + name;
        if (stat(path.c_str(), &st) == 0) return path;
    }
    return "";
}

inline uint32_t Rgb(const kalido::RgbEntry& e) { return uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2]; }

// A picture as the program's reader leaves it: pixel values, the mask (all
// ones without one) and the colour each value is displayed in.
struct Picture {
    int w = 0, h = 0;
    std::vector<int> values;
    std::vector<bool> shown;
    bool masked = false;
    std::vector<uint32_t> colours;  // per pixel value
    int At(int x, int y) const { return values[size_t(y) * w + x]; }
    bool Shown(int x, int y) const { return shown[size_t(y) * w + x]; }
    uint32_t Colour(int x, int y) const { return colours[size_t(At(x, y))]; }
};

class Kalconv : public ::testing::Test {
protected:
    ~Kalconv() override { machine_.reset(); }

    // kalconv with these arguments, in the test's folder.
    testsupport::ProcessResult Run(std::vector<std::string> args) {
        testsupport::Launch l;
        l.argv = {KALCONV_BIN};
        l.argv.insert(l.argv.end(), args.begin(), args.end());
        l.cwd = dir_.path();
        return testsupport::RunProcess(l);
    }
    // Runs a tool of another program in the test's folder; its output.
    std::string RunTool(std::vector<std::string> argv) {
        testsupport::Launch l;
        l.argv = std::move(argv);
        l.cwd = dir_.path();
        const testsupport::ProcessResult r = testsupport::RunProcess(l);
        EXPECT_EQ(r.status, 0) << l.argv[0] << ": " << r.err;
        return r.out;
    }

    // A machine in the mode, its drive C: the test's folder.
    void Boot(const DisplayMode& mode) {
        machine_.reset();
        platform::Config c;
        c.root_dir = dir_.path();
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        ::testing::internal::CaptureStdout();
        const bool started = kalido::files_test::StartMode(mode.code);
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started) << mode.letter;
        mode_ = mode;
    }

    // Writes bm (and the mask plane, if not 0) as the file `name` with the program's writer.
    void Write(const char* name, const Bitmap* bm, uint16_t plane) {
        const int16_t f = kalido::CREATDOS(name);
        ASSERT_GE(f, 0) << name;
        EXPECT_EQ(kalido::WritePicture(bm, platform::FarAddr{plane, 0}, f), kalido::ieOk) << name;
        kalido::CLOSEDOS(f);
    }

    // Reads `name` with the program's reader as kalido would: as a brush
    // for its pixels and mask, as the picture for the colours it brings.
    Picture Read(const char* name) {
        Picture p;
        Bitmap bm;
        uint16_t plane = 0;
        int16_t f = kalido::OPENDOS(name, 0);
        EXPECT_GE(f, 0) << name;
        if (f < 0) return p;
        EXPECT_EQ(kalido::ReadPicture(f, &bm, &plane), kalido::ieDone) << name;
        kalido::CLOSEDOS(f);
        p.w = bm.w;
        p.h = bm.h;
        p.masked = plane != 0;
        Bitmap mask;
        if (plane) kalido::MakeBM(&mask, plane, 0, bm.wpl, 0, 0, bm.w, bm.h, kalido::kPlainRows);
        for (int16_t y = 0; y < bm.h; ++y)
            for (int16_t x = 0; x < bm.w; ++x) {
                p.values.push_back(kalido::BMReadPix(&bm, x, y));
                p.shown.push_back(!plane || kalido::BMReadPix(&mask, x, y) != 0);
            }
        kalido::FreeBitmap(&bm);
        kalido::FreePlane(plane);
        f = kalido::OPENDOS(name, 0);
        EXPECT_EQ(kalido::ReadPicture(f, &kalido::hidbm, nullptr), kalido::ieDone) << name;
        kalido::CLOSEDOS(f);
        for (int v = 0; v < kalido::nColors; ++v) p.colours.push_back(Displayed(v));
        return p;
    }

    // The colour pixel value v is displayed in, by the palette the last
    // picture read brought.
    int16_t DisplayedIrgb(int v) const {
        static constexpr int16_t kSets[2][3] = {{10, 12, 14}, {11, 13, 15}};
        switch (mode_.code) {
        case 9: return kalido::palette[v];
        case 0: return v == 0 ? kalido::curBg : kSets[kalido::curFg & 1][v - 1];
        case 3:
        case 6: return v ? 15 : 0;
        default: return int16_t(v);
        }
    }
    uint32_t Displayed(int v) const { return Rgb(kalido::irgbtab[DisplayedIrgb(v)]); }

    // The colours the file `name` gives its first n pixel values: its colour
    // map's, and for those it has none for (no map at all in the colour
    // board's modes) the 16 IRGB colours.
    std::vector<uint32_t> FileColours(const char* name, int n) const {
        const std::string f = testsupport::ReadText(dir_.File(name));
        std::vector<uint32_t> out;
        for (int i = 0; i < n; ++i) out.push_back(Rgb(kalido::irgbtab[i]));
        for (size_t at = 12; at + 8 <= f.size();) {
            const size_t len = size_t(uint8_t(f[at + 4])) << 24 | size_t(uint8_t(f[at + 5])) << 16 |
                               size_t(uint8_t(f[at + 6])) << 8 | uint8_t(f[at + 7]);
            if (f.compare(at, 4, "CMAP") == 0) {
                for (size_t i = 0; i < len / 3 && int(i) < n; ++i) {
                    const size_t e = at + 8 + i * 3;
                    out[i] = uint32_t(uint8_t(f[e])) << 16 | uint32_t(uint8_t(f[e + 1])) << 8 | uint8_t(f[e + 2]);
                }
            }
            at += 8 + len + (len & 1);
        }
        return out;
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }
    // Files kalconv left in the folder that nobody asked for.
    std::vector<std::string> Strays() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind(".kalconv", 0) == 0) out.push_back(e.path().filename());
        return out;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<platform::Machine> machine_;
    DisplayMode mode_ = kModes[0];
};

}  // namespace kalconv_test
