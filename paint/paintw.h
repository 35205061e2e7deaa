// Paint mode, colours, grid and the right-button eraser.
#pragma once

#include <cstdint>

namespace kalido {

// 1 from a right-button press to its release: everything paints in the
// background colour.
// TODO: only the flag so far; TempErase / ClearErase and the paint modes
// that set it are still to come.
extern int16_t erasing;

// The background colour: what erasing paints and what fills the spare
// pixels of a brush.
// TODO: only the value so far; choosing it comes with the colour commands.
extern int16_t curbgcol;

}  // namespace kalido
