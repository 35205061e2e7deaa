// Display configuration: the per-mode parameters, the memory check at
// start-up, the memory of the hidden picture and the switch of the adapter
// into a display mode with the screen and hidden bitmaps.
#pragma once

#include <cstdint>

#include "graphics/cgraph.h"  // SCRWPL, NHIGH, SCRSEG, BANKSZ, NBANKS, NWIDE, LGRES
#include "shell/dosfuns.h"    // MAXSEG

namespace kalido {

extern uint16_t HIDSEG;    // segment of the hidden picture's memory
extern int16_t curGrMode;  // current display mode; 10 = none yet
extern int16_t effRes;     // resolution class of menu and text layout
extern int16_t effNWIDE;   // screen width (320 or 640) the layouts are scaled to
extern int16_t textRes;    // resolution class of the text font
extern int16_t xShft, yShft;  // picture pixels to the 640 x 400 reference grid
extern int16_t haveTec;    // a 16-colour board is present
extern int16_t highMem;    // its memory is at C000-DFFF
extern uint16_t maxpps;    // paragraphs DOS had free at start-up

// Memory type of each mode code 0 ... 10.
extern const uint8_t memType[11];

// Sizes memory at start-up and, in mode 9, fences DOS below the video
// memory; 0, or -1 after printing why.
int16_t DosMem(int16_t mode);
// Switches the adapter into a display mode (nothing if it is current).
void ChgGrMode(int16_t mode);
// Releases the hidden picture's memory of the current mode (shut-down).
void FreeScreen();
// Reserves / releases the memory of a memory type; AllocScrMem 0 or -1.
int16_t AllocScrMem(int16_t type);
void FreeScrMem(int16_t type);
// Releases *seg to DOS unless it is 0, and sets it to 0.
void mfreedos(uint16_t* seg);
void Tecmar(int16_t flag);
// The number of times n can be halved while it is greater than 1.
int16_t logb2(int16_t n);
// Graphics state, screen and hidden bitmaps and the shifts for a depth.
void UpdtCfg(int16_t depth);
int16_t MapX(int16_t x);

}  // namespace kalido
