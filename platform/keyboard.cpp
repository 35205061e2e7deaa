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

const KeyDef* FindKey(uint8_t scan) {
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

// --- the device and its BIOS ----------------------------------------------

namespace {

constexpr FarAddr kInt9Entry{kRomSeg, 0xE987};
constexpr FarAddr kInt16Entry{kRomSeg, 0xE82E};

// BIOS data area bytes beside the shift flags.
constexpr uint16_t kBdaAltKeypad = 0x19;   // the code being typed on the keypad with Alt held
constexpr uint16_t kBdaBreak = 0x71;       // bit 7: Ctrl+Break was pressed
constexpr uint16_t kBdaKbFlags3 = 0x96;    // enhanced keyboard: right Ctrl, right Alt, last was E0

// Bits at 0040:0018: keys held down (the lock keys use their toggle's bit).
constexpr uint8_t kHeldLeftCtrl = 0x01, kHeldLeftAlt = 0x02;
// Bits at 0040:0096.
constexpr uint8_t kLastWasE0 = 0x02, kHeldRightCtrl = 0x04, kHeldRightAlt = 0x08,
                  kEnhancedKeyboard = 0x10;

constexpr uint8_t kE0Prefix = 0xE0;
constexpr uint8_t kReleaseBit = 0x80;

uint8_t BdaByte(uint16_t off) { return Peek(kBiosDataSeg, off); }
void SetBdaBits(uint16_t off, uint8_t bits, bool on) {
    const uint8_t v = BdaByte(off);
    Poke(kBiosDataSeg, off, uint8_t(on ? v | bits : v & ~bits));
}

uint16_t NextSlot(uint16_t slot) {
    slot = uint16_t(slot + 2);
    return slot >= PeekW(kBiosDataSeg, kBdaKbEnd) ? PeekW(kBiosDataSeg, kBdaKbStart) : slot;
}

// Into the circular buffer; a full buffer drops the keystroke, as the BIOS
// does (it would beep).
void PutKeystroke(uint16_t word) {
    const uint16_t tail = PeekW(kBiosDataSeg, kBdaKbTail);
    const uint16_t next = NextSlot(tail);
    if (next == PeekW(kBiosDataSeg, kBdaKbHead)) return;
    PokeW(kBiosDataSeg, tail, word);
    PokeW(kBiosDataSeg, kBdaKbTail, next);
}

bool BufferEmpty() { return PeekW(kBiosDataSeg, kBdaKbHead) == PeekW(kBiosDataSeg, kBdaKbTail); }

uint16_t TakeKeystroke() {
    const uint16_t head = PeekW(kBiosDataSeg, kBdaKbHead);
    const uint16_t word = PeekW(kBiosDataSeg, head);
    PokeW(kBiosDataSeg, kBdaKbHead, NextSlot(head));
    return word;
}

// Held Ctrl and Alt are kept per side so that releasing one of two keeps the state.
void SetModifier(uint8_t flag, bool right, bool down) {
    if (flag == kCtrl) {
        right ? SetBdaBits(kBdaKbFlags3, kHeldRightCtrl, down) : SetBdaBits(kBdaShiftFlags2, kHeldLeftCtrl, down);
        SetBdaBits(kBdaShiftFlags, kCtrl,
                   (BdaByte(kBdaKbFlags3) & kHeldRightCtrl) || (BdaByte(kBdaShiftFlags2) & kHeldLeftCtrl));
    } else if (flag == kAlt) {
        right ? SetBdaBits(kBdaKbFlags3, kHeldRightAlt, down) : SetBdaBits(kBdaShiftFlags2, kHeldLeftAlt, down);
        SetBdaBits(kBdaShiftFlags, kAlt,
                   (BdaByte(kBdaKbFlags3) & kHeldRightAlt) || (BdaByte(kBdaShiftFlags2) & kHeldLeftAlt));
    } else {
        SetBdaBits(kBdaShiftFlags, flag, down);
    }
}

// A lock key flips its state when pressed, not again while the key repeats.
void PressToggle(uint8_t flag, bool down) {
    if (down && !(BdaByte(kBdaShiftFlags2) & flag)) {
        Poke(kBiosDataSeg, kBdaShiftFlags, uint8_t(BdaByte(kBdaShiftFlags) ^ flag));
    }
    SetBdaBits(kBdaShiftFlags2, flag, down);
}

}  // namespace

Keyboard::Keyboard(Machine& m) : m_(m) {}

void Keyboard::Install() {
    m_.PlaceCode(kInt9Entry, [this](Regs& r) { BiosInt9(r); });
    m_.PlaceCode(kInt16Entry, [this](Regs& r) { BiosInt16(r); });
    m_.SetVector(9, kInt9Entry);
    m_.SetVector(0x16, kInt16Entry);
    PokeW(kBiosDataSeg, kBdaKbHead, PeekW(kBiosDataSeg, kBdaKbStart));
    PokeW(kBiosDataSeg, kBdaKbTail, PeekW(kBiosDataSeg, kBdaKbStart));
    Poke(kBiosDataSeg, kBdaShiftFlags, 0);
    Poke(kBiosDataSeg, kBdaShiftFlags2, 0);
    Poke(kBiosDataSeg, kBdaAltKeypad, 0);
    Poke(kBiosDataSeg, kBdaKbFlags3, kEnhancedKeyboard);
    pending_.clear();
    extended_prefix_ = false;
}

void Keyboard::HostKey(const KeyEvent& e) { pending_.push_back(e); }

void Keyboard::DeliverNext() {
    if (pending_.empty()) return;
    const KeyEvent e = pending_.front();
    if (e.extended && !extended_prefix_) {
        extended_prefix_ = true;
        port60_ = kE0Prefix;
    } else {
        pending_.pop_front();
        extended_prefix_ = false;
        port60_ = uint8_t((e.scan & 0x7F) | (e.down ? 0 : kReleaseBit));
    }
    Regs r;
    m_.CallVector(9, r);
}

uint8_t Keyboard::In(uint16_t port) {
    switch (port) {
    case 0x60: return port60_;
    case 0x61: return port61_;
    default: return 0x14;  // controller status: self-test passed, keyboard not inhibited, nothing waiting
    }
}

void Keyboard::Out(uint16_t port, uint8_t value) {
    if (port == 0x61) port61_ = value;
}

int Keyboard::Waiting() const {
    const int size = PeekW(kBiosDataSeg, kBdaKbEnd) - PeekW(kBiosDataSeg, kBdaKbStart);
    if (size <= 0) return 0;
    const int used = PeekW(kBiosDataSeg, kBdaKbTail) - PeekW(kBiosDataSeg, kBdaKbHead);
    return (used + size) % size / 2;
}

void Keyboard::BiosInt9(Regs&) {
    const uint8_t code = m_.PortIn(0x60);
    if (code == kE0Prefix) {
        SetBdaBits(kBdaKbFlags3, kLastWasE0, true);
        return;
    }
    const bool grey = BdaByte(kBdaKbFlags3) & kLastWasE0;
    SetBdaBits(kBdaKbFlags3, kLastWasE0, false);
    const bool down = !(code & kReleaseBit);
    const uint8_t scan_code = code & 0x7F;
    const KeyDef* key = FindKey(scan_code);
    if (!key) return;
    // Behind E0 only the grey keys, the right Ctrl and Alt, keypad Enter and
    // keypad '/' are keys; the rest (the keyboard's fake shifts) are noise.
    if (grey && key->kind != KeyKind::Keypad && scan_code != scan::Ctrl && scan_code != scan::Alt &&
        scan_code != scan::Enter && scan_code != 0x35) {
        return;
    }

    if (key->kind == KeyKind::Modifier) {
        SetModifier(key->flag, grey, down);
        // Releasing Alt delivers the code typed on the keypad meanwhile.
        if (key->flag == kAlt && !down && !(BdaByte(kBdaShiftFlags) & kAlt)) {
            const uint8_t typed = BdaByte(kBdaAltKeypad);
            Poke(kBiosDataSeg, kBdaAltKeypad, 0);
            if (typed) PutKeystroke(typed);
        }
        return;
    }
    const uint8_t flags = BdaByte(kBdaShiftFlags);
    if (key->kind == KeyKind::Toggle) {
        if (scan_code == scan::ScrollLock && (flags & kCtrl) && !grey) {
            // Ctrl+Break: flag it, tell whoever hooked interrupt 0x1B, leave an empty keystroke.
            if (down) {
                SetBdaBits(kBdaBreak, 0x80, true);
                Regs r;
                m_.CallVector(0x1B, r);
                PutKeystroke(0);
            }
            return;
        }
        PressToggle(key->flag, down);
        return;
    }
    if (!down) {
        if (scan_code == scan::Insert) SetBdaBits(kBdaShiftFlags2, kInsert, false);
        return;
    }

    const bool shift = flags & (kLeftShift | kRightShift);
    uint16_t word = 0;
    if (key->kind == KeyKind::Keypad) {
        const bool digits = !grey && (bool(flags & kNumLock) != shift);
        if ((flags & kAlt) && !grey) {
            // Alt and keypad digits type a character code in decimal.
            const uint8_t digit = uint8_t(key->shifted) - '0';
            if (digit <= 9) Poke(kBiosDataSeg, kBdaAltKeypad, uint8_t(BdaByte(kBdaAltKeypad) * 10 + digit));
            return;
        }
        if (flags & kAlt) return;
        word = (flags & kCtrl) ? key->ctrl : digits ? key->shifted : key->normal;
        if (scan_code == scan::Insert && word == key->normal) PressToggle(kInsert, true);
    } else if (grey && scan_code == 0x35) {
        word = W(0x35, '/');
    } else if (flags & kAlt) {
        word = key->alt;
    } else if (flags & kCtrl) {
        word = key->ctrl;
    } else {
        const bool caps = key->kind == KeyKind::Letter && (flags & kCapsLock);
        word = (shift != caps) ? key->shifted : key->normal;
    }
    if (word) PutKeystroke(word);
}

void Keyboard::BiosInt16(Regs& r) {
    switch (r.ah()) {
    case 0x00:
    case 0x10: {
        // Waiting needs the keyboard interrupt, so the BIOS turns interrupts on.
        const bool was_enabled = m_.interrupts_enabled();
        m_.set_interrupts_enabled(true);
        while (BufferEmpty()) {
            m_.Enter(PollKind::Keyboard);
            m_.NotePollAnswer(PollKind::Keyboard, 0xFFFFFFFFu);
        }
        r.ax = TakeKeystroke();
        m_.set_interrupts_enabled(was_enabled);
        break;
    }
    case 0x01:
    case 0x11:
        r.zflag = BufferEmpty();
        if (!r.zflag) r.ax = PeekW(kBiosDataSeg, PeekW(kBiosDataSeg, kBdaKbHead));
        break;
    case 0x02:
        r.set_al(BdaByte(kBdaShiftFlags));
        break;
    case 0x12: {
        // The enhanced keyboard's flags: each Ctrl and Alt by side, the lock keys held.
        const uint8_t held = BdaByte(kBdaShiftFlags2);
        const uint8_t right = BdaByte(kBdaKbFlags3);
        r.set_al(BdaByte(kBdaShiftFlags));
        r.set_ah(uint8_t((held & (kHeldLeftCtrl | kHeldLeftAlt)) | (right & (kHeldRightCtrl | kHeldRightAlt)) |
                         (held & (kScrollLock | kNumLock | kCapsLock))));
        break;
    }
    default:
        break;
    }
}

}  // namespace platform
