// Bitmaps: packed pixels of the current depth, leftmost pixel in the top
// bits of a byte, rows of whole 16-bit words stored low byte first. Memory
// comes from a DOS block (off 0), the near heap (seg = datseg) or adapter
// memory (segment A000 and up, never freed).
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// Row layouts, the values of `ytab` other than the screen's row table.
constexpr uint16_t kPlainRows = 0;       // rows follow each other from off
constexpr uint16_t kFixedRows = 0xFFFF;  // the same, over memory that is never replaced

// Nine words; begins with its Box, so a bitmap serves wherever a box does.
struct Bitmap : Box {
    int16_t wpl = 0;    // words per row
    uint8_t xpcol = 0;  // transparent colour; fills the spare pixels right of w
    uint8_t align = 0;  // pixel phase of pixel 0 inside each row's first word
    uint16_t seg = 0;   // 0 = no memory
    uint16_t off = 0;
    uint16_t ytab = kPlainRows;  // or kFixedRows, or YTABLE: the banked screen
};
static_assert(sizeof(Bitmap) == 18, "the record is nine words");

// The screen and the hidden copy of the picture.
extern Bitmap pcbm;
extern Bitmap hidbm;

// A DOS block for nwords words, below MAXSEG; its segment or 0.
uint16_t wrdalloc(uint16_t nwords);
// Gives bm memory for h rows of wpl words (keeps memory of the same size;
// fixed memory is never replaced). 1, or 0 when there is none.
int16_t AllocBM(Bitmap* bm, int16_t wpl, int16_t h);
// Memory for w x h pixels at any phase; x = y = 0. 1/0.
int16_t NewBitmap(Bitmap* bm, int16_t w, int16_t h);
// Memory shaped like src; copies x, y, w and xpcol. 1/0.
int16_t NewBMEquiv(const Bitmap* src, Bitmap* dst);
// dst becomes a copy of src with memory of its own. 1/0.
int16_t CopyBitmap(const Bitmap* src, Bitmap* dst);
// A record over existing memory; xpcol = align = 0.
void MakeBM(Bitmap* bm, uint16_t seg, uint16_t off, int16_t wpl, int16_t x, int16_t y, int16_t w,
            int16_t h, uint16_t ytab);
// Frees dst, then makes it describe src's memory (only one may be freed).
void DupBitmap(const Bitmap* src, Bitmap* dst);
// Releases bm's memory (adapter memory stays). 1, or 0 when DOS refused.
int16_t FreeBitmap(Bitmap* bm);
// 1 if bm has the banked screen layout.
int16_t PCTypeBM(const Bitmap* bm);
// Words in one screen bank.
int16_t WrdsPerBank();
// Fills all of bm with colour.
void SetBitmap(Bitmap* bm, int16_t colour);
// Every byte of src's pixels through the 256-entry table into dst (which
// gets memory of its own first unless it is src).
void XlatBM(const Bitmap* src, Bitmap* dst, const uint8_t* table);
// Colours from[i] become to[i], all pairs judged on the colours as they were.
void BMChgCol(Bitmap* bm, int16_t n, const int16_t* from, const int16_t* to);
// Shifts the pixels so that the phase becomes x mod PPW; vacated bits from fill.
void AlignBM(Bitmap* bm, int16_t x, uint16_t fill);
// Paints the spare pixels right of w in every row with colour.
void BMFixEdge(Bitmap* bm, int16_t colour);
// A near-heap copy of src (in the near heap) widened from one depth to a
// deeper one. 1/0.
int16_t BMCvtRes(const Bitmap* src, Bitmap* dst, int16_t fromDepth, int16_t toDepth);
// The 256-word table that widens one byte of `depth` to two bytes.
void BldExpTab(uint16_t* table, int16_t depth);

// --- row addressing shared by the graphics modules

// Byte offset of row y of bm within its segment.
uint16_t BMRowOff(const Bitmap* bm, int16_t y);

}  // namespace kalido
