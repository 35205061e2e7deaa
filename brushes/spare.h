// The spare page: a second picture beside the one being painted, made the
// first time it is needed. Swapping exchanges the two pictures together with
// what belongs to each (transparent colour, unsaved-changes flag, where the
// views were scrolled); brushes, palette and tools stay as they are.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

extern Bitmap sparebm;       // shaped like the hidden picture, so the two records exchange whole
extern int16_t spareThere;   // a spare page exists
extern int16_t spareXPCol;   // its transparent colour
extern int16_t spareDirty;   // it has unsaved changes
extern Point spareMainPos;   // the main view's scroll that goes with it
extern Point spareMagPos;    // the magnifier's

// Makes sure a spare page exists (cleared to the transparent colour when
// new); 1, or 0 after telling the user there is no memory for it.
int16_t MakeSpare();
// Exchanges the picture with the spare page (made first if need be) and
// shows it.
void SwapSpare();
// The picture copied onto the spare page; what is shown does not change.
void CopyToSpare();
// After the user confirms, the picture is thrown away and the spare page
// becomes the picture; there is no spare page afterwards.
void DeletePage();
// Releases the spare page, if there is one; the picture keeps the memory
// the display set-up gave it.
void FreeSpare();
// The same at the end of the run, when the picture is done with: the
// memories change hands, but nothing is copied, for the display's memory
// the picture goes back to may be the text screen by then.
void DropSpare();

}  // namespace kalido
