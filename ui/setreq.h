// The settings requesters - symmetry, grid, and fill type with its dither
// amount - and the two information boxes, About and the memory report. All
// are menu boxes shown modally over the screen; they return menuAcc unless
// said otherwise.
#pragma once

#include <cstdint>

#include "ui/menbox.h"

namespace kalido {

extern MenuBox symbox, gridbox, fillbox, aboutbox, membox;
// The dither amounts the fill requester's slider offers, left to right.
extern const int16_t ditherTab[10];
// While the fill requester is up: the fill type and dither being chosen,
// and whether gradients and dither are offered (the 16-colour modes only).
extern int16_t fillSel, ditherSel, gradOK;

// The order (1 ... 24) and mirroring of symmetry; accepted unless
// cancelled. Returns 0.
int16_t DoSymReq();
// The horizontal and vertical grid spacing (1 ... 40); accepted unless
// cancelled. Returns 0.
int16_t DoGridRequest();
// The fill type and, in the 16-colour modes, the gradients and the dither.
int16_t DoFillReq();
int16_t About();
// Total memory, the largest free block and the free disk space.
int16_t DispAvailMem();

// The highlight of the fill requester's control for fill type t (0 Palette,
// 2 Brush, 3 ... 5 the gradient icons): shown, removed.
void FillTypeOn(int16_t t);
void FillTypeOff(int16_t t);
// A gradient icon's highlight, recorded in bit 0 of its idata.
void GradOn(MIImage* item);
void GradOff(MIImage* item);
void GradInvBox(MIImage* item);
// Steps the number field that follows a scroll item in its list by one,
// kept within the bounds stored with the scroll item.
void StepNum(MIScroll* item, int16_t up);

}  // namespace kalido
