// The screen and the hidden picture: all painting lands on the screen, the
// hidden picture holds the picture as it was at the last press, and the
// change box between them is what one step of undo exchanges. Also the
// redrawing of the views and the whole-picture operations.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

extern Box chgBox;     // real painting since the last commit (picture coordinates)
extern Box tmpChgBox;  // feedback drawn since it was last erased
extern const Box bigBox;  // larger than any picture: the whole picture
// What the last action needs at commit and undo: 0 painting, 1 the picture
// was cleared to didClearCol, 3 a polygon with undo data of its own.
extern int16_t didType;
extern int16_t didClearCol;

// Grows chgBox while live painting, else tmpChgBox.
void RecordChange(const Box* box);
void RecChAll();
// Restores the feedback area from the hidden picture.
void EraseTempChg();
// Keeps the feedback drawn as a real change.
void MkTempChgPerm();
// Takes back everything not committed: both views redrawn from the picture.
void UnDisplay();
// Commits the last change (the pointer hidden meanwhile).
void SaveForUndo();
// Commits the changed area inside box: the screen's pixels go to the picture.
void MakePermBox(const Box* box);
// One step of undo; the next one redoes.
void Undo();
// Exchanges screen and picture inside the visible part of chgBox.
void SwapHidScr();
// Picture box to the screen, and back, with raster op op (0 copy, 1 XOR),
// clipped to the main view.
void CopyFwd(const Box* box, int16_t op);
void CopyBack(const Box* box, int16_t op);
// Restores the visible part of box from the picture, in both views.
void EraseBox(const Box* box);
// Redraws box in the magnifier when it is open.
void UpdateMagW(const Box* box);

void MainPaint();
void MagPaint();
void RefreshBoth();
void UpdtDisplay();
// The bar between the views, while the magnifier is open.
void PaintDivider();

// Clears the picture to the background colour; undone until the next press.
void mClearToBg();
// Background pixels of the picture become the current colour / exchange
// with it. Not undoable.
void PicBGtoFG();
void PicBGxFG();

}  // namespace kalido
