// The control panel along the right edge of the screen, below the menu bar:
// the pen area, the tool area, the current-colour display and the colour
// area of the display mode (real colours and dither patterns). A click
// there chooses a pen, a tool, a colour or opens a requester; inverted or
// replaced icons show the tool in use and whether grid, symmetry and
// magnifier are on.
#pragma once

#include <cstdint>

#include "graphics/box.h"
#include "ui/window.h"

namespace kalido {

// The pattern word of each colour index (what indexes at or above nColors
// paint with), and how many colour boxes the colour area has.
extern const uint16_t* pallet;
extern int16_t palsize;

// The four windows, top to bottom.
extern Window penwin, actwin, cdspwin, colwin;

// Layout, from the display mode (CPInit); colUH from the colour area's
// height when it is painted.
extern int16_t cpWidth;            // 24 on 320-pixel screens, 48 on wider ones
extern int16_t penH, actH, colDspH;  // window heights
extern int16_t actUW, actUH;       // a tool cell
extern int16_t NXMag, NYMag;       // an icon's margins inside its cell
extern int16_t colNColumns, colNRows, colUW, colUH;

// Panel state. The windows are installed only while cpShowing; nothing of
// the panel is drawn otherwise.
extern int16_t cpShowing;
extern int16_t cpfgcol, cpbgcol;  // the colour framed, the background shown
extern int16_t cpPen;             // the pen last chosen here
extern int16_t curPenIdx;         // the pen highlighted, -1 none
extern int16_t activity;          // the action shown as selected
extern int16_t actBut;            // its tool cell, 128 none
// Remembered at a press for its release: the buttons (0: no press
// pending), the pen or tool cell, and whether a tool cell was pressed in
// its upper-left half.
extern int16_t cpBut, cpIdx, cpHalf;

// Loads the colour table of the current display mode.
void SetPallet();
// Layout values, images and the four windows (created, not installed).
void CPInit();
void InstCP();
void RmvCP();
// Hides or shows the panel, the paint area widening or narrowing by it, and
// repaints everything.
void TogGrMenu();
// TogGrMenu only if `on` differs from cpShowing.
void ShowCtrPan(int16_t on);

// Selects pen p: size 0 and square 1 are the single pixel; a built-in pen
// while no mode or a filled tool is the permanent mode goes back to dotted
// freehand. The pen area highlights it (none for the custom brush, -1).
void CPChgPen(int16_t p);
// Makes colour index i (0 ... palsize-1) the foreground and frames it.
void CPChgCol(int16_t i);
// Makes real colour i the background; pattern colours are refused.
void CPChgBG(int16_t i);
// Shows action a as selected in the tool area.
void CPChgAct(int16_t a);
// Draws action a's selected look: its cell inverted, or its own icon.
void CPShowAct(int16_t a);
// Inverts the cell of action a (grid, symmetry, magnifier toggles).
void CPInvAct(int16_t a);
// Inverts tool cell `cell` (nothing for 128); twice restores.
void xorActBut(int16_t cell);
// Repaints every colour swatch and the frame of the foreground, e.g. after
// the palette changed.
void PaintColMenu();
// Repaints the current-colour display.
void CPColDspRepaint();

// A one-bit image (rows of wpl words, the leftmost pixel in the top bit of
// each row's first byte; set bits the highest colour, clear bits colour 0)
// drawn on the screen at (x, y), clipped: as wide as `width` pixels on
// 320-pixel screens and twice that on wider ones, twice as high on screens
// taller than 340 lines.
void PaintIcon(const uint8_t* image, int16_t wpl, int16_t width, int16_t height, int16_t x,
               int16_t y, const Box* clip);
// Pushes the screen as drawing destination, the whole screen as clip.
void ScreenDest();

// The swatch under a point relative to the colour window.
int16_t ColFind(int16_t px, int16_t py);
// The pen under a point relative to the pen window, or -1.
int16_t PenFind(int16_t px, int16_t py);
// The tool cell under a point relative to the tool window.
int16_t ActFind(int16_t px, int16_t py);
// 1 when the point lies in the upper-left half of its tool cell.
int16_t ActHalf(int16_t px, int16_t py);
// Performs tool cell `cell` as pressed with `but` (1 left, 2 right, 3 both).
void DoAct(int16_t but, int16_t cell);

}  // namespace kalido
