// Writing bitmaps as ILBM pictures: the header, the colour map and colour
// ranges of the display mode, and the BODY, each packed row split into bit
// planes and compressed with ByteRun1.
#pragma once

#include <cstdint>

#include "files/iff.h"
#include "files/ilbmio.h"
#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "platform/machine.h"

namespace kalido {

// A complete file into an open file: bm, and the mask plane when `mask` is
// not null (its rows laid out like bm's). The first failure, or ieOk.
int32_t WritePicture(const Bitmap* bm, platform::FarAddr mask, int16_t file);
// The header for bm: its size, the display's planes, the aspect of the page.
void InitBMHdr(BitMapHeader* hdr, const Bitmap* bm, uint8_t masking, uint8_t compression,
               uint16_t xpcol, int16_t pageWidth, int16_t pageHeight);
// A CMAP chunk of the first 2^min(bits, 4) entries of `table`.
int32_t PutCMAP(IffContext* ctx, const RgbEntry* table, int16_t bits);
// The BODY chunk through a buffer of `size` bytes. ieMisuse when the rows do
// not fit the buffer, the bitmap is shorter than the header or shallower
// than its planes.
int32_t PutBODY(IffContext* ctx, const Bitmap* bm, platform::FarAddr mask, const BitMapHeader& hdr,
                uint8_t* buffer, int16_t size);

// Plane `plane` of a packed row of srcBytes bytes as a plane row of
// planeRow bytes; bits past the end of the source are fillBit.
void PK2PL(const uint8_t* src, int16_t srcBytes, uint8_t* dst, int16_t planeRow, int16_t bpp,
           int16_t plane, int16_t fillBit);
// ByteRun1: count bytes packed into dst (room for count + count / 128 + 1);
// the packed length.
int16_t PackRow(const uint8_t* src, uint8_t* dst, int16_t count);

}  // namespace kalido
