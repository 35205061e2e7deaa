// The ROM BIOS: vector table and data area after power-on, the timer tick
// and its user hook, equipment, memory size, time of day and the ROM font.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/bios.h"

namespace platform {
namespace {

// Checks the machine's BIOS from outside, loading registers for Int86 or reading memory and
// comparing the result with fixed words. Int86, PeekW and PokeW name no machine, so a test builds
// its Machine before using them. The clock tests pair RunTicks, which moves time on, with the two
// helpers below, which read and set the count through interrupt 0x1A. The last two font tests read
// kRomFont directly and build no machine.
constexpr FarAddr kIret{kRomSeg, kIretOff};

// Joins CX (high word) and DX (low word) into one count. The read also clears the midnight flag,
// so a call without the pointer uses the flag up unseen.
uint32_t TimeOfDay(uint8_t* midnight = nullptr) {
    Regs r;
    r.ax = 0x0000;
    Int86(0x1A, r);
    if (midnight) *midnight = r.al();
    return uint32_t(r.cx) << 16 | r.dx;
}

void SetTimeOfDay(uint32_t ticks) {
    Regs r;
    r.ax = 0x0100;
    r.cx = uint16_t(ticks >> 16);
    r.dx = uint16_t(ticks);
    Int86(0x1A, r);
}

TEST(BiosVectors, UnusedVectorsAndTheUserTickPointAtTheDoNothingReturn) {
    Machine m(Config{}, nullptr);
    // These vectors all share one address, so a program can chain to or call any of them without
    // harm.
    for (int n : {0x00, 0x05, 0x1B, 0x1C, 0x4A, 0x60, 0xFF}) {
        EXPECT_EQ(m.GetVector(uint8_t(n)), kIret) << n;
    }
    EXPECT_TRUE(m.HasCode(kIret));
    Regs r;
    r.ax = 0x1234;
    r.dx = 0x5678;
    Int86(0x1C, r);
    EXPECT_EQ(r.ax, 0x1234);
    EXPECT_EQ(r.dx, 0x5678);
}

TEST(BiosVectors, BiosServicesHaveRomEntries) {
    Machine m(Config{}, nullptr);
    for (int n : {0x08, 0x11, 0x12, 0x1A}) {
        const FarAddr v = m.GetVector(uint8_t(n));
        EXPECT_EQ(v.seg, kRomSeg) << n;
        // An offset other than kIretOff tells a real service from the shared return in the same
        // segment.
        EXPECT_NE(v.off, kIretOff) << n;
        EXPECT_TRUE(m.HasCode(v)) << n;
    }
}

TEST(BiosDataArea, PowerOnContents) {
    Machine m(Config{}, nullptr);
    EXPECT_EQ(PeekW(kBiosDataSeg, kBdaEquipment), 0x9161);
    EXPECT_EQ(PeekW(kBiosDataSeg, kBdaMemoryKb), 640);
    EXPECT_EQ(PeekW(kBiosDataSeg, 0x08), 0x378);
    EXPECT_EQ(PeekW(kBiosDataSeg, 0x0A), 0x278);
    // The key buffer runs from 0x1E to 0x3E, 32 bytes or 16 words; equal head and tail mean it is
    // empty.
    EXPECT_EQ(PeekW(kBiosDataSeg, kBdaKbStart), 0x1E);
    EXPECT_EQ(PeekW(kBiosDataSeg, kBdaKbEnd), 0x3E);
    EXPECT_EQ(PeekW(kBiosDataSeg, kBdaKbHead), PeekW(kBiosDataSeg, kBdaKbTail));
    EXPECT_EQ(m.bios().ticks(), 0u);
}

TEST(TimerTick, CountsTicksInTheDataArea) {
    Machine m(Config{}, nullptr);
    m.RunTicks(5);
    EXPECT_EQ(m.bios().ticks(), 5u);
    EXPECT_EQ(TimeOfDay(), 5u);
    // 0xFFFF + 2 is 0x10001; a count kept in the low word alone would read 1.
    SetTimeOfDay(0xFFFF);
    m.RunTicks(2);  // the count carries into its high word
    EXPECT_EQ(TimeOfDay(), 0x10001u);
}

TEST(TimerTick, CallsTheUserTickAfterCountingAndItChains) {
    Machine m(Config{}, nullptr);
    std::vector<uint32_t> seen;
    const FarAddr old = m.GetVector(0x1C);
    int old_calls = 0;
    m.SetVector(0x1C, MakeFarProc([&](Regs&) { ++old_calls; }));
    // The second hook chains to this address, so it must be read before that hook replaces it. The
    // lambda keeps its own copy.
    const FarAddr mid = m.GetVector(0x1C);
    m.SetVector(0x1C, MakeFarProc([&, mid](Regs& r) {
        seen.push_back(PeekW(kBiosDataSeg, kBdaTicks));
        CallFar(mid, r);
    }));
    m.RunTicks(3);
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(old_calls, 3);
    m.SetVector(0x1C, old);  // put back, as the program does at exit
    m.RunTicks(2);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(m.bios().ticks(), 5u);
}

TEST(TimerTick, WrapsAtMidnightAndTheFlagIsClearedByTheRead) {
    Machine m(Config{}, nullptr);
    // A day has 0x1800B0 ticks, so this is the last one: the first tick wraps to 0 and the second
    // gives 1.
    SetTimeOfDay(0x1800AF);
    EXPECT_EQ(TimeOfDay(), 0x1800AFu);
    m.RunTicks(2);
    uint8_t midnight = 0;
    EXPECT_EQ(TimeOfDay(&midnight), 1u);
    EXPECT_EQ(midnight, 1);
    EXPECT_EQ(TimeOfDay(&midnight), 1u);
    EXPECT_EQ(midnight, 0);
}

TEST(Equipment, ReadFromTheDataAreaSoChangesShow) {
    Machine m(Config{}, nullptr);
    Regs r;
    Int86(0x11, r);
    EXPECT_EQ(r.ax, 0x9161);
    const uint16_t saved = PeekW(kBiosDataSeg, kBdaEquipment);
    // Clears bit 8 alone, turning 0x9161 into 0x9061.
    PokeW(kBiosDataSeg, kBdaEquipment, saved & 0xFEFF);
    Int86(0x11, r);
    EXPECT_EQ(r.ax, 0x9061);
    PokeW(kBiosDataSeg, kBdaEquipment, saved);
    Int86(0x11, r);
    EXPECT_EQ(r.ax, 0x9161);
    // Two floppy drives: bits 6-7 plus one.
    EXPECT_EQ(((r.ax >> 6) & 3) + 1, 2);
}

TEST(Equipment, NoGamePortBitWithoutAGamePort) {
    Config config;
    // The game port is bit 12: 0x9161 less 0x1000 is 0x8161.
    config.game_port = false;
    Machine m(config, nullptr);
    Regs r;
    Int86(0x11, r);
    EXPECT_EQ(r.ax, 0x8161);
}

TEST(Equipment, FloppyBitsFollowTheDrivesFitted) {
    struct Case {
        uint8_t drives;
        uint16_t word;
    };
    // Bit 0 says a drive is fitted and bits 6-7 hold the count less one, so two drives add 0x41 to
    // 0x9120.
    for (const Case c : {Case{0, 0x9120}, Case{1, 0x9121}, Case{2, 0x9161}}) {
        Config config;
        config.floppy_drives = c.drives;
        Machine m(config, nullptr);
        Regs r;
        Int86(0x11, r);
        EXPECT_EQ(r.ax, c.word) << int(c.drives);
    }
}

TEST(MemorySize, TheConfiguredKilobytes) {
    for (uint16_t kb : {640, 512, 256, 128}) {
        Config config;
        config.memory_kb = kb;
        Machine m(config, nullptr);
        Regs r;
        Int86(0x12, r);
        EXPECT_EQ(r.ax, kb);
    }
}

TEST(RomFont, CopiedToItsRomAddress) {
    Machine m(Config{}, nullptr);
    EXPECT_EQ(std::memcmp(MemPtr(kRomSeg, kFontOff), kRomFont, sizeof kRomFont), 0);
    // Eight bytes a character, top row first: 'A' is 65, so its glyph starts 520 bytes in.
    EXPECT_EQ(Peek(kRomSeg, uint16_t(kFontOff + 8 * 'A')), kRomFont['A'][0]);
}

bool RowUsed(uint8_t c, int row) { return kRomFont[c][row] != 0; }

TEST(RomFont, PrintableCharactersAreDrawnAndDistinct) {
    for (int c = 0; c < 32; ++c) {
        for (int row = 0; row < 8; ++row) EXPECT_EQ(kRomFont[c][row], 0) << c;
    }
    for (int row = 0; row < 8; ++row) EXPECT_EQ(kRomFont[' '][row], 0);
    for (int c = 33; c < 127; ++c) {
        bool any = false;
        for (int row = 0; row < 8; ++row) any |= RowUsed(uint8_t(c), row);
        EXPECT_TRUE(any) << char(c);
        // Compares with earlier codes only, so each pair is tested once.
        for (int d = 33; d < c; ++d) {
            EXPECT_NE(std::memcmp(kRomFont[c], kRomFont[d], 8), 0) << char(c) << " looks like " << char(d);
        }
    }
}

TEST(RomFont, LettersAndDigitsKeepTheCellsSpacing) {
    const char* descenders = "gjpqy";
    for (int c = '0'; c <= 'z'; ++c) {
        // The range from '0' to 'z' also takes in punctuation such as ':' and '[', which may fill
        // the cell.
        if (!std::isalnum(c)) continue;
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(kRomFont[c][row] & 0x01, 0) << char(c) << " reaches column 7";
        }
        const bool descends = std::strchr(descenders, c) != nullptr;
        // Row 7 is kept for descenders; it parts the other letters from the line below.
        EXPECT_EQ(RowUsed(uint8_t(c), 7), descends) << char(c);
        if (std::isupper(c) || std::isdigit(c)) {
            EXPECT_TRUE(RowUsed(uint8_t(c), 0) && RowUsed(uint8_t(c), 6)) << char(c) << " is not 7 rows tall";
        }
    }
}

}  // namespace
}  // namespace platform
