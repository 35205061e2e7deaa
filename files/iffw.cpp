/*
 * Writes chunks straight to the file while each context counts its position and the bytes of its
 * open chunk. PutCkHdr opens a chunk, IFFWriteBytes fills it and PutCkEnd closes it; a nested
 * group writes through a context of its own, and CloseWGroup adds its bytes to the parent's chunk.
 * That count becomes the parent's length when it was not known, so inner groups must be closed
 * before outer ones.
 */
#include "files/iffw.h"

#include <algorithm>

namespace kalido {

namespace {

bool Known(int32_t n) { return n != szUnknown; }

// Would `n` more bytes from the context's position pass its limit?
bool PastLimit(const IffContext* ctx, int64_t n) {
    // The sum is made in 64 bits, so a position near 2 GB cannot wrap and slip under the limit.
    return Known(ctx->limit) && int64_t(ctx->position) + n > ctx->limit;
}

void PutBE32(uint8_t* p, int32_t v) {
    const uint32_t u = uint32_t(v);
    p[0] = uint8_t(u >> 24);
    p[1] = uint8_t(u >> 16);
    p[2] = uint8_t(u >> 8);
    p[3] = uint8_t(u);
}

// All n bytes, or false.
bool WriteAll(int16_t file, const void* data, int32_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (int32_t done = 0; done < n;) {
        const uint16_t piece = uint16_t(std::min<int32_t>(n - done, 0xFFFF));
        if (IffFileWrite(file, p + done, piece) != piece) return false;
        done += piece;
    }
    return true;
}

}  // namespace

int32_t OpenWIFF(int16_t file, IffContext* ctx, int32_t limit) {
    *ctx = IffContext{};
    ctx->file = file;
    ctx->limit = limit;
    if (IffFileSeek(file, 0, 0) < 0) return ieReadError;
    if (Known(limit) && (limit & 1)) return ieMisuse;
    return ieOk;
}

int32_t OpenWGroup(IffContext* parent, IffContext* ctx) {
    *ctx = IffContext{};
    ctx->parent = parent;
    ctx->file = parent->file;
    ctx->position = parent->position;
    ctx->limit = parent->limit;
    if (parent->chunkId == 0 || (ctx->position & 1)) return ieMisuse;
    if (Known(parent->chunkSize)) {
        const int64_t end = int64_t(parent->position) + parent->chunkSize - parent->consumed;
        // The nearer end wins; when neither the limit nor the parent's size is known, the group
        // stays unbounded.
        if (!Known(ctx->limit) || end < ctx->limit) ctx->limit = int32_t(end);
    }
    if (Known(ctx->limit) && (ctx->limit & 1)) return ieMisuse;
    return ieOk;
}

int32_t StartWGroup(IffContext* ctx, IffId groupId, int32_t size, IffId formType,
                    IffContext* newCtx) {
    int32_t r = PutCkHdr(ctx, groupId, size);
    // The type is written before the group is opened, so it counts in the parent's chunk and the
    // new context starts behind it, at offset 12 for a top-level group.
    if (r == ieOk) r = IFFWriteBytes(ctx, &formType, 4);
    if (r == ieOk) r = OpenWGroup(ctx, newCtx);
    return r;
}

int32_t PutCkHdr(IffContext* ctx, IffId id, int32_t size) {
    if (ctx->chunkId != 0 || !IdPositive(id)) return ieMisuse;
    // The position stays above 0 once a group is written, which is what refuses a second one at
    // file level.
    if (!ctx->parent && ((id != idFORM && id != idLIST && id != idCAT) || ctx->position != 0))
        return ieMisuse;
    int64_t need = 8;
    if (Known(size)) {
        if (size < 0) return ieMisuse;
        need += size;
    }
    if (PastLimit(ctx, need)) return ieMisuse;
    ctx->chunkId = id;
    ctx->chunkSize = size;
    ctx->consumed = 0;
    uint8_t hdr[8];
    for (int i = 0; i < 4; ++i) hdr[i] = uint8_t(uint32_t(id) >> (8 * i));
    // An unknown size goes out as szUnknown itself and holds the place until PutCkEnd. The
    // identifier goes low byte first, the length high byte first.
    PutBE32(hdr + 4, size);
    if (!WriteAll(ctx->file, hdr, 8)) return ieDiskFull;
    ctx->position += 8;
    return ieOk;
}

int32_t IFFWriteBytes(IffContext* ctx, const void* data, int32_t n) {
    if (ctx->chunkId == 0 || n < 0 || PastLimit(ctx, n)) return ieMisuse;
    if (Known(ctx->chunkSize) && int64_t(ctx->consumed) + n > ctx->chunkSize) return ieMisuse;
    if (!WriteAll(ctx->file, data, n)) return ieDiskFull;
    ctx->consumed += n;
    ctx->position += n;
    return ieOk;
}

int32_t PutCkEnd(IffContext* ctx) {
    if (ctx->chunkId == 0) return ieMisuse;
    if (!Known(ctx->chunkSize)) {
        uint8_t len[4];
        PutBE32(len, ctx->consumed);
        // The file stands at the end of the data: with 10 bytes written it goes back 14 to the
        // length field, writes 4 and goes forward 10 again.
        if (IffFileSeek(ctx->file, -(ctx->consumed + 4), 1) < 0 || !WriteAll(ctx->file, len, 4) ||
            IffFileSeek(ctx->file, ctx->consumed, 1) < 0)
            return ieDiskFull;
    } else if (ctx->consumed != ctx->chunkSize) {
        return ieMisuse;
    }
    // The pad byte moves the position but not the length, which stays odd. An enclosing group does
    // count it: a 5-byte chunk adds 8 + 5 + 1 = 14 to its parent.
    if (ctx->consumed & 1) {
        const uint8_t pad = 0;
        if (!WriteAll(ctx->file, &pad, 1)) return ieDiskFull;
        ctx->position += 1;
    }
    ctx->chunkId = 0;
    ctx->chunkSize = 0;
    ctx->consumed = 0;
    return ieOk;
}

int32_t PutCk(IffContext* ctx, IffId id, int32_t size, const void* data) {
    if (!Known(size)) return ieMisuse;
    int32_t r = PutCkHdr(ctx, id, size);
    if (r == ieOk) r = IFFWriteBytes(ctx, data, size);
    if (r == ieOk) r = PutCkEnd(ctx);
    return r;
}

int32_t CloseWGroup(IffContext* ctx) {
    if (ctx->chunkId != 0) return ieMisuse;
    IffContext* p = ctx->parent;
    if (p) {
        // With that one chunk in a FORM, consumed becomes 4 + 14 = 18, the length PutCkEnd then
        // writes.
        p->consumed += ctx->position - p->position;
        p->position = ctx->position;
    }
    return ieOk;
}

int32_t EndWGroup(IffContext* ctx) {
    if (!ctx->parent) return ieMisuse;
    // This must come before PutCkEnd, which takes the parent's consumed count as the final length.
    const int32_t r = CloseWGroup(ctx);
    return r == ieOk ? PutCkEnd(ctx->parent) : r;
}

}  // namespace kalido
