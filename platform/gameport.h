// The game port at 0x201: a write fires the four one-shots; each axis bit
// reads 1 until a time proportional to its position has passed. Bits 4-7
// are the buttons, 0 while pressed. Fed by a host stick, or by the host
// pointer as an absolute device (the colour mouse).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace platform {

class GamePort {
public:
    explicit GamePort(Machine& m);
    void Install();

    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);
    bool OwnsPort(uint16_t port) const { return port == 0x201; }

    // Stick A: axes -100 ... 100, buttons bit 0 and 1 (1 = pressed).
    void SetStick(int x, int y, uint8_t buttons);
    // The host pointer at (x, y) of a screen `width` x `height`, buttons bit 0 left, bit 1 right.
    void SetPointer(int x, int y, int width, int height);
    void SetPointerButtons(uint8_t buttons);
    // An unplugged stick: the axis bits never fall.
    void SetUnplugged(bool unplugged);

    // One-shot time of each axis of stick A, in PIT clocks.
    uint32_t AxisClocks(int axis) const;
    // An axis of stick A fired by the last write has yet to fall (never true
    // of an unplugged stick, whose axes do not fall at all).
    bool OneShotsRunning() const;

private:
    bool UsesStick() const;
    uint8_t ButtonsPressed() const;  // bit 0 first, bit 1 second button of stick A

    Machine& m_;
    std::optional<uint64_t> fired_at_;  // clock of the last write; none before the first
    double pointer_frac_[2] = {0.5, 0.5};  // pointer position as a fraction of the screen
    uint8_t pointer_buttons_ = 0;
    int stick_[2] = {0, 0};
    uint8_t stick_buttons_ = 0;
    bool stick_seen_ = false;
    bool unplugged_ = false;
};

}  // namespace platform
