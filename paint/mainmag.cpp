/*
 * Keeps the screen and the hidden picture hidbm in step. Drawing reaches the screen first and
 * RecordChange notes where: in chgBox while Painting is set, otherwise in tmpChgBox. Feedback is
 * taken back by copying hidbm over tmpChgBox, real painting is committed by copying chgBox from
 * the screen to hidbm, and Undo exchanges the two inside chgBox. didType marks changes these boxes
 * do not describe, so commit, erase and undo consult it first. The copies work on screen pixels,
 * which is why the pointer is hidden around them.
 */
#include "paint/mainmag.h"

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "objects/cursor.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "render/patfill.h"
#include "render/polyf.h"
#include "shell/basics.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/pdmenu.h"

namespace kalido {

Box chgBox;
Box tmpChgBox;
// Spans -5000 to 4999 on both axes, so sums of position and size still fit 16 bits.
const Box bigBox{-5000, -5000, 10000, 10000};
int16_t didType = 0;
int16_t didClearCol = 0;

namespace {

constexpr int16_t kDivider = 6;

// The part of box that the main view shows; 1 if anything is left.
int16_t ViewClip(Box* out, const Box* box) {
    const Box shown{mainW.scrollX, mainW.scrollY, mainW.box.w, mainW.box.h};
    return BoxAnd(out, box, &shown);
}

// The divider's background pattern per display mode.
uint16_t DividerPattern() {
    switch (curGrMode) {
    case 0: return 0xC3C3;
    case 3:
    case 6: return 0xA5A5;
    default: return 0x7777;
    }
}

}  // namespace

void RecordChange(const Box* box) {
    if (box->w <= 0 || box->h <= 0) return;
    EncloseBox(Painting ? &chgBox : &tmpChgBox, box);
}

void RecChAll() { RecordChange(&bigBox); }

void EraseTempChg() {
    EraseBox(&tmpChgBox);
    tmpChgBox = Box{};
}

// Kept drawing joins whatever real painting is not committed yet, so none
// of it escapes the next commit.
void MkTempChgPerm() {
    if (tmpChgBox.w > 0) EncloseBox(&chgBox, &tmpChgBox);
    tmpChgBox = Box{};
}

void UnDisplay() {
    RefreshBoth();
    tmpChgBox = Box{};
}

void SaveForUndo() {
    CursOff();
    MakePermBox(&bigBox);
    CursOn();
}

void MakePermBox(const Box* box) {
    CursOff();
    ClearFB();
    // A pending clear exists on the screen alone, so hidbm takes its colour first and then the
    // strokes painted on top; the other order would wipe them.
    if (didType == 1) SetBitmap(&hidbm, didClearCol);
    Box b;
    if (ViewClip(&b, &chgBox) && BoxAnd(&b, &b, box)) {
        CopyBack(&b, 0);
        IsDirty();
    }
    chgBox = Box{};
    didType = 0;
    CursOn();
}

void Undo() {
    switch (didType) {
    case 3:
        SwapHidScr();
        UndoHPoly();
        break;
    case 0: SwapHidScr(); break;
    default: UpdtDisplay(); break;
    }
    didType = 0;
}

void SwapHidScr() {
    Box b;
    if (!ViewClip(&b, &chgBox)) return;
    CursOff();
    // Three XOR copies swap without a buffer: screen 5 and picture 3 become 6 and 3, then 6 and 5,
    // then 3 and 5. chgBox stays as it is, so running this again swaps back.
    CopyFwd(&b, 1);
    CopyBack(&b, 1);
    CopyFwd(&b, 1);
    UpdateMagW(&chgBox);
    CursOn();
}

void CopyFwd(const Box* box, int16_t op) {
    RasterOp(&hidbm, box->x, box->y, &pcbm, int16_t(box->x + xorg), int16_t(box->y + yorg), box->w,
             box->h, &mainW.box, op);
}

void CopyBack(const Box* box, int16_t op) {
    // The clip has to be in the destination's coordinates, here the picture's: with the view at
    // screen x 0 and xorg -40 it starts at picture x 40.
    const Box clip{int16_t(mainW.box.x - xorg), int16_t(mainW.box.y - yorg), mainW.box.w, mainW.box.h};
    RasterOp(&pcbm, int16_t(box->x + xorg), int16_t(box->y + yorg), &hidbm, box->x, box->y, box->w,
             box->h, &clip, op);
}

void EraseBox(const Box* box) {
    Box b;
    if (!ViewClip(&b, box)) return;
    CursOff();
    if (didType == 1) {
        // A clear not yet committed: the hidden picture still holds what
        // was cleared, and the picture beneath is the clear's colour.
        const int16_t fill = fillType;
        SetFillType(0);
        const Box onScreen{int16_t(b.x + xorg), int16_t(b.y + yorg), b.w, b.h};
        PushGrDest(&pcbm, &mainW.box);
        TempMode(0, didClearCol);
        FastBox(&onScreen);
        RestoreMode();
        PopGrDest();
        SetFillType(fill);
    } else {
        CopyFwd(&b, 0);
    }
    UpdateMagW(&b);
    CursOn();
}

void UpdateMagW(const Box* box) {
    if (magOn) MagUpdate(&magW, box);
}

void MainPaint() {
    FixLayout();
    MWRefresh(&mainW);
}

void MagPaint() {
    if (!magOn) return;
    PaintDivider();
    MWRefresh(&magW);
}

void RefreshBoth() {
    MainPaint();
    MagPaint();
}

void UpdtDisplay() {
    ClearFB();
    RefreshBoth();
    PaintDivider();
}

void PaintDivider() {
    if (!magOn) return;
    DisableAbort();
    const int16_t fill = fillType;
    SetFillType(0);
    FixLayout();
    const Box divider{int16_t(mainBox.x + mainViewW), mainBox.y, kDivider, mainBox.h};
    CursOff();
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, 0);
    SetWPat(int16_t(DividerPattern()));
    FillBox(&divider);
    SetColor(0);
    FrameBox(&divider, 1);
    RestoreMode();
    PopGrDest();
    CursOn();
    SetFillType(fill);
    EnableAbort();
}

void mClearToBg() {
    // The commit comes first so that hidbm keeps the picture as it was before the clear; it also
    // resets didType, which is therefore set afterwards.
    SaveForUndo();
    CursOff();
    TempErase();
    const Box whole{xorg, yorg, hidbm.w, hidbm.h};
    PushGrDest(&pcbm, &mainW.box);
    FastBox(&whole);
    PopGrDest();
    didType = 1;
    didClearCol = curbgcol;
    ClearErase();
    if (magOn) MWRefresh(&magW);
    CursOn();
}

void PicBGtoFG() {
    CursOff();
    SaveForUndo();
    const int16_t from = curbgcol, to = curcol;
    // Only hidbm is recoloured, after the commit has brought it up to date; RefreshBoth then
    // carries the result to the screen.
    BMChgCol(&hidbm, 1, &from, &to);
    RefreshBoth();
    CursOn();
}

void PicBGxFG() {
    CursOff();
    SaveForUndo();
    BMXChgCol(&hidbm, curbgcol, curcol);
    RefreshBoth();
    CursOn();
}

}  // namespace kalido
