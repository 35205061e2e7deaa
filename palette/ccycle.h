// Colour ranges: palette cycling in the Tandy mode and cycle paint.
#pragma once

#include <cstdint>

namespace kalido {

// Laid out like the body of a picture file's colour-range chunk.
struct ColorRange {
    int16_t phase = 0;   // speed accumulator; a step each time it passes 0x3FFF
    int16_t rate = 0;    // added per timer tick; 36 marks a range that never cycles
    int16_t active = 0;  // bit 0 cycles, bit 1 reverse
    uint8_t low = 0;     // first colour of the range
    uint8_t high = 0;    // last colour; low = high is an empty range
};
static_assert(sizeof(ColorRange) == 8, "the chunk body is eight bytes");

extern ColorRange cycles[4];
// Data-segment offset of the multi-cycle table (256 bytes), or 0.
extern uint16_t cycXlatTab;

// Frees the multi-cycle table.
// TODO: cycling itself (the timer routine, cycle paint, the table's
// building) is still to come.
void FreeCycTable();
// Called on every timer tick: steps the palette while cycling runs.
// TODO: cycling is still to come; returns at once.
void CycleIntr();

}  // namespace kalido
