// The ILBM picture form, shared by its reader and writer: the chunk
// identifiers, the bitmap header and the mask plane's memory.
#pragma once

#include <cstdint>

#include "files/iff.h"
#include "graphics/bitmap.h"

namespace kalido {

constexpr IffId idILBM = MakeID("ILBM");
constexpr IffId idBMHD = MakeID("BMHD");
constexpr IffId idCMAP = MakeID("CMAP");
constexpr IffId idCRNG = MakeID("CRNG");
constexpr IffId idBODY = MakeID("BODY");

constexpr uint8_t mskNone = 0, mskHasMask = 1;      // BitMapHeader::masking
constexpr uint8_t cmpNone = 0, cmpByteRun1 = 1;     // BitMapHeader::compression
constexpr int16_t kRowBuf = 512;  // the row buffer of both directions
constexpr int16_t kMaxPlanes = 17;  // the most planes a file may have to be read

// The BMHD chunk, in host order.
struct BitMapHeader {
    uint16_t w = 0;  // pixels
    uint16_t h = 0;  // rows
    int16_t x = 0;
    int16_t y = 0;
    uint8_t nPlanes = 0;
    uint8_t masking = mskNone;
    uint8_t compression = cmpNone;
    uint8_t pad1 = 0;
    uint16_t transparentColor = 0;
    uint8_t xAspect = 0;
    uint8_t yAspect = 0;
    int16_t pageWidth = 0;
    int16_t pageHeight = 0;
};
constexpr int32_t kBMHDSize = 20;

// The 20 bytes of a BMHD chunk, big-endian words, to and from the record.
void BMHdrFromBytes(const uint8_t* bytes, BitMapHeader* hdr);
void BMHdrToBytes(const BitMapHeader& hdr, uint8_t* bytes);

// Bytes of one plane row of a picture `w` pixels wide: whole 16-bit words.
inline int32_t PlaneRowBytes(int32_t w) { return ((w + 15) / 16) * 2; }

// The display's bits per pixel, which every bitmap has.
int16_t GetColorRes(const Bitmap* bm);
// A DOS block for a mask plane shaped like bm (wpl x h words); 0 if none.
uint16_t AllocPlane(const Bitmap* bm);
// Frees a mask plane if there is one; whether it did.
bool FreePlane(uint16_t plane);
// Clears the `words` words of a mask plane.
void ClearPlane(uint16_t plane, uint16_t words);
// Fills bm with colour 0.
void ClearBitmap(Bitmap* bm);

}  // namespace kalido
