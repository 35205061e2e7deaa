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
    // The count written last, as the counter sees it (1 ... 65536).
    uint32_t Reload() const { return reload_ ? reload_ : 0x10000; }
    uint8_t NextByte(uint16_t value);  // low or high byte, by the access mode and read toggle

    Machine& m_;
    uint8_t mode_ = 3;
    uint8_t access_ = 3;         // 1 low byte only, 2 high byte only, 3 low then high
    uint16_t reload_ = 0;        // 0 means 65536
    uint64_t loaded_at_ = 0;     // clock at which the reload took effect
    bool read_high_next_ = false;
    bool write_high_next_ = false;
    uint8_t pending_low_ = 0;    // low byte of a reload whose high byte is still to come
    bool latched_ = false;
    uint16_t latch_ = 0;
};

}  // namespace platform
