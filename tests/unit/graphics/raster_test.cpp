// The row engine's own routines: the bit shift of a run, the column moves
// of the brush stretch and the quarter turn, and a row routine driven
// through its registers.
#include <gtest/gtest.h>

#include "graphics/cgraph.h"
#include "graphics/raster.h"
#include "platform/machine.h"
#include "tests/unit/graphics/gfx_fixture.h"

namespace kalido {
namespace {

using test::GfxTest;

class RowEngine : public GfxTest {};

TEST_F(RowEngine, ShiftMovesBitsAcrossWordsInPixelOrder) {
    platform::PokeW(0x5000, 0, 0x0180);  // bytes 0x80, 0x01: bits 0 and 15 of the run
    platform::PokeW(0x5000, 2, 0x0080);  // bit 16
    shbl(0x5000, 0, 3, 2, 0xFFFF);
    EXPECT_EQ(platform::Peek(0x5000, 0), 0xF0);  // three bits of fill, then bit 0 at 3
    EXPECT_EQ(platform::Peek(0x5000, 1), 0x00);
    EXPECT_EQ(platform::Peek(0x5000, 2), 0x30);  // old bits 15 and 16 now at 18 and 19
    EXPECT_EQ(platform::Peek(0x5000, 3), 0x00);
    shbl(0x5000, 0, -3, 2, 0x0000);
    EXPECT_EQ(platform::PeekW(0x5000, 0), 0x0180);
    EXPECT_EQ(platform::PeekW(0x5000, 2), 0x0080);
}

TEST_F(RowEngine, ShiftBeyondAWordCarriesOn) {
    platform::PokeW(0x5000, 0, 0x0080);
    platform::PokeW(0x5000, 2, 0x0000);
    shbl(0x5000, 0, 17, 2, 0);
    EXPECT_EQ(platform::PeekW(0x5000, 0), 0);
    EXPECT_EQ(platform::Peek(0x5000, 2), 0x40);
}

TEST_F(RowEngine, ColumnMoveOrsTheTurnedPixelIntoEachRow) {
    Enter(test::kCga4);
    // Pixel 0 of each source row is 3, 1, 2; the rest of the byte is set too.
    const uint8_t rows[] = {0xC0 | 0x15, 0x40 | 0x2A, 0x80 | 0x3F};
    for (uint16_t r = 0; r < 3; ++r) platform::Poke(0x5000, uint16_t(10 * r), rows[r]);
    SRCSEG = 0x5000;
    SRCIND = 0;
    DSTSEG = 0x5100;
    DSTIND = 1;
    SPIXH = 3;
    SRCDEL = 10;
    DSTDEL = 4;
    SKEW = 2;
    BPIXMSK = 0x30;  // destination pixel 1
    platform::Poke(0x5100, 1, 0x01);
    VMOVE();
    // Each row's pixel 0 is ORed in as pixel 1; what was there stays.
    EXPECT_EQ(platform::Peek(0x5100, 1), 0x31);
    EXPECT_EQ(platform::Peek(0x5100, 5), 0x10);
    EXPECT_EQ(platform::Peek(0x5100, 9), 0x20);
    EXPECT_EQ(SRCIND, 30);
    EXPECT_EQ(DSTIND, 13);
}

TEST_F(RowEngine, QuarterTurnWritesOnePixelPerRow) {
    Enter(test::kCga4);
    platform::Poke(0x5000, 0, 0x1B);  // pixels 0 1 2 3
    for (uint16_t r = 0; r < 4; ++r) platform::Poke(0x5100, uint16_t(r * 2), 0xFF);
    SRCSEG = 0x5000;
    SRCIND = 0;
    DSTSEG = 0x5100;
    DSTIND = 0;
    NBYTES = 1;
    NSHIFT = 2;
    DSTDEL = 2;
    R90L();
    // Slot 2 of rows 0 ... 3 now hold 0, 1, 2, 3; the other slots are untouched.
    const uint8_t want[] = {0xF3, 0xF7, 0xFB, 0xFF};
    for (uint16_t r = 0; r < 4; ++r) EXPECT_EQ(platform::Peek(0x5100, uint16_t(r * 2)), want[r]) << r;
    EXPECT_EQ(SRCIND, 1);
}

TEST_F(RowEngine, RowRoutineCombinesUnderTheMaskWords) {
    Enter(test::kCga2);
    platform::PokeW(0x5000, 0, 0xFF00);  // source
    platform::PokeW(0x5100, 0, 0x0FF0);  // destination
    platform::PokeW(0x5200, 0, 0x00FF);  // mask
    SRCSEG = 0x5000;
    SRCIND = 0;
    DSTSEG = 0x5100;
    DSTIND = 0;
    MSKSEG = 0x5200;
    MSKIND = 0;
    NWORDS = 1;
    SKEW = 0;
    SKWMSK = 0;
    PRELOAD = 0;
    SRCWDS = 1;
    SETRROP(1);
    ROPLM();
    EXPECT_EQ(platform::PeekW(0x5100, 0), 0x0FF0 ^ (0xFF00 & 0x00FF) ^ 0);
    SETRROP(2);
    DSTIND = 0;
    SRCIND = 0;
    MSKIND = 0;
    platform::PokeW(0x5000, 0, 0x00F0);
    ROPLM();
    EXPECT_EQ(platform::PeekW(0x5100, 0), 0x0FF0);
    EXPECT_EQ(DSTIND, 2);
    EXPECT_EQ(MSKIND, 2);
}

}  // namespace
}  // namespace kalido
