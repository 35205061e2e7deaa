// The Hercules graphics set-up.
#pragma once

namespace kalido {

// Graphics with the second page allowed, the 720 x 348 CRTC timing, the
// first page cleared, then the display on showing page 0.
void HERCGFX();

}  // namespace kalido
