#include "ui/window.h"

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "ui/dispnum.h"

namespace kalido {

Window* winList = nullptr;
Window* msW = nullptr;
Window* newWindow = nullptr;
int16_t mouseX = 0, mouseY = 0;
int16_t lastx = 0, lasty = 0;
int16_t stopFlag = 0;
int16_t fakeMv = 0;

namespace {

int16_t curBut = 0, lastBut = 0;

void Unlink(Window* w) {
    for (Window** p = &winList; *p; p = &(*p)->next) {
        if (*p == w) {
            *p = w->next;
            w->next = nullptr;
            return;
        }
    }
}

void SendMouse(Window* w, int16_t ev) {
    if (w->mproc) w->mproc(w, ev, curBut, int16_t(mouseX - w->box.x), int16_t(mouseY - w->box.y));
}

// Reads the device into scratch coordinates until no button is down.
void WaitButtonsUp() {
    int16_t x = mouseX, y = mouseY;
    while (rdmouse(&x, &y) != 0) {
    }
}

bool Installed(const Window* w) {
    for (const Window* v = winList; v; v = v->next) {
        if (v == w) return true;
    }
    return false;
}

void PaintBackToFront(Window* w, const Box* area) {
    if (!w) return;
    PaintBackToFront(w->next, area);
    WPaint(w, area);
}

}  // namespace

void WInit() {
    winList = nullptr;
    msW = nullptr;
}

void CreateWindow(Window* w, int16_t x, int16_t y, int16_t width, int16_t height, int16_t flags,
                  CProc cproc, MProc mproc, PaintProc paint, int16_t data) {
    w->data = data;
    MakeBox(&w->box, x, y, width, height);
    w->flags = flags;
    w->cproc = cproc;
    w->mproc = mproc;
    w->paint = paint;
    w->next = nullptr;
}

void WInstall(Window* w) {
    Unlink(w);
    w->next = winList;
    winList = w;
}

void WDelete(Window* w) {
    Unlink(w);
    if (w == msW) {
        msW = nullptr;
        WaitButtonsUp();
    }
}

void WRemove(Window* w) { WDelete(w); }

Window* WFindPlace(int16_t x, int16_t y) {
    for (Window* w = winList; w; w = w->next) {
        if (BoxContains(&w->box, x, y)) return w;
    }
    return nullptr;
}

void WSize(Window* w, int16_t x, int16_t y, int16_t width, int16_t height) {
    MakeBox(&w->box, x, y, width, height);
}

void WPaint(Window* w, const Box* area) {
    if (w->paint) w->paint(w, area);
}

void WRefresh(const Box* area) {
    CursOff();
    for (Window* w = winList; w; w = w->next) {
        Box part;
        if (BoxAnd(&part, &w->box, area)) WPaint(w, &part);
    }
    CursOn();
}

void WRefrAll() {
    CursOff();
    PaintBackToFront(winList, &pcbm);
    ClearXY();
    CursOn();
}

void WListen() {
    curBut = lastBut = 0;
    while (!stopFlag) {
        // Closing the host's window asks to quit the way the Quit command does.
        if (platform::TakeQuitRequest()) WStop();

        curBut = rdmouse(&mouseX, &mouseY);
        int16_t ev = 0;

        // A grabbing window keeps the pointer while a button was held at the
        // previous poll, which also covers the poll of the release.
        if (!(msW && lastBut && (msW->flags & wfGrab))) {
            newWindow = WFindPlace(mouseX, mouseY);
            if (newWindow != msW) {
                if (msW) {
                    SendMouse(msW, evLeave);
                    if (!newWindow) {
                        SetCursor(0);
                        CursOnAt(mouseX, mouseY);
                    }
                }
                msW = newWindow;
                if (msW) ev = evEnter;
            }
        }

        if (ev == 0 && msW) {
            // While any button is held the state stays that of the first press.
            if (lastBut && curBut) curBut = lastBut;
            if (curBut == lastBut) {
                if (mouseX != lastx || mouseY != lasty) {
                    ev = evMove;
                } else if (msW->flags & wfIdle) {
                    ev = evIdle;
                } else if (fakeMv) {
                    ev = evMove;
                }
            } else {
                ev = curBut > lastBut ? evDown : evUp;
            }
        }
        fakeMv = 0;

        if (ev) {
            if (msW->flags & wfCursor) {
                if (ev == evEnter) {
                    SetCursor(0);
                    CursOnAt(mouseX, mouseY);
                } else {
                    CursMove(mouseX, mouseY);
                }
            }
            SendMouse(msW, ev);
            // A release in the poll that entered a window is that window's
            // release: folded into the enter it would be lost, and a menu the
            // pointer was still sliding off would stay open.
            if (ev == evEnter && lastBut && !curBut && msW) SendMouse(msW, evUp);
        }

        // One key per poll, and only for a window; a window without a
        // character procedure (the menus' lock window) drops it.
        if (msW && kbhit()) {
            Window* const keyW = msW;
            const int16_t ch = getch();
            if (msW && msW->cproc) msW->cproc(msW, ch, curBut);
            // A requester the key opened took the pointer, and the release,
            // from the window that held a button: it is told the pointer left,
            // as it would be had the pointer gone to another window.
            if (curBut && msW != keyW && Installed(keyW)) SendMouse(keyW, evLeave);
        }

        if (!msW) CursMove(mouseX, mouseY);
        lastBut = curBut;
        lastx = mouseX;
        lasty = mouseY;
    }
}

void WStop() { stopFlag = 1; }

void WFakeMove() { fakeMv = 1; }

void WReset() { msW = nullptr; }

void WLeaveCurW() { SendMouse(msW, evLeave); }

void KillBut() {
    curBut = lastBut = 0;
    WaitButtonsUp();
}

void WCursMv(int16_t x, int16_t y) {
    if (msW) CursMove(int16_t(x + msW->box.x), int16_t(y + msW->box.y));
}

void WChgCurs(int16_t n, int16_t x, int16_t y) {
    SetCursor(n);
    WCursMv(x, y);
    CursShow();
}

void WClear(Window* w) {
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, 0);
    FastBox(&w->box);
    RestoreMode();
    PopGrDest();
}

void wframe(Window* w) {
    Box around;
    MakeBox(&around, int16_t(w->box.x - 1), int16_t(w->box.y - 1), int16_t(w->box.w + 2),
            int16_t(w->box.h + 2));
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, -1);
    FrameBox(&around, 1);
    RestoreMode();
    PopGrDest();
}

}  // namespace kalido
