/*
 * Switches a Hercules card to graphics through its ports, with the display kept off until timing
 * and memory are ready.
 */
#include "graphics/herc.h"

#include <cstdint>

#include "platform/machine.h"
#include "shell/basics.h"

namespace kalido {

namespace {
constexpr uint8_t kHercCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                   0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
}  // namespace

void HERCGFX() {
    platform::Out(0x3BF, 3);
    // Display off while the timing changes.
    platform::Out(0x3B8, 2);
    for (uint8_t r = 0; r < 12; ++r) {
        platform::Out(0x3B4, r);
        platform::Out(0x3B5, kHercCrtc[r]);
    }
    // 0x4000 words cover the 32 KB first page.
    fillw(0xB000, 0, 0x4000, 0);
    platform::Out(0x3B8, 0x0A);
}

}  // namespace kalido
