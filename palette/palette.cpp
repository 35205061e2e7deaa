#include "palette/palette.h"

#include "graphics/color.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"

namespace kalido {

int16_t curFg = 1;
int16_t curBg = 0;
uint8_t palette[16] = {};

void SETPALREG(int16_t reg, int16_t value) {
    // Select, data and deselect as one: a cycling tick in between would
    // deselect, and our value would land in a gate array control register.
    // Inside the tick itself the timer is still in service, so turning
    // interrupts back on lets nothing in early.
    platform::Cli();
    platform::Out(0x3DA, uint8_t(0x10 + reg));
    platform::Out(0x3DE, uint8_t(value));
    // Deselect, or the display stays blanked.
    platform::Out(0x3DA, 0);
    platform::Sti();
}

void setpalette(const uint8_t* values) {
    WAITVERT();
    for (int16_t i = 0; i < 16; ++i) SETPALREG(i, values[i]);
}

void setcpalette(int16_t id, int16_t value) {
    platform::Regs r;
    r.set_ah(0x0B);
    r.set_bh(uint8_t(id));
    r.set_bl(uint8_t(value));
    platform::Int86(0x10, r);
}

void SetPaletteReg(int16_t i, int16_t v) {
    if (curGrMode != 9 || i < 0 || i > 15) return;
    palette[i] = uint8_t(v);
    SETPALREG(i, v);
    const RgbEntry& rgb = irgbtab[v & 15];
    for (int k = 0; k < 4; ++k) IRGBPalette[i][k] = rgb[k];
}

}  // namespace kalido
