// What the file tests share: a fresh machine whose drive C: is an empty
// folder, put in a display mode the way start-up does it; host-side file
// helpers; pixels of bitmaps by the layout rules; and small ILBM files
// built chunk by chunk.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/color.h"
#include "graphics/gr.h"
#include "palette/ccycle.h"
#include "palette/palette.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "tests/fuzz/ilbm/ilbm_machine.h"
#include "tests/support/temp_dir.h"
#include "ui/text.h"

namespace kalido::files_test {

using Bytes = std::vector<uint8_t>;

// The display modes by their codes, with what a picture of the mode is.
struct DisplayMode {
    int16_t code;
    const char* name;
    int width, height, bpp;
};
inline constexpr DisplayMode kCga4{0, "Cga4", 320, 200, 2};
inline constexpr DisplayMode kCga2{3, "Cga2", 640, 200, 1};
inline constexpr DisplayMode kTec320{4, "Tec320", 320, 200, 4};
inline constexpr DisplayMode kTec640{5, "Tec640", 640, 200, 4};
inline constexpr DisplayMode kHerc{6, "Herc", 720, 348, 1};
inline constexpr DisplayMode kTandy{9, "Tandy", 320, 200, 4};
inline constexpr DisplayMode kAllModes[] = {kCga4, kCga2, kTec320, kTec640, kHerc, kTandy};
inline constexpr DisplayMode kDepthModes[] = {kCga2, kCga4, kTandy};

// --- building files

inline void Be16(Bytes& b, int v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void Be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
inline void Append(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// A chunk: identifier, big-endian length (the data's unless given), data,
// and the pad byte of an odd length.
inline Bytes Chunk(const char* id, const Bytes& data, int64_t length = -1) {
    Bytes b;
    Append(b, id);
    Be32(b, uint32_t(length < 0 ? data.size() : size_t(length)));
    Append(b, data);
    if (data.size() & 1) b.push_back(0);
    return b;
}
// A group: its header, its type and the chunks inside.
inline Bytes Group(const char* id, const char* type, const Bytes& inside) {
    Bytes data;
    Append(data, type);
    Append(data, inside);
    return Chunk(id, data);
}

struct Header {
    int w = 16, h = 2, planes = 1, masking = 0, compression = 0, xpcol = 0;
};
inline Bytes BMHD(const Header& h) {
    Bytes b;
    Be16(b, h.w);
    Be16(b, h.h);
    Be16(b, 0);
    Be16(b, 0);
    b.push_back(uint8_t(h.planes));
    b.push_back(uint8_t(h.masking));
    b.push_back(uint8_t(h.compression));
    b.push_back(0);
    Be16(b, h.xpcol);
    b.push_back(10);
    b.push_back(11);
    Be16(b, 320);
    Be16(b, 200);
    return Chunk("BMHD", b);
}
inline Bytes CMAP(const std::vector<uint32_t>& rgb) {
    Bytes b;
    for (uint32_t c : rgb) {
        b.push_back(uint8_t(c >> 16));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c));
    }
    return Chunk("CMAP", b);
}
inline Bytes CRNG(int rate, int active, int low, int high) {
    Bytes b;
    Be16(b, 0);
    Be16(b, rate);
    Be16(b, active);
    b.push_back(uint8_t(low));
    b.push_back(uint8_t(high));
    return Chunk("CRNG", b);
}
// An ILBM of the given pixels (rows of colour numbers), planes interleaved
// per row, uncompressed.
inline Bytes PlanarBody(const std::vector<std::vector<int>>& rows, int planes, int width) {
    Bytes b;
    const int rowBytes = (width + 15) / 16 * 2;
    for (const auto& row : rows) {
        for (int p = 0; p < planes; ++p) {
            Bytes plane(size_t(rowBytes), 0);
            for (size_t x = 0; x < row.size(); ++x)
                if ((row[x] >> p) & 1) plane[x / 8] = uint8_t(plane[x / 8] | (0x80 >> (x % 8)));
            Append(b, plane);
        }
    }
    return b;
}

// --- the machine

class FilesTest : public ::testing::Test {
protected:
    FilesTest() { Boot(); }

    // A fresh machine with drive C: in dir_, in display mode `mode`.
    void Boot(const DisplayMode& mode = kTandy, int64_t disk_room = -1) {
        mode_ = mode;
        platform::Config c;
        c.root_dir = dir_.path();
        c.disk_room = disk_room;
        machine_.reset();
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        ::testing::internal::CaptureStdout();  // what start-up would print on failure
        const bool started = StartMode(mode.code);
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started) << mode.name;
    }
    // The standard palette of the 16-colour mode, as the palette editor
    // sets it up at start-up.
    void StandardPalette() {
        for (int16_t i = 0; i < 16; ++i) SetPaletteReg(i, i);
    }

    // --- host files
    std::string Host(const std::string& name) const { return dir_.File(name); }
    void Put(const std::string& name, const Bytes& bytes) const {
        ASSERT_TRUE(dir_.Write(name, std::string(bytes.begin(), bytes.end())));
    }
    // A file as DOS names it (upper case) or as the test put it.
    Bytes Get(const std::string& name) const {
        std::string upper = name;
        for (char& ch : upper) ch = char(std::toupper(uint8_t(ch)));
        std::string s = testsupport::ReadText(Host(upper));
        if (s.empty()) s = testsupport::ReadText(Host(name));
        return Bytes(s.begin(), s.end());
    }
    int16_t Open(const std::string& name) const {
        const int16_t h = OPENDOS(name.c_str(), 0);
        EXPECT_GE(h, 0) << name;
        return h;
    }

    // --- pixels
    static int Pix(const Bitmap& bm, int x, int y) { return BMReadPix(&bm, int16_t(x), int16_t(y)); }
    static void SetPix(const Bitmap& bm, int x, int y, int c) {
        const int ppb = 8 / RES;
        uint8_t* p = platform::MemPtr(bm.seg, uint16_t(BMRowOff(&bm, int16_t(y)) + x / ppb));
        const int shift = (ppb - 1 - x % ppb) * RES;
        *p = uint8_t((*p & ~(PIXMASK << shift)) | ((c & PIXMASK) << shift));
    }
    // A pattern every test can recompute: a colour for each (x, y).
    static int Pattern(int x, int y) { return (x * 7 + y * 3 + (x >> 3) * (y >> 2)) % nColors; }
    static void Paint(const Bitmap& bm, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPix(bm, x, y, Pattern(x, y));
    }

    testsupport::TempDir dir_;
    std::unique_ptr<platform::Machine> machine_;
    DisplayMode mode_ = kTandy;
};

}  // namespace kalido::files_test
