#include "input/joystick.h"

namespace kalido {

// TODO: stand-in until the game-port driver exists: the stick never moves.
int16_t JRDMOUSE(int16_t*, int16_t*) { return 0; }
void JSETCURSOR(int16_t, int16_t) {}

}  // namespace kalido
