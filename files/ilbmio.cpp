/*
 * Converts the picture header between its 20 file bytes and the host record, and looks after the
 * DOS block that holds a mask plane. Both header conversions spell out the same byte offsets, so a
 * change to one needs the same change in the other. A mask plane is passed around as a plain
 * 16-bit value, with 0 standing for no plane.
 */
#include "files/ilbmio.h"

#include "graphics/cgraph.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"

namespace kalido {

namespace {

uint16_t GetBE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

void PutBE16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

}  // namespace

void BMHdrFromBytes(const uint8_t* b, BitMapHeader* hdr) {
    hdr->w = GetBE16(b + 0);
    hdr->h = GetBE16(b + 2);
    hdr->x = int16_t(GetBE16(b + 4));
    hdr->y = int16_t(GetBE16(b + 6));
    hdr->nPlanes = b[8];
    hdr->masking = b[9];
    hdr->compression = b[10];
    hdr->pad1 = b[11];
    hdr->transparentColor = GetBE16(b + 12);
    hdr->xAspect = b[14];
    hdr->yAspect = b[15];
    hdr->pageWidth = int16_t(GetBE16(b + 16));
    hdr->pageHeight = int16_t(GetBE16(b + 18));
}

void BMHdrToBytes(const BitMapHeader& hdr, uint8_t* b) {
    PutBE16(b + 0, hdr.w);
    PutBE16(b + 2, hdr.h);
    PutBE16(b + 4, uint16_t(hdr.x));
    PutBE16(b + 6, uint16_t(hdr.y));
    b[8] = hdr.nPlanes;
    b[9] = hdr.masking;
    b[10] = hdr.compression;
    b[11] = hdr.pad1;
    PutBE16(b + 12, hdr.transparentColor);
    b[14] = hdr.xAspect;
    b[15] = hdr.yAspect;
    PutBE16(b + 16, uint16_t(hdr.pageWidth));
    PutBE16(b + 18, uint16_t(hdr.pageHeight));
}

int16_t GetColorRes(const Bitmap*) { return RES; }

uint16_t AllocPlane(const Bitmap* bm) {
    // One segment's worth at most, like every bitmap.
    const int32_t words = int32_t(bm->wpl) * bm->h;
    // 0x8000 words are 65536 bytes, exactly one segment. The product is formed in 32 bits so that
    // a larger shape is refused here instead of wrapping to a small count.
    if (bm->wpl <= 0 || bm->h <= 0 || words > 0x8000) return 0;
    return wrdalloc(uint16_t(words));
}

bool FreePlane(uint16_t plane) { return plane != 0 && freedos(plane) == 0; }

void ClearPlane(uint16_t plane, uint16_t words) { fillw(plane, 0, words, 0); }

void ClearBitmap(Bitmap* bm) { SetBitmap(bm, 0); }

}  // namespace kalido
