/*
 * Reads a picture file and rebuilds its separate bit planes as packed pixels. ReadPicture sets up
 * a frame of handlers and starts the IFF reader, which hands each form to GetFoILBM; that walks
 * the chunks and passes the pixel rows to GetBODY. Each plane row then goes through a decoder that
 * spreads one source byte over bpp destination bytes and ORs it in, so the bitmap has to be
 * cleared before the first plane. Colours and ranges are gathered on the way, but palette
 * registers are set only once the pixels have been read.
 */
#include "files/ilbmr.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/iffr.h"
#include "graphics/gr.h"
#include "palette/ccycle.h"
#include "palette/palette.h"
#include "palette/tpalette.h"
#include "shell/basics.h"
#include "shell/gconfig.h"

namespace kalido {

// Also the index of the next slot in cycles. ReadPicture sets it to 0 for each file, and GetFoILBM
// takes no more ranges once it reaches 4.
int16_t rngCnt = 0;

namespace {

constexpr int16_t kTandyMode = 9, kCga4Mode = 0;
constexpr int32_t kCRNGSize = 8;

// The pixels of a plane byte (8 pixels, leftmost in bit 7) in bpp-bit
// fields, bit 0 of each field holding the pixel's plane bit: bpp bytes.
using SpreadTable = std::array<std::array<uint8_t, 4>, 256>;
constexpr SpreadTable MakeSpread(int bpp) {
    SpreadTable t{};
    for (int b = 0; b < 256; ++b)
        for (int px = 0; px < 8; ++px)
            if ((b >> (7 - px)) & 1) {
                const int per = 8 / bpp;  // pixels in a byte
                // For b = 0xA0 pixels 0 and 2 are set. At 4 bits they become the bytes 0x10 0x10 0
                // 0; at 2 bits both land in the first byte, as 0x40 | 0x04 = 0x44.
                t[b][px / per] = uint8_t(t[b][px / per] | 1 << ((per - 1 - px % per) * bpp));
            }
    return t;
}
constexpr SpreadTable kSpread2 = MakeSpread(2), kSpread4 = MakeSpread(4);

inline const std::array<uint8_t, 4>& Spread(uint8_t b, int16_t bpp) {
    // There is no table for depth 1, where a plane byte is already packed; GetBODY handles that
    // depth without coming here.
    return bpp == 2 ? kSpread2[b] : kSpread4[b];
}

// A mask byte (8 pixels) as whole pixels in the first `room` bytes at dst.
void MaskByte(uint8_t b, uint8_t* dst, int16_t room, int16_t bpp) {
    const uint8_t ones = uint8_t((1 << bpp) - 1);
    const auto& s = Spread(b, bpp);
    // Each field holds 0 or 1, so multiplying by ones fills it without a carry into its neighbour:
    // at 4 bits 0x10 * 15 = 0xF0. The byte is stored, not ORed, because a mask has a single plane.
    for (int16_t k = 0; k < std::min(room, bpp); ++k) dst[k] = uint8_t(s[k] * ones);
}

// ByteRun1: control byte c, then c + 1 literal bytes (c >= 0) or one byte
// repeated 1 - c times (c < 0); -128 is nothing. lit(pos, bytes, k) and
// rep(pos, byte, k) take each run at its position in the decoded row.
template <typename Lit, typename Rep>
int16_t UnPackRow(const uint8_t* src, int16_t avail, int16_t srcRow, Lit lit, Rep rep) {
    int16_t in = 0, out = 0;
    // The row must end exactly on a run boundary. With srcRow 5 the bytes FE 41 01 07 08 give 41
    // 41 41 07 08 and the result 5. Both limits are tested before a run is handed on, so lit and
    // rep never see bytes beyond avail or positions beyond srcRow.
    while (out < srcRow) {
        if (in >= avail) return -1;
        const int8_t c = int8_t(src[in++]);
        if (c >= 0) {
            const int16_t k = int16_t(c + 1);
            if (out + k > srcRow || in + k > avail) return -1;
            lit(out, src + in, k);
            in = int16_t(in + k);
            out = int16_t(out + k);
        } else if (c != -128) {
            const int16_t k = int16_t(1 - c);
            if (out + k > srcRow || in + 1 > avail) return -1;
            rep(out, src[in], k);
            in = int16_t(in + 1);
            out = int16_t(out + k);
        }
    }
    return in;
}

// Each decoded byte at row position pos goes to dst + pos * bpp, as long as
// it fits below n.
template <typename Store>
int16_t UnPackSpread(const uint8_t* src, int16_t avail, int16_t srcRow, int16_t n, int16_t bpp,
                     Store store) {
    // Rounded up so that a last, partial group is still stored: n = 5 at 4 bits takes 2 source
    // bytes, the second with room for one byte. Runs past this point are still decoded, since the
    // caller needs the full count of consumed bytes to find the next row. With n = 0 nothing is
    // stored and dst may be null.
    const int16_t taken = int16_t((n + bpp - 1) / bpp);
    return UnPackRow(
        src, avail, srcRow,
        [&](int16_t pos, const uint8_t* p, int16_t k) {
            for (int16_t j = 0; j < k && pos + j < taken; ++j) store(p[j], pos + j);
        },
        [&](int16_t pos, uint8_t b, int16_t k) {
            for (int16_t j = 0; j < k && pos + j < taken; ++j) store(b, pos + j);
        });
}

// A range read from a file replaces one of the cycling ranges; cycling
// pauses meanwhile, so that the timer never rotates a half-stored range.
void StoreRange(const ColorRange& range) {
    PauseCCyc();
    // There is no bounds check here; the caller must have made sure that rngCnt is below 4.
    cycles[rngCnt] = range;
    ++rngCnt;
    if (rngCnt == 1) {
        ResetCycMenu();
    } else {
        cur_cycle_no = 0;
    }
    SetCycPaint();
    ResumeCCyc();
}

int32_t GetCRNG(IffContext* ctx) {
    uint8_t b[kCRNGSize];
    if (const int32_t r = IFFReadBytes(ctx, b, kCRNGSize)) return r;
    ColorRange range;
    range.phase = int16_t(b[0] << 8 | b[1]);
    const int16_t rate = int16_t(b[2] << 8 | b[3]);
    // The writer applies the inverse, 18 / 60. A file rate of 2730 becomes 9100; the product needs
    // 32 bits on the way.
    range.rate = int16_t(int32_t(rate) * 60 / 18);
    range.active = int16_t(b[4] << 8 | b[5]);
    range.low = b[6];
    range.high = b[7];
    if (range.low > range.high) std::swap(range.low, range.high);
    // Both ends within the mode's colours: the cycling step indexes a
    // 16-entry palette with them.
    const uint8_t top = uint8_t(nColors - 1);
    // The order matters: high is cut to the last colour first, then low to high, so low <= high
    // still holds. With 16 colours the range 20 to 30 becomes 15 to 15.
    range.high = std::min(range.high, top);
    range.low = std::min(range.low, range.high);
    StoreRange(range);
    return ieOk;
}

// The picture goes into the screen or a picture bitmap (not a brush): the
// file's colours and ranges are taken too.
bool IsPicture(const Bitmap* bm) { return PCTypeBM(bm) || bm->ytab == kFixedRows; }

}  // namespace

void MVBYT(uint8_t b, uint8_t* dst, int16_t room, int16_t bpp, int16_t plane) {
    const auto& s = Spread(b, bpp);
    // The shift moves the bit from position 0 of each field to position `plane`: at 4 bits, byte
    // 0x80 in plane 2 adds 0x40, which is colour 4 in the first pixel. The plane must be below
    // bpp, or the bit would land in the neighbouring pixel.
    for (int16_t k = 0; k < std::min(room, bpp); ++k) dst[k] = uint8_t(dst[k] | s[k] << plane);
}

void ADDPLD(const uint8_t* src, uint8_t* dst, int16_t n, int16_t bpp, int16_t plane) {
    for (int16_t i = 0; i * bpp < n; ++i)
        MVBYT(src[i], dst + i * bpp, int16_t(n - i * bpp), bpp, plane);
}

void CVTMSK(const uint8_t* src, uint8_t* dst, int16_t n, int16_t bpp) {
    for (int16_t i = 0; i * bpp < n; ++i) MaskByte(src[i], dst + i * bpp, int16_t(n - i * bpp), bpp);
}

int16_t DCROW1(const uint8_t* src, int16_t avail, int16_t srcRow, uint8_t* dst, int16_t n) {
    return UnPackRow(
        src, avail, srcRow,
        [&](int16_t pos, const uint8_t* p, int16_t k) {
            // Runs are clipped one by one against n. The test also keeps a null dst away from
            // memcpy when n is 0, which is how GetBODY skips a row.
            if (pos < n) std::memcpy(dst + pos, p, size_t(std::min<int16_t>(k, int16_t(n - pos))));
        },
        [&](int16_t pos, uint8_t b, int16_t k) {
            if (pos < n) std::memset(dst + pos, b, size_t(std::min<int16_t>(k, int16_t(n - pos))));
        });
}

int16_t DCROW(const uint8_t* src, int16_t avail, int16_t srcRow, uint8_t* dst, int16_t n,
              int16_t bpp, int16_t plane) {
    return UnPackSpread(src, avail, srcRow, n, bpp, [&](uint8_t b, int16_t pos) {
        MVBYT(b, dst + pos * bpp, int16_t(n - pos * bpp), bpp, plane);
    });
}

int16_t DCMASK(const uint8_t* src, int16_t avail, int16_t srcRow, uint8_t* dst, int16_t n,
               int16_t bpp) {
    return UnPackSpread(src, avail, srcRow, n, bpp, [&](uint8_t b, int16_t pos) {
        MaskByte(b, dst + pos * bpp, int16_t(n - pos * bpp), bpp);
    });
}

int32_t GetCMAP(IffContext* ctx, int16_t* colorMap, uint8_t* count, ColorFn colorFn) {
    // On entry *count is the room in colorMap, on return the entries taken. A 48-byte chunk holds
    // 16 colours, but with *count = 4 only 4 are read. An incomplete last triple is ignored.
    const int32_t entries = std::min<int32_t>(ctx->chunkSize / 3, *count);
    *count = uint8_t(entries);
    for (int32_t i = 0; i < entries; ++i) {
        uint8_t rgb[3];
        if (const int32_t r = IFFReadBytes(ctx, rgb, 3)) return r;
        // Without a colorFn the bytes are still read, but colorMap keeps its previous values.
        if (colorFn) colorMap[i] = colorFn(rgb[0], rgb[1], rgb[2]);
    }
    return ieOk;
}

int32_t GetBODY(IffContext* ctx, Bitmap* bm, uint16_t maskPlane, const BitMapHeader& hdr,
                uint8_t* buffer, int16_t size) {
    const int16_t bpp = GetColorRes(bm);
    // Planes beyond the display's depth have no bit in the pixel to go to. They are decoded and
    // dropped.
    const int16_t used = std::min<int16_t>(hdr.nPlanes, bpp);
    const int32_t srcRow32 = PlaneRowBytes(hdr.w);
    // The longest sensible packing of a row: its bytes plus one control byte for each 128 begun. A
    // 320-pixel row has 40 bytes and a worst case of 41. Two such rows must fit the buffer, which
    // with 512 bytes allows widths up to 2032 pixels.
    const int32_t worst32 = srcRow32 + (srcRow32 + 127) / 128;
    bm->xpcol = uint8_t(hdr.transparentColor);
    if (hdr.compression > cmpByteRun1 || 2 * worst32 > size || hdr.nPlanes > kMaxPlanes)
        return ieMisuse;
    const int16_t srcRow = int16_t(srcRow32), worst = int16_t(worst32);
    const int16_t dstRow = int16_t(bm->wpl * 2);
    const int16_t rows = int16_t(std::min<int32_t>(hdr.h, bm->h));
    // One plane byte becomes bpp packed bytes, so 40 bytes at 2 bits fill 80. The smaller of that
    // and the bitmap's row clips wide pictures and leaves the rest of a wider bitmap untouched.
    const int16_t dstLen = int16_t(std::min<int32_t>(bpp * srcRow, dstRow));
    const int16_t planes = int16_t(hdr.nPlanes + (hdr.masking == mskHasMask ? 1 : 0));

    int16_t have = 0, at = 0;  // bytes in the buffer, and the next one to convert
    for (int16_t r = 0; r < rows; ++r) {
        for (int16_t p = 0; p < planes; ++p) {
            // Refilled before each plane row that might not be complete. The unread tail slides to
            // the front and the free space is filled from the chunk, but never past its end. Near
            // the end fewer than `worst` bytes can remain, and the checks against avail below
            // decide whether they are enough.
            if (have - at < worst) {
                std::memmove(buffer, buffer + at, size_t(have - at));
                have = int16_t(have - at);
                at = 0;
                const int16_t more = int16_t(std::min<int32_t>(size - have, ctx->chunkSize - ctx->consumed));
                if (const int32_t res = IFFReadBytes(ctx, buffer + have, more)) return res;
                have = int16_t(have + more);
            }
            // The mask row comes after all colour planes of the same row, so its index is nPlanes.
            const bool isMask = p == hdr.nPlanes;
            uint8_t* dst = nullptr;
            if (isMask) {
                if (maskPlane) dst = FarSpan(maskPlane, uint16_t(r * dstRow), uint32_t(dstLen));
            } else if (p < used && bm->seg) {
                dst = FarSpan(bm->seg, BMRowOff(bm, r), uint32_t(dstLen));
            }
            // A row without a destination is still decoded, with n = 0, because `at` has to move
            // past it.
            const int16_t n = dst ? dstLen : 0;
            const uint8_t* src = buffer + at;
            const int16_t avail = int16_t(have - at);
            if (hdr.compression == cmpNone) {
                if (avail < srcRow) return ieBadForm;
                // At depth 1 a plane bit is a whole pixel, so colour and mask rows alike are
                // copied as they are.
                if (n && bpp == 1) {
                    std::memcpy(dst, src, size_t(n));
                } else if (n && isMask) {
                    CVTMSK(src, dst, n, bpp);
                } else if (n) {
                    ADDPLD(src, dst, n, bpp, p);
                }
                at = int16_t(at + srcRow);
                continue;
            }
            int16_t took = 0;
            if (bpp == 1) {
                took = DCROW1(src, avail, srcRow, dst, n);
            } else if (isMask) {
                took = DCMASK(src, avail, srcRow, dst, n, bpp);
            } else {
                took = DCROW(src, avail, srcRow, dst, n, bpp, p);
            }
            if (took < 0) return ieBadForm;
            at = int16_t(at + took);
        }
    }
    return 0;
}

int32_t GetFoILBM(IffContext* parent) {
    if (parent->formType != idILBM) return ieOk;
    IlbmFrame* frame = static_cast<IlbmFrame*>(parent->handlers);
    Bitmap* bm = frame->bitmap;
    const bool picture = IsPicture(bm);
    bool haveHeader = frame->haveHeader != 0, hadCmap = false;
    // The frame's header, colours and count are only starting values. Working on copies keeps what
    // this form says about them from reaching a later form.
    BitMapHeader hdr = frame->header;
    int16_t colorMap[16];
    std::memcpy(colorMap, frame->colorMap, sizeof colorMap);
    uint8_t count = frame->colorCount;

    IffContext form;
    int32_t r = OpenRGroup(parent, &form);
    while (r >= 0) {
        // The result is a chunk identifier or a negative code. A chunk that no branch takes leaves
        // its identifier in r, which is not negative, so the loop simply moves on to the next
        // header.
        r = GetFChunkHdr(&form);
        if (r == idBMHD) {
            haveHeader = true;
            uint8_t b[kBMHDSize];
            r = IFFReadBytes(&form, b, kBMHDSize);
            if (r == ieOk) BMHdrFromBytes(b, &hdr);
        } else if (r == idCMAP && picture) {
            count = uint8_t(nColors);
            hadCmap = true;
            r = GetCMAP(&form, colorMap, &count, frame->colorFn);
        } else if (r == idCRNG && picture && curGrMode == kTandyMode && rngCnt < 4) {
            r = GetCRNG(&form);
        } else if (r == idBODY) {
            if (!haveHeader) {
                r = ieBadForm;
                break;
            }
            if (!PCTypeBM(bm) && !NewBitmap(bm, int16_t(hdr.w), int16_t(hdr.h))) {
                r = ieNoMemory;
                break;
            }
            bm->align = 0;
            // Needed because plane rows are ORed in, and because a picture smaller than the bitmap
            // leaves the remaining pixels as they are here.
            ClearBitmap(bm);
            uint16_t plane = 0;
            if (hdr.masking == mskHasMask) {
                plane = AllocPlane(bm);
                if (!plane) {
                    r = ieNoMemory;
                    break;
                }
                ClearPlane(plane, uint16_t(bm->wpl * bm->h));
                // Frees the plane of an earlier form, if there was one, so the frame owns at most
                // one. It happens after the new allocation has succeeded.
                FreePlane(frame->maskPlane);
                frame->maskPlane = plane;
            }
            uint8_t buffer[kRowBuf];
            r = GetBODY(&form, bm, plane, hdr, buffer, kRowBuf);
            // Only this result gets past the check after the loop. Chunks behind the BODY are
            // therefore not looked at.
            if (r == 0) r = ieDone;
        } else if (r == ieEndOfGroup) {
            // The group ended before a BODY was found.
            r = ieBadForm;
        }
    }
    if (r != ieDone) return r;
    CloseRGroup(&form);
    if (!haveHeader) return ieNotIff;
    if (picture) {
        if (curGrMode == kTandyMode) {
            // Without a CMAP, count is still the frame's colorCount, which starts at 0, so no
            // register is touched.
            for (int16_t i = 0; i < count; ++i) SetPaletteReg(i, colorMap[i]);
        } else if (curGrMode == kCga4Mode && hadCmap) {
            LoadCGAMap(colorMap);
        }
    }
    return ieDone;
}

int32_t ReadPicture(int16_t file, Bitmap* bm, uint16_t* maskPlace) {
    IlbmFrame frame;
    frame.onList = SkipGroup;
    frame.onProp = SkipGroup;
    frame.onForm = GetFoILBM;
    frame.onCat = ReadICat;
    frame.colorFn = curGrMode >= 0 && curGrMode <= 10 ? colorFunc[curGrMode] : nullptr;
    frame.bitmap = bm;
    rngCnt = 0;
    const int32_t r = ReadIFF(file, &frame);
    // Ownership of the mask plane is settled whether or not the read succeeded: it passes to the
    // caller, whose old plane is freed first, or it is released here.
    if (maskPlace) {
        FreePlane(*maskPlace);
        *maskPlace = frame.maskPlane;
    } else {
        FreePlane(frame.maskPlane);
    }
    return r;
}

}  // namespace kalido
