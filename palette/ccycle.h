// Colour ranges: palette cycling in the Tandy mode, and cycle paint, in
// which the foreground colour (Cycle) or every colour of the custom brush
// (MultiCycle) steps through its range with every stamp.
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

// --- cycle paint
extern int16_t cycPntOn;   // cycle paint is on
extern int16_t multiCyc;   // MultiCycle rather than Cycle
extern ColorRange* curCyc; // the range of the drawing colour, or null
extern int16_t curlow, curhigh;  // its bounds (0 ... nColors-1 without one)
extern int32_t lfcurlow, lfcurhigh;  // the same in 16.16
extern int16_t cycInc;     // +1, or -1 for a reversed range

// The first non-empty range holding colour c, or null.
ColorRange* FindRange(int16_t c);
// Re-derives the range and bounds from the drawing colour.
void SetCycPaint();
void OnCycPaint();
void OffCycPaint();
void TogCycPaint();
// One step of cycle paint, for every stamp.
void CycPaint();
// At the end of a stroke: the control panel shows the colour reached.
void EndCycPaint();
// The byte table that steps every packed pixel one place along its range.
void BldCycTable();
void FreeCycTable();

// Called on every timer tick: steps the palette while cycling runs.
// TODO: cycling is still to come; returns at once.
void CycleIntr();
// Colour cycling on and off (Tab).
// TODO: cycling is still to come: does nothing yet.
void TogColCyc();
// Stops colour cycling for good.
// TODO: cycling is still to come: does nothing yet.
void KillCCyc();

}  // namespace kalido
