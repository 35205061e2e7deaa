// The resident Microsoft-compatible mouse driver (interrupt 0x33):
// functions 0 reset, 3 position and buttons, 4 set position, 7 and 8
// ranges, 12 event routine, 15 mickey ratio.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

class Mouse {
public:
    explicit Mouse(Machine& m);
    // Puts the driver on vector 0x33 when the configuration has one; the
    // vector stays 0000:0000 otherwise.
    void Install();

    // Host pointer at screen pixel (x, y) of the display as shown now.
    void SetPointer(int x, int y);
    // Relative motion in mickeys.
    void Motion(int dx, int dy);
    void SetButtons(uint8_t buttons);

    // The driver's position in its own units.
    int x() const;
    int y() const;

private:
    void Service(Regs& r);

    Machine& m_;
};

}  // namespace platform
