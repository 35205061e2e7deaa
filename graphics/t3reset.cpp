/*
 * Loads the sixteen table values through SETGREG in index order, R0 first, and only then writes
 * the ports at 0x3D8 and 0x3D9.
 */
#include "graphics/t3reset.h"

#include <cstdint>

#include "graphics/gr.h"
#include "platform/machine.h"

namespace kalido {

namespace {
constexpr uint8_t kTandyCrtc[16] = {0x71, 0x50, 0x5A, 0x0A, 0x3F, 0x06, 0x32, 0x38,
                                    0x02, 0x03, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
}  // namespace

void T3RESET() {
    for (int16_t r = 0; r < 16; ++r) SETGREG(r, kTandyCrtc[r]);
    platform::Out(0x3D8, 0x2B);
    platform::Out(0x3D9, 0x30);
}

}  // namespace kalido
