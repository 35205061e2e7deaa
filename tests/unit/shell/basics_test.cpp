// The small utilities and the word-level memory routines.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/machine.h"
#include "shell/basics.h"

namespace kalido {
namespace {

// The table is aimed at negative dividends. C++'s % keeps the dividend's sign, so -1 % 5 is -1,
// while Mod must give 4. The rows -5 mod 5 and -8 mod 4 guard the other edge: an exact negative
// multiple gives 0, not b.
TEST(Mod, AlwaysInZeroToBMinusOne) {
    struct Case {
        int16_t a, b, want;
    };
    const Case cases[] = {{-1, 5, 4}, {-5, 5, 0}, {7, 5, 2}, {-6, 5, 4}, {0, 5, 0}, {-8, 4, 0}};
    for (const Case& c : cases) EXPECT_EQ(Mod(c.a, c.b), c.want) << c.a << " mod " << c.b;
}

TEST(Iabs, NegatesNonPositive) {
    EXPECT_EQ(iabs(-7), 7);
    EXPECT_EQ(iabs(7), 7);
    EXPECT_EQ(iabs(0), 0);
}

TEST(StrToUpper, OnlyAsciiLowerCaseChanges) {
    // The z after \xE4 is not a hex digit, so it ends the escape. It also shows that conversion
    // goes on past a byte above 0x7F.
    char s[] = "lores\\paint-1.lbm\xE4z";
    StrToUpper(s);
    EXPECT_STREQ(s, "LORES\\PAINT-1.LBM\xE4Z");
}

TEST(SwapBytes, ExchangesEachWordsBytes) {
    uint8_t b[] = {1, 2, 3, 4, 5};
    // The count is in words: 2 swaps four bytes, and the fifth must stay as it was.
    SwapBytes(b, 2);
    const uint8_t want[] = {2, 1, 4, 3, 5};
    EXPECT_EQ(std::memcmp(b, want, 5), 0);
}

TEST(MemoryUtilities, MovmemIsSourceFirstAndSetmemUsesTheLowByte) {
    char dst[4] = "xyz";
    movmem("ab", dst, 2);
    EXPECT_STREQ(dst, "abz");
    // Only the low byte of 0x141 is stored, 0x41 or 'A'. Two bytes are written, so the z and the
    // terminator survive.
    setmem(dst, 2, 0x141);
    EXPECT_STREQ(dst, "AAz");
}

TEST(WordShifts, ShiftIsUnsignedAndRotateWraps) {
    EXPECT_EQ(LRS(0x8000, 15), 1);
    // A shift by the full width must give 0. C++ leaves that undefined when the shifted type is
    // itself 16 bits wide and unpromoted code relies on the processor's masking.
    EXPECT_EQ(LRS(0xFFFF, 16), 0);
    EXPECT_EQ(ROTATEL(0x8001, 1), 0x0003);
    EXPECT_EQ(ROTATEL(0x1234, 16), 0x1234);
    EXPECT_EQ(swab(0x1234), 0x3412);
}

class FarWords : public ::testing::Test {
protected:
    platform::Machine m_{platform::Config{}, nullptr};
};

TEST_F(FarWords, StoredLowByteFirst) {
    fillw(0x5000, 10, 3, 0x1234);
    EXPECT_EQ(platform::Peek(0x5000, 10), 0x34);
    EXPECT_EQ(platform::Peek(0x5000, 11), 0x12);
    EXPECT_EQ(RDWORD(0x5000, 14), 0x1234);
    EXPECT_EQ(RDWORD(0x5000, 16), 0);
}

TEST_F(FarWords, ForwardCopySmearsAnOverlapToTheRight) {
    for (uint16_t i = 0; i < 8; ++i) platform::Poke(0x5000, i, uint8_t(i + 1));
    // The words are copied upwards one at a time, so the second reads what the first has just
    // written at offset 2. A copy that allowed for overlap would leave 1 2 1 2 3 4 5 6.
    movwbl(0x5000, 0, 0x5000, 2, 3);
    const uint8_t want[] = {1, 2, 1, 2, 1, 2, 1, 2};
    EXPECT_EQ(std::memcmp(platform::MemPtr(0x5000, 0), want, 8), 0);
}

TEST_F(FarWords, FillReachingTheSegmentEndWrapsToItsStart) {
    fillw(0x5000, 0xFFFE, 2, 0xBEEF);
    EXPECT_EQ(RDWORD(0x5000, 0xFFFE), 0xBEEF);
    EXPECT_EQ(RDWORD(0x5000, 0x0000), 0xBEEF);
    EXPECT_EQ(platform::Peek(0x6000, 0), 0);  // the next segment's start is not it
}

TEST_F(FarWords, TranslateMapsEveryByte) {
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
    platform::PokeW(0x5000, 0, 0x0102);
    platform::PokeW(0x5000, 2, 0xFF00);
    // In memory the source bytes are 02 01 00 FF. The table turns them into FD FE FF 00, which
    // read back as 0xFEFD and 0x00FF.
    TRANSW(0x5000, 0, 0x5100, 0, table, 2);
    EXPECT_EQ(RDWORD(0x5100, 0), 0xFEFD);
    EXPECT_EQ(RDWORD(0x5100, 2), 0x00FF);
}

TEST_F(FarWords, ExpandBitsDoublesEachPassIntoTheNearHeap) {
    const uint8_t src[] = {0xA5, 0x80};
    const uint16_t once = ExpandBits(src, 2, 1);
    ASSERT_NE(once, 0);
    const uint8_t* p = platform::MemPtr(platform::DataSeg(), once);
    EXPECT_EQ(p[0], 0xCC);
    EXPECT_EQ(p[1], 0x33);
    EXPECT_EQ(p[2], 0xC0);
    EXPECT_EQ(p[3], 0x00);
    // Each pass writes every bit twice. 0xA5 is 10100101, which becomes CC 33 and then F0 F0 0F
    // 0F.
    const uint16_t twice = ExpandBits(src, 1, 2);
    ASSERT_NE(twice, 0);
    const uint8_t* q = platform::MemPtr(platform::DataSeg(), twice);
    const uint8_t want[] = {0xF0, 0xF0, 0x0F, 0x0F};
    EXPECT_EQ(std::memcmp(q, want, 4), 0);
    const uint16_t copy = ExpandBits(src, 2, 0);
    ASSERT_NE(copy, 0);
    EXPECT_EQ(std::memcmp(platform::MemPtr(platform::DataSeg(), copy), src, 2), 0);
}

TEST_F(FarWords, ExpandBitsFreesWhatItNoLongerNeeds) {
    const uint8_t src[64] = {};
    // This probe records where a small block lands while the heap is untouched. Getting the same
    // offset at the end shows that the heap is back in that state.
    const uint16_t top_before = platform::NearAlloc(2);
    platform::NearFree(top_before);
    const uint16_t buf = ExpandBits(src, 64, 3);
    ASSERT_NE(buf, 0);
    platform::NearFree(buf);
    // Nothing of the passes is left behind.
    EXPECT_EQ(platform::NearAlloc(2), top_before);
}

TEST(Dirty, FlagFollowsTheCalls) {
    IsDirty();
    EXPECT_EQ(dirty, 1);
    NotDirty();
    EXPECT_EQ(dirty, 0);
}

}  // namespace
}  // namespace kalido
