// Writing IFF files: chunks and nested groups, with lengths not known in
// advance written as szUnknown and patched when the chunk ends. One group
// at the top of a file, starting at offset 0.
//
//   OpenWIFF(file, &top, szUnknown);
//   StartWGroup(&top, idFORM, szUnknown, type, &form);
//   PutCk(&form, ...) ...;
//   EndWGroup(&form);
//   CloseWGroup(&top);
#pragma once

#include <cstdint>

#include "files/iff.h"

namespace kalido {

// The file-level context, the file sought to its start. ieReadError when
// the seek fails, ieMisuse for an odd limit other than szUnknown.
int32_t OpenWIFF(int16_t file, IffContext* ctx, int32_t limit);
// A group inside the chunk parent has open, ending no later than it does.
// ieMisuse without an open chunk or at an odd offset or limit.
int32_t OpenWGroup(IffContext* parent, IffContext* ctx);
// A group chunk's header and type, then its context in newCtx.
int32_t StartWGroup(IffContext* ctx, IffId groupId, int32_t size, IffId formType,
                    IffContext* newCtx);
// Opens a chunk of `size` bytes (or szUnknown). ieMisuse with a chunk still
// open, an identifier that is not positive, a size beyond the limit, or at
// file level anything but one group at offset 0.
int32_t PutCkHdr(IffContext* ctx, IffId id, int32_t size);
// Adds n bytes to the open chunk; ieMisuse past its length or the limit.
int32_t IFFWriteBytes(IffContext* ctx, const void* data, int32_t n);
// Closes the open chunk: patches an unknown length, pads to an even length.
int32_t PutCkEnd(IffContext* ctx);
// A whole chunk of known length.
int32_t PutCk(IffContext* ctx, IffId id, int32_t size, const void* data);
// Hands what ctx wrote on to its parent; ieMisuse with a chunk still open.
int32_t CloseWGroup(IffContext* ctx);
// CloseWGroup, then the parent's group chunk closed and patched.
int32_t EndWGroup(IffContext* ctx);

// Every write and patch fails with ieDiskFull when the disk takes fewer
// bytes than asked; what was written stays in the file.

}  // namespace kalido
