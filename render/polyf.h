// The polygon tools. The hollow polygon paints each edge with the brush as
// its button comes up, so the outline grows in the picture edge by edge; it
// closes when a release falls near the first vertex. The filled polygon
// only collects vertices, shown as a one-pixel exclusive-or outline that
// never enters the picture, and is filled once, with the fill type and in
// every symmetric copy, when it is closed.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// --- hollow polygon
extern Point polyStart;   // its first vertex: the press point of the first edge
extern Point prevVertex;  // where the edge painted last started

// --- filled polygon
extern Point* polPnts;    // the recorded vertices in order; null when none
extern int16_t nPolPnts;  // how many are recorded
extern int16_t polCap;    // room in polPnts (512 when memory allows)
extern Point lastPnt;     // the last recorded vertex: the fixed end of the rubber band
extern Point rubberEnd;   // its moving end

// Set-ups of modes 24 and 25 (hollow) and 26 and 27 (filled; flag 0 makes
// the vertex array anew).
void IMPoly(int16_t);
void IMPoly2(int16_t);
void IMFPoly(int16_t flag);
void IMFPoly2(int16_t);
// Enters the filled polygon tool.
void StartFPoly();
// After undo of a hollow polygon's edge: the next edge starts where the
// undone one did.
void UndoHPoly();
// An abort between clicks closes the polygon: the closing edge is painted,
// or the collected polygon is filled.
void complHPoly();
void complPoly();
// Leaving the filled polygon unfinished: its vertices are forgotten.
void killFPoly();

// A fresh vertex array, 512 points or as many as memory allows (possibly none).
void AllocPoly();
void FreePoly();
// Records the current point, while there is room.
void RecPnt();
// Runs proc in exclusive-or with the single pixel: run twice, it leaves nothing.
void FlipFunc(void (*proc)());
// The rubber band from the last vertex to its moving end.
void doLine();
// The filled polygon's feedback: the rubber band, and the outline of the
// recorded edges too unless a press or release is being handled.
void invfb();
// Every release of the filled polygon: a vertex more, or the fill.
void fpolyBup();

}  // namespace kalido
