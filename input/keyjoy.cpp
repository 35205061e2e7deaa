#include "input/keyjoy.h"

namespace kalido {

// TODO: the keyboard-joystick handler itself is still to come.
int16_t KeyBeJoy = 0;

}  // namespace kalido
