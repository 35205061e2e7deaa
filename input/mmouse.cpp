/*
 * Wraps interrupt 0x33 calls in registers, shifting x by LGRES between picture pixels and driver
 * units.
 */
#include "input/mmouse.h"

#include "graphics/cgraph.h"
#include "platform/machine.h"

namespace kalido {

namespace {

platform::Regs MouseCall(uint16_t fn, uint16_t cx = 0, uint16_t dx = 0) {
    platform::Regs r;
    r.ax = fn;
    r.cx = cx;
    r.dx = dx;
    platform::Int86(0x33, r);
    return r;
}

}  // namespace

int16_t MSISMOUS() {
    platform::Regs r;
    // Checked before the reset call, which needs a handler behind the vector.
    r.ax = 0x3533;  // DOS: get the vector
    platform::Int86(0x21, r);
    if (r.bx == 0) return 0;  // no driver has hooked the vector
    return int16_t(MouseCall(0).ax);
}

int16_t MSRDMOUSE(int16_t* x, int16_t* y) {
    const platform::Regs r = MouseCall(3);
    *x = int16_t(r.cx >> LGRES);
    *y = int16_t(r.dx);
    // Drops the middle button's bit 2, so callers get 0 to 3.
    return int16_t(r.bx & 3);
}

void MSSETMIC(int16_t h, int16_t v) { MouseCall(0x0F, uint16_t(h), uint16_t(v)); }

void MSMOUSLM(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    MouseCall(7, uint16_t(x0), uint16_t(x1));
    MouseCall(8, uint16_t(y0), uint16_t(y1));
}

// Inverse of MSRDMOUSE's shift: with LGRES 1, x 100 is sent as 200.
void MSSETCURSOR(int16_t x, int16_t y) { MouseCall(4, uint16_t(x << LGRES), uint16_t(y)); }

}  // namespace kalido
