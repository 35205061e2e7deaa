#include "paint/curbrush.h"

#include <algorithm>

#include "brushes/brxform.h"
#include "objects/bmob.h"
#include "paint/chproc.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "shell/main.h"
#include "ui/ctrpan.h"

namespace kalido {

// Nothing is chosen before start-up selects the single pixel.
int16_t curpen = -1;

Point brOrig;
int16_t brx = 0, bry = 0;

namespace {

void SelFrame() {
    Box b;
    BrBox(&b);
    mFrame(&b);
}

}  // namespace

void JamPen(int16_t p) {
    if (p == curpen) return;
    if (p == -1) {
        if (!BrushDefined()) return;
        OneBitPen();
        curob = &curbr;
        curpen = -1;
        FixUsePen();
        return;
    }
    const int16_t size = int16_t(p & 0x0FFF);
    int16_t made = 0;
    if (p != 0) {
        switch ((p >> 12) & 0xF) {
        case 1: made = RoundPen(int16_t(2 * std::min<int16_t>(size, 50))); break;
        case 2: made = SquarePen(int16_t(2 * std::min<int16_t>(size, 100))); break;
        case 3: made = DotsPen(size); break;
        default: break;
        }
    }
    if (!made) {
        OneBitPen();
        p = 0;
    }
    curob = &curpenob;
    curpen = p;
    FixUsePen();
}

void SelPen(int16_t p) {
    JamPen(p);
    if (curpen != -1 && paintMode == 0) SetPaintMode(1);
    PerspGridFromBrDims();
    if (curpen != -1) FixBrHandle();
}

void StartSelBrush() { NewIMode(12); }

void IMSelBrush(int16_t) { XHOps(SelFrame, DoSelBr); }

void BrBox(Box* box) {
    BoxTwoPts(box, pnts[2], pnts[0]);
    if (exclBox) {
        box->w = std::max<int16_t>(1, int16_t(box->w - 1));
        box->h = std::max<int16_t>(1, int16_t(box->h - 1));
    }
}

int16_t BrushFromBox(Box* box) {
    brOrig = Point{box->x, box->y};
    Box s{int16_t(box->x + xorg), int16_t(box->y + yorg), box->w, box->h};
    const int16_t inView = BoxAnd(&s, &s, &mainW.box);
    SelPen(0);
    if (!inView || !CreateBMOB(&curbr, 3, &pcbm, s.x, s.y, s.w, s.h, 0, 0)) {
        CPChgPen(0);
        SetNextIMode(2);
        return 0;
    }
    CPChgPen(-1);
    UpdtON();
    *box = Box{int16_t(s.x - xorg), int16_t(s.y - yorg), s.w, s.h};
    int16_t hx = int16_t(box->x + box->w / 2), hy = int16_t(box->y + box->h / 2);
    Gridify(&hx, &hy);
    const int16_t dx = int16_t(hx - box->x), dy = int16_t(hy - box->y);
    brx = int16_t(box->x + dx);
    bry = int16_t(box->y + dy);
    curbr.image->x = int16_t(-dx);
    curbr.image->y = int16_t(-dy);
    ClearBrXform();
    UserBrDefModes();
    SymState(0);
    return 1;
}

void DoSelBr() {
    Box b;
    BrBox(&b);
    if (BrushFromBox(&b)) MayEraseBrush();
}

// The right button erases from its press on, so the stamp paints the
// brush's shape in the background colour over where it was picked up.
void MayEraseBrush() {
    if (butwas != 2) return;
    pnts[0] = Point{brx, bry};
    UpdtON();
    obsplat();
    pnts[0] = pnts[3];
}

void UserBr() {
    CPChgPen(-1);
    SetPaintMode(0);
    UpdtLegalModes();
}

void UserBrDefModes() {
    UserBr();
    SetPaintMode(0);
    NewIMode(1);
}

void FixBMOBHandle(BMOB* ob) {
    if (!ob || !ob->image) return;
    ob->image->x = int16_t(-ob->image->w / 2);
    ob->image->y = int16_t(-ob->image->h / 2);
}

void FixBrHandle() { FixBMOBHandle(curob); }

}  // namespace kalido
