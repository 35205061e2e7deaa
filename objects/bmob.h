// Bitmap objects: an image with an optional mask shown over the picture,
// keeping the pixels it covers (the save-under) so that it can move and go
// without damaging them. Falls back to an inverted frame when memory is short.
// Everything draws into the current destination, clipped to the clip box.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

// Bits of BMOB::flags.
constexpr int16_t obShown = 1;  // on the destination
constexpr int16_t obFrame = 2;  // shown as an inverted frame instead of the image

struct BMOB {
    int16_t x = 0;         // hot spot, in destination pixels
    int16_t y = 0;
    int16_t flags = 0;     // obShown, obFrame
    int16_t op = 0;        // how the image combines with what lies under it (BitmapOp codes)
    Bitmap save;           // the covered pixels, whole bytes wide; its box is the covered area
    Bitmap* image = nullptr;  // x, y: offset of its top-left pixel from the hot spot
    Bitmap* mask = nullptr;   // optional, shaped like image: where set, op 3 copies the image
};

// The current brush and the pen.
extern BMOB curbr;
extern BMOB curpenob;

void BMOBInit();     // nothing to set up
void BMOBEnd();      // frees both scratch bitmaps
void BMOBFreeTmp();  // frees the composition buffer
// Frees the memory of the image, the mask and the save-under.
void FreeBMOB(BMOB* ob);
// The object from the w x h rectangle at (sx, sy) of src, hot spot (hotx,
// hoty) inside it, hidden; spare pixels and transparent colour are the
// background colour. 1, or 0 (object freed) when memory is short.
int16_t CreateBMOB(BMOB* ob, int16_t op, Bitmap* src, int16_t sx, int16_t sy, int16_t w,
                   int16_t h, int16_t hotx, int16_t hoty);
// Back to pixel phase 0 (bm may be null).
void ZAlignBM(Bitmap* bm);
void AlignBMOB(BMOB* ob);
// Inverts a 1-pixel frame around the save-under's box in the current view.
void InvSaveBox(BMOB* ob);
// Draws the object at its hot spot; with keepSave the covered pixels go to
// the save-under first, and without memory an inverted frame stands in.
void MkVisBMOB(BMOB* ob, int16_t keepSave);
// Clear and redraw (or move the frame) without the overlap optimisation.
void CheapMove(BMOB* ob);
// Shows the object at its hot spot, moving it there if it is shown.
void MoveVisBMOB(BMOB* ob);
// Takes the object off the destination, putting the covered pixels back.
void ClearBMOB(BMOB* ob);
void MoveBMOB(BMOB* ob, int16_t x, int16_t y);
void ShowBMOB(BMOB* ob);
// Stamps the image with its hot spot at (x, y), keeping no save-under.
void DispBMOB(BMOB* ob, int16_t x, int16_t y);
// The same three with bm as destination and clip as clip box for the call.
void ClrBMOB(BMOB* ob, Bitmap* bm, const Box* clip);
void MvBMOB(BMOB* ob, Bitmap* bm, const Box* clip, int16_t x, int16_t y);
void ShwBMOB(BMOB* ob, Bitmap* bm, const Box* clip);

}  // namespace kalido
