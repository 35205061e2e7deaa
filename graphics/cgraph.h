// The graphics state: one destination bitmap, one clip box, one colour (or
// four-row pattern) and one write mode; the pixel-format tables of the
// display depth; and the primitives everything else draws with.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

// --- display parameters: the mode record, which the display configuration
// (shell/gconfig) owns and installs before the graphics set-up runs
extern int16_t SCRWPL;   // screen words per row
extern int16_t NHIGH;    // screen rows
extern uint16_t SCRSEG;  // screen memory
extern uint16_t BANKSZ;  // bytes from one screen bank to the next
extern int16_t NBANKS;   // interleaved screen banks
// ... and what the graphics set-up makes of it
extern int16_t NWIDE;    // picture width = SCRWPL x PPW

// --- pixel format of the depth LGRES (log2 of the bits per pixel); -1 = none yet
extern int16_t LGRES, RES, nColors, PIXMASK, PPW, PPB, PPWM1, PPBM1, LGPPW, LGPPB;
extern uint16_t pmask[16];  // pixel i of a word, as the word reads from memory
extern uint16_t lmask[16];  // pixel i and those right of it
extern uint16_t rmask[16];  // pixel i and those left of it
extern uint8_t bpmask[8];   // pixel j of a byte

// Data-segment offset of the screen's row table (NHIGH words); 0 until built.
extern uint16_t YTABLE;

// --- the graphics state
extern Bitmap* curbm;     // destination
extern uint16_t CURSEG;   // its segment
extern uint16_t grytab;   // its row layout
extern Box clipBox;
extern int16_t clxmax, clymax;  // last column and row inside clipBox
extern int16_t curcol;    // colour index, or the pattern word when solidCol is 0
extern int16_t solidCol;
extern uint16_t curpat[4];  // colour word of row y is curpat[y mod 4]
extern uint16_t COLW;       // colour word of the next masked write or fill
extern int16_t curmode;     // write mode 0 ... 6
extern int16_t curxpc;      // transparent colour; -1 = tables to be rebuilt
extern uint16_t xpcolw;     // compcolw(curxpc)
extern uint8_t xpmask[256];  // per byte: ones in every pixel not of colour curxpc

using HLineProc = void (*)(int16_t x, int16_t y, int16_t w);
using WrPixProc = void (*)(int16_t x, int16_t y);
extern HLineProc gHLine;  // span hook, DefHLine until the fill types take over
extern WrPixProc gWrPix;  // pixel hook, DefWritePix

// Data segment remembered, pixel format and screen set up for `depth`,
// transparent colour 0, palette 1, destination and clip the screen, mode 3.
void GrInit(int16_t depth);
// Pixel format, NWIDE, the screen bitmap pcbm and its row table YTABLE.
void SetGrRes(int16_t depth);
// All pixel-format globals and mask tables for `depth` (nothing if current).
void SetPixFormat(int16_t depth);
void SetDestBM(Bitmap* bm);
void SetClipBox(const Box* box);
// Saves destination and clip (five deep), then sets both.
void PushGrDest(Bitmap* bm, const Box* box);
void PopGrDest();
// Colour c in every pixel of a word (-1: all ones).
uint16_t compcolw(int16_t c);
void SetColor(int16_t c);
// Pattern: nibble r of p, repeated across the word, colours row phase r.
void SetWPat(int16_t p);
// Transparent colour for masked copies; rebuilds xpmask when it changes.
void SetXPCol(int16_t c);
// In a 256-entry byte table, pixel `from` becomes `to` in every position of
// every entry whose index holds `from` there.
void ReplcPix(uint8_t* table, int16_t from, int16_t to);
void SetGrOp(int16_t m);
// One save slot of colour and mode; TempXor inverts.
void TempMode(int16_t m, int16_t c);
void TempXor();
void RestoreMode();

// Clipped pixel in the current colour and mode.
void DefWritePix(int16_t x, int16_t y);
// Colour index of a destination pixel (unclipped).
int16_t ReadPix(int16_t x, int16_t y);
// Colour index of a pixel of any bitmap.
int16_t BMReadPix(const Bitmap* bm, int16_t x, int16_t y);
// Clipped horizontal run of w pixels from (x, y).
void DefHLine(int16_t x, int16_t y, int16_t w);
// box and clipBox in the current colour word (solid colours).
void FastBox(const Box* box);
// box with the fill type, or solid when there is none.
void FillBox(const Box* box);
void InvBox(const Box* box);
// A frame t pixels thick inside box.
void FrameBox(const Box* box, int16_t t);
void InvFrame(const Box* box, int16_t t);
// Inverts row y and column x across the clip box; (x, y) keeps its colour.
void InvCrossHair(int16_t x, int16_t y);

// --- row addressing

inline bool IsRowTable(uint16_t ytab) { return ytab != kPlainRows && ytab != kFixedRows; }
// Byte offset of row y through a row table.
uint16_t TabRow(uint16_t ytab, int16_t y);
// Byte offset, within its row, of the word holding pixel x.
inline uint16_t PixWordOff(int16_t x) { return uint16_t((x >> LGPPB) & ~1); }
// Byte offset of row y of the destination (primitives ignore its off).
inline uint16_t GrRowOff(int16_t y) {
    return IsRowTable(grytab) ? TabRow(grytab, y) : uint16_t(2 * curbm->wpl * y);
}

}  // namespace kalido
