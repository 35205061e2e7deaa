// The keyboard: the hosts' look-ups, the BIOS keyboard interrupt's tables and
// shift state, the keystroke buffer and the BIOS keyboard service.
#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace platform {
namespace {

TEST(KeyForChar, UsLayoutWithShiftWhereNeeded) {
    struct Case {
        char c;
        uint8_t scan;
        bool shift;
    };
    const Case cases[] = {
        {'a', 0x1E, false}, {'A', 0x1E, true},  {'z', 0x2C, false}, {'1', 0x02, false},
        {'!', 0x02, true},  {'0', 0x0B, false}, {'+', 0x0D, true},  {'=', 0x0D, false},
        {'-', 0x0C, false}, {'*', 0x09, true},  {',', 0x33, false}, {' ', 0x39, false},
        {'\\', 0x2B, false}, {'"', 0x28, true}, {'~', 0x29, true},  {'?', 0x35, true},
        {'\r', 0x1C, false}, {'\t', 0x0F, false}, {'\b', 0x0E, false}, {'\x1b', 0x01, false},
    };
    for (const Case& k : cases) {
        const auto key = KeyForChar(k.c);
        ASSERT_TRUE(key.has_value()) << int(k.c);
        EXPECT_EQ(key->scan, k.scan) << k.c;
        EXPECT_EQ(key->shift, k.shift) << k.c;
    }
}

TEST(KeyForChar, CharactersOffTheKeyboardHaveNoKey) {
    EXPECT_FALSE(KeyForChar('\0').has_value());
    EXPECT_FALSE(KeyForChar('\x7f').has_value());
    EXPECT_FALSE(KeyForChar(char(0xE9)).has_value());
}

TEST(KeyForName, NamesAnyCaseWithGreyCursorKeysExtended) {
    struct Case {
        const char* name;
        uint8_t scan;
        bool extended;
    };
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
        EXPECT_TRUE(key->down) << k.name;
    }
}

TEST(KeyForName, UnknownNamesAndPrefixesAreRejected) {
    for (const char* name : {"", "F", "F11", "Es", "Escape2", "Up ", "a"}) {
        EXPECT_FALSE(KeyForName(name).has_value()) << name;
    }
}

}  // namespace
}  // namespace platform
