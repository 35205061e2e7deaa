#include "platform/keyboard.h"

#include <cctype>

#include "platform/bios.h"

namespace platform {

namespace {

// How a key behaves in the BIOS keyboard handler.
enum class KeyKind : uint8_t {
    Plain,     // one keystroke word per shift state
    Letter,    // Plain, but Caps Lock swaps its normal and shifted words
    Keypad,    // cursor word, or its digit when Num Lock XOR Shift; a grey twin exists
    Modifier,  // Shift, Ctrl, Alt: held state only
    Toggle,    // Caps, Num and Scroll Lock: flip on each press
};

// One key of the US layout. Words are scan << 8 | ASCII, 0 where the shift
// state gives no keystroke. For Keypad keys `normal` is the cursor word and
// `shifted` the digit word. This one table serves the keyboard interrupt and
// the hosts' look-ups, so the two can never disagree.
struct KeyDef {
    uint8_t scan = 0;
    const char* name = nullptr;  // as scripts write it; null for keys known by their character
    KeyKind kind = KeyKind::Plain;
    uint16_t normal = 0, shifted = 0, ctrl = 0, alt = 0;
    uint8_t flag = 0;  // Modifier and Toggle: the bit at 0040:0017
};

constexpr uint16_t W(uint8_t scan, uint8_t ascii) { return uint16_t(scan << 8 | ascii); }

constexpr KeyDef Plain(uint8_t scan, char normal, char shifted, uint16_t ctrl = 0, uint16_t alt = 0) {
    return {scan, nullptr, KeyKind::Plain, W(scan, uint8_t(normal)), W(scan, uint8_t(shifted)), ctrl, alt, 0};
}

constexpr KeyDef Named(uint8_t scan, const char* name, uint8_t normal, uint8_t shifted, uint16_t ctrl,
                       uint16_t alt) {
    return {scan, name, KeyKind::Plain, W(scan, normal), W(scan, shifted), ctrl, alt, 0};
}

constexpr KeyDef Letter(uint8_t scan, char lower) {
    return {scan,
            nullptr,
            KeyKind::Letter,
            W(scan, uint8_t(lower)),
            W(scan, uint8_t(lower - 'a' + 'A')),
            W(scan, uint8_t(lower - 'a' + 1)),
            W(scan, 0),
            0};
}

// F1-F10 have their own scan codes with Shift, Ctrl and Alt.
constexpr KeyDef Function(uint8_t scan, const char* name) {
    const int i = scan - 0x3B;
    return {scan, name, KeyKind::Plain, W(scan, 0), W(uint8_t(0x54 + i), 0), W(uint8_t(0x5E + i), 0),
            W(uint8_t(0x68 + i), 0), 0};
}

constexpr KeyDef Pad(uint8_t scan, const char* name, char digit, uint16_t ctrl) {
    return {scan, name, KeyKind::Keypad, uint16_t(name ? W(scan, 0) : 0), W(scan, uint8_t(digit)), ctrl, 0, 0};
}

constexpr KeyDef Mod(uint8_t scan, const char* name, KeyKind kind, uint8_t flag) {
    return {scan, name, kind, 0, 0, 0, 0, flag};
}

constexpr KeyDef kKeys[] = {
    Named(0x01, "Esc", 0x1B, 0x1B, W(0x01, 0x1B), 0),
    Plain(0x02, '1', '!', 0, W(0x78, 0)),
    Plain(0x03, '2', '@', W(0x03, 0), W(0x79, 0)),
    Plain(0x04, '3', '#', 0, W(0x7A, 0)),
    Plain(0x05, '4', '$', 0, W(0x7B, 0)),
    Plain(0x06, '5', '%', 0, W(0x7C, 0)),
    Plain(0x07, '6', '^', W(0x07, 0x1E), W(0x7D, 0)),
    Plain(0x08, '7', '&', 0, W(0x7E, 0)),
    Plain(0x09, '8', '*', 0, W(0x7F, 0)),
    Plain(0x0A, '9', '(', 0, W(0x80, 0)),
    Plain(0x0B, '0', ')', 0, W(0x81, 0)),
    Plain(0x0C, '-', '_', W(0x0C, 0x1F), W(0x82, 0)),
    Plain(0x0D, '=', '+', 0, W(0x83, 0)),
    Named(0x0E, "Backspace", 0x08, 0x08, W(0x0E, 0x7F), 0),
    Named(0x0F, "Tab", 0x09, 0x00, 0, 0),  // Shift+Tab is the back-tab word 0x0F00
    Letter(0x10, 'q'), Letter(0x11, 'w'), Letter(0x12, 'e'), Letter(0x13, 'r'), Letter(0x14, 't'),
    Letter(0x15, 'y'), Letter(0x16, 'u'), Letter(0x17, 'i'), Letter(0x18, 'o'), Letter(0x19, 'p'),
    Plain(0x1A, '[', '{', W(0x1A, 0x1B)),
    Plain(0x1B, ']', '}', W(0x1B, 0x1D)),
    Named(0x1C, "Enter", 0x0D, 0x0D, W(0x1C, 0x0A), 0),
    Mod(0x1D, "Ctrl", KeyKind::Modifier, kCtrl),
    Letter(0x1E, 'a'), Letter(0x1F, 's'), Letter(0x20, 'd'), Letter(0x21, 'f'), Letter(0x22, 'g'),
    Letter(0x23, 'h'), Letter(0x24, 'j'), Letter(0x25, 'k'), Letter(0x26, 'l'),
    Plain(0x27, ';', ':'),
    Plain(0x28, '\'', '"'),
    Plain(0x29, '`', '~'),
    Mod(0x2A, "Shift", KeyKind::Modifier, kLeftShift),
    Plain(0x2B, '\\', '|', W(0x2B, 0x1C)),
    Letter(0x2C, 'z'), Letter(0x2D, 'x'), Letter(0x2E, 'c'), Letter(0x2F, 'v'), Letter(0x30, 'b'),
    Letter(0x31, 'n'), Letter(0x32, 'm'),
    Plain(0x33, ',', '<'),
    Plain(0x34, '.', '>'),
    Plain(0x35, '/', '?'),
    Mod(0x36, nullptr, KeyKind::Modifier, kRightShift),
    // Keypad '*': Shift makes it Print Screen, which is no keystroke.
    {0x37, nullptr, KeyKind::Plain, W(0x37, '*'), 0, W(0x72, 0), 0, 0},
    Mod(0x38, "Alt", KeyKind::Modifier, kAlt),
    Named(0x39, "Space", ' ', ' ', W(0x39, ' '), W(0x39, ' ')),
    Mod(0x3A, "CapsLock", KeyKind::Toggle, kCapsLock),
    Function(0x3B, "F1"), Function(0x3C, "F2"), Function(0x3D, "F3"), Function(0x3E, "F4"),
    Function(0x3F, "F5"), Function(0x40, "F6"), Function(0x41, "F7"), Function(0x42, "F8"),
    Function(0x43, "F9"), Function(0x44, "F10"),
    Mod(0x45, "NumLock", KeyKind::Toggle, kNumLock),
    Mod(0x46, "ScrollLock", KeyKind::Toggle, kScrollLock),
    Pad(0x47, "Home", '7', W(0x77, 0)),
    Pad(0x48, "Up", '8', 0),
    Pad(0x49, "PgUp", '9', W(0x84, 0)),
    {0x4A, nullptr, KeyKind::Plain, W(0x4A, '-'), W(0x4A, '-'), 0, 0, 0},
    Pad(0x4B, "Left", '4', W(0x73, 0)),
    Pad(0x4C, nullptr, '5', 0),  // the centre key has no cursor function
    Pad(0x4D, "Right", '6', W(0x74, 0)),
    {0x4E, nullptr, KeyKind::Plain, W(0x4E, '+'), W(0x4E, '+'), 0, 0, 0},
    Pad(0x4F, "End", '1', W(0x75, 0)),
    Pad(0x50, "Down", '2', 0),
    Pad(0x51, "PgDn", '3', W(0x76, 0)),
    Pad(0x52, "Insert", '0', 0),
    Pad(0x53, "Delete", '.', 0),
};

[[maybe_unused]] const KeyDef* FindKey(uint8_t scan) {
    for (const KeyDef& k : kKeys) {
        if (k.scan == scan) return &k;
    }
    return nullptr;
}

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    }
    return i == a.size() && !b[i];
}

}  // namespace

std::optional<CharKey> KeyForChar(char c) {
    const uint8_t ascii = uint8_t(c);
    if (ascii == 0) return std::nullopt;
    for (const KeyDef& k : kKeys) {
        if (k.kind != KeyKind::Plain && k.kind != KeyKind::Letter) continue;
        if (k.normal && uint8_t(k.normal) == ascii) return CharKey{k.scan, false};
        if (k.shifted && uint8_t(k.shifted) == ascii) return CharKey{k.scan, true};
    }
    return std::nullopt;
}

std::optional<KeyEvent> KeyForName(const std::string& name) {
    for (const KeyDef& k : kKeys) {
        if (k.name && SameName(name, k.name)) return KeyEvent{k.scan, true, k.kind == KeyKind::Keypad};
    }
    return std::nullopt;
}

// TEMPORARY: the device itself follows.
Keyboard::Keyboard(Machine& m) : m_(m) {}
void Keyboard::Install() {}
void Keyboard::HostKey(const KeyEvent&) {}
void Keyboard::DeliverNext() {}
uint8_t Keyboard::In(uint16_t) { return 0; }
void Keyboard::Out(uint16_t, uint8_t) {}
int Keyboard::Waiting() const { return 0; }

}  // namespace platform
