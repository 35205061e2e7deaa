#include "platform/bios.h"

#include <cstring>

namespace platform {

namespace {

// ROM entry points, at the addresses a PC BIOS keeps them.
constexpr FarAddr kIretEntry{kRomSeg, kIretOff};
constexpr FarAddr kTimerEntry{kRomSeg, 0xFEA5};
constexpr FarAddr kEquipmentEntry{kRomSeg, 0xF84D};
constexpr FarAddr kMemorySizeEntry{kRomSeg, 0xF841};
constexpr FarAddr kTimeOfDayEntry{kRomSeg, 0xFE6E};

constexpr uint16_t kBdaPrinterPorts = 0x08;

// Floppies present, 80 x 25 colour, two floppy drives, a game port, two
// printers. Bit 8 is set so that clearing it and putting it back shows.
constexpr uint16_t kEquipment = 0x9161;
constexpr uint16_t kEquipGamePort = 0x1000;
constexpr uint16_t kEquipFloppies = 0x0001, kEquipDriveCount = 0x00C0;  // the count less one, bits 6-7

// The equipment word of the machine the configuration describes.
uint16_t EquipmentOf(const Config& c) {
    uint16_t w = c.game_port ? kEquipment : uint16_t(kEquipment & ~kEquipGamePort);
    w = uint16_t(w & ~(kEquipFloppies | kEquipDriveCount));
    if (c.floppy_drives > 0) w = uint16_t(w | kEquipFloppies | ((c.floppy_drives - 1) << 6));
    return w;
}

constexpr uint16_t kPrinterPorts[2] = {0x378, 0x278};
constexpr uint8_t kPrinterTimeout = 20;

// The tick count runs from midnight: 0x1800B0 ticks make 24 hours.
constexpr uint32_t kTicksPerDay = 0x1800B0;

uint32_t PeekD(uint16_t seg, uint16_t off) {
    return PeekW(seg, off) | uint32_t(PeekW(seg, uint16_t(off + 2))) << 16;
}
void PokeD(uint16_t seg, uint16_t off, uint32_t v) {
    PokeW(seg, off, uint16_t(v));
    PokeW(seg, uint16_t(off + 2), uint16_t(v >> 16));
}

}  // namespace

Bios::Bios(Machine& m) : m_(m) {}

void Bios::Install() {
    m_.PlaceCode(kIretEntry, [](Regs&) {});
    for (int n = 0; n < 256; ++n) m_.SetVector(uint8_t(n), kIretEntry);

    m_.PlaceCode(kTimerEntry, [this](Regs& r) { TimerTick(r); });
    m_.PlaceCode(kEquipmentEntry, [this](Regs& r) { Equipment(r); });
    m_.PlaceCode(kMemorySizeEntry, [this](Regs& r) { MemorySize(r); });
    m_.PlaceCode(kTimeOfDayEntry, [this](Regs& r) { TimeOfDay(r); });
    m_.SetVector(8, kTimerEntry);
    m_.SetVector(0x11, kEquipmentEntry);
    m_.SetVector(0x12, kMemorySizeEntry);
    m_.SetVector(0x1A, kTimeOfDayEntry);

    PokeW(kBiosDataSeg, kBdaEquipment, EquipmentOf(m_.config()));
    PokeW(kBiosDataSeg, kBdaMemoryKb, m_.config().memory_kb);
    for (int i = 0; i < 2; ++i) {
        PokeW(kBiosDataSeg, uint16_t(kBdaPrinterPorts + 2 * i), kPrinterPorts[i]);
        Poke(kBiosDataSeg, uint16_t(kBdaPrinterTimeout + i), kPrinterTimeout);
    }
    PokeW(kBiosDataSeg, kBdaKbStart, kBdaKbBuffer);
    PokeW(kBiosDataSeg, kBdaKbEnd, uint16_t(kBdaKbBuffer + 32));
    PokeW(kBiosDataSeg, kBdaKbHead, kBdaKbBuffer);
    PokeW(kBiosDataSeg, kBdaKbTail, kBdaKbBuffer);
    PokeD(kBiosDataSeg, kBdaTicks, 0);
    Poke(kBiosDataSeg, kBdaMidnight, 0);

    std::memcpy(MemPtr(kRomSeg, kFontOff), kRomFont, sizeof kRomFont);
}

uint32_t Bios::ticks() const { return PeekD(kBiosDataSeg, kBdaTicks); }

void Bios::TimerTick(Regs&) {
    uint32_t t = ticks() + 1;
    if (t >= kTicksPerDay) {
        t = 0;
        Poke(kBiosDataSeg, kBdaMidnight, 1);
    }
    PokeD(kBiosDataSeg, kBdaTicks, t);
    // The user tick gets registers of its own, as after the BIOS saved them.
    Regs user;
    m_.CallVector(0x1C, user);
}

void Bios::Equipment(Regs& r) { r.ax = PeekW(kBiosDataSeg, kBdaEquipment); }

void Bios::MemorySize(Regs& r) { r.ax = PeekW(kBiosDataSeg, kBdaMemoryKb); }

void Bios::TimeOfDay(Regs& r) {
    switch (r.ah()) {
    case 0: {
        const uint32_t t = ticks();
        r.cx = uint16_t(t >> 16);
        r.dx = uint16_t(t);
        r.set_al(Peek(kBiosDataSeg, kBdaMidnight));
        Poke(kBiosDataSeg, kBdaMidnight, 0);
        // A loop waiting for the next tick lets the host sleep until it comes.
        m_.NotePollAnswer(PollKind::Ticks, t);
        break;
    }
    case 1:
        PokeD(kBiosDataSeg, kBdaTicks, uint32_t(r.cx) << 16 | r.dx);
        Poke(kBiosDataSeg, kBdaMidnight, 0);
        break;
    default:
        break;
    }
}

}  // namespace platform
