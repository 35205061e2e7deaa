/*
 * Carries out the lowest level of drawing: adapter set-up through the BIOS and ports, masked and
 * whole-word writes, row copies and bit widening. Writes take their segment from CURSEG and their
 * colour from COLW, both set beforehand by the graphics state. SETMSKOP chooses the operation for
 * DOMASK, while DOFILL follows FILLOP. The copy functions differ only in how they compute row
 * addresses and share one loop.
 */
#include "graphics/gr.h"

#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "shell/basics.h"

namespace kalido {

uint8_t FILLOP = REPFILL;

// Each bit of the nibble is written twice: 0101 becomes 00110011, or 0x33.
const uint8_t DUBBITS[16] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                             0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};
// Each pair of bits is written twice: 01 10 becomes 01 01 10 10, or 0x5A.
const uint8_t DUB2BITS[16] = {0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F,
                              0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};

namespace {

constexpr uint16_t kBdaSeg = 0x40;
constexpr uint16_t kBdaEquipment = 0x10;
constexpr uint16_t kBdaVideoMode = 0x49;

uint16_t savedEquipment = 0;

uint16_t OpReplace(uint16_t c, uint16_t) { return c; }
uint16_t OpXor(uint16_t c, uint16_t o) { return uint16_t(c ^ o); }
uint16_t OpOr(uint16_t c, uint16_t o) { return uint16_t(c | o); }
uint16_t OpAnd(uint16_t c, uint16_t o) { return uint16_t(c & o); }

// DOMASK's patched operation: chosen once per mode change.
RopFn maskOp = OpReplace;

void VideoBios(uint8_t ah, uint8_t al, uint16_t bx) {
    platform::Regs r;
    r.set_ah(ah);
    r.set_al(al);
    r.bx = bx;
    platform::Int86(0x10, r);
}

void BuildDub(uint16_t* table, const uint8_t* d) {
    // The left nibble goes into the low byte, which comes first in memory, so pixel order is kept.
    // With DUBBITS, 0x1B gives 0xCF03, stored as 03 CF.
    for (int v = 0; v < 256; ++v) table[v] = uint16_t(d[v >> 4] | (d[v & 15] << 8));
}

// The combining operations work bit by bit, so a word fill can run over
// bytes: the colour word's low byte at even offsets, its high byte at odd.
template <typename Combine>
void FillLoop(uint16_t off, uint16_t n, Combine combine) {
    const uint8_t lo = uint8_t(COLW), hi = uint8_t(COLW >> 8);
    // Direct access needs the whole range as one span; otherwise the loop below goes word by word
    // and lets the offset wrap at 64K.
    if (uint8_t* p = FarSpan(CURSEG, off, 2u * n)) {
        for (uint16_t i = 0; i < n; ++i, p += 2) {
            p[0] = uint8_t(combine(lo, p[0]));
            p[1] = uint8_t(combine(hi, p[1]));
        }
        return;
    }
    for (uint16_t i = 0; i < n; ++i, off = uint16_t(off + 2))
        platform::PokeW(CURSEG, off, combine(COLW, platform::PeekW(CURSEG, off)));
}

// Copies `rows` rows of `bytes` bytes; the row addresses come from `at`.
template <typename RowAt>
void CopyRows(uint16_t rows, uint16_t bytes, RowAt at) {
    for (uint16_t k = 0; k < rows; ++k) {
        uint16_t sseg, soff, dseg, doff;
        at(k, sseg, soff, dseg, doff);
        const uint8_t* s = FarSpan(sseg, soff, bytes);
        uint8_t* d = FarSpan(dseg, doff, bytes);
        if (!s || !d) continue;  // a row that would wrap its segment
        // Bytes are copied in ascending order, so overlapping rows come out right only when the
        // destination lies at the lower address.
        for (uint16_t i = 0; i < bytes; ++i) d[i] = s[i];
    }
}

}  // namespace

// --- adapter control ---------------------------------------------------------

void grmode(int16_t m) {
    VideoBios(0x00, uint8_t(m), 0);
    // Keeps the mode byte in the BIOS data area equal to m, whatever the call left there.
    platform::Poke(kBdaSeg, kBdaVideoMode, uint8_t(m));
}

void setpal(int16_t id, int16_t value) {
    VideoBios(0x0B, 0, uint16_t((uint8_t(id) << 8) | uint8_t(value)));
}

void SETGREG(int16_t r, int16_t v) {
    // The index port selects the register that the following data write reaches, so the order is
    // fixed.
    platform::Out(0x3D4, uint8_t(r));
    platform::Out(0x3D5, uint8_t(v));
}

void grfix() {
    // The whole word is kept for grunfix, which must come after this. A second grfix in between
    // would save the already changed word.
    savedEquipment = platform::PeekW(kBdaSeg, kBdaEquipment);
    platform::PokeW(kBdaSeg, kBdaEquipment, uint16_t(savedEquipment & 0xFEFF));
}

void grunfix() { platform::PokeW(kBdaSeg, kBdaEquipment, savedEquipment); }

void NOOP() {}

// --- combining operations and the masked write ---------------------------

RopFn GETROP(int16_t m) {
    // Modes without a case of their own replace, matching the default that SetGrOp picks for
    // fills.
    switch (m) {
    case 1: return OpXor;
    case 2: return OpOr;
    case 4: return OpAnd;
    default: return OpReplace;
    }
}

void SETMSKOP(int16_t m) { maskOp = GETROP(m); }

void DOMASK(uint16_t off, uint16_t mask) {
    // The operation runs on the whole word and the mask then selects from it. Xor of 0xFFFF onto
    // 0x1234 under mask 0x00FF gives 0x12CB: the high byte keeps its old pixels.
    const uint16_t o = platform::PeekW(CURSEG, off);
    const uint16_t r = maskOp(COLW, o);
    platform::PokeW(CURSEG, off, uint16_t((r & mask) | (o & ~mask)));
}

void DOFILL(uint16_t off, uint16_t n) {
    // No mask applies here: n whole words are overwritten, so callers treat partial words at the
    // ends with DOMASK.
    switch (FILLOP) {
    case ORFILL: FillLoop(off, n, OpOr); break;
    case ANDFILL: FillLoop(off, n, OpAnd); break;
    case XORFILL: FillLoop(off, n, OpXor); break;
    default: FillLoop(off, n, OpReplace); break;
    }
}

// --- row copies ----------------------------------------------------------------

void BYTMM(uint16_t sseg, uint16_t soff, uint16_t sstride, uint16_t dseg, uint16_t doff,
           uint16_t dstride, uint16_t n, uint16_t rows) {
    CopyRows(rows, n, [&](uint16_t k, uint16_t& ss, uint16_t& so, uint16_t& ds, uint16_t& dof) {
        ss = sseg;
        // Offsets are reduced to 16 bits, so row starts wrap within the segment.
        so = uint16_t(soff + k * sstride);
        ds = dseg;
        dof = uint16_t(doff + k * dstride);
    });
}

void BYTMS(uint16_t sseg, uint16_t soff, uint16_t sstride, uint16_t dseg, uint16_t dx, int16_t dy,
           uint16_t n, uint16_t rows) {
    CopyRows(rows, n, [&](uint16_t k, uint16_t& ss, uint16_t& so, uint16_t& ds, uint16_t& dof) {
        ss = sseg;
        so = uint16_t(soff + k * sstride);
        ds = dseg;
        // Banked screen rows have no constant stride, so each address is looked up; dx is a byte
        // offset within the row.
        dof = uint16_t(dx + TabRow(YTABLE, int16_t(dy + k)));
    });
}

void BYTSM(uint16_t dseg, uint16_t doff, uint16_t dstride, uint16_t sseg, uint16_t sx, int16_t sy,
           uint16_t n, uint16_t rows) {
    CopyRows(rows, n, [&](uint16_t k, uint16_t& ss, uint16_t& so, uint16_t& ds, uint16_t& dof) {
        ss = sseg;
        so = uint16_t(sx + TabRow(YTABLE, int16_t(sy + k)));
        ds = dseg;
        dof = uint16_t(doff + k * dstride);
    });
}

void WRTMS(uint16_t sseg, uint16_t soff, uint16_t sstride, uint16_t dseg, uint16_t dx, int16_t dy,
           uint16_t n, uint16_t rows) {
    // The word versions double count and stride but not dx, which is already in bytes.
    BYTMS(sseg, soff, uint16_t(2 * sstride), dseg, dx, dy, uint16_t(2 * n), rows);
}

void WRTSM(uint16_t dseg, uint16_t doff, uint16_t dstride, uint16_t sseg, uint16_t sx, int16_t sy,
           uint16_t n, uint16_t rows) {
    BYTSM(dseg, doff, uint16_t(2 * dstride), sseg, sx, sy, uint16_t(2 * n), rows);
}

// --- bit doubling ----------------------------------------------------------------

void EXPBTOW(const uint16_t* table, const uint8_t* src, uint8_t* dst, uint16_t n) {
    // dst receives 2n bytes.
    for (uint16_t i = 0; i < n; ++i, dst += 2) PutW(dst, table[src[i]]);
}

void dblbits(const uint8_t* src, uint8_t* dst, uint16_t n) {
    // The output runs ahead at twice the pace of the input, so working in place would overwrite
    // source bytes before they are read.
    for (uint16_t i = 0; i < n; ++i) {
        *dst++ = DUBBITS[src[i] >> 4];
        *dst++ = DUBBITS[src[i] & 15];
    }
}

void BLDDUB1(uint16_t* table) { BuildDub(table, DUBBITS); }
void BLDDUB2(uint16_t* table) { BuildDub(table, DUB2BITS); }

}  // namespace kalido
