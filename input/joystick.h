// The program's own joystick driver: times the game port's one-shots with
// the interval timer, calibrates on the stick's rest position at the first
// read and turns deflection into pointer velocity.
#pragma once

#include <cstdint>

namespace kalido {

// The read routine of device 1: moves the virtual pointer by this read's
// velocity; returns the buttons.
int16_t JRDMOUSE(int16_t* x, int16_t* y);
// The next read continues from pixel (x, y).
void JSETCURSOR(int16_t x, int16_t y);

}  // namespace kalido
