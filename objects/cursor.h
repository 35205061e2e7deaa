// The mouse cursor: built-in shapes made into a bitmap object in the
// screen's depth, shown and hidden with a nesting hide count. It always
// draws on the screen bitmap, clipped to the whole screen.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "objects/bmob.h"

namespace kalido {

// One built-in cursor: 1-bit image and mask rows in the data segment, the
// leftmost pixel in the top bit of a row's first byte.
struct CursDesc {
    uint16_t image = 0;  // near pointer to the image rows
    uint16_t mask = 0;   // near pointer to the mask rows
    int16_t wpl = 0;     // words per row
    int16_t hotx = 0;
    int16_t hoty = 0;
    int16_t w = 0;
    int16_t h = 0;
};
// 0, 1, 4, 5, 7, 8, 9 arrow; 2 fill can; 3 pen; 6 arrow with "PICK"; 10 hourglass.
constexpr int16_t kNumCursors = 11;
extern CursDesc cds[kNumCursors];

extern BMOB cursob;             // combines with op 3 through its mask
extern Bitmap cursbm, cursmbm;  // its image and mask in the screen's depth
extern BMOB* actCurs;           // cursob once a cursor is made, else null
extern int16_t cursHide;        // the cursor is on the screen only while 0
extern int16_t curCursor;       // last chosen with SetCursor
extern int16_t curPaintCursor;  // what the paint window shows

// Places the shapes in the data segment and makes the arrow; no cursor
// is shown yet.
void CursInit();
// An object over existing bitmaps; with derive and a mask record already
// there, the mask is computed from the image (set wherever the pixel is
// not xpcol). 1, or 0 without memory for the save-under.
int16_t MakeBMOB(BMOB* ob, int16_t op, int16_t xpcol, Bitmap* image, Bitmap* mask, int16_t derive);
// Takes the old cursor off and makes cursor n, not shown yet. 1/0.
int16_t JamCursor(int16_t n);
void SetCursor(int16_t n);
// Forgets that the cursor is on the screen (the caller has just redrawn it).
void CursUnShow();
void CursClear();
// Hide and show, nesting: shown again when as many CursOn as CursOff ran.
void CursOff();
void CursOn();
void CursUnHide();
void CursShow();  // count to 0, then shown
// Moves the cursor; while hidden only its position changes.
void CursMove(int16_t x, int16_t y);
void CursOnAt(int16_t x, int16_t y);
void ZZZCursor();
void UnZZZCursor();
// The paint window's cursor; made at once while the pointer is inside.
void SetPaintCursor(int16_t n);
// The pen for the single-pixel pen, else the arrow.
void DefaultPaintCursor();
void ResetCursor();
void TogCursor();
// The hourglass, and back; each takes one hide level.
void BusyOn();
void BusyOff();

}  // namespace kalido
