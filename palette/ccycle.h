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
// The bits of active.
constexpr int16_t kRangeCycles = 1, kRangeReverse = 2;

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

// --- colour cycling (Tandy mode): the timer rotates a working copy of the
// palette within each enabled range and loads it into the registers
extern int16_t cycling;     // cycling runs
extern int16_t cycWas;      // ResumeCCyc starts cycling again
extern int16_t cycPaused;   // paused for a load or a page swap
extern uint8_t cycols[16];  // the rotated copy of palette the registers show
extern int16_t cycStepped;  // a range stepped during the current tick
extern int16_t cur_cycle_no;  // the range the palette editor edits

// Cycling on, from the palette as it is now.
void StartCCyc();
// Cycling off; the registers show the unrotated palette again.
void StopCCyc();
// Cycling on or off (Tab); while paused, only what the resume will do.
void TogColCyc();
// Stops cycling, remembering whether ResumeCCyc starts it again.
void PauseCCyc();
void ResumeCCyc();
// Stops cycling for good, also a paused one.
void KillCCyc();
// Every range enabled.
void CyclesOn();
// Once a timer tick: every enabled range adds its rate to its phase and
// steps one place each time the phase passes 0x3FFF; the registers are
// loaded when any range stepped. Nothing while cycling is off.
void CycleIntr();

}  // namespace kalido
