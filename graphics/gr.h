// The display adapter's controls and the word routines every pixel
// primitive and block copy ends in. Segments and offsets are explicit;
// nothing here clips.
#pragma once

#include <cstdint>

namespace kalido {

// --- adapter control
void grmode(int16_t m);                 // BIOS set mode m, and note it in the BIOS data area
void setpal(int16_t id, int16_t value);  // BIOS colour palette: id 1 selects palette, 0 background
void SETGREG(int16_t r, int16_t v);      // 6845 register r = v
void grfix();                            // saves the equipment word, clears its bit 8
void grunfix();                          // puts the saved equipment word back
void NOOP();                             // the empty procedure of menu and window tables

// --- combining operations
// Combines colour word c with old word o.
using RopFn = uint16_t (*)(uint16_t c, uint16_t o);
// Write mode m: 0, 3, 5, 6 c; 1 c XOR o; 2 c OR o; 4 c AND o.
RopFn GETROP(int16_t m);
// Installs GETROP(m) as DOMASK's operation.
void SETMSKOP(int16_t m);

// DOFILL's routines, chosen by FILLOP.
constexpr uint8_t REPFILL = 0, ORFILL = 1, ANDFILL = 2, XORFILL = 3;
extern uint8_t FILLOP;

// Masked write at CURSEG:off: op(COLW, old) under mask, old elsewhere.
void DOMASK(uint16_t off, uint16_t mask);
// COLW into n words from CURSEG:off through the FILLOP routine.
void DOFILL(uint16_t off, uint16_t n);

// Row copies; strides are row lengths. BYT* move bytes (strides in bytes),
// WRT* move words (strides in words). *MS write rows of the screen layout at
// dseg:(dx + YTABLE[dy + k]), *SM read them at sseg:(sx + YTABLE[sy + k]).
void BYTMM(uint16_t sseg, uint16_t soff, uint16_t sstride, uint16_t dseg, uint16_t doff,
           uint16_t dstride, uint16_t n, uint16_t rows);
void BYTMS(uint16_t sseg, uint16_t soff, uint16_t sstride, uint16_t dseg, uint16_t dx, int16_t dy,
           uint16_t n, uint16_t rows);
void BYTSM(uint16_t dseg, uint16_t doff, uint16_t dstride, uint16_t sseg, uint16_t sx, int16_t sy,
           uint16_t n, uint16_t rows);
void WRTMS(uint16_t sseg, uint16_t soff, uint16_t sstride, uint16_t dseg, uint16_t dx, int16_t dy,
           uint16_t n, uint16_t rows);
void WRTSM(uint16_t dseg, uint16_t doff, uint16_t dstride, uint16_t sseg, uint16_t sx, int16_t sy,
           uint16_t n, uint16_t rows);

// --- bit doubling
extern const uint8_t DUBBITS[16];   // nibble -> byte, every bit doubled
extern const uint8_t DUB2BITS[16];  // nibble -> byte, every 2-bit field doubled
// Each of n source bytes b becomes the word table[b] (low byte first).
void EXPBTOW(const uint16_t* table, const uint8_t* src, uint8_t* dst, uint16_t n);
// Each of n source bytes becomes two bytes with every bit doubled.
void dblbits(const uint8_t* src, uint8_t* dst, uint16_t n);
// 256-word tables: entry v = D[v >> 4], D[v & 15] in memory order.
void BLDDUB1(uint16_t* table);  // D = DUBBITS
void BLDDUB2(uint16_t* table);  // D = DUB2BITS

}  // namespace kalido
