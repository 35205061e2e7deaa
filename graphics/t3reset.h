// The Tandy 1000's 16-colour set-up, run before BIOS mode 9.
#pragma once

namespace kalido {

// CRTC registers R0-R15 for the mode, then the mode control and colour select.
void T3RESET();

}  // namespace kalido
