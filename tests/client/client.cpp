// A test-only program on the platform (not kalido): sets a display mode the
// way the paint program does and draws known pixels, so that the renderer
// and the hosts can be checked. It then polls the keyboard until the run
// ends (the script runs out, or the window is closed).
//
//   platform_client MODE [set=0|1] [intense=0|1] [bg=N] [pal=V0,V1,...] [page1] [seg=HEX] [cols=40]
//   MODE: cga320 cga640 tandy tecmar320 tecmar640 herc text
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/run.h"
#include "platform/machine.h"
#include "tests/client/pattern.h"

namespace {

using platform::Out;
using platform::Peek;
using platform::Poke;
using platform::PokeW;

// The defaults hold for options left out. A bg of -1 means not given: cga320 then uses 0 and
// cga640 leaves the colour the BIOS set. Each mode reads just the fields it needs, such as seg for
// the two tecmar modes and cols for text.
struct Options {
    std::string mode;
    int set = 1;
    int intense = 1;
    int bg = -1;
    std::vector<int> pal;
    bool page1 = false;
    uint16_t seg = 0xA000;
    int cols = 80;
};

// Describes interleaved display memory: neighbouring rows lie in different banks, bank_bytes
// apart, and bits is the size of one pixel.
struct Layout {
    int width, height, bits;
    uint16_t seg;
    int banks;
    uint16_t bank_bytes;
};

void BiosMode(uint8_t mode) {
    platform::Regs r;
    // An 8-bit mode leaves AH at 0, the BIOS function that sets the display mode.
    r.ax = mode;
    platform::Int86(0x10, r);
}

// BIOS function 0Bh: id 0 sets the background colour, id 1 picks the four-colour set.
void BiosPalette(uint8_t id, uint8_t value) {
    platform::Regs r;
    r.ax = 0x0B00;
    r.set_bh(id);
    r.set_bl(value);
    platform::Int86(0x10, r);
}

// Loads registers 0 to n - 1. The controller takes the register number at index_port and its value
// at the port after it.
void Crtc(uint16_t index_port, const uint8_t* values, int n) {
    for (int i = 0; i < n; ++i) {
        Out(index_port, uint8_t(i));
        Out(uint16_t(index_port + 1), values[i]);
    }
}

// The 16-colour board's register rows: R0-R13, then 0x3D8 and 0x3DA.
void LoadBoardRow(bool wide) {
    static const uint8_t k320[14] = {0x71, 0x50, 0x5A, 0x0F, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x20, 0, 0, 0};
    static const uint8_t k640[14] = {0xE3, 0xA0, 0xB4, 0x0F, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x20, 0, 0, 0};
    Crtc(0x3D4, wide ? k640 : k320, 14);
    Out(0x3D8, wide ? 0x18 : 0x19);
    Out(0x3DA, 0x0F);
}

void TandyReset() {
    static const uint8_t kRow[16] = {0x71, 0x50, 0x5A, 0x0A, 0x3F, 0x06, 0x32, 0x38,
                                     0x02, 0x03, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
    Crtc(0x3D4, kRow, 16);
    Out(0x3D8, 0x2B);
    Out(0x3D9, 0x30);
}

void HerculesGraphics(bool page1) {
    static const uint8_t kRow[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
    // Graphics and the second page must be allowed here before the mode port accepts them.
    Out(0x3BF, 3);
    // Graphics with the video off, so that the screen stays dark while the registers are loaded
    // and the memory is cleared. The last write adds 8 to turn the video on and, for page 1, 0x80
    // to show the upper page.
    Out(0x3B8, 2);
    Crtc(0x3B4, kRow, 12);
    for (uint16_t i = 0; i < 0x4000; ++i) PokeW(0xB000, uint16_t(2 * i), 0);
    Out(0x3B8, page1 ? 0x8A : 0x0A);
}

// With two banks of 0x2000 and 80 bytes a row, row 3 is the second row of bank 1: 8192 + 80 =
// 8272. The largest offset in use is the last byte of tecmar640, 32768 + 99 * 320 + 319 = 64767,
// which still fits in 16 bits.
uint16_t RowOffset(const Layout& l, int y) {
    const int row_bytes = l.width * l.bits / 8;
    return uint16_t((y % l.banks) * l.bank_bytes + (y / l.banks) * row_bytes);
}

// The pattern a word at a time, then the markers a pixel at a time.
void Draw(const Layout& l) {
    const int colours = 1 << l.bits;
    const int per_byte = 8 / l.bits;
    // The leftmost pixel ends up in the highest bits: at two bits each, 1, 2, 3, 0 become 0x6C.
    auto byte_at = [&](int x0, int y) {
        int b = 0;
        for (int i = 0; i < per_byte; ++i) b = (b << l.bits) | client::PatternPixel(x0 + i, y, colours);
        return b;
    };
    for (int y = 0; y < l.height; ++y) {
        for (int x = 0; x < l.width; x += 2 * per_byte) {
            // The left byte goes into the low half, because a word is stored low byte first.
            const uint16_t w = uint16_t(byte_at(x, y) | byte_at(x + per_byte, y) << 8);
            PokeW(l.seg, uint16_t(RowOffset(l, y) + x / per_byte), w);
        }
    }
    // Nine places are tried, but MarkerPixel has a value for just the four corners and the centre.
    for (int y : {0, l.height / 2, l.height - 1}) {
        for (int x : {0, l.width / 2, l.width - 1}) {
            const auto v = client::MarkerPixel(x, y, l.width, l.height, colours);
            if (!v) continue;
            const uint16_t at = uint16_t(RowOffset(l, y) + x / per_byte);
            // At two bits a pixel, x = 0 gives shift 6 and mask 0xC0, and x = 319 gives shift 0
            // and mask 3. The other pixels of the byte are kept.
            const int shift = (per_byte - 1 - x % per_byte) * l.bits;
            const int mask = (colours - 1) << shift;
            Poke(l.seg, at, uint8_t((Peek(l.seg, at) & ~mask) | (*v << shift)));
        }
    }
}

void DrawText(int cols) {
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < cols; ++col) {
            // A cell is two bytes, the character first and then its attribute, so with 80 columns
            // row 1 starts at 160.
            const uint16_t at = uint16_t((row * cols + col) * 2);
            PokeW(0xB800, at, uint16_t(client::CellChar(row, col) | client::CellAttr(row, col) << 8));
        }
    }
}

// False makes ClientMain print the usage. The mode word is stored unchecked; ClientMain rejects an
// unknown one later.
bool ParseOptions(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const size_t eq = a.find('=');
        const std::string key = a.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
        if (key == "set") {
            o.set = std::atoi(value.c_str());
        } else if (key == "intense") {
            o.intense = std::atoi(value.c_str());
        } else if (key == "bg") {
            o.bg = std::atoi(value.c_str());
        } else if (key == "pal") {
            // An empty item or a stray character fails, as in "1,,2", but a comma at the very end
            // is accepted.
            for (const char* p = value.c_str(); *p;) {
                char* end = nullptr;
                o.pal.push_back(int(std::strtol(p, &end, 10)));
                if (end == p || (*end && *end != ',')) return false;
                p = *end ? end + 1 : end;
            }
        } else if (key == "seg") {
            o.seg = uint16_t(std::strtol(value.c_str(), nullptr, 16));
        } else if (key == "cols") {
            o.cols = std::atoi(value.c_str()) == 40 ? 40 : 80;
        } else if (a == "page1") {
            o.page1 = true;
        } else {
            return false;
        }
    }
    return true;
}

int ClientMain(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: platform_client cga320|cga640|tandy|tecmar320|tecmar640|herc|text [options]\n");
        return 1;
    }
    if (o.mode == "cga320") {
        BiosMode(4);
        // Bit 4 asks for the bright foreground colours: bg=4 with intense gives 0x14.
        BiosPalette(0, uint8_t((o.bg < 0 ? 0 : o.bg) | (o.intense ? 0x10 : 0)));
        BiosPalette(1, uint8_t(o.set));
        Draw({320, 200, 2, 0xB800, 2, 0x2000});
    } else if (o.mode == "cga640") {
        BiosMode(6);
        if (o.bg >= 0) BiosPalette(0, uint8_t(o.bg));
        Draw({640, 200, 1, 0xB800, 2, 0x2000});
    } else if (o.mode == "tandy") {
        TandyReset();
        BiosMode(9);
        // 0x10 + i selects palette register i and its value follows at 0x3DE. Values past the
        // sixteenth are ignored.
        for (size_t i = 0; i < o.pal.size() && i < 16; ++i) {
            Out(0x3DA, uint8_t(0x10 + i));
            Out(0x3DE, uint8_t(o.pal[i]));
            Out(0x3DA, 0);
        }
        Draw({320, 200, 4, 0xB800, 4, 0x2000});
    } else if (o.mode == "tecmar320" || o.mode == "tecmar640") {
        const bool wide = o.mode == "tecmar640";
        BiosMode(9);
        // Has to follow BiosMode, which programs the same controller and would overwrite this row.
        LoadBoardRow(wide);
        Draw({wide ? 640 : 320, 200, 4, o.seg, 2, 0x8000});
    } else if (o.mode == "herc") {
        BiosMode(6);
        HerculesGraphics(o.page1);
        // The page not shown holds the inverse, so that showing the wrong one is seen.
        const Layout shown{720, 348, 1, uint16_t(o.page1 ? 0xB800 : 0xB000), 4, 0x2000};
        Draw(shown);
        const uint16_t other = o.page1 ? 0xB000 : 0xB800;
        // Runs after Draw because it reads the finished page back. It covers the full 32K, bytes
        // beyond the last row included.
        for (uint32_t i = 0; i < 0x8000; ++i) Poke(other, uint16_t(i), uint8_t(~Peek(shown.seg, uint16_t(i))));
    } else if (o.mode == "text") {
        BiosMode(o.cols == 40 ? 1 : 3);
        DrawText(o.cols);
    } else {
        std::fprintf(stderr, "platform_client: unknown mode %s\n", o.mode.c_str());
        return 1;
    }

    bool told = false;
    for (;;) {
        platform::Regs r;
        // Function 1 looks for a key without waiting and sets the zero flag when there is none.
        // Function 0 then removes the waiting key, which is thrown away.
        r.ax = 0x0100;
        platform::Int86(0x16, r);
        if (!r.zflag) {
            r.ax = 0;
            platform::Int86(0x16, r);
        }
        if (!told) {
            // Lets a test that runs the client in a window know it is up.
            std::printf("ready\n");
            std::fflush(stdout);
            told = true;
        }
        if (platform::TakeQuitRequest()) return 0;
    }
}

}  // namespace

int main(int argc, char** argv) { return host::RunHosted(argc, argv, ClientMain); }
