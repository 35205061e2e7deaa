// Keys as a joystick: a keyboard-interrupt handler that turns the keys
// around K into stick velocity and buttons.
#pragma once

#include <cstdint>

namespace kalido {

// The keys may act as a joystick (set by the joystick option).
extern int16_t KeyBeJoy;

}  // namespace kalido
