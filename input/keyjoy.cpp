#include "input/keyjoy.h"

#include <cstring>

#include "input/joystick.h"
#include "shell/dosfuns.h"

namespace kalido {

int16_t KeyBeJoy = 0;

namespace {

// The keys around K; y grows downwards.
struct DirKey {
    uint8_t scan;
    int8_t dx, dy;
};
constexpr DirKey kDirKeys[] = {
    {0x16, -63, -63}, {0x17, 0, -63}, {0x18, 63, -63},  // U I O
    {0x24, -63, 0},   {0x26, 63, 0},                     // J   L
    {0x32, -63, 63},  {0x33, 0, 63},  {0x34, 63, 63},   // M , .
};
constexpr uint8_t kFirstButton[] = {0x52, 0x55, 0x2B};
constexpr uint8_t kSecondButton[] = {0x2C, 0x53};
constexpr uint8_t kSlowKey = 0x1F;

constexpr uint8_t kCtrlKey = 0x1D;
// Ctrl makes another key of the one pressed, which no table holds: Ctrl and
// a letter stays a command.
constexpr uint16_t kCtrlCode = 0x80;
constexpr uint8_t kReleaseBit = 0x80;
constexpr uint8_t kPrefixE0 = 0xE0, kPrefixE1 = 0xE1;
// A fresh press moves slowly for a few reads, so that a tap places the
// pointer finely.
constexpr int kStartReads = 6;

bool held[128] = {};       // by scan code: a key taken and not yet released
bool ctrlDown = false;
bool afterPrefix = false;  // the previous code was E0 or E1
int readsSincePress = kStartReads;
bool installed = false;
platform::FarAddr oldInt9;

template <size_t N>
bool InTable(const uint8_t (&table)[N], uint16_t code) {
    for (uint8_t k : table) {
        if (k == code) return true;
    }
    return false;
}

bool IsDirKey(uint16_t code) {
    for (const DirKey& k : kDirKeys) {
        if (k.scan == code) return true;
    }
    return false;
}

bool Takes(uint16_t code) {
    return IsDirKey(code) || InTable(kFirstButton, code) || InTable(kSecondButton, code) || code == kSlowKey;
}

template <size_t N>
bool AnyHeld(const uint8_t (&table)[N]) {
    for (uint8_t k : table) {
        if (held[k]) return true;
    }
    return false;
}

// Decides on one code from the keyboard; true if it is ours.
bool TakeCode(uint8_t code) {
    if (code == kPrefixE0 || code == kPrefixE1) {
        afterPrefix = true;
        return false;
    }
    const uint8_t key = code & 0x7F;
    const bool release = code & kReleaseBit;
    const bool prefixed = afterPrefix;
    afterPrefix = false;
    if (key == kCtrlKey) {
        ctrlDown = !release;
        return false;
    }
    // The grey duplicates stay the BIOS's: it has seen their prefix.
    if (prefixed || !KeyBeJoy) return false;
    if (release) {
        // Also when Ctrl went down meanwhile: no key may stay held for ever.
        const bool was = held[key];
        held[key] = false;
        return was;
    }
    if (!Takes(uint16_t(key + (ctrlDown ? kCtrlCode : 0)))) return false;
    if (IsDirKey(key) && !held[key]) readsSincePress = 0;
    held[key] = true;
    return true;
}

void Acknowledge() {
    // Tell the keyboard the code was taken, and the interrupt controller
    // that the interrupt is over: the BIOS handler would have.
    const uint8_t control = platform::In(0x61);
    platform::Out(0x61, uint8_t(control | 0x80));
    platform::Out(0x61, control);
    platform::Out(0x20, 0x20);
}

}  // namespace

int16_t KeyJoyWanted() {
    const char* v = GetEnv("KALKEYJOY");
    return v && std::strcmp(v, "1") == 0;
}

void KBINT(platform::Regs& r) {
    if (TakeCode(platform::In(0x60))) {
        Acknowledge();
        return;
    }
    if (!oldInt9.IsNull()) platform::CallFar(oldInt9, r);
}

void INSTALLK() {
    if (installed) return;
    std::memset(held, 0, sizeof held);
    ctrlDown = afterPrefix = false;
    readsSincePress = kStartReads;
    oldInt9 = GetVect(9);
    SetVect(9, platform::MakeFarProc(KBINT));
    installed = true;
}

void RESTOREK() {
    if (!installed) return;
    SetVect(9, oldInt9);
    installed = false;
    std::memset(held, 0, sizeof held);
}

int16_t KeyJoyInstalled() { return installed; }

void KEYJOY() {
    int sx = 0, sy = 0;
    bool any = false;
    for (const DirKey& k : kDirKeys) {
        if (!held[k.scan]) continue;
        if (!any) {
            sx = k.dx;
            sy = k.dy;
        } else {
            // Two keys held point between them, no faster than one.
            sx = (sx + k.dx) >> 1;
            sy = (sy + k.dy) >> 1;
        }
        any = true;
    }
    if (!any) return;
    int shift = held[kSlowKey] ? 3 : 1;
    if (readsSincePress < kStartReads) {
        shift += 2;
        ++readsSincePress;
    }
    JOYX = int8_t((sx * 2) >> shift);
    JOYY = int8_t((sy * 2) >> shift);
}

int16_t KEYBTNS() { return int16_t((AnyHeld(kFirstButton) ? 1 : 0) | (AnyHeld(kSecondButton) ? 2 : 0)); }

}  // namespace kalido
