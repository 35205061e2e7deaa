// Flood fill: the 4-connected region of the seed pixel's colour becomes the
// current colour or fill type. A scanline seed fill over an explicit stack
// of spans; the region is marked in the destination as it is found and,
// for fill types other than a plain colour, recorded in a span list and
// coloured afterwards, so that the fill type's colours cannot confuse the
// search. Both arrays take what memory there is, up to their full size.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// Set once the span stack or the span list is full: the fill stops.
extern int16_t fillOvfl;
// The extent of what has been filled, destination pixels.
extern int16_t fillMinX, fillMinY, fillMaxX, fillMaxY;
// The span list: its data-segment offset (0 = none), entries used and room.
extern uint16_t spanList;
extern int16_t nSpans, spanCap;

// Fills from the seed (x, y) of the current destination, within the clip
// box; *box becomes the bounding box of everything changed (width 0 when
// nothing was). Out of memory during the fill, the part found stays marked
// and a notice says that Undo removes it; a key stops the search early
// (space takes everything back, any other key colours what was found).
void FillArea(int16_t x, int16_t y, Box* box);

// A near-heap block of *n entries of `size` bytes, or fewer, halving until
// it fits with 2048 bytes of stack to spare; *n becomes the count obtained.
// The block's data-segment offset, or 0.
uint16_t AllocAsBigAsCan(int16_t* n, int16_t size);
// The span stack (up to 4096 spans) and the span list (up to 2048): 1, or
// 0 when not even one entry fits.
int16_t AllocStack();
void FreeStack();
int16_t AllocSpanList();
void FreeSpanList();
// Colours the spans of the list, in the order found, with the fill type;
// then frees the list. Stops when the user aborts.
void RenderSpanList();
// Records xl ... xr of row y in the span list (if there is one), marks it
// in the marking colour and widens the fill extent.
void fillStrip(int16_t xl, int16_t y, int16_t xr);

}  // namespace kalido
