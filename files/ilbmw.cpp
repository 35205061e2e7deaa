/*
 * Writes a bitmap as a complete ILBM file by splitting packed pixels into bit planes and
 * compressing each plane row. WritePicture puts out the header, then the colours and ranges that
 * the current mode has, then the pixels; GetFoILBM needs this order, since it refuses a BODY
 * without a header and stops after the BODY. PutBODY takes each row through PK2PL into the
 * caller's buffer and through PackRow into a larger output buffer. Results are chained through r,
 * so after a failure no further chunk is written and the first error is returned.
 */
#include "files/ilbmw.h"

#include <array>
#include <cstring>

#include "files/iffw.h"
#include "graphics/gr.h"
#include "palette/ccycle.h"
#include "shell/basics.h"
#include "shell/gconfig.h"

namespace kalido {

namespace {

// A control byte of 127 announces 128 literal bytes, and -127 announces 128 copies; -128 is left
// unused because the decoder treats it as nothing.
constexpr int16_t kMaxRun = 128;  // the longest literal or replicate run
// Matches the four plane tables in Gathers; PutBODY refuses headers with more planes.
constexpr int16_t kMaxWritePlanes = 4;

// The plane bits of one packed byte, leftmost pixel first: 8 / bpp bits,
// for each depth and plane.
using Gathers = std::array<std::array<uint8_t, 256>, 4>;
constexpr Gathers MakeGathers(int bpp) {
    Gathers t{};
    const int per = 8 / bpp;  // pixels in a byte
    for (int plane = 0; plane < bpp; ++plane)
        for (int b = 0; b < 256; ++b)
            for (int px = 0; px < per; ++px)
                t[plane][b] = uint8_t(t[plane][b] << 1 | ((b >> ((per - 1 - px) * bpp + plane)) & 1));
    return t;
}
constexpr Gathers kGather1 = MakeGathers(1), kGather2 = MakeGathers(2), kGather4 = MakeGathers(4);

void PutBE16(uint8_t* p, int16_t v) {
    p[0] = uint8_t(uint16_t(v) >> 8);
    p[1] = uint8_t(v);
}

// One colour range as its chunk: the rate in the file's units.
int32_t PutCRNG(IffContext* ctx, const ColorRange& range) {
    uint8_t b[8];
    PutBE16(b + 0, range.phase);
    // The inverse of the conversion in GetCRNG: 9100 goes out as 2730 and is read back as 9100.
    // Division truncates, so other rates can come back slightly lower.
    PutBE16(b + 2, int16_t(int32_t(range.rate) * 18 / 60));
    PutBE16(b + 4, range.active);
    b[6] = range.low;
    b[7] = range.high;
    return PutCk(ctx, idCRNG, 8, b);
}

}  // namespace

void PK2PL(const uint8_t* src, int16_t srcBytes, uint8_t* dst, int16_t planeRow, int16_t bpp,
           int16_t plane, int16_t fillBit) {
    const auto& gather = (bpp == 1 ? kGather1 : bpp == 2 ? kGather2 : kGather4)[plane & 3];
    const int16_t bits = int16_t(8 / bpp);  // plane bits from one packed byte
    // As many one bits as a packed byte contributes: 0x0F at 2 bits, 3 at 4 bits.
    const uint8_t fill = uint8_t(fillBit ? (1 << bits) - 1 : 0);
    for (int16_t j = 0; j < planeRow; ++j) {
        uint8_t out = 0;
        for (int16_t k = 0; k < bpp; ++k) {
            const int16_t at = int16_t(j * bpp + k);
            // Plane rows are padded to whole 16-bit words and can ask for more than the source
            // has. At 4 bits, 324 pixels make 42 plane bytes, which call for 168 packed bytes; a
            // source row of 162 leaves 6 to fill.
            out = uint8_t(out << bits | (at < srcBytes ? gather[src[at]] : fill));
        }
        dst[j] = out;
    }
}

int16_t PackRow(const uint8_t* src, uint8_t* dst, int16_t count) {
    // The code below reads src[0] without a test, so an empty row has to leave here.
    if (count <= 0) return 0;
    // Bytes of the pending run; a replicate run keeps appending past 128.
    uint8_t buf[2 * kMaxRun];
    // nbuf counts the pending bytes in buf, and rstart is where the latest stretch of equal bytes
    // begins. Once replicate is set, the bytes before rstart have been written and lengths count
    // from rstart. As an example, 1 2 2 2 3 packs to 00 01 FE 02 00 03.
    int16_t nbuf = 1, rstart = 0, out = 0;
    bool replicate = false;
    const auto literal = [&](int16_t n) {
        dst[out++] = uint8_t(n - 1);
        std::memcpy(dst + out, buf, size_t(n));
        out = int16_t(out + n);
    };
    const auto repeat = [&](int16_t n, uint8_t b) {
        dst[out++] = uint8_t(1 - n);
        dst[out++] = b;
    };
    uint8_t last = buf[0] = src[0];
    for (int16_t i = 1; i < count; ++i) {
        const uint8_t c = src[i];
        buf[nbuf++] = c;
        if (!replicate) {
            // The 129th byte does not fit a literal run: the first 128 go out and this one starts
            // the next run.
            if (nbuf > kMaxRun) {
                literal(int16_t(nbuf - 1));
                buf[0] = c;
                nbuf = 1;
                rstart = 0;
            } else if (c == last) {
                // Inside literals a run pays off only from 3 equal bytes; a pair stays literal, as
                // breaking off for it would save nothing. At the start of the buffer there are no
                // literals to interrupt, so 2 are enough.
                if (nbuf - rstart >= 3) {
                    if (rstart > 0) literal(rstart);
                    replicate = true;
                } else if (rstart == 0) {
                    replicate = true;
                }
            } else {
                rstart = int16_t(nbuf - 1);
            }
        } else if (c != last || nbuf - rstart > kMaxRun) {
            repeat(int16_t(nbuf - 1 - rstart), last);
            buf[0] = c;
            nbuf = 1;
            rstart = 0;
            replicate = false;
        }
        last = c;
    }
    // The loop always leaves at least one byte pending, so exactly one more run is due.
    if (replicate) {
        repeat(int16_t(nbuf - rstart), last);
    } else {
        literal(nbuf);
    }
    return out;
}

void InitBMHdr(BitMapHeader* hdr, const Bitmap* bm, uint8_t masking, uint8_t compression,
               uint16_t xpcol, int16_t pageWidth, int16_t pageHeight) {
    *hdr = BitMapHeader{};
    hdr->w = uint16_t(bm->w);
    hdr->h = uint16_t(bm->h);
    hdr->nPlanes = uint8_t(GetColorRes(bm));
    hdr->masking = masking;
    hdr->compression = compression;
    hdr->transparentColor = xpcol;
    // Square pixels, unless the page size is one of the four below. The aspect follows from the
    // page arguments alone, not from the size of bm.
    hdr->xAspect = hdr->yAspect = 1;
    if (pageWidth == 320 && pageHeight == 200) {
        hdr->xAspect = 10, hdr->yAspect = 11;
    } else if (pageWidth == 320 && pageHeight == 400) {
        hdr->xAspect = 20, hdr->yAspect = 11;
    } else if (pageWidth == 640 && pageHeight == 200) {
        hdr->xAspect = 5, hdr->yAspect = 11;
    } else if (pageWidth == 640 && pageHeight == 400) {
        hdr->xAspect = 10, hdr->yAspect = 11;
    }
    hdr->pageWidth = pageWidth;
    hdr->pageHeight = pageHeight;
}

int32_t PutCMAP(IffContext* ctx, const RgbEntry* table, int16_t bits) {
    // The cap at 4 bits keeps the entries within b, 16 times 3 bytes. At 2 bits, 4 entries make a
    // 12-byte chunk.
    const int16_t entries = int16_t(1 << (bits < 4 ? bits : 4));
    uint8_t b[3 * 16];
    for (int16_t i = 0; i < entries; ++i) std::memcpy(b + 3 * i, table[i], 3);
    return PutCk(ctx, idCMAP, 3 * entries, b);
}

int32_t PutBODY(IffContext* ctx, const Bitmap* bm, platform::FarAddr mask, const BitMapHeader& hdr,
                uint8_t* buffer, int16_t size) {
    const int16_t srcRow = int16_t(bm->wpl * 2);
    const int32_t planeRow32 = PlaneRowBytes(uint16_t(bm->w));
    const int16_t bpp = GetColorRes(bm);
    // Everything is checked before the chunk header is written, so a misuse found here leaves the
    // file untouched. Requiring srcRow >= planeRow32 also guarantees that a plane row fits the
    // buffer.
    if (srcRow + (srcRow + 127) / 128 > size || hdr.compression > cmpByteRun1 || bm->h < hdr.h ||
        bpp < hdr.nPlanes || srcRow < planeRow32 || hdr.nPlanes > kMaxWritePlanes)
        return ieMisuse;
    const int16_t planeRow = int16_t(planeRow32);
    const bool masked = !mask.IsNull();
    const int16_t planes = int16_t(hdr.nPlanes + (masked ? 1 : 0));
    // The packed length is not known until the last row is done, so the chunk is opened without a
    // size and finished by PutCkEnd.
    int32_t r = PutCkHdr(ctx, idBODY, szUnknown);
    // Packed rows gather here and go to the disk a few kilobytes at a time.
    uint8_t out[4096];
    int16_t used = 0;
    // The room that PackRow asks for: 81 bytes for an 80-byte plane row. The output is flushed
    // whenever less than this is left, so a row is never split between two writes.
    const int16_t worst = int16_t(planeRow + planeRow / kMaxRun + 1);
    for (int16_t y = 0; y < hdr.h && r == ieOk; ++y) {
        for (int16_t p = 0; p < planes && r == ieOk; ++p) {
            const bool isMask = p == hdr.nPlanes;
            const uint8_t* src = isMask ? FarSpan(mask.seg, uint16_t(mask.off + y * srcRow), uint32_t(srcRow))
                                        : FarSpan(bm->seg, BMRowOff(bm, y), uint32_t(srcRow));
            if (!src) return ieMisuse;
            if (used + worst > int16_t(sizeof out)) {
                r = IFFWriteBytes(ctx, out, used);
                used = 0;
            }
            // The mask is read as a packed row like the bitmap's, with each pixel all ones or all
            // zeros, so plane 0 already holds the full mask.
            const int16_t plane = isMask ? 0 : p;
            // The padding takes this plane's bit of the transparent colour, so that the extra
            // pixels at the right edge of the colour planes read as transparent.
            PK2PL(src, srcRow, buffer, planeRow, bpp, plane, (bm->xpcol >> plane) & 1);
            if (hdr.compression == cmpByteRun1) {
                used = int16_t(used + PackRow(buffer, out + used, planeRow));
            } else {
                std::memcpy(out + used, buffer, size_t(planeRow));
                used = int16_t(used + planeRow);
            }
        }
    }
    if (r == ieOk) r = IFFWriteBytes(ctx, out, used);
    return r == ieOk ? PutCkEnd(ctx) : r;
}

int32_t WritePicture(const Bitmap* bm, platform::FarAddr mask, int16_t file) {
    BitMapHeader hdr;
    InitBMHdr(&hdr, bm, mask.IsNull() ? mskNone : mskHasMask, cmpByteRun1, bm->xpcol, 640, 200);
    IffContext top, form;
    int32_t r = OpenWIFF(file, &top, szUnknown);
    if (r == ieOk) r = StartWGroup(&top, idFORM, szUnknown, idILBM, &form);
    if (r == ieOk) {
        uint8_t b[kBMHDSize];
        BMHdrToBytes(hdr, b);
        r = PutCk(&form, idBMHD, kBMHDSize, b);
    }
    if (curGrMode == 0) SaveCGAMap();
    if (curGrMode == 3) SaveHRBWMap();
    if (curGrMode == 6) SaveHercMap();
    if (r == ieOk && (curGrMode == 9 || curGrMode == 0 || curGrMode == 3 || curGrMode == 6))
        r = PutCMAP(&form, IRGBPalette, RES);
    // Ranges belong to mode 9 on both sides: the reader takes them in that mode only, and at most
    // four.
    for (int16_t i = 0; i < 4 && r == ieOk && curGrMode == 9; ++i) r = PutCRNG(&form, cycles[i]);
    uint8_t buffer[kRowBuf];
    if (r == ieOk) r = PutBODY(&form, bm, mask, hdr, buffer, kRowBuf);
    if (r == ieOk) r = EndWGroup(&form);
    if (r == ieOk) r = CloseWGroup(&top);
    return r;
}

}  // namespace kalido
