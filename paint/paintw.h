// How paint lands and where the pointer is taken to be: the paint mode
// (Matte, Color, Replace, Cycle, MultiCycle), the foreground and background
// colours, the snap grid, the mapping of each pointer event into a picture
// point, and the eraser the right button turns every tool into.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// 0 Matte, 1 Color, 2 Replace, 3 Cycle, 4 MultiCycle.
extern int16_t paintMode;
// The display mode of brush and pen objects per paint mode.
extern const int16_t paintObModes[5];
extern int16_t curfgcol;  // may name a pattern colour (at or above nColors)
extern int16_t curbgcol;  // always a real colour

extern int16_t gridON, gridx, gridy, gridx2, gridy2, gridOrgX, gridOrgY;
extern int16_t gridOK;  // the current mode allows the grid

extern Point nogrid;       // the current point before the grid
extern int16_t sizeBias;
extern int16_t dispCoords;  // the "Coords" preference

// 1 from a right-button press to its release: everything paints in the
// background colour.
extern int16_t erasing;

void SetPaintMode(int16_t m);
// The display mode of the brush and pen objects and the drawing operation.
void setobmode(int16_t mode);
void SetFGCol(int16_t i);
void SetBGCol(int16_t i);
void SetGridXY(int16_t x, int16_t y);
void SetGridOrg(int16_t x, int16_t y);
void SetGridSt(int16_t on);
// Grid on/off; with anchor the grid passes through the current point.
void TogGridState(int16_t anchor);
// Snaps a point to the nearest grid line when the grid applies.
void Gridify(int16_t* x, int16_t* y);
// The event position (relative to the current view) into nx, ny.
void UpdtCoord(int16_t x, int16_t y);
void TempErase();
void ClearErase();

}  // namespace kalido
