#include "input/cmouse.h"

namespace kalido {

// TODO: stand-in until the colour-mouse driver exists.
void CMouse(int16_t) {}
int16_t CMouseInstalled() { return 0; }

}  // namespace kalido
