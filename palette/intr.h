// The timer-tick hook that drives colour cycling and the DOS critical-error
// handler that records disk errors for the next file message.
#pragma once

#include <cstdint>

namespace kalido {

// Points the critical-error vector at CRIT_ERR.
void install_crit();
// The pending critical-error code, then none (0xFFFF) again.
uint16_t GetCritErr();
// Hooks the user timer tick (vector 0x1C) for colour cycling.
void StartIntr();
// Gives the user timer tick back to the BIOS's do-nothing return.
void StopIntr();

}  // namespace kalido
