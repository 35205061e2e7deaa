// Paint operations on the views. They take picture coordinates, draw into
// the main view on the screen with the current pen or brush stamped at every
// point of the path, spread the cycle range along it when cycle paint is on,
// and report the changed box to the update path, so that the magnifier and
// the undo record keep in step with every tool.
#pragma once

#include <cstdint>

#include "graphics/box.h"
#include "render/geom.h"

namespace kalido {

struct BMOB;

// Screen position of picture point (0, 0) in the main view; xscrn, yscrn the
// same for XOR feedback.
extern int16_t xorg, yorg, xscrn, yscrn;

// A straight path between two screen points.
using LineProc = void (*)(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

extern PointProc unitFunc;   // one stamp: the pixel writer, or the brush
extern PointProc splatFunc;  // the point procedure of paths
extern LineProc lineFunc;
extern int16_t trajN;        // points counted on the current path
extern int16_t cycOn;        // cycle paint applies to the current path
extern PointProc trajFunc;
extern int32_t cycStep, cycAcc;  // 16.16
extern int16_t cycCol;
extern int16_t penX, penY;   // where the next mDraw starts

// --- operations (picture coordinates)
void mDrawDot(int16_t x, int16_t y);
void mDispOB(int16_t x, int16_t y);
int16_t mReadPix(int16_t x, int16_t y);
// The brush shown under the pointer: taken off, or moved to (x, y).
void mClearOB();
void mMoveOB(int16_t x, int16_t y);
void mLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void mCycLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void mMove(int16_t x, int16_t y);
void mDraw(int16_t x, int16_t y);
void mCurve(const Point* pts);
void mCircle(int16_t xc, int16_t yc, int16_t r);
void mFillCircle(int16_t xc, int16_t yc, int16_t r);
void mREllps(const Point* pts);
void mFillRotEllps(const Point* pts);
void mRect(const Box* box);
void mFrame(const Box* box);
// The outline of box stamped with the brush, clockwise from its top-left.
void mOBFrame(const Box* box);
void mDoPoly(Point* pts, int16_t n, int16_t fill);
void mSymPoly(Point* pts, int16_t n, int16_t fill);
void mFillArea(int16_t x, int16_t y);

// --- XOR feedback in the current view (not recorded)
void magInvBox(const Box* box);
void minvXHair(int16_t x, int16_t y);
void minvFrame(const Box* box);
// Pushes the screen as destination with the current view as clip.
void DestScreen();

// --- paths and cycle paint
void StartTraj();
void UpdtSplatFunc();
void UpdtLineFunc();
// Cycle paint applies to paths now.
int16_t DoColCyc();
// Chooses the path's point procedure; 1 if it must be counted first.
int16_t NeedTrajL();
void InitTrajLength(int16_t n);
// Counts a point of the path without drawing it.
void TrajCount(int16_t x, int16_t y);
// Stamps and steps the colour along the range as the path goes.
void CycSplat(int16_t x, int16_t y);
void CycAdvance();

// --- update areas
void ShiftPoints(Point* pts, int16_t n, int16_t dx, int16_t dy);
void PMapPoints(const Point* src, Point* dst, int16_t n);
void UpdtPtBox(int16_t x, int16_t y);
void UpdtTwoPts(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Where an object is shown, in picture coordinates.
int16_t OBCurX(const BMOB* ob);
int16_t OBCurY(const BMOB* ob);
void OvalBox(Box* box, int16_t x, int16_t y, int16_t rx, int16_t ry);
void OvalUpdt(int16_t x, int16_t y, int16_t rx, int16_t ry);
void ROvalBox(Box* box, const Point* pts);
void ROvalUpdt(const Point* pts);

}  // namespace kalido
