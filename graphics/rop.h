// Raster operations: rectangles of pixels copied and combined between
// bitmaps at any pixel position, word by word, skewing the source when the
// two pixel phases differ. Raster op codes (s source, d destination):
// 0 s, 1 s XOR d, 2 s OR d, 3 s, 4 s AND d, 5 s, 6 the pattern colour where
// s is set and d elsewhere. BitmapOp gives 1, 3, 5 and 6 meanings of its own.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

// Combines the w x h rectangle at (sx, sy) of src into dst at (dx, dy),
// clipped to clip (null: not clipped). 1 if either bitmap has no memory.
int16_t RasterOp(const Bitmap* src, int16_t sx, int16_t sy, const Bitmap* dst, int16_t dx, int16_t dy,
                 int16_t w, int16_t h, const Box* clip, int16_t op);
// Copies nrows rows of nwords words from byte sxb of source row sy to byte
// dxb of destination row dy; with clip (destination pixels) exactly the part
// inside it changes. 1 if either bitmap has no memory.
int16_t WordBlt(const Bitmap* src, int16_t sxb, int16_t sy, const Bitmap* dst, int16_t dxb,
                int16_t dy, int16_t nwords, int16_t nrows, const Box* clip);
// Copies whole bytes, clipped to the destination's rows and row length.
// Screen to screen does nothing.
void ByteBlt(const Bitmap* src, int16_t sxb, int16_t sy, const Bitmap* dst, int16_t dxb, int16_t dy,
             int16_t nbytes, int16_t nrows);
// Copies all of src but its transparent colour, its top-left pixel at (x, y)
// of dst, clipped; src is left aligned to the phase of x.
void MaskBlt(Bitmap* src, const Bitmap* dst, int16_t x, int16_t y, const Box* clip);
// Combines src into dst of the same shape, pixel 0 of src at phase dst.x of
// dst's first word: 1 inverts, 3 copies, 5 and 6 paint the current colour,
// wherever the source (or the mask bitmap, if given) is not transparent.
void BitmapOp(Bitmap* src, Bitmap* mask, const Bitmap* dst, int16_t op);
// Paints the current colour (with a pattern, each row's colour) into dst
// wherever the stencil is not colour xpc, its pixel 0 at (x, y), clipped to
// clip and to dst's rows: exactly what BitmapOp 5 would leave composing it
// into a copy of dst's words from the byte that holds x and copying those
// back under clip, but with no copy. Like BitmapOp, a solid colour takes the
// stencil's rows as one run, each row going on from the end of the one above.
void StencilBlt(const Bitmap* stencil, int16_t xpc, const Bitmap* dst, int16_t x, int16_t y,
                const Box* clip);
// The row-engine registers for a run over all of src into dst.
void SetSrcDst(const Bitmap* src, const Bitmap* dst);
// The skew that shifts src right by dst.x mod PPW pixels.
void CmpMsks(const Bitmap* src, const Bitmap* dst);
// Claims the edge-mask array from the near heap; part of the graphics set-up.
void RopInit();

}  // namespace kalido
