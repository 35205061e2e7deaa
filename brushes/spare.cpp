#include "brushes/spare.h"

#include <utility>

#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "objects/cursor.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "palette/ccycle.h"
#include "shell/basics.h"
#include "shell/gconfig.h"
#include "ui/text.h"
#include "ui/tmpmen.h"

namespace kalido {

Bitmap sparebm;
int16_t spareThere = 0;
int16_t spareXPCol = 0;
int16_t spareDirty = 0;
Point spareMainPos;
Point spareMagPos;

namespace {

// Every pixel of one page onto the other (the two are the same size).
void CopyPage(const Bitmap* from, Bitmap* to) {
    Box r;
    if (BoxAnd(&r, from, to)) RasterOp(from, 0, 0, to, 0, 0, r.w, r.h, nullptr, 0);
}

void SwapScroll(MagW* w, Point* pos) {
    std::swap(w->scrollX, pos->x);
    std::swap(w->scrollY, pos->y);
}

}  // namespace

int16_t MakeSpare() {
    if (spareThere) return 1;
    FreeSpare();
    if (!NewBMEquiv(&pcbm, &sparebm)) {
        InfoMessage("Not enough memory", "for Spare page");
        return 0;
    }
    SetBitmap(&sparebm, curxpc);
    // Like the hidden picture's, so that the two records can change places.
    sparebm.ytab = kFixedRows;
    spareThere = 1;
    spareXPCol = curxpc;
    spareDirty = 0;
    spareMainPos = Point{mainW.scrollX, mainW.scrollY};
    return 1;
}

void SwapSpare() {
    if (!MakeSpare()) return;
    CursOff();
    SaveForUndo();
    // The pictures change hands: cycling stops meanwhile, as it does while
    // a picture is loaded.
    PauseCCyc();
    std::swap(hidbm, sparebm);
    const int16_t xpc = spareXPCol;
    spareXPCol = curxpc;
    SetXPCol(xpc);
    std::swap(dirty, spareDirty);
    SwapScroll(&mainW, &spareMainPos);
    SwapScroll(&magW, &spareMagPos);
    FixMag();
    UpdtDisplay();
    ResumeCCyc();
    CursOn();
}

void CopyToSpare() {
    if (!MakeSpare()) return;
    SaveForUndo();
    CopyPage(&hidbm, &sparebm);
    spareXPCol = curxpc;
}

void DeletePage() {
    if (!spareThere) {
        DispErr("No spare page to delete");
        return;
    }
    if (Confirm("Are you sure you want", "to delete this picture") != 1) return;
    CursOff();
    SwapSpare();
    FreeSpare();
    CursOn();
}

namespace {

// After an odd number of swaps the spare page holds the memory the display
// set-up gave the hidden picture, which it gives back itself at the end. The
// picture moves back into that memory (its pixels too, if it is still
// wanted), so that the block freed here is the spare page's own and no block
// is freed twice.
void ReleaseSpare(bool keepPicture) {
    if (!spareThere) return;
    if (HIDSEG != 0 && sparebm.seg == HIDSEG) {
        if (keepPicture) CopyPage(&hidbm, &sparebm);
        std::swap(hidbm, sparebm);
    }
    FreeBitmap(&sparebm);
    spareThere = 0;
}

}  // namespace

void FreeSpare() { ReleaseSpare(true); }

void DropSpare() { ReleaseSpare(false); }

}  // namespace kalido
