// Reading ILBM pictures into bitmaps of the display's depth: plane rows
// merged into packed pixels, ByteRun1 rows decoded, the file's colour map
// matched to the display's colours, its colour ranges taken as the cycling
// ranges. Into the screen or a picture bitmap the picture is clipped to the
// bitmap; any other bitmap takes the picture's size.
#pragma once

#include <cstdint>

#include "files/iff.h"
#include "files/ilbmio.h"
#include "graphics/bitmap.h"
#include "graphics/color.h"

namespace kalido {

// The reader's state for one ReadPicture.
struct IlbmFrame : IffHandlers {
    uint8_t haveHeader = 0;
    uint8_t colorCount = 0;
    BitMapHeader header;
    int16_t colorMap[16] = {};      // display colours of the CMAP entries
    ColorFn colorFn = nullptr;      // how a file colour becomes a display colour
    Bitmap* bitmap = nullptr;       // destination
    uint16_t maskPlane = 0;         // allocated while reading the BODY, for the caller
};

// Colour ranges taken from the file being read.
extern int16_t rngCnt;

// Reads one picture from an open file into bm. With maskPlace, the plane
// it held is freed and the picture's mask plane (or 0) put there. ieDone
// when a picture was read; otherwise the reason.
int32_t ReadPicture(int16_t file, Bitmap* bm, uint16_t* maskPlace);
// The onForm handler: reads an ILBM form, skips forms of other types.
int32_t GetFoILBM(IffContext* ctx);
// Up to *count CMAP entries as display colours (through colorFn, if any);
// *count becomes the number of entries taken.
int32_t GetCMAP(IffContext* ctx, int16_t* colorMap, uint8_t* count, ColorFn colorFn);
// The BODY's rows into bm (and the mask plane, if there is one), through a
// buffer of `size` bytes. 0, or the reason it stopped.
int32_t GetBODY(IffContext* ctx, Bitmap* bm, uint16_t maskPlane, const BitMapHeader& hdr,
                uint8_t* buffer, int16_t size);

// --- one plane row. src holds `avail` bytes, the row `srcRow` bytes once
// decoded; at most n bytes are stored into dst. The decoders return the
// bytes they consumed, or -1 for a run that needs more bytes than avail or
// runs past srcRow.
// A 1-bit plane row, stored as it is.
int16_t DCROW1(const uint8_t* src, int16_t avail, int16_t srcRow, uint8_t* dst, int16_t n);
// Plane `plane` ORed into pixels of bpp (2 or 4) bits.
int16_t DCROW(const uint8_t* src, int16_t avail, int16_t srcRow, uint8_t* dst, int16_t n,
              int16_t bpp, int16_t plane);
// A mask row: each bit becomes a whole pixel of ones or zeros, written.
int16_t DCMASK(const uint8_t* src, int16_t avail, int16_t srcRow, uint8_t* dst, int16_t n,
               int16_t bpp);
// The uncompressed forms of DCROW and DCMASK (bpp 2 or 4).
void ADDPLD(const uint8_t* src, uint8_t* dst, int16_t n, int16_t bpp, int16_t plane);
void CVTMSK(const uint8_t* src, uint8_t* dst, int16_t n, int16_t bpp);
// One plane byte (8 pixels) ORed into the first `room` (at most bpp) bytes
// of bpp-bit pixels (2 or 4) at dst.
void MVBYT(uint8_t b, uint8_t* dst, int16_t room, int16_t bpp, int16_t plane);

}  // namespace kalido
