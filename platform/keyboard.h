// The keyboard: the controller's data port 0x60, the keyboard interrupt
// (vector 9, which the BIOS handler turns into keystrokes in the BIOS
// buffer) and the BIOS keyboard service (interrupt 0x16).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/machine.h"

namespace platform {

// Shift-flag bits at 0040:0017.
constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40, kInsert = 0x80;

// Scan codes (set 1) of the keys hosts and scripts name.
namespace scan {
constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Ctrl = 0x1D,
                  LShift = 0x2A, RShift = 0x36, Alt = 0x38, Space = 0x39, CapsLock = 0x3A,
                  F1 = 0x3B, F10 = 0x44, NumLock = 0x45, ScrollLock = 0x46, Home = 0x47,
                  Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F, Down = 0x50,
                  PgDn = 0x51, Insert = 0x52, Delete = 0x53;
}

// A key of the US layout that produces a character, and whether Shift is
// needed for it: 'a' -> {0x1E, false}, 'A' and '+' need Shift.
struct CharKey {
    uint8_t scan = 0;
    bool shift = false;
};
std::optional<CharKey> KeyForChar(char c);
// Names of the non-character keys as scripts write them: Esc Enter Tab
// Backspace Delete Insert Up Down Left Right PgUp PgDn Home End F1 ... F10
// Space Shift Ctrl Alt CapsLock NumLock ScrollLock (case-insensitive).
// `extended` is set for the grey cursor keys.
std::optional<KeyEvent> KeyForName(const std::string& name);

class Keyboard {
public:
    explicit Keyboard(Machine& m);
    void Install();  // vectors 9 and 0x16, empty buffer, flags clear

    // A key transition from the host, delivered at the next platform call.
    void HostKey(const KeyEvent& e);
    bool HasPending() const { return !pending_.empty(); }
    // Latches the next scan code into port 0x60 and raises the keyboard
    // interrupt (vector 9). Called by the machine when interrupts are on.
    void DeliverNext();

    uint8_t In(uint16_t port);   // 0x60 data, 0x61 control
    void Out(uint16_t port, uint8_t value);
    bool OwnsPort(uint16_t port) const { return port == 0x60 || port == 0x61 || port == 0x64; }

    // The BIOS buffer, for tests: the keystroke words waiting.
    int Waiting() const;

private:
    void BiosInt9(Regs& r);
    void BiosInt16(Regs& r);

    Machine& m_;
    std::deque<KeyEvent> pending_;
    uint8_t port60_ = 0;
    uint8_t port61_ = 0;
    bool extended_prefix_ = false;
};

}  // namespace platform
