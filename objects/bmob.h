// Bitmap objects: an image with an optional mask shown over the picture,
// keeping the pixels it covers (the save-under) so that it can move and go
// without damaging them. Falls back to an inverted frame when memory is short.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

struct BMOB {
    int16_t x = 0;         // hot spot, in destination pixels
    int16_t y = 0;
    int16_t flags = 0;     // 1 shown, 2 shown as an inverted frame
    int16_t op = 0;        // how the image combines with what lies under it
    Bitmap save;           // the covered pixels, whole bytes wide
    Bitmap* image = nullptr;
    Bitmap* mask = nullptr;  // optional
};

// The current brush, the cursor and the pen.
extern BMOB curbr;
extern BMOB curpenob;

void BMOBInit();
void BMOBEnd();      // frees the scratch bitmaps
void BMOBFreeTmp();  // frees the composition buffer
void FreeBMOB(BMOB* ob);
int16_t CreateBMOB(BMOB* ob, int16_t op, Bitmap* src, int16_t sx, int16_t sy, int16_t w,
                   int16_t h, int16_t hotx, int16_t hoty);
void ZAlignBM(Bitmap* bm);
void AlignBMOB(BMOB* ob);
void InvSaveBox(BMOB* ob);
void MkVisBMOB(BMOB* ob, int16_t keepSave);
void CheapMove(BMOB* ob);
void MoveVisBMOB(BMOB* ob);
void ClearBMOB(BMOB* ob);
void MoveBMOB(BMOB* ob, int16_t x, int16_t y);
void ShowBMOB(BMOB* ob);
void DispBMOB(BMOB* ob, int16_t x, int16_t y);
void ClrBMOB(BMOB* ob, Bitmap* bm, const Box* clip);
void MvBMOB(BMOB* ob, Bitmap* bm, const Box* clip, int16_t x, int16_t y);
void ShwBMOB(BMOB* ob, Bitmap* bm, const Box* clip);

}  // namespace kalido
