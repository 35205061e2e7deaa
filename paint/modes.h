// The drawing tools' set-ups and the user abort every long drawing polls.
#pragma once

#include <cstdint>

namespace kalido {

// Non-zero once the user has aborted the drawing in progress (space bar).
// TODO: never aborts yet; the keyboard poll and the take-back of what was
// drawn come with the drawing tools.
int16_t CheckAbort();

// 1 while the pointer is in the paint window.
// TODO: only the flag so far; the paint window's enter and leave events
// set it once the interaction-mode machine exists.
extern int16_t inside;

}  // namespace kalido
