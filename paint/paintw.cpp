/*
 * Holds the painting state the tools draw with: mode, colours, grid and the eraser override. A
 * mode change goes to the brush and pen objects and the drawing operation first, then the splat
 * and line functions are refreshed. UpdtCoord turns a pointer position into the mapped and snapped
 * point in nx and ny. TempErase saves colour and fill type before overriding them, and ClearErase
 * puts them back, so the two work as a pair.
 */
#include "paint/paintw.h"

#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "paint/chproc.h"
#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "palette/ccycle.h"
#include "render/patfill.h"
#include "shell/basics.h"
#include "shell/main.h"
#include "ui/ctrpan.h"
#include "ui/dispnum.h"
#include "ui/menus.h"
#include "ui/pdmenu.h"
#include "ui/text.h"

namespace kalido {

int16_t paintMode = 1;
const int16_t paintObModes[5] = {3, 6, 0, 6, 3};
int16_t curfgcol = 1;
int16_t curbgcol = 0;

int16_t gridON = 0, gridx = 8, gridy = 8, gridx2 = 4, gridy2 = 4, gridOrgX = 0, gridOrgY = 0;
int16_t gridOK = 1;

Point nogrid;
int16_t sizeBias = 1;
int16_t dispCoords = 0;
int16_t erasing = 0;

namespace {

int16_t saveFillType = 0, saveCol = 0, saveSolid = 1;

// Counts both end points when sizeBias is 1: a drag from 10 to 14 shows 5. The floor of 1 matters
// when the bias is 0 and the pointer has not moved.
int16_t SizeNum(int16_t d) {
    const int16_t n = int16_t(iabs(d) + sizeBias);
    return n < 1 ? 1 : n;
}

// Adding half a step before rounding down picks the nearest line. With origin 0, half 4 and step
// 8, 11 gives 15 - 7 = 8, while 12 gives 16.
int16_t Snap(int16_t v, int16_t org, int16_t half, int16_t step) {
    const int16_t a = int16_t(v - org + half);
    return int16_t(a - Mod(a, step) + org);
}

}  // namespace

void SetPaintMode(int16_t m) {
    if (m < 0 || m > 4) return;
    if (m == 4 && curpen != -1) {
        if (paintMode != 4) DispErr("Must select a custom brush");
        return;
    }
    paintMode = m;
    if (m == 3 || m == 4) {
        // Must be set before OnCycPaint, which reads it through SetCycPaint to choose between
        // building and freeing the cycle table.
        multiCyc = m == 4;
        OnCycPaint();
    } else {
        OffCycPaint();
    }
    setobmode(paintObModes[m]);
    UpdtSplatFunc();
    UpdtLineFunc();
    UpdtModeMenu(paintMode);
}

void setobmode(int16_t mode) {
    curbr.op = mode;
    curpenob.op = mode;
    SetGrOp(mode);
}

void SetFGCol(int16_t i) {
    curfgcol = i;
    // A colour range read from a picture may reach past the colour table;
    // such an index paints as the real colour it wraps to.
    if (i >= nColors && i < palsize) {
        SetWPat(int16_t(pallet[i]));
    } else {
        SetColor(i);
    }
    SetCycPaint();
}

void SetBGCol(int16_t i) {
    if (i < 0 || i >= nColors) return;
    curbgcol = i;
    SetXPCol(int16_t(pallet[i]));
}

void SetGridXY(int16_t x, int16_t y) {
    gridx = x < 1 ? 1 : x;
    gridy = y < 1 ? 1 : y;
    gridx2 = int16_t(gridx / 2);
    gridy2 = int16_t(gridy / 2);
}

void SetGridOrg(int16_t x, int16_t y) {
    gridOrgX = x;
    gridOrgY = y;
}

void SetGridSt(int16_t on) {
    if ((on != 0) != (gridON != 0)) TogGridState(0);
}

void TogGridState(int16_t anchor) {
    gridON = !gridON;
    CPInvAct(17);
    if (curIMode == 35) {
        if (gridON) {
            OnPerspGrid(anchor);
        } else {
            OffPerspGrid();
        }
        return;
    }
    if (anchor) {
        int16_t x = pnts[0].x, y = pnts[0].y;
        Gridify(&x, &y);
        // Moves the origin by the amount the snap shifted the point. With step 8 and origin 0, 13
        // snaps to 16, the origin becomes -3, and 13 then snaps to itself. If the grid has just
        // gone off, Gridify changes nothing and the origin stays.
        gridOrgX = int16_t(gridOrgX + pnts[0].x - x);
        gridOrgY = int16_t(gridOrgY + pnts[0].y - y);
    }
}

void Gridify(int16_t* x, int16_t* y) {
    if (!gridON || !gridOK) return;
    *x = Snap(*x, gridOrgX, gridx2, gridx);
    *y = Snap(*y, gridOrgY, gridy2, gridy);
}

void UpdtCoord(int16_t x, int16_t y) {
    WCursMv(x, y);
    nx = x;
    ny = y;
    MagCoords(&nx, &ny);
    nogrid = Point{nx, ny};
    Gridify(&nx, &ny);
    if (dispCoords && titleShowing) {
        if (dnPhase) {
            sizeBias = curIMode == 12 && exclBox ? 0 : 1;
            DispXY(SizeNum(int16_t(nx - pnts[2].x)), SizeNum(int16_t(ny - pnts[2].y)));
        } else {
            DispXY(nx, ny);
        }
    }
}

void TempErase() {
    erasing = 1;
    saveFillType = fillType;
    saveCol = curcol;
    saveSolid = solidCol;
    SetColor(curbgcol);
    SetGrOp(5);
    SetFillType(0);
    UpdtSplatFunc();
    UpdtLineFunc();
}

void ClearErase() {
    if (!erasing) return;
    erasing = 0;
    SetFillType(saveFillType);
    if (saveSolid) {
        SetColor(saveCol);
    } else {
        SetWPat(saveCol);
    }
    // TempErase leaves paintMode alone, so setting it again restores the operation and refreshes
    // the splat and line functions.
    SetPaintMode(paintMode);
}

}  // namespace kalido
