// The ROM BIOS: power-on contents of the BIOS data area and the vector
// table, the timer tick (vectors 8 and 0x1C), equipment (0x11), memory
// size (0x12), time of day (0x1A), the do-nothing return at F000:FF53 and
// the 8 x 8 character patterns at F000:FA6E.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

// BIOS data area offsets (segment 0x40).
constexpr uint16_t kBdaEquipment = 0x10;
constexpr uint16_t kBdaMemoryKb = 0x13;
constexpr uint16_t kBdaShiftFlags = 0x17;
constexpr uint16_t kBdaShiftFlags2 = 0x18;
constexpr uint16_t kBdaKbHead = 0x1A;
constexpr uint16_t kBdaKbTail = 0x1C;
constexpr uint16_t kBdaKbBuffer = 0x1E;     // 16 words up to 0x3E
constexpr uint16_t kBdaVideoMode = 0x49;
constexpr uint16_t kBdaColumns = 0x4A;
constexpr uint16_t kBdaCursorPos = 0x50;    // 8 pages of (column, row)
constexpr uint16_t kBdaCrtcPort = 0x63;
constexpr uint16_t kBdaCrtMode = 0x65;
constexpr uint16_t kBdaCrtPalette = 0x66;
constexpr uint16_t kBdaTicks = 0x6C;        // dword
constexpr uint16_t kBdaMidnight = 0x70;
constexpr uint16_t kBdaPrinterTimeout = 0x78;
constexpr uint16_t kBdaKbStart = 0x80;      // the keystroke buffer's bounds
constexpr uint16_t kBdaKbEnd = 0x82;

class Bios {
public:
    explicit Bios(Machine& m);
    // Fills the vector table with the BIOS's entries, the data area and the
    // ROM (font, do-nothing return). Runs before the other devices install.
    void Install();

    uint32_t ticks() const;   // the tick count at 0040:006C

private:
    void TimerTick(Regs& r);  // interrupt 8
    void Equipment(Regs& r);  // interrupt 0x11
    void MemorySize(Regs& r); // interrupt 0x12
    void TimeOfDay(Regs& r);  // interrupt 0x1A

    Machine& m_;
};

// The 8 x 8 patterns of codes 0-127, top row first, bit 7 leftmost.
extern const uint8_t kRomFont[128][8];

}  // namespace platform
