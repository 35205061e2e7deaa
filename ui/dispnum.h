// The coordinate display: two numbers at the right end of the menu bar,
// the pointer's picture position or the size of a shape being dragged.
#pragma once

#include <cstdint>

namespace kalido {

// The two values last shown.
extern int16_t shownX, shownY;

// Shows x and y unless they are the values shown already.
void DispXY(int16_t x, int16_t y);
// Draws the values shown again, while the menu bar is up.
void RefreshXY();
// Wipes the coordinate area to white, while the menu bar is up.
void ClearXY();
// value right-aligned in `width` characters (at most 15) at (x, y) on the
// screen, black on white.
void DispNum(int16_t value, int16_t x, int16_t y, int16_t width);
// Right-aligns the digits in source into width characters of target (plus
// its NUL), a minus sign before them when negative and there is room;
// digits beyond the width are dropped from the right. The padding.
int16_t strpad(const char* source, char* target, int16_t width, int16_t negative);
// A string black on white at (x, y) on the screen.
void DispS(const char* s, int16_t x, int16_t y);

}  // namespace kalido
