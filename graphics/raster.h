// The row engine of the raster operations: the registers the set-up code
// fills, and the inner routines that run over one row (or one run) of
// words. Each routine handles NWORDS destination words and advances the
// offsets past what it used.
#pragma once

#include <cstdint>

namespace kalido {

extern uint16_t SRCSEG, SRCIND;  // next source word
extern uint16_t DSTSEG, DSTIND;  // next destination word
extern uint16_t MSKSEG, MSKIND;  // mask words: a mask bitmap or an edge-mask array
extern uint16_t NWORDS;          // destination words per call
// Right rotation in bits of each assembled source word (0 = aligned); the
// column routines use it as the rotation of a byte.
extern int16_t SKEW;
extern uint16_t SKWMSK;  // the part of a word taken from the previous source word
extern int16_t PRELOAD;  // 1: one source word is read before the first destination word
extern uint16_t SHFILL;  // stands in for the source word before the first one
// Source words a row of ROPLM or ROPCOL may read: past them it takes 0, so
// no word outside the source rectangle is read.
extern uint16_t SRCWDS;
// The column routines: rows, byte mask, pixel slot, strides, byte count.
extern int16_t SPIXH, DPIXH;
extern uint8_t BPIXMSK;
extern int16_t NSHIFT, SRCDEL, DSTDEL, NBYTES;
// The destination rows of the multi-row routines: a row table (a bitmap's
// ytab) and its first row, or 0 for rows DSTDEL bytes apart.
extern uint16_t DSTTAB;
extern int16_t DSTROW;

// Installs the combining operation of raster op `op` in ROPLM.
void SETRROP(int16_t op);

// op(s, d) under the mask words.
void ROPLM();
// ROPLM for SPIXH rows, eight bytes at a time. Source rows are SRCDEL bytes
// apart; destination row i starts at DSTIND plus, with a row table, the
// table's offset of row DSTROW + i x DSTDEL, else plus i x DSTDEL. The
// registers are left as they were.
void ROPLMS();
// Stencil: COLW where s is set, d elsewhere, under the mask words.
void ROPCOL();
// s under the mask words (no skew).
void BYTLMSK();
// s wherever its pixel is not the transparent colour.
void AUTML();
// COLW wherever the source pixel is not the transparent colour.
void AUTCOL();
// d inverted wherever the source pixel is not the transparent colour.
void XORMASK();
// s wherever it is not transparent and the mask words are set (no skew).
void maskcpy();
// SPIXH rows of COLW wherever the source pixel is not the transparent
// colour, under the NWORDS mask words, laid out as ROPLMS's. Each row reads
// its source like ROPCOL (PRELOAD, at most SRCWDS words), SHFILL standing in
// for the word before the first when nothing is preloaded.
void AUTCOLM();

// Shifts nwords words at seg:off by nbits bits in pixel order (positive
// towards higher pixel positions); bits shifted in come from fill.
void shbl(uint16_t seg, uint16_t off, int16_t nbits, uint16_t nwords, uint16_t fill);
// SPIXH rows: the source byte rotated right by SKEW and masked with BPIXMSK
// is ORed into the destination byte; the offsets step by SRCDEL and DSTDEL.
void VMOVE();
// NBYTES source bytes: each pixel, left to right, into slot NSHIFT of
// successive destination rows DSTDEL apart.
void R90L();

}  // namespace kalido
