// The pointer's picture coordinates in the menu bar.
#pragma once

#include <cstdint>

namespace kalido {

// Shows two numbers at the right end of the menu bar.
// TODO: the coordinate display is still to come; nothing is shown yet.
void DispXY(int16_t x, int16_t y);
// Takes the coordinate display off the menu bar.
// TODO: the coordinate display is still to come; nothing to clear yet.
void ClearXY();

}  // namespace kalido
