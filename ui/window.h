// The window manager: rectangles on the one screen with mouse, character
// and paint procedures, the window under the pointer, and the event loop
// that is the program's main loop.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

struct Window;
// Called with the window, the character (0 for an extended key) and the buttons.
using CProc = void (*)(Window* w, int16_t ch, int16_t but);
// Called with the window, the event code, the buttons and the pointer
// relative to the window's top-left corner; the result is ignored.
using MProc = int16_t (*)(Window* w, int16_t ev, int16_t but, int16_t x, int16_t y);
// Called with the window and the screen area that needs painting.
using PaintProc = void (*)(Window* w, const Box* area);

struct Window {
    int16_t data = 0;  // the owner's word
    Box box;
    int16_t flags = 0;
    CProc cproc = nullptr;
    MProc mproc = nullptr;
    PaintProc paint = nullptr;
    Window* next = nullptr;
};

// Flag bits.
constexpr int16_t wfIdle = 2;    // evIdle on every poll in which nothing changed
constexpr int16_t wfGrab = 4;    // keeps the pointer while a button is held
constexpr int16_t wfCursor = 8;  // the manager moves the cursor and shows the arrow

// Event codes of a mouse procedure.
constexpr int16_t evIdle = 1, evMove = 2, evDown = 3, evUp = 4, evEnter = 5, evLeave = 6;

extern Window* winList;    // front-most first
extern Window* msW;        // the window that owns the pointer
extern Window* newWindow;  // found under the pointer by the last search
extern int16_t mouseX, mouseY;  // pointer in screen pixels
extern int16_t lastx, lasty;    // at the end of the previous poll
extern int16_t stopFlag;   // non-zero ends WListen
extern int16_t fakeMv;     // asks the next poll for one evMove

void WInit();
void CreateWindow(Window* w, int16_t x, int16_t y, int16_t width, int16_t height, int16_t flags,
                  CProc cproc, MProc mproc, PaintProc paint, int16_t data);
void WInstall(Window* w);  // to the front (once)
void WDelete(Window* w);   // unlinks; for msW also waits until the buttons are up
void WRemove(Window* w);
Window* WFindPlace(int16_t x, int16_t y);
void WSize(Window* w, int16_t x, int16_t y, int16_t width, int16_t height);
void WPaint(Window* w, const Box* area);
void WRefresh(const Box* area);
void WRefrAll();
// The event loop: returns after WStop.
void WListen();
void WStop();
void WFakeMove();
void WReset();
void WLeaveCurW();
void KillBut();
void WCursMv(int16_t x, int16_t y);
void WChgCurs(int16_t n, int16_t x, int16_t y);
void WClear(Window* w);
void wframe(Window* w);

}  // namespace kalido
