// Channel 0 of the programmable interval timer (ports 0x40 and 0x43): the
// 18.2 Hz tick's source and the fine clock the game-port drivers time with.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

class Pit {
public:
    explicit Pit(Machine& m);
    void Install();  // channel 0 in mode 3 with a reload of 65536, as the BIOS leaves it

    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);
    bool OwnsPort(uint16_t port) const { return port >= 0x40 && port <= 0x43; }

    // Clocks between two timer interrupts (the reload value).
    uint32_t PeriodClocks() const;
    // The counter's value now, as a latch would read it.
    uint16_t Count() const;

private:
    Machine& m_;
};

}  // namespace platform
