// One run of the printing fuzz target: arbitrary bytes as a printer
// description and a print request, printed on the emulated machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace printfuzz {

// Input: a 32-byte header (below), then the description file, whatever its
// length. Aborts when the dump breaks a promise: a result it never gives,
// memory it keeps, a sheet out of shape. A print of more than about 16
// million dots is only prepared, so that every input runs in a moment.
//
//  0  bit 0 print (else prepare only), bit 1 colour ribbon, bits 2-3
//     request flags, bits 4-6 units, bit 7 the name comes from QZLPT
//  1  width, 2 height (eighths of a unit; 255 not a number, 254 infinite,
//     253 negative)   3 top, 4 bottom (units)   5 left (signed, quarters)
//  6  display mode (mod 4: CGA 2 colours, CGA 4, Tandy, Hercules)
//  7  bytes the printer takes before it runs out of paper (0: 200000)
//  8  key waiting: 1 Esc, 2 space, 3 another key
//  9  region x, 10 y (signed), 11 width, 12 height (times 4)
// 13  logical width, 14 height (times 4)
// 15  seed of the picture's pixels
// 16-31  the colour number of each pixel value
int PrintFuzzOne(const uint8_t* data, size_t size);

}  // namespace printfuzz
