#include "render/polyf.h"

#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/sym.h"
#include "platform/machine.h"

namespace kalido {

Point polyStart;
Point prevVertex;

Point* polPnts = nullptr;
int16_t nPolPnts = 0;
int16_t polCap = 0;
Point lastPnt;
Point rubberEnd;

namespace {

constexpr uint8_t kFilledPolyMode = 26;
constexpr int16_t kMaxPolPnts = 512;
// A release this close to the first vertex closes the polygon.
constexpr int16_t kCloseDist = 3;
constexpr uint16_t kPointBytes = 4;

uint16_t polOff = 0;  // polPnts in the near heap
Point bp;             // the filled polygon's first vertex

bool NearStart(Point p, Point start) {
    return distance(int16_t(p.x - start.x), int16_t(p.y - start.y)) < kCloseDist;
}

// --- hollow polygon

void NoteStart() { polyStart = pnts[0]; }

// The edge from the previous release to the pointer.
void PolyEdge() { mCycLine(pnts[5].x, pnts[5].y, pnts[0].x, pnts[0].y); }

// The one-pixel preview of the next edge, drawn in exclusive-or by FlipIt.
void PolyPreview() {
    DisableAbort();
    TempPen0();
    PolyEdge();
    RestorePen();
    EnableAbort();
}

// Every release after the first edge: the edge is painted, and a release
// near the first vertex closes the polygon there.
void CloseOrContinue() {
    if (NearStart(pnts[0], polyStart)) {
        goToPerm = 1;
        pnts[0] = polyStart;
    }
    didType = 3;
    doit = PolyEdge;
    PaintSym();
    prevVertex = pnts[5];
}

// --- filled polygon

void DrawOutline() {
    for (int16_t i = 0; i + 1 < nPolPnts; ++i)
        mLine(polPnts[i].x, polPnts[i].y, polPnts[i + 1].x, polPnts[i + 1].y);
}

void FlipRubber() { FlipFunc(doLine); }

void FlipOutline() { FlipFunc(DrawOutline); }

void MoveRubber() {
    FlipRubber();
    rubberEnd = pnts[0];
    FlipRubber();
}

void FPolyDot() { mDrawDot(pnts[0].x, pnts[0].y); }

void FirstVertex() {
    bp = lastPnt = rubberEnd = pnts[0];
    RecPnt();
    FlipOutline();
}

void FinishFPoly() {
    goToPerm = 1;
    killMode = NOOP;
    UpdtON();
    if (nPolPnts > 0) mSymPoly(polPnts, nPolPnts, 1);
    FreePoly();
}

}  // namespace

void IMPoly(int16_t) {
    doit = cycVec;
    IModeProcs(obmv, obmv, obclr, NoteStart, cycVec, NOOP, EraseTempChg, PaintSym);
}

void IMPoly2(int16_t) {
    xorit = PolyPreview;
    UpdtOFF();
    completeMode = complHPoly;
    IModeProcs(FlipIt, NOOP, FlipIt, NOOP, PolyEdge, NOOP, EraseTempChg, CloseOrContinue);
}

void IMFPoly(int16_t flag) {
    killMode = killFPoly;
    if (flag == 0) AllocPoly();
    xorit = FPolyDot;
    IModeProcs(FlipIt, NOOP, FlipIt, FirstVertex, invfb, MoveRubber, invfb, fpolyBup);
}

void IMFPoly2(int16_t) {
    killMode = killFPoly;
    completeMode = complPoly;
    IModeProcs(invfb, MoveRubber, invfb, NOOP, invfb, MoveRubber, invfb, fpolyBup);
}

void StartFPoly() { NewIMode(kFilledPolyMode); }

void UndoHPoly() { pnts[5] = prevVertex; }

void complHPoly() {
    SaveForUndo();
    pnts[0] = polyStart;
    CloseOrContinue();
}

void complPoly() {
    pnts[0] = bp;
    RecPnt();
    FinishFPoly();
}

void killFPoly() { FreePoly(); }

void AllocPoly() {
    FreePoly();
    for (polCap = kMaxPolPnts; polCap > 0; polCap = int16_t(polCap / 2)) {
        polOff = platform::NearAlloc(uint16_t(polCap * kPointBytes));
        if (polOff) {
            polPnts = reinterpret_cast<Point*>(platform::MemPtr(platform::DataSeg(), polOff));
            return;
        }
    }
}

void FreePoly() {
    if (polOff) platform::NearFree(polOff);
    polOff = 0;
    polPnts = nullptr;
    nPolPnts = 0;
}

void RecPnt() {
    if (nPolPnts >= polCap) return;
    polPnts[nPolPnts++] = pnts[0];
    lastPnt = pnts[0];
}

void FlipFunc(void (*proc)()) {
    TempXor();
    TempPen0();
    proc();
    RestorePen();
    RestoreMode();
}

void doLine() { mLine(lastPnt.x, lastPnt.y, rubberEnd.x, rubberEnd.y); }

void invfb() {
    if (!inButProc) FlipOutline();
    FlipRubber();
}

void fpolyBup() {
    if (nPolPnts > 1 && NearStart(pnts[0], bp)) {
        FlipOutline();
        pnts[0] = bp;
        RecPnt();
        FinishFPoly();
        return;
    }
    rubberEnd = pnts[0];
    // The segment joins the outline on the screen only when its vertex is
    // recorded, so that the outline always shows what will be filled and
    // flipping it again removes all of it.
    if (nPolPnts < polCap) FlipRubber();
    RecPnt();
}

}  // namespace kalido
