/*
 * Matches colours by squared distance and picks and records the CGA colour set. LoadCGAMap leaves
 * its choice in curBg and curFg, and SaveCGAMap later turns those two into palette entries, so it
 * describes whatever was chosen last. The save functions rewrite just the leading entries of
 * IRGBPalette; the others keep their contents.
 */
#include "graphics/color.h"

#include "palette/palette.h"

namespace kalido {

const RgbEntry irgbtab[16] = {
    {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0xAA, 0}, {0x00, 0xAA, 0x00, 0}, {0x00, 0xAA, 0xAA, 0},
    {0xAA, 0x00, 0x00, 0}, {0xAA, 0x00, 0xAA, 0}, {0xAA, 0x55, 0x00, 0}, {0xAA, 0xAA, 0xAA, 0},
    {0x55, 0x55, 0x55, 0}, {0x55, 0x55, 0xFF, 0}, {0x55, 0xFF, 0x55, 0}, {0x55, 0xFF, 0xFF, 0},
    {0xFF, 0x55, 0x55, 0}, {0xFF, 0x55, 0xFF, 0}, {0xFF, 0xFF, 0x55, 0}, {0xFF, 0xFF, 0xFF, 0},
};

// Each component moved to the middle of its quarter of 0 ... 255.
const RgbEntry rgbtab[16] = {
    {0x1F, 0x1F, 0x1F, 0}, {0x1F, 0x1F, 0x9F, 0}, {0x1F, 0x9F, 0x1F, 0}, {0x1F, 0x9F, 0x9F, 0},
    {0x9F, 0x1F, 0x1F, 0}, {0x9F, 0x1F, 0x9F, 0}, {0x9F, 0x5F, 0x1F, 0}, {0x9F, 0x9F, 0x9F, 0},
    {0x5F, 0x5F, 0x5F, 0}, {0x5F, 0x5F, 0xDF, 0}, {0x5F, 0xDF, 0x5F, 0}, {0x5F, 0xDF, 0xDF, 0},
    {0xDF, 0x5F, 0x5F, 0}, {0xDF, 0x5F, 0xDF, 0}, {0xDF, 0xDF, 0x5F, 0}, {0xDF, 0xDF, 0xDF, 0},
};

RgbEntry IRGBPalette[16] = {};

// A caller must test the entry for null before calling through it.
const ColorFn colorFunc[11] = {IRGB, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, IRGB, nullptr};

namespace {

void SetEntry(RgbEntry& e, uint8_t r, uint8_t g, uint8_t b) {
    e[0] = r;
    e[1] = g;
    e[2] = b;
}

void SaveBlackWhite() {
    SetEntry(IRGBPalette[0], 0, 0, 0);
    SetEntry(IRGBPalette[1], 0xFF, 0xFF, 0xFF);
}

}  // namespace

uint32_t DSquared(int16_t r, int16_t g, int16_t b, const RgbEntry& entry) {
    // The sum can reach 3 x 255 x 255 = 195075, too much for 16 bits.
    const int32_t dr = int32_t(uint8_t(r)) - entry[0];
    const int32_t dg = int32_t(uint8_t(g)) - entry[1];
    const int32_t db = int32_t(uint8_t(b)) - entry[2];
    return uint32_t(dr * dr + dg * dg + db * db);
}

int16_t ClosestColor(int16_t r, int16_t g, int16_t b) {
    int16_t best = 0;
    uint32_t best_d = DSquared(r, g, b, rgbtab[0]);
    // Grey 0x80 lies 31 per component from entry 7 and 33 from entry 8, so 2883 beats 3267 and the
    // result is 7.
    for (int16_t i = 1; i < 16; ++i) {
        const uint32_t d = DSquared(r, g, b, rgbtab[i]);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

int16_t IRGB(int16_t r, int16_t g, int16_t b) { return ClosestColor(r, g, b); }

void LoadCGAMap(const int16_t* map) {
    curBg = map[0];
    // The extra bit goes to the palette call alone; curBg keeps the plain index that SaveCGAMap
    // looks up.
    setcpalette(0, int16_t(map[0] | 0x10));
    // Colours 1 ... 3 each vote for the set that has their hue in that position, dim or bright
    // (index + 8). Map entries 11, 4, 15 give 2 votes to set 1 and 1 vote to set 0. A tie, even
    // without votes, selects set 1.
    const int16_t votes1 = (map[1] == 3 || map[1] == 11) + (map[2] == 5 || map[2] == 13) +
                           (map[3] == 7 || map[3] == 15);
    const int16_t votes0 = (map[1] == 2 || map[1] == 10) + (map[2] == 4 || map[2] == 12) +
                           (map[3] == 6 || map[3] == 14);
    curFg = votes1 >= votes0 ? 1 : 0;
    setcpalette(1, curFg);
}

void SaveCGAMap() {
    const RgbEntry& bg = irgbtab[curBg & 15];
    SetEntry(IRGBPalette[0], bg[0], bg[1], bg[2]);
    if (curFg == 1) {
        SetEntry(IRGBPalette[1], 0x00, 0xFF, 0xFF);
        SetEntry(IRGBPalette[2], 0xFF, 0x00, 0xFF);
        SetEntry(IRGBPalette[3], 0xFF, 0xFF, 0xFF);
    } else {
        SetEntry(IRGBPalette[1], 0x00, 0xFF, 0x00);
        SetEntry(IRGBPalette[2], 0xFF, 0x00, 0x00);
        SetEntry(IRGBPalette[3], 0xFF, 0xFF, 0x00);
    }
}

void SaveHRBWMap() { SaveBlackWhite(); }
void SaveHercMap() { SaveBlackWhite(); }

}  // namespace kalido
