// The control panel of pens, tools and colours, and the colour table of the
// display mode that its colour area shows.
#pragma once

#include <cstdint>

namespace kalido {

// The pattern word of each colour index (what indexes at or above nColors
// paint with), and how many colour boxes the colour area has.
extern const uint16_t* pallet;
extern int16_t palsize;
// The colour framed in the colour area and the background shown beside it.
extern int16_t cpfgcol, cpbgcol;
extern int16_t cpShowing;

// Loads the colour table of the current display mode.
void SetPallet();

// Selects pen p: size 0 and square 1 are the single pixel; a built-in pen
// while a filled tool is the permanent mode goes back to dotted freehand.
// TODO: the panel itself is still to come: no highlight is drawn yet.
void CPChgPen(int16_t p);
// Makes colour index i (0 ... palsize-1) the foreground.
// TODO: the panel is still to come: only the colour changes.
void CPChgCol(int16_t i);
// Makes real colour i the background.
// TODO: the panel is still to come: only the colour changes.
void CPChgBG(int16_t i);
// Shows control-panel action a as selected.
// TODO: the panel is still to come: only the action is remembered.
void CPChgAct(int16_t a);
// Inverts the cell of action a (grid, symmetry, magnifier toggles).
// TODO: the panel is still to come: nothing is drawn yet.
void CPInvAct(int16_t a);
// Hides or shows the panel, the paint area widening or narrowing by it.
// TODO: the panel is still to come: does nothing yet.
void TogGrMenu();
void ShowCtrPan(int16_t on);

}  // namespace kalido
