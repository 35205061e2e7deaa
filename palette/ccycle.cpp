/*
 * Drives two separate effects from the same four colour ranges. Cycle painting steps the drawing
 * colour, or the brush's colours, through a range as paint lands; SetCycPaint refreshes its limits
 * and translation table whenever the colour or mode changes. Screen cycling rotates a private copy
 * of the palette on each CycleIntr tick and loads it into the registers. The palette itself is
 * never rotated here, which is why stopping only has to load it again.
 */
#include "palette/ccycle.h"

#include <cstring>

#include "brushes/brxform.h"
#include "graphics/cgraph.h"
#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "palette/palette.h"
#include "platform/machine.h"
#include "shell/basics.h"
#include "ui/ctrpan.h"

namespace kalido {

ColorRange cycles[4] = {{0, 2730, 1, 1, 14}, {0, 2730, 0, 0, 0}, {0, 2730, 0, 0, 0}, {0, 2730, 0, 0, 0}};
uint16_t cycXlatTab = 0;

int16_t cycPntOn = 0;
int16_t multiCyc = 0;
ColorRange* curCyc = nullptr;
int16_t curlow = 0, curhigh = 0;
int32_t lfcurlow = 0, lfcurhigh = 0;
int16_t cycInc = 1;

int16_t cycling = 0;
int16_t cycWas = 0;
int16_t cycPaused = 0;
uint8_t cycols[16] = {};
int16_t cycStepped = 0;
int16_t cur_cycle_no = 0;

namespace {

constexpr int16_t kNeverCycles = 36;

// One place along low ... high: toward higher indices, or lower ones for a
// reversed range.
void Rotate(const ColorRange& r) {
    if (r.active & kRangeReverse) {
        // The colour at one end is held back while the others shift over it. Colours A B C become
        // B C A here, and C A B in the forward branch.
        const uint8_t first = cycols[r.low];
        for (int j = r.low; j < r.high; ++j) cycols[j] = cycols[j + 1];
        cycols[r.high] = first;
    } else {
        const uint8_t last = cycols[r.high];
        for (int j = r.high; j > r.low; --j) cycols[j] = cycols[j - 1];
        cycols[r.low] = last;
    }
}

}  // namespace

ColorRange* FindRange(int16_t c) {
    for (ColorRange& r : cycles) {
        // Ranges may overlap, and the first match in table order wins. Equal ends mark an unused
        // range.
        if (r.low != r.high && r.low <= c && c <= r.high) return &r;
    }
    return nullptr;
}

void SetCycPaint() {
    curCyc = FindRange(curcol);
    if (curCyc) {
        curlow = curCyc->low;
        curhigh = curCyc->high;
        cycInc = curCyc->active & kRangeReverse ? -1 : 1;
    } else {
        // A colour outside the ranges gets the whole colour table as its limits, while curCyc
        // stays null and keeps CycPaint from stepping the colour.
        curlow = 0;
        curhigh = int16_t(nColors - 1);
    }
    lfcurlow = int32_t(curlow) << 16;
    lfcurhigh = int32_t(curhigh) << 16;
    if (cycPntOn && multiCyc) {
        BldCycTable();
    } else {
        FreeCycTable();
    }
}

void OnCycPaint() {
    cycPntOn = 1;
    SetCycPaint();
}

void OffCycPaint() {
    cycPntOn = 0;
    SetCycPaint();
}

void TogCycPaint() {
    cycPntOn = !cycPntOn;
    SetCycPaint();
}

void CycPaint() {
    if (!cycPntOn || erasing) return;
    if (multiCyc && !(curIMFlags & IM_FILLED) && curpen == -1 && Painting) {
        BrCycleCols(1);
    } else if (curCyc) {
        int16_t c = int16_t(curcol + cycInc);
        // Either end wraps to the other: in a reversed range 1 ... 5, colour 1 steps to 0 and
        // comes back as 5. SetFGCol then runs SetCycPaint again for the new colour.
        if (c > curhigh) c = curlow;
        if (c < curlow) c = curhigh;
        SetFGCol(c);
    }
}

void EndCycPaint() {
    if (!cycPntOn || !curCyc) return;
    CPChgCol(multiCyc && curpen == -1 ? cpfgcol : curcol);
}

void BldCycTable() {
    // An existing table is reused and refilled. If the allocation fails, cycXlatTab stays 0, which
    // means there is no table.
    if (cycXlatTab == 0) cycXlatTab = platform::NearAlloc(256);
    if (cycXlatTab == 0) return;
    uint8_t* table = platform::MemPtr(platform::DataSeg(), cycXlatTab);
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
    for (const ColorRange& r : cycles) {
        // Each colour is paired with its neighbour in the range, wrapping at the end: in a forward
        // range 4 ... 7, 7 goes with 4 + (4 mod 4) = 4.
        if (r.rate == kNeverCycles || r.low >= r.high) continue;
        const int16_t d = r.active & kRangeReverse ? -1 : 1;
        const int16_t n = int16_t(r.high - r.low + 1);
        for (int16_t k = r.low; k <= r.high; ++k)
            ReplcPix(table, k, int16_t(r.low + Mod(int16_t(k - r.low + d), n)));
    }
}

void FreeCycTable() {
    if (cycXlatTab != 0) platform::NearFree(cycXlatTab);
    // Zeroed so that a repeated call frees nothing and the next build allocates afresh.
    cycXlatTab = 0;
}

// The copy is taken before the flag is set, so that a tick never rotates a
// stale one.
void StartCCyc() {
    if (cycling) return;
    std::memcpy(cycols, palette, sizeof cycols);
    cycling = 1;
}

// The flag goes first: a tick coming before the registers are loaded does
// nothing.
void StopCCyc() {
    if (!cycling) return;
    cycling = 0;
    setpalette(palette);
}

void TogColCyc() {
    if (cycPaused) {
        // During a pause only the remembered state flips; ResumeCCyc acts on it.
        cycWas = !cycWas;
    } else if (cycling) {
        StopCCyc();
    } else {
        StartCCyc();
    }
}

void PauseCCyc() {
    // Has to be read before StopCCyc, which clears cycling.
    cycWas = cycling;
    StopCCyc();
    cycPaused = 1;
}

void ResumeCCyc() {
    if (cycWas) StartCCyc();
    cycPaused = 0;
}

void KillCCyc() {
    if (cycling) {
        StopCCyc();
    } else if (cycPaused) {
        // A paused cycle is already stopped, so it is enough to keep ResumeCCyc from starting it
        // again.
        cycWas = 0;
    }
}

void CyclesOn() {
    for (ColorRange& r : cycles) r.active = int16_t(r.active | kRangeCycles);
}

void CycleIntr() {
    if (!cycling) return;
    cycStepped = 0;
    for (ColorRange& r : cycles) {
        if (r.low == r.high || !(r.active & kRangeCycles) || r.rate == kNeverCycles) continue;
        // A range read from a file may point past the 16 registers or run
        // backwards; it is not rotated.
        if (r.low > r.high || r.high >= sizeof cycols) continue;
        // The phase gathers the rate on each tick, and a full 0x4000 (16384) is one step. At rate
        // 2730 from phase 0, six ticks reach 16380 and the seventh steps, at 19110. The 2726 left
        // over is carried on, so the average speed stays true to the rate.
        r.phase = int16_t(r.phase + r.rate);
        if (r.phase > 0x3FFF) {
            r.phase = int16_t(r.phase - 0x4000);
            cycStepped = 1;
            Rotate(r);
        }
    }
    // One load serves all ranges that moved in this tick, and a tick without a step leaves the
    // registers alone.
    if (cycStepped) setpalette(cycols);
}

}  // namespace kalido
