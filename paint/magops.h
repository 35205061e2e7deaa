// Paint operations on the views and the brush trajectories.
#pragma once

#include <cstdint>

namespace kalido {

// Screen position of picture point (0, 0) in the main view.
// TODO: only the values so far; the paint views set them when the current
// view changes once they exist.
extern int16_t xorg, yorg;

}  // namespace kalido
