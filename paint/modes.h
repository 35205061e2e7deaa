// The drawing tools' set-ups and the user abort every long drawing polls.
#pragma once

#include <cstdint>

namespace kalido {

// Non-zero once the user has aborted the drawing in progress (space bar).
// TODO: never aborts yet; the keyboard poll and the take-back of what was
// drawn come with the drawing tools.
int16_t CheckAbort();

}  // namespace kalido
