// The adapter controls and the word routines under the primitives: mode and
// equipment word, combining operations, fills, row copies to and from the
// banked screen, bit doubling.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "graphics/herc.h"
#include "platform/machine.h"
#include "tests/unit/graphics/gfx_fixture.h"

namespace kalido {
namespace {

using test::GfxTest;

// Calls the adapter set-up routines and the low-level word and byte routines directly, then checks
// the machine's memory or the output arrays. The fill takes its segment, colour word and operation
// from the globals CURSEG, COLW and FILLOP, which must be set before DOFILL runs. The row copies
// get everything as arguments, and the fixture's RowOff says where each banked screen row should
// have landed.
class Adapter : public GfxTest {};

TEST_F(Adapter, ModeIsNotedInTheBiosDataArea) {
    grmode(6);
    EXPECT_EQ(platform::Peek(0x40, 0x49), 6);
    grmode(3);
    EXPECT_EQ(platform::Peek(0x40, 0x49), 3);
}

TEST_F(Adapter, EquipmentWordComesBackExactly) {
    platform::PokeW(0x40, 0x10, 0x4163);
    grfix();
    // Bit 8 (0x0100) is what grfix clears here, and grunfix has to bring it back.
    EXPECT_EQ(platform::PeekW(0x40, 0x10), 0x4063);
    grunfix();
    EXPECT_EQ(platform::PeekW(0x40, 0x10), 0x4163);
}

TEST_F(Adapter, HerculesSetUpClearsTheFirstPageOnly) {
    std::memset(platform::MemPtr(0xB000, 0), 0x77, 0x10000);
    HERCGFX();
    EXPECT_EQ(Snap(0xB000, 0, 0x8000), std::vector<uint8_t>(0x8000, 0));
    // Segment 0xB800 starts 0x8000 bytes above 0xB000, so this is the second half of the 64K
    // filled above.
    EXPECT_EQ(Snap(0xB800, 0, 0x8000), std::vector<uint8_t>(0x8000, 0x77));
}

TEST_F(Adapter, CombiningOperationPerWriteMode) {
    const uint16_t c = 0x0FF0, o = 0x3C3C;
    // Modes 0, 3, 5 and 6 simply yield the new word.
    const uint16_t want[] = {c, uint16_t(c ^ o), uint16_t(c | o), c, uint16_t(c & o), c, c};
    for (int16_t m = 0; m <= 6; ++m) EXPECT_EQ(GETROP(m)(c, o), want[m]) << m;
}

TEST_F(Adapter, FillRoutinesCombineEachWord) {
    struct Case {
        uint8_t op;
        uint16_t want;
    };
    const Case cases[] = {{REPFILL, 0x0FF0}, {ORFILL, 0x3FFC}, {ANDFILL, 0x0C30}, {XORFILL, 0x33CC}};
    CURSEG = 0x5000;
    COLW = 0x0FF0;
    for (const Case& c : cases) {
        // The operations combine with the old word, so the run and its two neighbours are reset
        // for each case.
        for (uint16_t i = 0; i < 4; ++i) platform::PokeW(0x5000, uint16_t(2 * i), 0x3C3C);
        FILLOP = c.op;
        DOFILL(2, 2);
        EXPECT_EQ(platform::PeekW(0x5000, 0), 0x3C3C);
        EXPECT_EQ(platform::PeekW(0x5000, 2), c.want) << int(c.op);
        EXPECT_EQ(platform::PeekW(0x5000, 4), c.want);
        EXPECT_EQ(platform::PeekW(0x5000, 6), 0x3C3C);
    }
    // FILLOP is a global, so the last case's XORFILL would otherwise stay in force.
    FILLOP = REPFILL;
}

TEST_F(Adapter, RowCopiesStepScreenRowsThroughTheTable) {
    Enter(test::kTandy);
    for (uint16_t i = 0; i < 64; ++i) platform::Poke(0x5000, i, uint8_t(i));
    // Three rows of 5 bytes, 16 apart, to row 6 of the screen from byte 7.
    BYTMS(0x5000, 0, 16, 0xB800, 7, 6, 5, 3);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(platform::Peek(0xB800, uint16_t(RowOff(pcbm, 6 + r) + 7 + i)), 16 * r + i);
    // Byte 12 is the first after the five copied to 7 ... 11.
    EXPECT_EQ(platform::Peek(0xB800, uint16_t(RowOff(pcbm, 6) + 12)), 0);
    BYTSM(0x5100, 0, 8, 0xB800, 7, 6, 5, 3);
    EXPECT_EQ(platform::Peek(0x5100, 8 + 4), 16 + 4);
    // The word forms count words and strides in words.
    WRTMS(0x5000, 0, 8, 0xB800, 20, 9, 2, 2);
    // Row 10 is the second row copied: source byte 8 * 2 + 2 = 18 holds 0x12, and the next 0x13.
    EXPECT_EQ(platform::PeekW(0xB800, uint16_t(RowOff(pcbm, 10) + 22)), 0x1312);
    WRTSM(0x5200, 0, 4, 0xB800, 20, 9, 2, 2);
    EXPECT_EQ(platform::PeekW(0x5200, 8 + 2), 0x1312);
    BYTMM(0x5000, 1, 16, 0x5300, 0, 2, 2, 3);
    // The third row starts at source byte 1 + 2 * 16 = 33, so it holds 0x21 and 0x22.
    EXPECT_EQ(platform::PeekW(0x5300, 4), 0x2221);
}

TEST_F(Adapter, BitDoubling) {
    const uint8_t src[] = {0xA5, 0x0F};
    uint8_t out[4] = {};
    dblbits(src, out, 2);
    const uint8_t want[] = {0xCC, 0x33, 0x00, 0xFF};
    EXPECT_EQ(std::memcmp(out, want, 4), 0);
    uint16_t t1[256], t2[256];
    BLDDUB1(t1);
    BLDDUB2(t2);
    EXPECT_EQ(t1[0xA5], 0x33CC);
    // The two-bit pixels 0 1 0 2 become 0 0 1 1 0 0 2 2, that is bytes 0x05 and 0x0A, the first in
    // the low half.
    EXPECT_EQ(t2[0x12], 0x0A05);
    EXPECT_EQ(t2[0xFF], 0xFFFF);
}

TEST_F(Adapter, ByteToWordExpansionStoresLowByteFirst) {
    uint16_t t[256];
    // The low byte is 1 for every entry and the high byte is the index, so a swapped store would
    // show.
    for (int i = 0; i < 256; ++i) t[i] = uint16_t(0x0100 * i + 1);
    const uint8_t src[] = {0xA5, 0x0F};
    uint8_t out[4] = {};
    EXPBTOW(t, src, out, 2);
    const uint8_t want[] = {0x01, 0xA5, 0x01, 0x0F};
    EXPECT_EQ(std::memcmp(out, want, 4), 0);
}

}  // namespace
}  // namespace kalido
