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
    void Reset();
    // Moves to (x, y) clamped to the range; returns the event bit for a move.
    uint16_t MoveTo(int x, int y);
    // Calls the event routine when one of `events` is in its mask.
    void Raise(uint16_t events);

    Machine& m_;
    int x_ = 0, y_ = 0;
    int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
    int mickeys_per_8_x_ = 8, mickeys_per_8_y_ = 16;
    int remainder_x_ = 0, remainder_y_ = 0;   // eighths of mickeys not yet moved
    int16_t mickey_count_x_ = 0, mickey_count_y_ = 0;  // all motion since the reset
    uint8_t buttons_ = 0;
    uint16_t event_mask_ = 0;
    FarAddr event_routine_;
};

}  // namespace platform
