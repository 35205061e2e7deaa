// The pens and the current brush.
#pragma once

#include <cstdint>

namespace kalido {

// The current pen: -1 custom brush, 0 single pixel, 0x1000 + size round,
// 0x2000 + size square, 0x3000 + number dotted.
// TODO: only the value so far; choosing pens comes with the pen module.
extern int16_t curpen;

}  // namespace kalido
