/*
 * Walks the chunk tree with one IffContext per open group, all sharing the handle's single file
 * position. GetChunkHdr skips what is left of the current chunk and reads the next header;
 * Dispatch hands a group to its handler, which can open it with OpenRGroup or ReadIList and read
 * on inside. CloseRGroup must then tell the parent how far the file moved, or the parent's next
 * skip would start from a wrong count. Chunk identifiers are positive and result codes zero or
 * negative, so one return value carries either.
 */
#include "files/iffr.h"

#include <algorithm>

namespace kalido {

namespace {

// Groups nest no deeper than this: every level costs the reader stack, and
// a file of nothing but nested CAT headers would otherwise exhaust it.
constexpr int kMaxDepth = 32;

// Offsets stay within the file's length, which DOS keeps below 2 GB; the
// sums are taken modulo 2^32 all the same, as the 32-bit registers did.
int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t Sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// The file level counts as 0, so a top-level group is at depth 1. The walk follows parent
// pointers, so the outer contexts must still be alive.
int Depth(const IffContext* ctx) {
    int d = 0;
    for (; ctx->parent; ctx = ctx->parent) ++d;
    return d;
}

bool IsGroup(IffId id) { return id == idFORM || id == idLIST || id == idCAT || id == idPROP; }

// A missing handler counts as success, and the group is then skipped like any unread chunk.
int32_t Call(IffProc proc, IffContext* ctx) { return proc ? proc(ctx) : ieOk; }

// The handler of the group whose header ctx has just read.
int32_t Dispatch(IffId id, IffContext* ctx) {
    const IffHandlers* h = ctx->handlers;
    if (!h) return ieOk;
    if (id == idFORM) return Call(h->onForm, ctx);
    if (id == idLIST) return Call(h->onList, ctx);
    if (id == idPROP) return Call(h->onProp, ctx);
    return Call(h->onCat, ctx);
}

}  // namespace

int32_t OpenRIFF(int16_t file, IffContext* ctx, IffHandlers* handlers) {
    *ctx = IffContext{};
    ctx->handlers = handlers;
    ctx->file = file;
    if (file <= 0) return ieNoFile;
    const int32_t end = IffFileSeek(file, 0, 2);
    if (end < 0 || IffFileSeek(file, 0, 0) < 0) return ieReadError;
    ctx->limit = end;
    if (end < 8) return ieNotIff;
    return ieOk;
}

int32_t OpenRGroup(IffContext* parent, IffContext* ctx) {
    *ctx = IffContext{};
    ctx->parent = parent;
    ctx->handlers = parent->handlers;
    ctx->file = parent->file;
    ctx->position = parent->position;
    // The limit is where the parent's chunk ends. For a FORM at offset 0 with size 100, the header
    // and type leave position 12 and consumed 4, so the limit is 12 + 100 - 4 = 108.
    ctx->limit = Sub(Add(parent->position, parent->chunkSize), parent->consumed);
    if (ctx->limit > parent->limit || (ctx->limit & 1)) return ieDamaged;
    if (Depth(ctx) > kMaxDepth) return ieMisuse;
    return ieOk;
}

int32_t CloseRGroup(IffContext* ctx) {
    IffContext* p = ctx->parent;
    if (p) {
        // The child's whole advance counts as data of the parent's chunk: from 12 to 108 adds 96
        // to the 4 type bytes, and nothing is left to skip.
        p->consumed = Add(p->consumed, Sub(ctx->position, p->position));
        p->position = ctx->position;
    }
    return ieOk;
}

int32_t SkipFwd(IffContext* ctx, int32_t n) {
    if (n <= 0) return ieOk;
    if (IffFileSeek(ctx->file, n, 1) < 0) return ieDamaged;
    ctx->position = Add(ctx->position, n);
    return ieOk;
}

int32_t GetChunkHdr(IffContext* ctx) {
    // Odd chunks are followed by a pad byte that their size leaves out: size 5 with 2 bytes
    // consumed skips 4. In a fresh context everything is 0 and nothing is skipped.
    const int32_t rest = Sub(Add(ctx->chunkSize, ctx->chunkSize & 1), ctx->consumed);
    if (const int32_t r = SkipFwd(ctx, rest)) return r;
    // Set in advance, so that the damage returns below leave the failure in chunkId.
    ctx->chunkId = ieDamaged;
    ctx->formType = 0;
    ctx->consumed = 0;
    int32_t left = Sub(ctx->limit, ctx->position);
    if (left == 0) {
        ctx->chunkSize = 0;
        ctx->chunkId = ieEndOfGroup;
        return ieEndOfGroup;
    }
    if (left < 8) {
        ctx->chunkSize = left;
        return ieDamaged;
    }
    uint8_t hdr[8] = {};
    const int32_t got = IffFileRead(ctx->file, hdr, 8);
    if (got <= 0) return ctx->chunkId = got < 0 ? ieReadError : ieDamaged;
    const IffId id = IffId(uint32_t(hdr[0]) | uint32_t(hdr[1]) << 8 | uint32_t(hdr[2]) << 16 |
                           uint32_t(hdr[3]) << 24);
    ctx->chunkSize = int32_t(uint32_t(hdr[4]) << 24 | uint32_t(hdr[5]) << 16 |
                             uint32_t(hdr[6]) << 8 | uint32_t(hdr[7]));
    if (!ctx->parent && id != idFORM && id != idLIST && id != idCAT) return ctx->chunkId = ieNotIff;
    ctx->position = Add(ctx->position, 8);
    left -= 8;
    if (!IdPositive(id)) return ieDamaged;
    // A size of 2 GB or more shows up as negative here. With 92 bytes left in the group, a size of
    // 200 is cut to 92.
    if (ctx->chunkSize < 0 || ctx->chunkSize > left) {
        ctx->chunkSize = left;
        return ieDamaged;
    }
    ctx->chunkId = id;
    if (IsGroup(id)) {
        IffId type = 0;
        // The type counts as consumed data, so a group opened next starts just after it. A group
        // shorter than 4 bytes ends as ieShortChunk.
        const int32_t r = IFFReadBytes(ctx, &type, 4);
        ctx->formType = type;
        if (r != ieOk) ctx->chunkId = r;
    }
    return ctx->chunkId;
}

int32_t IFFReadBytes(IffContext* ctx, void* buf, int32_t n) {
    if (n < 0) return ieMisuse;
    if (n > Sub(ctx->chunkSize, ctx->consumed)) return ieShortChunk;
    uint8_t* out = static_cast<uint8_t*>(buf);
    for (int32_t done = 0; done < n;) {
        // The count must fit 16 bits: 70000 bytes go as 32768, 32768 and 4464.
        const uint16_t piece = uint16_t(std::min<int32_t>(n - done, 0x8000));
        const int32_t got = IffFileRead(ctx->file, out + done, piece);
        if (got < 0) return ieReadError;
        if (got == 0) return ieDamaged;
        done += piece;  // a short read is taken for a whole one
    }
    ctx->position = Add(ctx->position, n);
    ctx->consumed = Add(ctx->consumed, n);
    return ieOk;
}

int32_t ReadIFF(int16_t file, IffHandlers* handlers) {
    IffContext top;
    int32_t r = OpenRIFF(file, &top, handlers);
    if (r == ieOk) {
        r = GetChunkHdr(&top);
        if (r == idFORM || r == idLIST || r == idCAT) r = Dispatch(r, &top);
        CloseRGroup(&top);
    }
    // GetChunkHdr lets only groups through at file level, so a positive value here can only be a
    // handler's own result.
    return r > 0 ? ieNotIff : r;
}

int32_t ReadIList(IffContext* parent, IffHandlers* handlers) {
    IffContext local;
    int32_t r = OpenRGroup(parent, &local);
    if (r != ieOk) return r;
    bool props = parent->chunkId != idCAT;
    // Set on the local context only, so the parent's handlers stay in force once the LIST is done.
    if (props) local.handlers = handlers;
    while (r == ieOk) {
        const int32_t id = GetChunkHdr(&local);
        if (id == idPROP) {
            r = props ? Dispatch(id, &local) : ieDamaged;
            continue;
        }
        // The first header that is not a PROP ends the time for PROPs; a later one is damage.
        props = false;
        // A plain data chunk's identifier is positive and ends the loop, to become ieDamaged
        // below. A handler's ieOk keeps it going, and ieDone stops it and is passed up.
        r = (id == idFORM || id == idLIST || id == idCAT) ? Dispatch(id, &local) : id;
    }
    CloseRGroup(&local);
    if (r > 0) return ieDamaged;
    return r == ieEndOfGroup ? ieOk : r;
}

int32_t ReadICat(IffContext* ctx) { return ReadIList(ctx, ctx->handlers); }

// Nothing needs reading here: the parent's next GetChunkHdr seeks past the unread data.
int32_t SkipGroup(IffContext*) { return ieOk; }

int32_t GetFChunkHdr(IffContext* ctx) {
    const int32_t id = GetChunkHdr(ctx);
    if (id == idPROP) return ctx->chunkId = ieDamaged;
    return id;
}

int32_t GetF1ChunkHdr(IffContext* ctx) {
    const int32_t id = GetFChunkHdr(ctx);
    if (id != idFORM && id != idLIST && id != idCAT) return id;
    // The handler's result replaces the identifier, so ieOk tells the caller that the group was
    // dealt with and the next header can be asked for. Size and consumed count stay, as the next
    // skip needs them.
    return ctx->chunkId = Dispatch(id, ctx);
}

int32_t GetPChunkHdr(IffContext* ctx) {
    const int32_t id = GetChunkHdr(ctx);
    if (IsGroup(id)) return ctx->chunkId = ieDamaged;
    return id;
}

}  // namespace kalido
