// The palette editor of the 16-colour modes, a panel at the left edge of the
// screen: in the Tandy mode the 16 registers (their IRGB bits, exchange and
// copy between two of them), the four colour ranges with their direction and
// speed, undo of the last operation, the default palette, and Cancel back to
// how everything was when the editor opened. On the 16-colour board only
// the ranges can be edited. Also what the two palette panels share: opening
// and closing at the left edge, where the paint area gives up their width.
#pragma once

#include <cstdint>

#include "graphics/box.h"
#include "ui/menbox.h"

namespace kalido {

extern MenuBox palMbox;
extern int16_t palWidth;   // what the open editor takes from the paint area
extern int16_t palCur;     // the colour being edited
extern int16_t palOp;      // armed by a button: 0 exchange, 1 copy, 2 range, -1 none
extern int16_t palUndoOp;  // what Undo takes back, -1 nothing
extern Box sliderBox;      // the speed knob on the screen

// At start-up in the 16-colour modes: the editor closed, the palette and its
// RGB copy the mode's colours; the cycling tick hooked in the Tandy mode, the
// list cut to the range items in the others.
void PaletteMenuInit();
// Opens or closes the editor; closing keeps the changes.
void ToglPaletteMenu();
// While the editor is open: the first range and colour 0 chosen, nothing armed or to
// undo, cycle paint re-derived. For a new palette and new ranges.
void ResetCycMenu();
// Tandy mode: R, G, B and I highlighted as the bits of register i are set.
void SetRGBIBoxes(int16_t i);
// Tandy mode: the speed knob where the edited range's rate is.
void SetSlider();
// The knob's left edge to x, kept inside the slider.
void MoveSlider(int16_t x);
// Register 0 to its complement (the background colour's key).
void ToglBgCol();
// The colour column's callback: on a release, the colour under the pointer
// becomes current, after the armed exchange, copy or range end.
void PalPick(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);
// Takes back the last exchange, copy or range, once.
void PalUndo(MenuItem* = nullptr);
// The default palette and ranges; cycling stopped.
void PalDefault(MenuItem* = nullptr);
// Palette, its RGB copy and the ranges as they were at opening; closes.
void PalCancel(MenuItem* = nullptr);

// A palette panel as start-up leaves it: closed, as high as the screen; the
// width it will take from the paint area.
int16_t PalPanelInit(MenuBox* mb);
// A palette panel mb opened at the left edge: the picture committed, the
// paint area narrowed by the panel's width, which is returned, and everything
// painted again. Closing gives the width back, and the views the places they
// had, unless the main view was scrolled meanwhile.
int16_t PalPanelOpen(MenuBox* mb);
void PalPanelClose(MenuBox* mb, int16_t width);
// The panel's box along the left edge from the top of the paint area down to
// the bottom of the screen.
void PalPanelFit(MenuBox* mb);
// Colours 0 ... n-1 as bars 23 wide and 4 high, one every 5 lines from
// screen (x, y) down.
void PalSwatches(int16_t x, int16_t y, int16_t n);
// Another panel holds the left edge, so no palette panel may open or close.
bool PalPanelBlocked();

}  // namespace kalido
