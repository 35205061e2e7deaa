// The keyboard: the hosts' look-ups, the BIOS keyboard interrupt's tables and
// shift state, the keystroke buffer and the BIOS keyboard service.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bios.h"
#include "platform/keyboard.h"

namespace platform {
namespace {

// Sends key transitions into a machine and checks what a program gets back through interrupt 16h.
// The look-ups from characters and names to scan codes come first and need no machine. The
// remaining tests go through Kbd: Key hands over one transition and turns interrupts on, the
// keyboard interrupt then updates the shift state and may store a word, and Read, Peek and Flags
// fetch the result. Held keys, locks and stored words stay in the machine between calls, so the
// order of presses and releases decides what later keys give.
TEST(KeyForChar, UsLayoutWithShiftWhereNeeded) {
    struct Case {
        char c;
        uint8_t scan;
        bool shift;
    };
    // The scan code alone does not name a character: '1' and '!' share 0x02, '=' and '+' share
    // 0x0D, and the shift field tells them apart.
    const Case cases[] = {
        {'a', 0x1E, false}, {'A', 0x1E, true},  {'z', 0x2C, false}, {'1', 0x02, false},
        {'!', 0x02, true},  {'0', 0x0B, false}, {'+', 0x0D, true},  {'=', 0x0D, false},
        {'-', 0x0C, false}, {'*', 0x09, true},  {',', 0x33, false}, {' ', 0x39, false},
        {'\\', 0x2B, false}, {'"', 0x28, true}, {'~', 0x29, true},  {'?', 0x35, true},
        {'\r', 0x1C, false}, {'\t', 0x0F, false}, {'\b', 0x0E, false}, {'\x1b', 0x01, false},
    };
    for (const Case& k : cases) {
        const auto key = KeyForChar(k.c);
        // ASSERT rather than EXPECT, since the lines below dereference the optional.
        ASSERT_TRUE(key.has_value()) << int(k.c);
        EXPECT_EQ(key->scan, k.scan) << k.c;
        EXPECT_EQ(key->shift, k.shift) << k.c;
    }
}

TEST(KeyForChar, CharactersOffTheKeyboardHaveNoKey) {
    EXPECT_FALSE(KeyForChar('\0').has_value());
    EXPECT_FALSE(KeyForChar('\x7f').has_value());
    // Where char is signed this value is negative, so the look-up must cope with arguments below
    // zero as well as above 0x7E.
    EXPECT_FALSE(KeyForChar(char(0xE9)).has_value());
}

TEST(KeyForName, NamesAnyCaseWithGreyCursorKeysExtended) {
    struct Case {
        const char* name;
        uint8_t scan;
        bool extended;
    };
    // The extended flag matters here: with it a cursor key keeps its meaning under Num Lock,
    // without it the same scan code is a keypad key that may give a digit.
    const Case cases[] = {
        {"Esc", scan::Esc, false},         {"enter", scan::Enter, false},
        {"TAB", scan::Tab, false},         {"Backspace", scan::Backspace, false},
        {"Delete", scan::Delete, true},    {"Insert", scan::Insert, true},
        {"Up", scan::Up, true},            {"down", scan::Down, true},
        {"Left", scan::Left, true},        {"Right", scan::Right, true},
        {"PgUp", scan::PgUp, true},        {"pgdn", scan::PgDn, true},
        {"Home", scan::Home, true},        {"End", scan::End, true},
        {"F1", scan::F1, false},           {"f10", scan::F10, false},
        {"F5", 0x3F, false},               {"Space", scan::Space, false},
        {"Shift", scan::LShift, false},    {"Ctrl", scan::Ctrl, false},
        {"Alt", scan::Alt, false},         {"CapsLock", scan::CapsLock, false},
        {"NumLock", scan::NumLock, false}, {"scrolllock", scan::ScrollLock, false},
    };
    for (const Case& k : cases) {
        const auto key = KeyForName(k.name);
        ASSERT_TRUE(key.has_value()) << k.name;
        EXPECT_EQ(key->scan, k.scan) << k.name;
        EXPECT_EQ(key->extended, k.extended) << k.name;
        // The look-up describes a press; the release of the same key needs down set to false.
        EXPECT_TRUE(key->down) << k.name;
    }
}

TEST(KeyForName, UnknownNamesAndPrefixesAreRejected) {
    // A match must cover the whole name: "Es" is too short, "Escape2" and "Up " run on too long,
    // and "F" lacks its number. A single letter such as "a" belongs to KeyForChar.
    for (const char* name : {"", "F", "F11", "Es", "Escape2", "Up ", "a"}) {
        EXPECT_FALSE(KeyForName(name).has_value()) << name;
    }
}


// A machine whose keyboard is fed key transitions as a host would feed them.
class Kbd {
public:
    // Because of the Sti, interrupts are on after this call whatever they were before. A test that
    // wants a key held back has to call HostKey itself.
    void Key(uint8_t scan_code, bool down, bool extended = false) {
        m.keyboard().HostKey(KeyEvent{scan_code, down, extended});
        Sti();  // a platform call: the keyboard interrupt runs
    }
    void Tap(uint8_t scan_code, bool extended = false) {
        Key(scan_code, true, extended);
        Key(scan_code, false, extended);
    }
    // Takes out the oldest word, with the scan code in the high byte and ASCII in the low one, so
    // 'a' is 0x1E61. The service waits while the buffer is empty, so call this when a key is
    // stored or pending.
    uint16_t Read() {
        Regs r;
        r.ax = 0x0000;
        Int86(0x16, r);
        return r.ax;
    }
    // zflag and AX of the peek.
    std::pair<bool, uint16_t> Peek() {
        Regs r;
        r.ax = 0x0100;
        Int86(0x16, r);
        // A set zero flag means the buffer is empty; the second value is a keystroke only when the
        // first is false.
        return {r.zflag, r.ax};
    }
    // Modifier bits are set while a key is down, lock and Insert bits flip with a press. Ctrl and
    // Alt show one bit for both sides, which function 12h can tell apart.
    uint8_t Flags() {
        Regs r;
        r.ax = 0x0200;
        Int86(0x16, r);
        return r.al();
    }

    Machine m{Config{}, nullptr};
};

// gtest builds a new fixture for each test, so no held key, lock or stored word passes from one
// test to the next.
class KeyboardTest : public ::testing::Test, public Kbd {};

// Bits for the table below, separate from the flag constants that Flags returns. The first three
// name keys to hold down, the last two locks to switch on beforehand.
enum Held : uint8_t { kNone = 0, kShiftHeld = 1, kCtrlHeld = 2, kAltHeld = 4, kCapsOn = 8, kNumOn = 16 };

// word is the expected buffer entry; 0 stands for no entry.
struct StrokeCase {
    uint8_t held;
    uint8_t scan;
    bool extended;
    uint16_t word;
};

TEST(KeyboardTables, KeystrokeWordForEachShiftState) {
    // The high byte is not the scan code in every row. F1 to F10 run from 0x3B to 0x44, and Shift,
    // Ctrl and Alt move them to blocks starting at 0x54, 0x5E and 0x68, so Shift+F10 is 0x54 + 9 =
    // 0x5D. Alt with the digit row counts from 0x78: scan 0x0D lies 11 past 0x02 and gives 0x83.
    const StrokeCase cases[] = {
        {kNone, 0x1E, false, 0x1E61},              // a
        {kShiftHeld, 0x1E, false, 0x1E41},         // A
        {kCapsOn, 0x1E, false, 0x1E41},            // Caps Lock capitalises letters
        {kCapsOn | kShiftHeld, 0x1E, false, 0x1E61},  // and Shift undoes it
        {kCapsOn, 0x02, false, 0x0231},            // but not digits
        {kShiftHeld, 0x02, false, 0x0221},         // !
        {kCtrlHeld, 0x1E, false, 0x1E01},          // Ctrl+letter: 1 ... 26
        {kCtrlHeld, 0x2C, false, 0x2C1A},
        {kCtrlHeld, 0x03, false, 0x0300},          // Ctrl+2 is NUL
        {kCtrlHeld, 0x02, false, 0x0000},          // Ctrl+1 is nothing
        {kAltHeld, 0x1E, false, 0x1E00},           // Alt+letter: ASCII 0
        {kAltHeld, 0x02, false, 0x7800},
        {kAltHeld, 0x0D, false, 0x8300},
        {kNone, 0x3B, false, 0x3B00},              // F1
        {kShiftHeld, 0x3B, false, 0x5400},
        {kCtrlHeld, 0x3B, false, 0x5E00},
        {kAltHeld, 0x3B, false, 0x6800},
        {kNone, 0x44, false, 0x4400},              // F10
        {kShiftHeld, 0x44, false, 0x5D00},
        {kCtrlHeld, 0x44, false, 0x6700},
        {kAltHeld, 0x44, false, 0x7100},
        {kNone, 0x48, false, 0x4800},              // keypad 8 is Up
        {kNumOn, 0x48, false, 0x4838},             // with Num Lock a digit
        {kShiftHeld, 0x48, false, 0x4838},         // so with Shift
        {kNumOn | kShiftHeld, 0x48, false, 0x4800},  // and both cancel
        {kNumOn, 0x53, false, 0x532E},             // keypad '.'
        {kNumOn, 0x4C, false, 0x4C35},
        {kNone, 0x4C, false, 0x0000},              // the centre key has no cursor word
        {kNumOn, 0x48, true, 0x4800},              // grey Up ignores Num Lock
        {kShiftHeld, 0x4B, true, 0x4B00},          // and Shift
        {kCtrlHeld, 0x4B, false, 0x7300},          // Ctrl+Left
        {kCtrlHeld, 0x4D, true, 0x7400},           // Ctrl+grey Right
        {kCtrlHeld, 0x4F, false, 0x7500},          // Ctrl+End
        {kCtrlHeld, 0x51, false, 0x7600},          // Ctrl+PgDn
        {kCtrlHeld, 0x47, true, 0x7700},           // Ctrl+Home
        {kCtrlHeld, 0x49, false, 0x8400},          // Ctrl+PgUp
        {kNone, 0x53, true, 0x5300},               // grey Delete
        {kNone, 0x1C, false, 0x1C0D},              // Enter
        {kNone, 0x1C, true, 0x1C0D},               // keypad Enter
        {kCtrlHeld, 0x1C, false, 0x1C0A},
        {kNone, 0x35, true, 0x352F},               // keypad '/'
        {kShiftHeld, 0x35, true, 0x352F},
        {kNone, 0x01, false, 0x011B},              // Esc
        {kNone, 0x0E, false, 0x0E08},              // Backspace
        {kShiftHeld, 0x0F, false, 0x0F00},         // back-tab
        {kNone, 0x39, false, 0x3920},              // space
        {kNone, 0x4A, false, 0x4A2D},              // keypad '-'
        {kShiftHeld, 0x4E, false, 0x4E2B},         // keypad '+'
        {kNone, 0x37, false, 0x372A},              // keypad '*'
    };
    for (const StrokeCase& c : cases) {
        // A new machine for each case, as a second tap of Caps Lock on the same one would switch
        // the lock off again.
        Kbd k;
        // Locks are set before a modifier goes down, because Ctrl can change what a lock key does:
        // Ctrl+Scroll Lock is a break.
        if (c.held & kCapsOn) k.Tap(scan::CapsLock);
        if (c.held & kNumOn) k.Tap(scan::NumLock);
        if (c.held & kShiftHeld) k.Key(scan::LShift, true);
        if (c.held & kCtrlHeld) k.Key(scan::Ctrl, true);
        if (c.held & kAltHeld) k.Key(scan::Alt, true);
        k.Tap(c.scan, c.extended);
        if (c.held & kAltHeld) k.Key(scan::Alt, false);
        if (c.held & kCtrlHeld) k.Key(scan::Ctrl, false);
        if (c.held & kShiftHeld) k.Key(scan::LShift, false);
        const auto [empty, word] = k.Peek();
        // AX means nothing when the buffer is empty, so that case is turned into the table's 0.
        // The count below tells it from a stored word of 0.
        EXPECT_EQ(empty ? 0 : word, c.word) << std::hex << "scan " << int(c.scan) << " held " << int(c.held);
        EXPECT_EQ(k.m.keyboard().Waiting(), c.word ? 1 : 0) << std::hex << int(c.scan);
    }
}

TEST_F(KeyboardTest, LockKeysToggleOnPressNotWhileRepeating) {
    Key(scan::CapsLock, true);
    Key(scan::CapsLock, true);  // typematic repeat
    Key(scan::CapsLock, true);
    EXPECT_EQ(Flags() & kCapsLock, kCapsLock);
    // The release leaves the toggle alone but ends the hold, so the tap that follows counts as a
    // new press and clears the bit.
    Key(scan::CapsLock, false);
    EXPECT_EQ(Flags() & kCapsLock, kCapsLock);
    Tap(scan::CapsLock);
    EXPECT_EQ(Flags() & kCapsLock, 0);
    Tap(scan::NumLock);
    Tap(scan::ScrollLock);
    EXPECT_EQ(Flags(), kNumLock | kScrollLock);
    EXPECT_EQ(m.keyboard().Waiting(), 0);  // lock keys are no keystrokes
}

TEST_F(KeyboardTest, InsertTogglesOnlyAsTheInsertKey) {
    // Without the extended flag this is the keypad key, whose meaning hangs on Num Lock: 0x5200
    // flips the Insert state, while 0x5230 carries the digit '0' and leaves it.
    Tap(scan::Insert);
    EXPECT_EQ(Flags() & kInsert, kInsert);
    EXPECT_EQ(Read(), 0x5200);
    Tap(scan::NumLock);
    Tap(scan::Insert);  // keypad 0 now
    EXPECT_EQ(Read(), 0x5230);
    EXPECT_EQ(Flags() & kInsert, kInsert);
    Tap(scan::Insert, true);  // the grey one is always Insert
    EXPECT_EQ(Read(), 0x5200);
    EXPECT_EQ(Flags() & kInsert, 0);
}

TEST_F(KeyboardTest, ShiftFlagsFollowHeldKeysOfEitherSide) {
    Key(scan::LShift, true);
    EXPECT_EQ(Flags(), kLeftShift);
    Key(scan::RShift, true);
    EXPECT_EQ(Flags(), kLeftShift | kRightShift);
    Key(scan::LShift, false);
    EXPECT_EQ(Flags(), kRightShift);
    Key(scan::RShift, false);
    Key(scan::Ctrl, true);
    // Both Ctrl keys have the same scan code and differ in the extended flag, so the two sides
    // must be tracked separately for the next release to leave kCtrl set.
    Key(scan::Ctrl, true, true);  // right Ctrl
    Key(scan::Ctrl, false);
    EXPECT_EQ(Flags(), kCtrl);     // the right one is still down
    Key(scan::Alt, true, true);
    EXPECT_EQ(Flags(), kCtrl | kAlt);
    Regs r;
    // Function 12h returns the byte of function 2 in AL and adds the left and right detail in AH.
    r.ax = 0x1200;
    Int86(0x16, r);
    EXPECT_EQ(r.al(), kCtrl | kAlt);
    EXPECT_EQ(r.ah(), 0x04 | 0x08);  // right Ctrl, right Alt
    Key(scan::Ctrl, false, true);
    Key(scan::Alt, false, true);
    EXPECT_EQ(Flags(), 0);
}

TEST_F(KeyboardTest, ReleasesAndBareModifiersGiveNoKeystroke) {
    Key(scan::LShift, true);
    Key(scan::LShift, false);
    // A release whose press was not seen must neither store a word nor disturb the flags.
    Key(0x1E, false);
    Key(0x2A, true, true);  // the fake shift an enhanced keyboard sends around grey keys
    EXPECT_EQ(m.keyboard().Waiting(), 0);
    EXPECT_EQ(Flags(), 0);
}

TEST_F(KeyboardTest, GreyKeyArrivesAsPrefixThenScanCode) {
    std::vector<uint8_t> seen;
    // Fetched before the vector is replaced; afterwards it would name the new handler, which would
    // then call itself.
    const FarAddr bios = m.GetVector(9);
    m.SetVector(9, MakeFarProc([&, bios](Regs& r) {
        seen.push_back(In(0x60));
        CallFar(bios, r);  // a handler that chains keeps the BIOS's keystrokes
    }));
    Tap(scan::Up, true);
    Tap(0x1E);
    // A release is the scan code plus 0x80, so 0x48 ends as 0xC8. The grey key takes two
    // interrupts each way and the letter one, which makes six bytes. Reading the port in the
    // handler does not cost the BIOS the key, as both words arrive below.
    EXPECT_EQ(seen, (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0x1E, 0x9E}));
    EXPECT_EQ(Read(), 0x4800);
    EXPECT_EQ(Read(), 0x1E61);
}

TEST_F(KeyboardTest, FullBufferDropsFurtherKeystrokes) {
    const uint8_t letters[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                               0x18, 0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23};
    for (uint8_t s : letters) Tap(s);
    EXPECT_EQ(m.keyboard().Waiting(), 15);  // one slot stays free to tell full from empty
    // The sixteenth key, 0x23, is the one lost: a full buffer refuses the new word and does not
    // overwrite the oldest.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Read() >> 8, letters[i]);
    EXPECT_TRUE(Peek().first);
}

TEST_F(KeyboardTest, BufferKeepsOrderAcrossItsEnd) {
    // Three rounds of ten words pass through 16 slots of two bytes, so the head has to wrap from
    // the buffer's end to its start on the way.
    for (int round = 0; round < 3; ++round) {
        for (uint8_t s = 0x10; s < 0x1A; ++s) Tap(s);
        for (uint8_t s = 0x10; s < 0x1A; ++s) ASSERT_EQ(Read() >> 8, s);
    }
    const uint16_t head = PeekW(kBiosDataSeg, kBdaKbHead);
    EXPECT_GE(head, kBdaKbBuffer);
    EXPECT_LT(head, kBdaKbBuffer + 32);
}

TEST_F(KeyboardTest, PeekLeavesTheKeyReadRemovesIt) {
    EXPECT_TRUE(Peek().first);
    Tap(0x1E);
    Tap(0x30);
    const auto [empty, word] = Peek();
    EXPECT_FALSE(empty);
    EXPECT_EQ(word, 0x1E61);
    EXPECT_EQ(m.keyboard().Waiting(), 2);
    Regs r;
    r.ax = 0x1100;  // the enhanced peek
    Int86(0x16, r);
    EXPECT_EQ(r.ax, 0x1E61);
    EXPECT_EQ(Read(), 0x1E61);
    // The peek put a keystroke in AX, so the function number has to be loaded again.
    r.ax = 0x1000;  // the enhanced read
    Int86(0x16, r);
    EXPECT_EQ(r.ax, 0x3062);
    EXPECT_TRUE(Peek().first);
}

TEST_F(KeyboardTest, ReadWaitsWithInterruptsOnAndRestoresTheFlag) {
    Cli();
    // Goes to HostKey directly, since Key would turn interrupts on.
    m.keyboard().HostKey(KeyEvent{0x1E, true, false});  // not delivered while interrupts are off
    EXPECT_EQ(m.keyboard().Waiting(), 0);
    // The service has to let interrupts in while it waits, or the pending key could not reach the
    // buffer and the call would not return.
    EXPECT_EQ(Read(), 0x1E61);
    EXPECT_FALSE(m.interrupts_enabled());
    Sti();
}

TEST_F(KeyboardTest, AltWithKeypadDigitsTypesTheCodeOnRelease) {
    Key(scan::Alt, true);
    Tap(0x4D);  // 6
    Tap(0x4C);  // 5
    EXPECT_EQ(m.keyboard().Waiting(), 0);
    Key(scan::Alt, false);
    // The digits build a decimal number, 6 * 10 + 5 = 65 = 0x41. The scan byte is 0, as no single
    // key stands for the code.
    EXPECT_EQ(Read(), 0x0041);
    // The number must be cleared once delivered, or this bare Alt would type 65 again.
    Key(scan::Alt, true);
    Key(scan::Alt, false);  // nothing typed: nothing delivered
    EXPECT_EQ(m.keyboard().Waiting(), 0);
}

TEST_F(KeyboardTest, CtrlBreakRaisesInterrupt1BAndLeavesAnEmptyKeystroke) {
    int breaks = 0;
    m.SetVector(0x1B, MakeFarProc([&](Regs&) { ++breaks; }));
    Key(scan::Ctrl, true);
    Tap(scan::ScrollLock);
    Key(scan::Ctrl, false);
    EXPECT_EQ(breaks, 1);
    // Qualified because the fixture's own Peek hides the memory function. Bit 7 of this byte
    // records the break.
    EXPECT_EQ(platform::Peek(kBiosDataSeg, 0x71) & 0x80, 0x80);
    EXPECT_EQ(Flags() & kScrollLock, 0);
    // The zero word is a real entry that Read takes out, unlike an empty buffer.
    EXPECT_EQ(Read(), 0x0000);
}

}  // namespace
}  // namespace platform
