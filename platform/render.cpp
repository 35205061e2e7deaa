/*
 * Turns the video state into a picture of palette indices and then, on request, into RGB.
 * RenderFrame asks GeometryOf for the size and kind of display, sizes the frame, and fills palette
 * and pixels through either the text path or the packed-pixel path. The packed modes share one
 * routine and differ in bits per pixel and in the Layout handed to it. The code reads the state
 * and adapter memory without changing them and keeps nothing between calls, so the same inputs
 * give the same frame.
 */
#include "platform/render.h"

#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kIrgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// In the order of the Phosphor enumerators, since RenderFrame indexes it with the enum's value.
constexpr uint32_t kPhosphor[3] = {0xFFFFFF, 0xFFB000, 0x33FF33};

constexpr uint32_t kColourBase = 0xB8000;
constexpr uint32_t kMonoBase = 0xB0000;

// Pixel values of every byte at 1, 2 and 4 bits per pixel, leftmost pixel
// in the top bits, so that a row is expanded one byte at a time.
template <int Bits>
struct Expand {
    static constexpr int kPixels = 8 / Bits;
    uint8_t px[256][kPixels] = {};
    // At 2 bits per pixel the byte 0x1B (00 01 10 11) expands to 0, 1, 2, 3.
    constexpr Expand() {
        for (int b = 0; b < 256; ++b) {
            for (int i = 0; i < kPixels; ++i) {
                px[b][i] = uint8_t((b >> (8 - Bits * (i + 1))) & ((1 << Bits) - 1));
            }
        }
    }
};
constexpr Expand<1> kExpand1;
constexpr Expand<2> kExpand2;
constexpr Expand<4> kExpand4;

template <int Bits>
constexpr const Expand<Bits>& TableFor() {
    if constexpr (Bits == 1) return kExpand1;
    else if constexpr (Bits == 2) return kExpand2;
    else return kExpand4;
}

// Where the rows of a packed-pixel picture lie.
struct Layout {
    uint32_t base = 0;        // linear address of bank 0
    int banks = 1;
    // Distance from the start of one bank to the start of the next.
    uint32_t bank_bytes = 0;
    int row_bytes = 0;
};

// Row y lies in bank y % banks, at row y / banks of that bank: with two banks of 0x2000 and
// 80-byte rows, row 3 starts at 0x2000 + 80. Output is written without gaps, so row_bytes times
// pixels per byte must equal the frame width, as 80 * 4 = 320.
template <int Bits>
void RenderPacked(const uint8_t* mem, const Layout& l, int height, uint8_t* out) {
    const Expand<Bits>& table = TableFor<Bits>();
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = mem + l.base + uint32_t(y % l.banks) * l.bank_bytes +
                             uint32_t(y / l.banks) * uint32_t(l.row_bytes);
        for (int i = 0; i < l.row_bytes; ++i) {
            std::memcpy(out, table.px[src[i]], Expand<Bits>::kPixels);
            out += Expand<Bits>::kPixels;
        }
    }
}

void RenderText(const VideoState& v, int columns, uint8_t* out) {
    const uint8_t* mem = v.memory;
    const uint8_t* font = mem + Linear(kRomSeg, kFontOff);
    const int width = columns * 8;
    // The start address in R12 and R13 counts character cells, and a cell is two bytes.
    const uint32_t start = uint32_t((v.crtc[12] << 8) | v.crtc[13]) * 2;
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < columns; ++col) {
            // Wraps within 16 KB as the text scrolls past its end; the offset is even, so the
            // attribute byte after it stays inside too.
            const uint32_t at = (start + uint32_t(row * columns + col) * 2) & 0x3FFF;
            const uint8_t ch = mem[kColourBase + at];
            const uint8_t attr = mem[kColourBase + at + 1];
            // The multiplication copies the colour into eight bytes, one for each pixel of a glyph
            // line.
            const uint64_t fg = (attr & 15) * 0x0101010101010101ull;
            // Three bits of background; attribute bit 7 has no effect on the picture.
            const uint64_t bg = ((attr >> 4) & 7) * 0x0101010101010101ull;
            uint8_t* cell = out + row * 8 * width + col * 8;
            for (int line = 0; line < 8; ++line) {
                // Glyphs are read for codes 0 to 127; higher codes show as plain background.
                const uint8_t bits = ch < 128 ? font[ch * 8 + line] : 0;
                uint64_t on;
                std::memcpy(&on, kExpand1.px[bits], 8);
                on *= 0xFF;  // 0 or 1 in each byte -> 0x00 or 0xFF
                const uint64_t px = (fg & on) | (bg & ~on);
                std::memcpy(cell + line * width, &px, 8);
            }
        }
    }
}

void CgaPalette(const VideoState& v, Frame& out) {
    static constexpr uint8_t kSets[3][3] = {{2, 4, 6}, {3, 5, 7}, {3, 4, 7}};
    // Mode bit 2 overrides the palette choice in colour bit 5. With mode 0x2A and colour 0x30 the
    // set is 1 and bright, giving colours 11, 13 and 15.
    const int set = (v.cga_mode & 0x04) ? 2 : (v.cga_color & 0x20) ? 1 : 0;
    const uint8_t bright = (v.cga_color & 0x10) ? 8 : 0;
    out.palette[0] = kIrgb[v.cga_color & 15];
    for (int i = 0; i < 3; ++i) out.palette[i + 1] = kIrgb[kSets[set][i] | bright];
}

// The Hercules card shows its second page from B800 only when the
// configuration switch allows that page.
uint32_t HerculesBase(const VideoState& v) {
    return (v.herc_mode & 0x80) && (v.herc_config & 0x02) ? kColourBase : kMonoBase;
}

bool VideoEnabled(const VideoState& v, DisplayKind kind) {
    // Bit 3 of the active card's mode register turns the picture on.
    return kind == DisplayKind::Hercules ? (v.herc_mode & 0x08) != 0 : (v.cga_mode & 0x08) != 0;
}

}  // namespace

uint32_t IrgbColour(uint8_t irgb) { return kIrgb[irgb & 15]; }

void RenderFrame(const VideoState& video, Frame& out, Phosphor phosphor) {
    const DisplayGeometry g = GeometryOf(video);
    out.width = g.width;
    out.height = g.height;
    out.colours = 1 << g.bits_per_pixel;
    // Clearing comes first because some modes set only part of the palette: the one-bit modes rely
    // on entry 0 staying black.
    out.palette.fill(0);
    out.index.resize(size_t(g.width) * size_t(g.height));
    uint8_t* px = out.index.data();

    if (!VideoEnabled(video, g.kind)) {
        std::memset(px, 0, out.index.size());  // a dark screen: every entry stays black
        return;
    }
    const uint8_t* mem = video.memory;
    switch (g.kind) {
    case DisplayKind::Text:
        for (int i = 0; i < 16; ++i) out.palette[i] = kIrgb[i];
        RenderText(video, g.width / 8, px);
        break;
    case DisplayKind::Cga320:
        CgaPalette(video, out);
        RenderPacked<2>(mem, {kColourBase, 2, 0x2000, 80}, g.height, px);
        break;
    case DisplayKind::Cga640:
        out.palette[1] = kIrgb[video.cga_color & 15];
        RenderPacked<1>(mem, {kColourBase, 2, 0x2000, 80}, g.height, px);
        break;
    case DisplayKind::Tandy320:
        for (int i = 0; i < 16; ++i) out.palette[i] = kIrgb[video.tandy_palette[i] & 15];
        RenderPacked<4>(mem, {kColourBase, 4, 0x2000, 160}, g.height, px);
        break;
    case DisplayKind::Tecmar:
        for (int i = 0; i < 16; ++i) out.palette[i] = kIrgb[i];
        // Two pixels share a byte, so a row takes half its width in bytes.
        RenderPacked<4>(mem, {uint32_t(video.tecmar_seg) << 4, 2, 0x8000, g.width / 2}, g.height, px);
        break;
    case DisplayKind::Hercules:
        out.palette[1] = kPhosphor[int(phosphor)];
        RenderPacked<1>(mem, {HerculesBase(video), 4, 0x2000, 90}, g.height, px);
        break;
    }
}

// The sizes equal banks times bank size in RenderFrame's layouts, such as 4 * 0x2000 = 0x8000.
// Register changes can alter the picture without touching this range.
void DisplayedMemory(const VideoState& video, uint32_t& linear, uint32_t& bytes) {
    const DisplayGeometry g = GeometryOf(video);
    switch (g.kind) {
    case DisplayKind::Tandy320: linear = kColourBase, bytes = 0x8000; break;
    case DisplayKind::Tecmar: linear = uint32_t(video.tecmar_seg) << 4, bytes = 0x10000; break;
    case DisplayKind::Hercules: linear = HerculesBase(video), bytes = 0x8000; break;
    default: linear = kColourBase, bytes = 0x4000; break;
    }
}

void FrameToRgb(const Frame& frame, std::vector<uint32_t>& rgb) {
    rgb.resize(frame.index.size());
    const std::array<uint32_t, 16> palette = frame.palette;  // a local copy: no aliasing with `rgb`
    const uint8_t* src = frame.index.data();
    uint32_t* dst = rgb.data();
    for (size_t i = 0, n = frame.index.size(); i < n; ++i) dst[i] = palette[src[i] & 15];
}

}  // namespace platform
