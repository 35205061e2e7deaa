// Palette hardware: the Tandy palette registers and the CGA colour sets.
#pragma once

#include <cstdint>

namespace kalido {

extern int16_t curFg;  // CGA colour set in 4-colour mode: 0 green/red/yellow, 1 cyan/magenta/white
extern int16_t curBg;  // CGA background colour 0 ... 15
// The IRGB code of each pixel value (the Tandy registers as the program
// keeps them; all 0 until the palette editor fills them).
extern uint8_t palette[16];

// Tandy palette register reg = value (selected, written, deselected), with
// no interrupt in between.
void SETPALREG(int16_t reg, int16_t value);
// All 16 registers from values[0 ... 15], starting at a vertical retrace.
void setpalette(const uint8_t* values);
// BIOS colour palette: id 0 background (bit 4 intensified), id 1 colour set.
void setcpalette(int16_t id, int16_t value);
// In the Tandy mode, register i = v, kept in palette and, as RGB, in the
// colour map pictures are saved with; nothing in the other modes.
void SetPaletteReg(int16_t i, int16_t v);

}  // namespace kalido
