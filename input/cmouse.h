// The program's own driver for the colour mouse, an absolute device on the
// game port: answers the mouse-driver calls on interrupt 0x33 and samples
// the port from the timer interrupt.
#pragma once

#include <cstdint>

namespace kalido {

// flag 0 installs the driver, 1 or more removes it.
void CMouse(int16_t flag);
// 1 while the driver is installed.
int16_t CMouseInstalled();

}  // namespace kalido
