// The drawing tools' set-ups and the user abort every long drawing polls.
#pragma once

#include <cstdint>

namespace kalido {

// Non-zero once the user has aborted the drawing in progress (space bar).
// TODO: never aborts yet; the keyboard poll and the take-back of what was
// drawn come with the drawing tools.
int16_t CheckAbort();

// Set once a user abort (or a runaway drawing) has stopped the drawing in
// progress; cleared when the next gesture starts.
// TODO: only the flag so far; the interaction-mode machine acts on it.
extern int16_t abortFlag;

// 1 while the pointer is in the paint window.
// TODO: only the flag so far; the paint window's enter and leave events
// set it once the interaction-mode machine exists.
extern int16_t inside;

struct Window;
// The mouse procedure of the paint views.
// TODO: stand-in until the interaction-mode machine exists: the view shows
// its cursor when the pointer comes in and moves it with the pointer.
int16_t mainMproc(Window* w, int16_t code, int16_t button, int16_t x, int16_t y);

}  // namespace kalido
