/*
 * Runs the paint tools as one state machine driven by mainMproc. NewIMode clears the old tool's
 * feedback, resets the procedure pointers and lets the new tool's set-up fill them. Moves then go
 * to TrackUp or TrackDn, which take the feedback off, advance the points and show it again; GoDown
 * commits the previous change and starts a gesture, GoUp runs WentUp and selects the following
 * mode. The tools read their geometry from pnts. fbOn and dnPhase record which feedback is on the
 * screen, so ClearFB has to run before dnPhase or the procedures change.
 */
#include "paint/modes.h"

#include "brushes/bend.h"
#include "brushes/bmrot.h"
#include "brushes/brxform.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "input/inpdev.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/airbrush.h"
#include "paint/chproc.h"
#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "platform/machine.h"
#include "palette/ccycle.h"
#include "render/conic.h"
#include "render/patfill.h"
#include "render/polyf.h"
#include "shell/dosfuns.h"
#include "ui/ctrpan.h"
#include "ui/text.h"
#include "ui/window.h"

namespace kalido {

namespace {

constexpr uint16_t PERM = IM_PERM, NOGRID = IM_NOGRID, FILLED = IM_FILLED, OWNDO = IM_OWNDO,
                   SYMUP = IM_SYMUP, SYMDN = IM_SYMDN, TEMP = IM_TEMP, NOPERM = IM_NOPERM,
                   EVERY = IM_EVERY, LIVE = IM_LIVE, COMPLETE = IM_COMPLETE, KEEPRIGHT = IM_KEEPRIGHT;
constexpr uint8_t NONE = kNoMode;

}  // namespace

// The index is the mode number, which the nextMode column, kOvalMode and kOvalTurnMode rely on, so
// a row cannot be moved alone. After the flags come cursor, cpAction, the number of points handed
// to the symmetry, the following mode and the set-up. Row 4, for instance, continues in row 5,
// which passes all 6 points because its curve needs those of the gesture before.
const IModeDesc imodes[kNumModes] = {
    {FILLED | OWNDO | NOPERM, 1, 0, 1, NONE, IMNull},
    {PERM | SYMUP | LIVE, 1, 1, 1, NONE, IMShade},
    {PERM | NOGRID | SYMUP | LIVE, 1, 2, 2, NONE, IMDraw},
    {PERM | SYMUP | SYMDN, 1, 3, 3, NONE, IMVect},
    {PERM | SYMUP | SYMDN, 1, 4, 3, 5, IMCurve1},
    {SYMUP | SYMDN | TEMP, 1, 4, 6, NONE, IMCurve2},
    {SYMUP | SYMDN, 1, 7, 3, NONE, IMRect},
    {FILLED | SYMUP | SYMDN, 1, 8, 3, NONE, IMFRect},
    {SYMUP | SYMDN, 1, 9, 3, NONE, IMCirc},
    {FILLED | SYMUP | SYMDN, 1, 10, 3, NONE, IMFCirc},
    {SYMUP | SYMDN, 1, 11, 3, 32, IMOval},
    {FILLED | SYMUP | SYMDN, 1, 12, 3, NONE, IMFOval},
    {OWNDO | NOPERM, 1, 15, 1, NONE, IMSelBrush},
    {NOGRID | FILLED | OWNDO | NOPERM, 1, 19, 1, NONE, IMMagSpec},
    {NOGRID | FILLED | SYMUP | SYMDN, 2, 5, 1, NONE, IMFill},
    {FILLED | OWNDO | NOPERM, 1, 16, 1, 16, IMText1},
    {FILLED | OWNDO | TEMP | EVERY, 1, 16, 1, 16, IMText2},
    {NOGRID | FILLED | OWNDO | NOPERM, 1, 0, 1, NONE, IMGridSpec},
    {FILLED | OWNDO | NOPERM, 1, 0, 1, NONE, IMSymCent},
    {NOGRID | FILLED | OWNDO | NOPERM, 6, 0, 1, NONE, IMReadPix},
    {OWNDO | NOPERM, 5, 0, 1, NONE, IMStrBrush},
    {NOGRID | OWNDO | NOPERM, 1, 0, 1, NONE, IMRotBrush},
    {OWNDO | NOPERM, 1, 0, 1, NONE, IMShrBrush},
    {NOGRID | OWNDO | NOPERM | KEEPRIGHT, 5, 0, 1, NONE, IMSizePen},
    {SYMUP | SYMDN, 1, 13, 6, 25, IMPoly},
    {SYMUP | SYMDN | TEMP | COMPLETE, 1, 13, 6, 25, IMPoly2},
    {FILLED | SYMUP | SYMDN, 1, 14, 6, 27, IMFPoly},
    {FILLED | SYMUP | SYMDN | TEMP | COMPLETE, 1, 14, 6, 27, IMFPoly2},
    {PERM | NOGRID | SYMUP | EVERY | LIVE, 1, 6, 1, NONE, IMAirBrush},
    {FILLED | OWNDO | NOPERM, 1, 0, 1, NONE, IMGetFPat},
    {NOGRID | OWNDO | NOPERM, 1, 0, 1, NONE, IMHBendBrush},
    {NOGRID | OWNDO | NOPERM, 1, 0, 1, NONE, IMVBendBrush},
    {TEMP, 1, 11, 3, NONE, IMOval2},
    {OWNDO | NOPERM, 1, 23, 1, 34, IMFPoly},
    {SYMUP | SYMDN | TEMP | COMPLETE, 1, 23, 6, 34, IMFPoly2},
    {PERM | NOGRID | OWNDO | NOPERM, 1, 0, 1, NONE, IMPerspBrush},
    {NOGRID | FILLED | OWNDO | NOPERM, 1, 0, 1, NONE, IMPerspCenter},
};

// NOOP stands for an empty slot and is called without a test, so these must never hold a null
// pointer; TrackUp and TrackDn also compare against it to choose between moving and
// clear-and-show. periodicCall, by contrast, is null when unset.
Proc upShow = NOOP, upClear = NOOP, upMove = NOOP, upXorFunc = NOOP;
Proc dnShow = NOOP, dnClear = NOOP, dnMove = NOOP;
Proc WentDn = NOOP, WentUp = NOOP, killMode = NOOP, completeMode = NOOP;
Proc periodicCall = nullptr;

// 0 is the current point, 1 the one before, 2 the press, 3 the release; 4 and 5 are press and
// release of the previous gesture, which GoUp copies there for tools that take two.
Point pnts[6];
int16_t nx = 0, ny = 0;
int16_t npts = 1;

uint8_t curIMode = kNoMode;
uint16_t curIMFlags = 0;
const IModeDesc* curIMDesc = nullptr;
uint8_t lastPermMode = kNoMode;
int16_t goToPerm = 0;
int16_t fbOn = 0;
int16_t dnPhase = 0;
int16_t inside = 0;
int16_t everyTime = 0;
int16_t button = 0;
int16_t butwas = 0;
int16_t usePen = 0;
int16_t fastFB = 0;
int16_t inButProc = 0;
int16_t symcount = 0;

Proc doit = NOOP;
Proc xorit = NOOP;

int16_t abortFlag = 0;
int16_t abortOK = 1;
int16_t abortDepth = 0;

namespace {

int16_t savedUsePen = 0;

// What both trackings start with: feedback that is off comes back at the
// new point; a point that did not move needs nothing unless every event counts.
bool FeedbackToMove() {
    if (!fbOn) {
        nxtpoint();
        ShowFB();
        return false;
    }
    return nx != pnts[0].x || ny != pnts[0].y || everyTime;
}

// --- the machine's steps

void TrackUp() {
    if (!FeedbackToMove()) return;
    if (upXorFunc == NOOP && upMove == NOOP && upShow == NOOP) return;
    CursOff();
    // The XOR feedback was drawn last and is inverted away first; the redrawing below runs in the
    // opposite order.
    upXorFunc();
    SymShowOb(IM_SYMUP);
    if (upMove != NOOP) {
        nxtpoint();
        upMove();
    } else {
        upClear();
        nxtpoint();
        upShow();
    }
    SymShowOb(IM_SYMUP);
    upXorFunc();
    CursOn();
}

void TrackDn() {
    if (!FeedbackToMove()) return;
    CursOff();
    SymShowOb(IM_SYMDN);
    if (dnMove != NOOP) {
        nxtpoint();
        dnMove();
    } else {
        dnClear();
        // A rubber band that took long to erase is redrawn where the
        // pointer is now, not where it was when the event came.
        int16_t x = mouseX, y = mouseY;
        rdmouse(&x, &y);
        if ((x != mouseX || y != mouseY) && msW) {
            mouseX = x;
            mouseY = y;
            UpdtCoord(int16_t(x - msW->box.x), int16_t(y - msW->box.y));
        }
        nxtpoint();
        dnShow();
    }
    SymShowOb(IM_SYMDN);
    CursOn();
}

void GoDown() {
    CursOff();
    inButProc = 1;
    // This is still the button-up phase: with dnPhase set first, ClearFB would call dnClear on
    // feedback that upShow drew.
    ClearFB();
    dnPhase = 1;
    FixUsePen();
    butwas = button;
    nxtpoint();
    pnts[2] = pnts[0];
    // A drag taken over by another mode is erasing already since its press.
    if (button == 2 && !(curIMFlags & IM_KEEPRIGHT) && !erasing) TempErase();
    SaveForUndo();
    StartTraj();
    if (curIMFlags & IM_EVERY) SetEveryTime();
    if (curIMFlags & IM_LIVE) UpdtON();
    WentDn();
    ShowFB();
    CursOn();
    inButProc = 0;
}

void GoUp() {
    CursOff();
    ClrEveryTime();
    inButProc = 1;
    ClearFB();
    dnPhase = 0;
    pnts[3] = pnts[0];
    // Runs before UpdtOFF and ClearErase, so the finished shape can count as real painting and
    // keeps the erasing state of a right-button drag.
    WentUp();
    UpdtOFF();
    ClearErase();
    ClearAbortFlag();
    EndCycPaint();
    BMOBFreeTmp();
    pnts[4] = pnts[2];
    pnts[5] = pnts[3];
    NextIMode();
    ShowFB();
    CursOn();
    inButProc = 0;
}

void GoIn(int16_t x, int16_t y) {
    // A requester that took the pointer did not tell the view it left: the
    // feedback is still shown at the old point, which goes now.
    CursOff();
    ClearFB();
    inside = 1;
    ResetCursor();
    WCursMv(x, y);
    CursShow();
    dnPhase = 0;
    // Twice, so that pnts[1] is the entry point too and a line drawn from it does not start where
    // the pointer left.
    nxtpoint();
    nxtpoint();
    pnts[2] = pnts[0];
    ShowFB();
}

void GoOut() {
    ClearFB();
    SetCursor(1);
    inside = 0;
}

// The symmetric images but the first, which is the normal feedback.
void symsplat() {
    if (++symcount > 1) mDispOB(pnts[0].x, pnts[0].y);
}

// --- the tools' own procedures

void FillAt() { mFillArea(pnts[0].x, pnts[0].y); }

// Not NOOP, so that button-up tracking runs and shows the symmetric images
// of the fill point.
void FillXor() {}

void ReadPixel() {
    const int16_t c = mReadPix(pnts[0].x, pnts[0].y);
    if (butwas == 2) {
        CPChgBG(c);
    } else {
        CPChgCol(c);
    }
}

}  // namespace

int16_t mainMproc(Window* w, int16_t code, int16_t but, int16_t x, int16_t y) {
    CurMagW(static_cast<MagW*>(w));
    button = but;
    UpdtCoord(x, y);
    switch (code) {
    case evIdle:
    case evMove:
        if (button) {
            TrackDn();
        } else {
            TrackUp();
        }
        break;
    case evDown: GoDown(); break;
    case evUp:
        // A release whose press went elsewhere has no gesture to end.
        if (dnPhase) GoUp();
        break;
    case evEnter:
        GoIn(x, y);
        // A press in the poll that entered the view comes folded into it.
        if (button) GoDown();
        break;
    case evLeave: GoOut(); break;
    default: break;
    }
    // CheckAbort only raises the flag, deep inside a drawing; the mode is changed here, once the
    // event's procedures have returned.
    if (abortFlag) AbortIMode();
    if (periodicCall) periodicCall();
    return 0;
}

void NewIMode(uint8_t m) {
    if (m >= kNumModes) return;
    ClearAbortFlag();
    // This and CallKillMode use the old mode's procedures and must come before the slots are
    // reset.
    ClearFB();
    everyTime = 0;
    CallKillMode();
    curIMDesc = &imodes[m];
    curIMFlags = curIMDesc->flags;
    // PERM outweighs NOPERM, and TEMP excludes a mode whatever else it has: mode 6 with none of
    // them is remembered, mode 12 with NOPERM is not, mode 35 with both PERM and NOPERM is.
    if (!(curIMFlags & IM_TEMP) && ((curIMFlags & IM_PERM) || !(curIMFlags & IM_NOPERM)))
        lastPermMode = m;
    gridOK = !(curIMFlags & IM_NOGRID);
    npts = curIMDesc->npts;
    upShow = upClear = upMove = upXorFunc = NOOP;
    dnShow = dnClear = dnMove = NOOP;
    WentDn = WentUp = killMode = completeMode = NOOP;
    curIMode = m;
    if (curIMDesc->cursor == 1) {
        DefaultPaintCursor();
    } else {
        SetPaintCursor(curIMDesc->cursor);
    }
    CPChgAct(curIMDesc->cpAction);
    FixUsePen();
    UpdtOFF();
    // Last, because set-ups fill the slots emptied above and may override the flags and the
    // action, as IMOval does.
    curIMDesc->setup(0);
}

void RevertIMode() { NewIMode(lastPermMode); }

// For a mode entered with the button already held: the press is replayed in the new mode at the
// current point, which becomes pnts[2].
void TakeOverDrag() { GoDown(); }

void NextIMode() {
    const uint8_t next = curIMDesc ? curIMDesc->nextMode : kNoMode;
    killMode = NOOP;
    if (!goToPerm && next != kNoMode) {
        NewIMode(next);
    } else {
        goToPerm = 0;
        RevertIMode();
    }
}

void AbortIMode() {
    ClearAbortFlag();
    ClearFB();
    if (dnPhase) {
        // Mode 0 swallows the rest of the drag. It is NOPERM, so lastPermMode survives, and the
        // release goes through GoUp and NextIMode back to that mode.
        NewIMode(0);
    } else if (curIMFlags & IM_COMPLETE) {
        completeMode();
        completeMode = NOOP;
        NextIMode();
    } else {
        CallKillMode();
        // Skips the nextMode link; mode 16 names itself there and would otherwise start again.
        goToPerm = 1;
        NextIMode();
    }
}

void SetNextIMode(uint8_t m) { lastPermMode = m; }

void CallKillMode() {
    killMode();
    tempChProc = nullptr;
}

void IModeProcs(Proc ushow, Proc umove, Proc uclear, Proc wentDn, Proc dshow, Proc dmove,
                Proc dclear, Proc wentUp) {
    IModeUpFB(ushow, umove, uclear);
    WentDn = wentDn;
    IModeDnFB(dshow, dmove, dclear);
    WentUp = wentUp;
}

void IModeUpFB(Proc ushow, Proc umove, Proc uclear) {
    upShow = ushow;
    upMove = umove;
    upClear = uclear;
}

void IModeDnFB(Proc dshow, Proc dmove, Proc dclear) {
    dnShow = dshow;
    dnMove = dmove;
    dnClear = dclear;
}

void SetPeriodicCall(Proc proc) { periodicCall = proc; }

void ShowFB() {
    if (fbOn || !inside) return;
    CursOff();
    if (dnPhase) {
        dnShow();
        SymShowOb(IM_SYMDN);
    } else {
        upShow();
        SymShowOb(IM_SYMUP);
        upXorFunc();
    }
    fbOn = 1;
    CursOn();
}

void ClearFB() {
    if (!fbOn) return;
    CursOff();
    if (dnPhase) {
        SymShowOb(IM_SYMDN);
        dnClear();
    } else {
        upXorFunc();
        SymShowOb(IM_SYMUP);
        upClear();
    }
    fbOn = 0;
    CursOn();
}

// Draws or removes the symmetric images; both are the same XOR, so calls must come in pairs with
// pnts, flags and symmetry unchanged between them. An abort in the middle would leave part of a
// set on the screen, hence DisableAbort.
void SymShowOb(uint16_t mask) {
    if (!(curIMFlags & mask) || !symON) return;
    TempXor();
    const int16_t op = curob->op;
    curob->op = 1;
    const int16_t pen = usePen;
    if (curIMFlags & IM_FILLED) SetUsePen(0);
    // The images are feedback: inverted even while the right button erases,
    // so that drawing them twice leaves nothing behind.
    const int16_t wasErasing = erasing;
    erasing = 0;
    symcount = 0;
    DisableAbort();
    SymDo(1, pnts, symsplat);
    EnableAbort();
    erasing = wasErasing;
    curob->op = op;
    SetUsePen(pen);
    RestoreMode();
}

void nxtpoint() {
    pnts[1] = pnts[0];
    pnts[0] = Point{nx, ny};
}

void SetEveryTime() { everyTime = 1; }

void ClrEveryTime() { everyTime = 0; }

void SetUsePen(int16_t p) {
    usePen = p;
    UpdtSplatFunc();
    UpdtLineFunc();
}

// There is a single save slot, so TempPen0 and RestorePen must not be nested: the inner pair would
// save 0 over the caller's pen.
void TempPen0() {
    savedUsePen = usePen;
    SetUsePen(0);
}

void RestorePen() { SetUsePen(savedUsePen); }

// Pen 0 is forced for quick feedback only: fastFB set, no real painting, and either a drag under
// way or a mode that is FILLED or TEMP. The result depends on dnPhase, Painting and curIMFlags, so
// it has to be worked out again after those change.
void FixUsePen() {
    const bool fast = !Painting && fastFB && (dnPhase || (curIMFlags & (IM_FILLED | IM_TEMP)));
    SetUsePen(fast ? 0 : curpen);
}

// --- builders

void PaintWith(Proc act) {
    doit = act;
    // Painting happens at the press and on each move, with nothing to show or clear during the
    // drag. IMShade and IMDraw carry IM_LIVE, so GoDown has switched real painting on by then.
    IModeProcs(obmv, obmv, obclr, SymPts, NOOP, SymPts, NOOP, NOOP);
}

void VTypeOps(Proc show, Proc clear, Proc act) {
    doit = act;
    IModeProcs(obmv, obmv, obclr, NOOP, show, NOOP, clear, PaintSym);
}

void CircTypeOps(Proc show, Proc clear, Proc act) {
    VTypeOps(show, clear, act);
    PlugXH();
}

void XHOps(Proc xorProc, Proc act) {
    xorit = xorProc;
    doit = act;
    IModeProcs(NOOP, NOOP, NOOP, NOOP, FlipIt, NOOP, FlipIt, curIMFlags & IM_OWNDO ? PaintIt : PaintSym);
    PlugXH();
}

void RectTypeOps(Proc show, Proc up) {
    IModeProcs(obmv, obmv, obclr, NOOP, show, NOOP, EraseTempChg, up);
    PlugXH();
}

void SimpleOps(Proc down) { WentDn = down; }

void obmv() { mMoveOB(pnts[0].x, pnts[0].y); }

void obclr() { mClearOB(); }

void obsplat() { mDispOB(pnts[0].x, pnts[0].y); }

void segline() { mLine(pnts[1].x, pnts[1].y, pnts[0].x, pnts[0].y); }

void vec() { mLine(pnts[2].x, pnts[2].y, pnts[0].x, pnts[0].y); }

void cycVec() { mCycLine(pnts[2].x, pnts[2].y, pnts[0].x, pnts[0].y); }

void invXH() { minvXHair(pnts[0].x, pnts[0].y); }

void PlugXH() { upXorFunc = invXH; }

void PaintIt() {
    UpdtON();
    doit();
    UpdtOFF();
    CycPaint();
}

void PaintSym() {
    UpdtON();
    SymPts();
    UpdtOFF();
}

void SymPts() {
    abortFlag = 0;
    if (symON) {
        SymDo(npts, pnts, doit);
    } else {
        doit();
    }
    CycPaint();
}

void FlipIt() {
    TempXor();
    xorit();
    RestoreMode();
}

void XorLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    TempPen0();
    TempXor();
    mLine(x0, y0, x1, y1);
    RestoreMode();
    RestorePen();
}

void crsmv() { MWCursMv(curW, nogrid.x, nogrid.y); }

void crsclr() { CursClear(); }

void MaybeCursor() {}

void FillCycPaint() {
    if (Painting && fillType == 0) CycPaint();
}

void crv() {
    // pnts[4] and pnts[5] are the ends dragged in mode 4; the pointer supplies the point between.
    Point p[3] = {pnts[4], pnts[0], pnts[5]};
    FixCurvePoints(p);
    mCurve(p);
}

void crvClear() {
    if (Painting) return;
    const Box screen{0, 0, pcbm.w, pcbm.h};
    RecordChange(&screen);
    EraseTempChg();
}

// --- the user abort

void DisableAbort() {
    // A depth count, so a drawing that disables aborts may call another that does the same; the
    // inner EnableAbort leaves abortOK at 0.
    ++abortDepth;
    abortOK = 0;
}

void EnableAbort() {
    if (--abortDepth <= 0) {
        abortDepth = 0;
        abortOK = 1;
    }
}

void ClearAbortFlag() { abortFlag = 0; }

int16_t CheckAbort() {
    // After a space the keyboard is not read again: the flag stays up, so enclosing drawing
    // routines that ask can stop too, until it is reset.
    if (abortOK && !abortFlag && KeyReady()) {
        // Any other key typed during a long drawing is dropped.
        if (getch() == ' ') {
            UnDisplay();
            abortFlag = 1;
        }
    }
    return abortFlag;
}

int16_t RadSM() {
    return PmX(distance(VmX(int16_t(pnts[0].x - pnts[2].x)), VmY(int16_t(pnts[0].y - pnts[2].y))));
}

void PalAspect() {}

void TogSymSt() {
    symON = !symON;
    CPInvAct(18);
    FixDoTrans();
}

void SymState(int16_t on) {
    if ((on != 0) != (symON != 0)) TogSymSt();
}

// --- set-ups

void IMNull(int16_t) { SimpleOps(NOOP); }

void IMShade(int16_t) { PaintWith(obsplat); }

void IMDraw(int16_t) { PaintWith(segline); }

void IMVect(int16_t) { VTypeOps(cycVec, EraseTempChg, cycVec); }

void IMCurve1(int16_t) { IModeProcs(obmv, obmv, obclr, NOOP, cycVec, NOOP, EraseTempChg, NOOP); }

void IMCurve2(int16_t) {
    doit = crv;
    IModeProcs(crv, NOOP, crvClear, NOOP, crv, NOOP, crvClear, PaintSym);
}

void IMFill(int16_t) {
    doit = FillAt;
    upXorFunc = FillXor;
    SimpleOps(PaintSym);
}

void IMReadPix(int16_t) { SimpleOps(ReadPixel); }

void IMGetFPat(int16_t) {}

// --- rectangles, circles and rotatable ovals

int16_t shapeFilled = 0;
int16_t ovalOn = 0;
int16_t ePhase = 0;
int16_t aAxis = 0, bAxis = 0;
Fix16 ecos = 0x10000, esin = 0;
Fix16 cosPhi = 0x10000, sinPhi = 0;
Point ovPts[3];

namespace {

constexpr Fix16 kOne = 0x10000;
constexpr uint8_t kOvalMode = 10, kOvalTurnMode = 32;
constexpr int16_t kFilledOvalAction = 12;

Point bp;  // the oval's centre, 640 x 400 measure

// The low 32 bits of v times the 16.16 fraction f, as the 16-bit machine
// kept them.
uint32_t Prod(int16_t v, Fix16 f) { return uint32_t(int32_t(v)) * uint32_t(f); }
// The upper word of a 16.16 product, rounded half up.
int16_t Round16(uint32_t p) { return int16_t(uint16_t((p + 0x8000u) >> 16)); }

// floor(sqrt(a^2 + b^2)) without the 2047 ceiling of distance(): a pointer
// far from the oval's centre must still give a direction of length 1.
int32_t Length(int32_t a, int32_t b) {
    // The root is built bit by bit from 2^20 downwards; SinCos passes at most 4 * 32768 per side,
    // so it fits. For 12 and 16, s is 400: 16 is kept, 8 refused (24 squared is 576), 4 kept,
    // giving 20.
    const uint64_t s = uint64_t(int64_t(a) * a) + uint64_t(int64_t(b) * b);
    uint64_t r = 0;
    for (uint64_t bit = uint64_t(1) << 20; bit; bit >>= 1) {
        if ((r + bit) * (r + bit) <= s) r += bit;
    }
    return int32_t(r);
}

}  // namespace

void IMRect(int16_t) {
    shapeFilled = 0;
    RectTypeOps(frbox, rectDo);
}

void IMFRect(int16_t) {
    shapeFilled = 1;
    IModeProcs(NOOP, NOOP, NOOP, NOOP, frect, NOOP, EraseTempChg, rectDo);
    PlugXH();
}

void IMCirc(int16_t) { CircTypeOps(circ, EraseTempChg, circ); }

void IMFCirc(int16_t) {
    doit = fcirc;
    IModeProcs(NOOP, NOOP, NOOP, NOOP, fcirc, NOOP, EraseTempChg, PaintSym);
    PlugXH();
}

void IMOval(int16_t) {
    // Entering mode 10 resets the rotation; mode 32 leaves it alone, so an oval already turned can
    // be resized.
    ePhase = 0;
    esin = 0;
    ecos = kOne;
    ovalOn = 1;
    IModeProcs(obmv, obmv, obclr, markCenter, dRotOval, NOOP, crvClear, NOOP);
    PlugXH();
    if (shapeFilled) {
        // Overrides what NewIMode set from row 10, which serves outline and filled ovals alike. Of
        // the flags only the working copy changes, not the table.
        CPChgAct(kFilledOvalAction);
        IModeUpFB(NOOP, NOOP, NOOP);
        curIMFlags |= IM_FILLED;
    }
}

void IMFOval(int16_t) {}

void IMOval2(int16_t) {
    // With the button up the oval goes on following the pointer, in whichever phase ePhase
    // selects; a press switches to turning and the release paints.
    IModeProcs(dRotOval, NOOP, crvClear, goToAnglePhase, dRotOval, NOOP, crvClear, ovalDo);
    if (shapeFilled) CPChgAct(kFilledOvalAction);
}

void StartOval(int16_t filled) {
    shapeFilled = filled;
    // Choosing the tool again during mode 32 switches between sizing and turning; otherwise a new
    // oval starts.
    if (ovalOn && curIMode == kOvalTurnMode) {
        ePhase = !ePhase;
        NewIMode(kOvalTurnMode);
    } else {
        NewIMode(kOvalMode);
    }
}

void ConstBoxFromSM(Box* box) { BoxFromSM(box); }

void BoxFromSM(Box* box) { BoxTwoPts(box, pnts[2], pnts[0]); }

void frbox() {
    Box b;
    ConstBoxFromSM(&b);
    mOBFrame(&b);
}

void frect() {
    Box b;
    ConstBoxFromSM(&b);
    mRect(&b);
    FillCycPaint();
}

void rectDo() {
    // No UpdtOFF follows, here or in ovalDo: both run as WentUp, and GoUp ends the painting
    // afterwards.
    UpdtON();
    if (symON) {
        Box b;
        ConstBoxFromSM(&b);
        // Corners are inclusive: x 10 with width 5 ends at 14. A turned rectangle does not fit a
        // Box, so the symmetry gets a polygon.
        const int16_t x1 = int16_t(b.x + b.w - 1), y1 = int16_t(b.y + b.h - 1);
        Point corners[4] = {{b.x, b.y}, {x1, b.y}, {x1, y1}, {b.x, y1}};
        mSymPoly(corners, 4, shapeFilled);
    } else if (shapeFilled) {
        frect();
    } else {
        frbox();
    }
}

void circ() { mCircle(pnts[2].x, pnts[2].y, RadSM()); }

void fcirc() {
    if (Painting || !fastFB) {
        mFillCircle(pnts[2].x, pnts[2].y, RadSM());
    } else {
        circ();
    }
}

void markCenter() { bp = Point{VmX(pnts[2].x), VmY(pnts[2].y)}; }

void dRotOval() {
    const int16_t dx = int16_t(VmX(pnts[0].x) - bp.x), dy = int16_t(VmY(pnts[0].y) - bp.y);
    if (ePhase == 0) {
        // The pointer in the oval's own frame sets the axes.
        aAxis = Round16(Prod(dx, ecos) + Prod(dy, esin));
        bAxis = Round16(Prod(dy, ecos) - Prod(dx, esin));
        // The direction of the size point inside the oval's frame, kept for the turning phase.
        // With no rotation, dx 30 and dy 40 give axes 30 and 40, sinPhi about 0.8 and cosPhi about
        // 0.6.
        SinCos(aAxis, bAxis, &sinPhi, &cosPhi);
    } else {
        // Turned so that the point that was under the pointer when the size
        // was set stays in the pointer's direction.
        Fix16 s, c;
        SinCos(dx, dy, &s, &c);
        // Sine and cosine of the pointer's angle minus phi. An unturned oval whose pointer has not
        // moved since sizing gets 0 and about 1, so it does not jump when turning starts.
        esin = lfmult(s, cosPhi) - lfmult(c, sinPhi);
        ecos = lfmult(c, cosPhi) + lfmult(s, sinPhi);
    }
    DrRotEllipse();
}

void goToAnglePhase() { ePhase = 1; }

void rotovpts() {
    // The centre and one end of each axis, turned in the 640 x 400 measure. VtoP must come last,
    // because turning in picture pixels would distort the oval where they are not square.
    ovPts[0] = bp;
    ovPts[1] = Point{int16_t(bp.x + Round16(Prod(aAxis, ecos))), int16_t(bp.y + Round16(Prod(aAxis, esin)))};
    ovPts[2] = Point{int16_t(bp.x - Round16(Prod(bAxis, esin))), int16_t(bp.y + Round16(Prod(bAxis, ecos)))};
    VtoP(ovPts, 3);
}

void DrRotEllipse() {
    rotovpts();
    drawREll();
}

// Sine and cosine of the direction (a, b) as 16.16 fractions, found by dividing by the length. (3,
// 4) becomes 12 and 16 with length 20, so s is 52428 and c 39321. A zero vector counts as angle 0.
void SinCos(int16_t a, int16_t b, Fix16* s, Fix16* c) {
    // Four times the vector, for a more precise length.
    const int32_t a4 = 4 * int32_t(a), b4 = 4 * int32_t(b);
    const int32_t d = Length(a4, b4);
    if (d == 0) {
        *s = 0;
        *c = kOne;
        return;
    }
    *s = Fix16(int64_t(b4) * 65536 / d);
    *c = Fix16(int64_t(a4) * 65536 / d);
}

void VtoP(Point* pts, int16_t n) {
    for (int16_t i = 0; i < n; ++i) pts[i] = Point{PmX(pts[i].x), PmY(pts[i].y)};
}

void drawREll() {
    if (shapeFilled && (!fastFB || Painting)) {
        mFillRotEllps(ovPts);
    } else {
        mREllps(ovPts);
    }
}

void ovalDo() {
    UpdtON();
    rotovpts();
    if (symON) {
        SymDo(3, ovPts, drawREll);
    } else {
        drawREll();
    }
    FillCycPaint();
    ovalOn = 0;
    ePhase = 0;
}

}  // namespace kalido
