// Reading IFF files: a walk through the chunk tree of an open file that
// hands every group to the client's handlers. Lengths that run past their
// group are clipped and reported as damage, never trusted.
#pragma once

#include <cstdint>

#include "files/iff.h"

namespace kalido {

// The file-level context of an open file: position 0, limit the file's
// length. ieNoFile for a handle that is not positive, ieReadError when the
// length cannot be found, ieNotIff for a file shorter than 8 bytes.
int32_t OpenRIFF(int16_t file, IffContext* ctx, IffHandlers* handlers);
// Opens the group whose header parent has just read; ieDamaged when it
// would end past parent's end or at an odd offset, or ieMisuse when groups
// are nested deeper than the reader follows.
int32_t OpenRGroup(IffContext* parent, IffContext* ctx);
// Hands what ctx read on to its parent. Always ieOk.
int32_t CloseRGroup(IffContext* ctx);
// Seeks n bytes on (nothing for n <= 0); ieDamaged when the seek fails.
int32_t SkipFwd(IffContext* ctx, int32_t n);
// Skips the rest of the current chunk and reads the next header: its
// identifier, or ieEndOfGroup, or a failure (also stored in chunkId).
int32_t GetChunkHdr(IffContext* ctx);
// n bytes of the current chunk's data into buf: ieShortChunk past its end.
int32_t IFFReadBytes(IffContext* ctx, void* buf, int32_t n);
// Reads a whole file: the top-level group goes to its handler. A positive
// outcome (no group at the top) becomes ieNotIff.
int32_t ReadIFF(int16_t file, IffHandlers* handlers);
// Reads a LIST or CAT whose header ctx has just read. PROPs come first in a
// LIST and never in a CAT; a CAT keeps the handlers it inherited.
int32_t ReadIList(IffContext* ctx, IffHandlers* handlers);
int32_t ReadICat(IffContext* ctx);
// A handler that takes nothing: the group is skipped.
int32_t SkipGroup(IffContext* ctx);
// GetChunkHdr inside a FORM: a PROP there is damage.
int32_t GetFChunkHdr(IffContext* ctx);
// The same, with a nested FORM, LIST or CAT handed at once to its handler,
// whose result is returned.
int32_t GetF1ChunkHdr(IffContext* ctx);
// GetChunkHdr inside a PROP: any group header there is damage.
int32_t GetPChunkHdr(IffContext* ctx);

}  // namespace kalido
