// The IFF container, shared by its reader and writer: chunk identifiers,
// the context kept for each open group, the client's table of group
// handlers, the result codes and the message of each code.
#pragma once

#include <cstdint>

namespace kalido {

// A chunk identifier: its four bytes as stored in the file, read as a
// little-endian 32-bit number. Where a result code can stand in its place
// the codes are the negative values below.
using IffId = int32_t;

constexpr IffId MakeID(const char (&s)[5]) {
    return IffId(uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 |
                 uint32_t(uint8_t(s[2])) << 16 | uint32_t(uint8_t(s[3])) << 24);
}

constexpr IffId idFORM = MakeID("FORM");
constexpr IffId idLIST = MakeID("LIST");
constexpr IffId idCAT = MakeID("CAT ");
constexpr IffId idPROP = MakeID("PROP");

// An identifier a chunk may carry: its fourth byte below 0x80 and not all
// four bytes zero.
inline bool IdPositive(IffId id) { return id > 0; }

// Result codes. ILBMsg[-code] is what the user is shown for each.
constexpr int32_t ieOk = 0;           // go on
constexpr int32_t ieEndOfGroup = -1;  // no more chunks in this group
constexpr int32_t ieDone = -2;        // a handler has what it wanted: stop reading
constexpr int32_t ieNoMemory = -3;
constexpr int32_t ieNotIff = -4;      // not IFF, or no group at the top
constexpr int32_t ieNoFile = -5;
constexpr int32_t ieMisuse = -6;      // a rule of this layer broken, or the file asks too much
constexpr int32_t ieBadForm = -7;     // the form makes no sense to its client
constexpr int32_t ieShortChunk = -8;  // a read past the end of its chunk
constexpr int32_t ieDamaged = -9;     // the chunk structure is broken
constexpr int32_t ieReadError = -10;
constexpr int32_t ieWriteError = -11;
constexpr int32_t ieDiskFull = -12;   // a short write, or a failed seek while writing
constexpr int16_t kIffCodes = 13;
extern const char* const ILBMsg[kIffCodes];

// As a writer's limit: the group may grow without bound. As a chunk length:
// patched when the chunk ends.
constexpr int32_t szUnknown = int32_t(0x80000001u);

struct IffHandlers;

// One open group (or the file itself), owned by the function that opens it.
struct IffContext {
    IffContext* parent = nullptr;      // null at file level
    IffHandlers* handlers = nullptr;   // reading only
    int16_t file = 0;
    int32_t position = 0;   // file offset of the next byte read or written
    int32_t limit = 0;      // where the group ends (writing: or szUnknown)
    IffId chunkId = 0;      // the current chunk; 0 when none is open (writing)
    int32_t chunkSize = 0;  // length of the current chunk's data
    IffId formType = 0;     // the type after a group header (reading)
    int32_t consumed = 0;   // bytes of the current chunk's data read or written
};

// The client's handlers, each given the context whose header was just read.
// Clients extend the table with fields of their own after these four.
using IffProc = int32_t (*)(IffContext* ctx);
struct IffHandlers {
    IffProc onList = nullptr;
    IffProc onProp = nullptr;
    IffProc onForm = nullptr;
    IffProc onCat = nullptr;
};

// Reverses the four bytes of *v (big-endian file lengths to host order).
void ByteFlipLong(int32_t* v);
// Swaps the two bytes of *v.
void ByteFlipShort(uint16_t* v);

// --- the file underneath, through DOS, into and out of host buffers
// Up to n bytes; the count, 0 at the end of the file, -1 on an error.
int32_t IffFileRead(int16_t file, void* buf, uint16_t n);
// n bytes; the count written, -1 on an error.
int32_t IffFileWrite(int16_t file, const void* buf, uint16_t n);
// Origins 0 start, 1 current, 2 end; the new position, -1 on an error.
int32_t IffFileSeek(int16_t file, int32_t offset, int16_t origin);

}  // namespace kalido
