// Colour matching: file colours onto the 16 IRGB colours, the CGA palette
// that best fits a picture, and the colour maps saved with pictures.
#pragma once

#include <cstdint>

namespace kalido {

// Red, green, blue and a spare byte per entry.
using RgbEntry = uint8_t[4];

extern const RgbEntry irgbtab[16];  // the displayed colour of each IRGB index
extern const RgbEntry rgbtab[16];   // the point each IRGB index is matched from
extern RgbEntry IRGBPalette[16];    // the colour map saved in the CGA and mono modes

// Maps a file colour to a colour index.
using ColorFn = int16_t (*)(int16_t r, int16_t g, int16_t b);
// Per display mode code (0 ... 10): IRGB for modes 0 and 9, null for the rest.
extern const ColorFn colorFunc[11];

// Squared distance of (r, g, b), taken as bytes, from an entry.
uint32_t DSquared(int16_t r, int16_t g, int16_t b, const RgbEntry& entry);
// The rgbtab index nearest to (r, g, b); the lower index on a tie.
int16_t ClosestColor(int16_t r, int16_t g, int16_t b);
int16_t IRGB(int16_t r, int16_t g, int16_t b);
// Background and colour set for a 4-colour picture whose colours 0 ... 3
// match the IRGB indexes map[0 ... 3].
void LoadCGAMap(const int16_t* map);
// IRGBPalette for the CGA colour set and background in use.
void SaveCGAMap();
// IRGBPalette black and white.
void SaveHRBWMap();
void SaveHercMap();

}  // namespace kalido
