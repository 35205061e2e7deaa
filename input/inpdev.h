// One pointer-reading interface over every input device: the mouse behind
// its driver, the joystick on the game port and the colour mouse, with the
// keyboard nudges, the Shift and Caps Lock button substitutes and clamping
// to the picture.
#pragma once

#include <cstdint>

namespace kalido {

// Device codes: 0 none, 1 joystick, 2 keyboard only, 3 mouse, 4 colour mouse.
extern int16_t inDevice;

// A device's read routine: updates *x, *y, returns the buttons (bit 0 left,
// bit 1 right).
using RdDevProc = int16_t (*)(int16_t* x, int16_t* y);
extern RdDevProc rdInDev;

// Keyboard nudges, consumed and cleared by the next rdmouse: one pixel, or a
// jump to an edge of the paint area.
extern int16_t mouseLeft, mouseRight, mouseUp, mouseDown;
extern int16_t mousePgLeft, mousePgRight, mousePgUp, mousePgDown;

void SetInDev(int16_t code);
// 1 if the device answers (for the mouse this also resets its driver).
int16_t ismouse();
// The pointer in picture pixels (x, y hold the previous position) and the buttons.
int16_t rdmouse(int16_t* x, int16_t* y);
// Speed and limits of the device for the current display mode.
void FixMouse();
// Mickeys per 8 units (the mouse only).
void setmick(int16_t h, int16_t v);
// The device's limits routine.
void mouselim(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// The mouse driver's range for the picture x0 ... x1, y0 ... y1.
void mslimit(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// At shut-down: takes the colour-mouse driver and the keyboard joystick out
// again if they were put in.
void killMouse();

}  // namespace kalido
