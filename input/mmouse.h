// The binding to a Microsoft-compatible mouse driver (interrupt 0x33). The
// driver's horizontal unit is 1/RES pixel.
#pragma once

#include <cstdint>

namespace kalido {

// Non-zero if a driver is installed and reports a mouse (resets it).
int16_t MSISMOUS();
// Position in pixels and the buttons.
int16_t MSRDMOUSE(int16_t* x, int16_t* y);
// Mickeys per 8 units, horizontally and vertically.
void MSSETMIC(int16_t h, int16_t v);
// Horizontal range x0 ... x1 (driver units), vertical y0 ... y1.
void MSMOUSLM(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Puts the driver's pointer at pixel (x, y).
void MSSETCURSOR(int16_t x, int16_t y);

}  // namespace kalido
