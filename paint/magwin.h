// The paint views: the main view at magnification 1 and the magnifier
// beside it, both over the one picture; their layout, the mappings between
// view, screen and picture coordinates, the update path every paint
// operation ends in, scrolling and zooming.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"
#include "ui/window.h"

namespace kalido {

struct MagGroup;

// A paint view: a window followed by what part of the picture it shows.
struct MagW : Window {
    int16_t scrollX = 0;  // picture pixel shown at the view's top-left corner
    int16_t scrollY = 0;
    int16_t mag = 1;      // 1 for the main view, 3 ... 24 for the magnifier
    MagGroup* group = nullptr;
    MagW* nextInGroup = nullptr;
};

// The picture and the views that show it.
struct MagGroup {
    Bitmap* bm = nullptr;
    MagW* first = nullptr;
};

extern MagGroup mainGr;  // the hidden picture with mainW and, while open, magW
extern MagW mainW, magW;
extern MagW* curW;       // the view the current event came from
extern int16_t curMag;   // its magnification
extern int16_t magOn;    // the magnifier is open
extern int16_t Painting; // real painting in progress: changes are permanent
extern Point svSrcPos;   // the main view's scroll before the magnifier opened
extern int16_t mgw, mgh; // picture pixels the magnifier will show (choosing where)
extern int16_t mainViewW, magViewW;

// A view: a window with wfGrab added, mainCproc and mainMproc, the given
// paint procedure, scroll and magnification.
void CreateMagW(MagW* w, int16_t x, int16_t y, int16_t width, int16_t height, int16_t flags,
                int16_t ignored, int16_t scrollX, int16_t scrollY, int16_t mag, PaintProc paint);
// Links a view into its group and puts it on the screen's window list.
void MWGrAdd(MagGroup* group, MagW* w);
// Takes a view out of its group and the window list.
void MWGrRmv(MagW* w);
// Moves and resizes a view, keeping its scroll inside the picture.
void MWSize(MagW* w, int16_t x, int16_t y, int16_t width, int16_t height);
// Keeps the view's scroll inside the picture; refreshes the drawing state.
void MWFixBox(MagW* w);
// Splits the screen between the views: the magnifier, the divider, the rest.
void FixLayout();
// The magnifier's width in pixels: two thirds of the picture's words, less one.
int16_t MagWidth();

// A position relative to the current view to a picture point.
void MagCoords(int16_t* x, int16_t* y);
// The screen position of a picture point in the current view.
int16_t magXCoord(int16_t x);
int16_t magYCoord(int16_t y);
// The pointer to the centre of picture pixel (x, y) in view w.
void MWCursMv(MagW* w, int16_t x, int16_t y);
// Picture pixels that v screen pixels of the magnifier show (rounded up).
int16_t UnMag(int16_t v);

// Redraws the part of box (picture coordinates) that view w shows.
void MWUpdtBox(MagW* w, const Box* box);
void MWRefresh(MagW* w);
void MWUpdtGrp(MagGroup* group, const Box* box);
void MWGrRefr(MagGroup* group);
// The enlarged copy of a picture box, taken from the main view on the screen.
// Skipped when memory is short; the next refresh repairs it.
void MagUpdate(MagW* w, const Box* box);

// Makes w the current view and refreshes the drawing state.
void CurMagW(MagW* w);
// Drawing state from the current view: origins, destination the screen,
// clip the main view (whatever the current view, drawing lands there).
void UpdtCach();
// Start and end live painting: what is drawn meanwhile is permanent.
void UpdtON();
void UpdtOFF();
// The update path of every drawn box (picture coordinates): the magnifier
// follows, and the box is recorded for undo or as feedback.
void UpdtScreen(const Box* box);
// The same with the box grown by the brush's extent when a pen is in use.
void UpdtWithBrush(const Box* box);

// Keeps the views inside the picture and the magnified region inside the
// main view; 1 if the main view had to scroll.
int16_t FixMag();
void FixMagRepaint(MagW* w);
void MWScroll(MagW* w, int16_t dx, int16_t dy);
// Changes the magnification by delta (3 ... 24), keeping the centre.
void Zoom(int16_t delta);
void MagCenter(int16_t x, int16_t y);
void CenterPoint(int16_t x, int16_t y);
void ShowMag(int16_t x, int16_t y);
void RemoveMag();
// The magnifier key: open centred on the current point, or close.
void ToggleMag();
// The magnifier icon: close, or choose where to open it (mode 13).
void ToglMagw();
// Mode 13: a frame of the magnified area follows the pointer; a click opens it there.
void IMMagSpec(int16_t);
void domag();
void FlipMagIcon();
// Commits and repaints every window.
void RepaintScreen();

}  // namespace kalido
