// Paint mode, colours, grid and the right-button eraser.
#pragma once

#include <cstdint>

namespace kalido {

// 1 from a right-button press to its release: everything paints in the
// background colour.
// TODO: only the flag so far; TempErase / ClearErase and the paint modes
// that set it are still to come.
extern int16_t erasing;

}  // namespace kalido
