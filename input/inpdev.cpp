#include "input/inpdev.h"

#include "graphics/cgraph.h"
#include "input/cmouse.h"
#include "input/joystick.h"
#include "input/keyjoy.h"
#include "input/mmouse.h"
#include "shell/dosfuns.h"
#include "shell/main.h"

namespace kalido {

int16_t inDevice = 0;
int16_t mouseLeft = 0, mouseRight = 0, mouseUp = 0, mouseDown = 0;
int16_t mousePgLeft = 0, mousePgRight = 0, mousePgUp = 0, mousePgDown = 0;

namespace {

int16_t NoRead(int16_t*, int16_t*) { return 0; }
int16_t XRDMouse(int16_t* x, int16_t* y) { return MSRDMOUSE(x, y); }
void JoyLimits(int16_t, int16_t, int16_t, int16_t) {}

using LimitProc = void (*)(int16_t, int16_t, int16_t, int16_t);

struct Device {
    RdDevProc read;
    LimitProc limits;
};

const Device kDevices[5] = {
    {NoRead, nullptr},         // none
    {JRDMOUSE, JoyLimits},     // joystick
    {NoRead, JoyLimits},       // keyboard only
    {XRDMouse, mslimit},       // mouse
    {MSRDMOUSE, mslimit},      // colour mouse, through its own driver
};

const Device& Current() { return kDevices[inDevice >= 0 && inDevice <= 4 ? inDevice : 0]; }

}  // namespace

RdDevProc rdInDev = NoRead;

void SetInDev(int16_t code) {
    inDevice = code;
    rdInDev = Current().read;
    if (code == 4) CMouse(0);
}

int16_t ismouse() { return inDevice == 3 ? MSISMOUS() : 1; }

int16_t rdmouse(int16_t* x, int16_t* y) {
    const bool nudged = mouseLeft | mouseRight | mouseUp | mouseDown | mousePgLeft |
                        mousePgRight | mousePgUp | mousePgDown;
    if (mouseLeft) *x = int16_t(*x - 1);
    if (mouseRight) *x = int16_t(*x + 1);
    if (mouseUp) *y = int16_t(*y - 1);
    if (mouseDown) *y = int16_t(*y + 1);
    if (mousePgLeft) *x = mainBox.x;
    if (mousePgRight) *x = int16_t(mainBox.x + mainBox.w - 1);
    if (mousePgUp) *y = mainBox.y;
    if (mousePgDown) *y = int16_t(mainBox.y + mainBox.h - 10);

    int16_t buttons = 0;
    if (nudged) {
        // The device continues from the nudged place.
        if (inDevice == 3) MSSETCURSOR(*x, *y);
        if (inDevice == 1) JSETCURSOR(*x, *y);
    } else {
        buttons = rdInDev(x, y);
    }
    if (buttons == 1 && KEYSDOWN(3)) buttons = 2;  // Shift + button is the right button
    if (KEYSDOWN(0x40)) buttons = 2;               // so is Caps Lock, pressed or not

    mouseLeft = mouseRight = mouseUp = mouseDown = 0;
    mousePgLeft = mousePgRight = mousePgUp = mousePgDown = 0;

    if (*x >= NWIDE) *x = int16_t(NWIDE - 1);
    if (*x < 0) *x = 0;
    if (*y >= NHIGH) *y = int16_t(NHIGH - 1);
    if (*y < 0) *y = 0;
    return buttons;
}

void setmick(int16_t h, int16_t v) {
    if (inDevice == 3) MSSETMIC(h, v);
}

void mouselim(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (const LimitProc limits = Current().limits) limits(x0, y0, x1, y1);
}

void mslimit(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    int16_t s = int16_t((x1 - x0 + 1) * RES);
    if (inDevice == 3 && NWIDE == 640) s = int16_t(s * 2);
    MSMOUSLM(x0, y0, int16_t(x0 + s), y1);
}

void FixMouse() {
    const int16_t v = NHIGH > 200 ? 12 : int16_t(3200 / NHIGH);
    const int16_t h = NWIDE > 320 ? 6 : int16_t(2560 / (NWIDE * RES));
    setmick(h, v);
    mouselim(0, 0, int16_t(NWIDE - 1), int16_t(NHIGH - 1));
}

void killMouse() {
    // The colour-mouse driver may have been put in by an earlier option
    // (/k /j): it comes out whatever device is current.
    if (CMouseInstalled()) CMouse(1);
    // The keyboard joystick's handler goes too, or the keyboard would stay
    // with a program that has ended.
    RESTOREK();
}

}  // namespace kalido
