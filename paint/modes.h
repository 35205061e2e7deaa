// The interaction-mode machine and the drawing tools. Every pointer event of
// a paint view goes through mainMproc, which calls the current mode's
// procedure slots in a fixed order; a tool fills the slots when its mode is
// entered and never draws feedback on its own. Also the procedure-set
// builders the tools share, the user abort every long drawing polls, and
// the aspect conversions of the point history.
#pragma once

#include <cstdint>

#include "graphics/box.h"
#include "paint/sym.h"

namespace kalido {

struct Window;

using Proc = void (*)();

// Flag bits of a mode.
constexpr uint16_t IM_PERM = 0x0001;       // always becomes the permanent mode
constexpr uint16_t IM_NOGRID = 0x0002;     // the grid does not apply
constexpr uint16_t IM_FILLED = 0x0004;     // pen-less: feedback with pen 0, no cycle steps
constexpr uint16_t IM_OWNDO = 0x0008;      // the final action once, without symmetric copies
constexpr uint16_t IM_SYMUP = 0x0010;      // symmetric brush images with the button up
constexpr uint16_t IM_SYMDN = 0x0020;      // ... and held
constexpr uint16_t IM_TEMP = 0x0040;       // a follow-on stage: never the permanent mode
constexpr uint16_t IM_NOPERM = 0x0080;     // not the permanent mode unless IM_PERM
constexpr uint16_t IM_EVERY = 0x0100;      // the down-move runs on every event
constexpr uint16_t IM_LIVE = 0x0200;       // live painting while the button is held
constexpr uint16_t IM_COMPLETE = 0x0400;   // an abort finishes the gesture
constexpr uint16_t IM_KEEPRIGHT = 0x1000;  // the right button does not erase

constexpr uint8_t kNoMode = 255;

struct IModeDesc {
    uint16_t flags = 0;
    uint8_t cursor = 1;     // paint cursor; 1 the default one
    uint8_t cpAction = 0;   // control-panel action shown as selected
    uint8_t npts = 1;       // points the symmetry transforms
    uint8_t nextMode = kNoMode;
    void (*setup)(int16_t) = nullptr;
};
constexpr int16_t kNumModes = 37;
extern const IModeDesc imodes[kNumModes];

// The procedure slots, NOOP after every mode change.
extern Proc upShow, upClear, upMove, upXorFunc;
extern Proc dnShow, dnClear, dnMove;
extern Proc WentDn, WentUp, killMode, completeMode;
extern Proc periodicCall;  // after every event when set; kept across modes

// The point history (picture coordinates): 0 current, 1 previous, 2 last
// press, 3 last release, 4 and 5 press and release of the stroke before.
extern Point pnts[6];
extern int16_t nx, ny;   // the newest mapped pointer position
extern int16_t npts;     // points the symmetry transforms for this mode

extern uint8_t curIMode;  // kNoMode until the first mode
extern uint16_t curIMFlags;
extern const IModeDesc* curIMDesc;
extern uint8_t lastPermMode;
extern int16_t goToPerm;
extern int16_t fbOn;      // feedback is drawn
extern int16_t dnPhase;   // the button is held
extern int16_t inside;    // the pointer is in a paint view
extern int16_t everyTime;
extern int16_t button;    // of the current event: 0, 1 left, 2 right, 3 both
extern int16_t butwas;    // at the last press
extern int16_t usePen;    // the pen drawn with now (0 during fast feedback)
extern int16_t fastFB;    // the "Fast FB" preference
extern int16_t inButProc;
extern int16_t symcount;

// The mouse procedure of both paint views.
int16_t mainMproc(Window* w, int16_t code, int16_t but, int16_t x, int16_t y);
// Enters mode m (kNoMode: nothing).
void NewIMode(uint8_t m);
void RevertIMode();
void NextIMode();
void AbortIMode();
// A mode entered while the button is held takes the drag over: its gesture
// begins at the pointer, as if the button had gone down there.
void TakeOverDrag();
// Makes m the permanent mode without entering it.
void SetNextIMode(uint8_t m);
void CallKillMode();
void IModeProcs(Proc ushow, Proc umove, Proc uclear, Proc wentDn, Proc dshow, Proc dmove,
                Proc dclear, Proc wentUp);
void IModeUpFB(Proc ushow, Proc umove, Proc uclear);
void IModeDnFB(Proc dshow, Proc dmove, Proc dclear);
void SetPeriodicCall(Proc proc);
// Draws / removes the current feedback, so that others may paint the screen.
void ShowFB();
void ClearFB();
// The brush at the symmetric images of the current point, in XOR.
void SymShowOb(uint16_t mask);
// Shifts the current point into the previous one and takes (nx, ny).
void nxtpoint();
void SetEveryTime();
void ClrEveryTime();
void SetUsePen(int16_t p);
// Pen 0 for XOR feedback, and back (one level).
void TempPen0();
void RestorePen();
void FixUsePen();

// --- procedure-set builders and the small procedures of the tools
extern Proc doit;   // the tool's drawing action
extern Proc xorit;  // the XOR feedback of crosshair tools
void PaintWith(Proc act);
void VTypeOps(Proc show, Proc clear, Proc act);
void CircTypeOps(Proc show, Proc clear, Proc act);
void XHOps(Proc xorProc, Proc act);
void RectTypeOps(Proc show, Proc up);
void SimpleOps(Proc down);
void obmv();
void obclr();
void obsplat();
void segline();
void vec();
void cycVec();
void invXH();
void PlugXH();
void PaintIt();
void PaintSym();
void SymPts();
void FlipIt();
void XorLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void crsmv();
void crsclr();
void MaybeCursor();
void FillCycPaint();
// The curve of stage 2 and its eraser (the whole view back from the picture).
void crv();
void crvClear();

// --- the user abort: the space bar during a long drawing takes back
// everything since the press
extern int16_t abortFlag;
extern int16_t abortOK;
extern int16_t abortDepth;
void DisableAbort();  // nests
void EnableAbort();
void ClearAbortFlag();
// Polls the keyboard for the space bar; abortFlag.
int16_t CheckAbort();

// The radius from the press point to the current point, aspect corrected.
int16_t RadSM();
void PalAspect();
// Symmetry on and off.
void TogSymSt();
void SymState(int16_t on);

// --- set-ups of the modes
void IMNull(int16_t);
void IMShade(int16_t);    // dotted freehand
void IMDraw(int16_t);     // continuous freehand
void IMVect(int16_t);     // straight line
void IMCurve1(int16_t);   // the chord of a curve
void IMCurve2(int16_t);   // bending it
void IMFill(int16_t);     // flood fill
void IMReadPix(int16_t);  // colour pick
void IMGetFPat(int16_t);  // does nothing

// --- rectangles, circles and rotatable ovals
extern int16_t shapeFilled;  // the rectangle or oval being drawn is filled
extern int16_t ovalOn;       // an oval gesture is under way
extern int16_t ePhase;       // 0 while the pointer sets the oval's size, 1 its angle
extern int16_t aAxis, bAxis; // the oval's semi-axes, 640 x 400 measure
extern Fix16 ecos, esin;     // its rotation
// The pointer's direction in the oval's own frame when the size was last set.
extern Fix16 cosPhi, sinPhi;
// The oval in picture coordinates: centre, end of the first semi-axis, end
// of the second (a pair of conjugate radii).
extern Point ovPts[3];

void IMRect(int16_t);
void IMFRect(int16_t);
void IMCirc(int16_t);
void IMFCirc(int16_t);
void IMOval(int16_t);   // the oval's size from its centre
void IMFOval(int16_t);  // does nothing: the filled oval is mode 10 filled
void IMOval2(int16_t);  // resizing with the button up, turning with it held
// The oval icons: mode 10, outlined (0) or filled (1); chosen again while
// an oval waits in mode 32, it switches between resizing and turning.
void StartOval(int16_t filled);
// The box from the press point to the current point, both included.
void ConstBoxFromSM(Box* box);
void BoxFromSM(Box* box);
void frbox();   // the dragged box's outline, stamped with the brush
void frect();   // the dragged box filled with the fill type
void rectDo();  // the release: the rectangle, or its symmetric copies
void circ();    // circle from the press point out to the pointer
void fcirc();   // the same filled (an outline while fast feedback drags)
void markCenter();
// The oval following the pointer: its size, or its angle.
void dRotOval();
void goToAnglePhase();
// ovPts from the centre, the axes and the rotation.
void rotovpts();
void DrRotEllipse();
// Sine and cosine of the direction of (a, b), 16.16; 0 and 1.0 for (0, 0).
void SinCos(int16_t a, int16_t b, Fix16* s, Fix16* c);
// Points of the 640 x 400 measure to picture coordinates, in place.
void VtoP(Point* pts, int16_t n);
// The oval of ovPts, filled or outlined.
void drawREll();
void ovalDo();  // the release of the oval: painted, the gesture ends

}  // namespace kalido
