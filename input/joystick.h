// The program's own joystick driver: times the game port's one-shots with
// the interval timer, calibrates on the stick's rest position at the first
// read and turns deflection into pointer velocity.
#pragma once

#include <cstdint>

namespace kalido {

// 0 not yet detected, 1 game port present and calibrated, -1 no game port.
extern int8_t JOYCALIB;
// Last measured timing of the X and Y axis, in timer counts.
extern uint16_t JOYTIME, JOY1TIME;
// Full-scale timing per axis: twice the rest timing found at calibration.
extern uint16_t JOYMAXT, JOY1MAXT;
// Velocity of this read (signed bytes widened): pixels (X), quarter rows (Y).
extern int16_t JOYX, JOYY;
// The larger absolute deflection of the two axes in this read (0 ... 20).
extern uint8_t MAXDATA;
// JOYLOG[MAXDATA]: the speed of the more deflected axis.
extern uint8_t MAXLOG;
// Speed per deflection 0 ... 20.
extern const uint8_t JOYLOG[21];
// A timing equal to the full scale deflects by this much (before centring).
extern uint16_t JOYSCALE;
// The virtual pointer: x in pixels, y in quarter rows, and their maxima.
extern int16_t JOYVX, JOYVY, JOYMAXX, JOYMAXY;

// The read routine of device 1: moves the virtual pointer by this read's
// velocity; returns the buttons.
int16_t JRDMOUSE(int16_t* x, int16_t* y);
// The next read continues from pixel (x, y).
void JSETCURSOR(int16_t x, int16_t y);
// One velocity into JOYX, JOYY (detects and calibrates at the first call).
void JOYSTICK();
// Detects the game port and takes the stick's position now as rest.
void INITJOY();
// JOYCALIB = 1 if a game port answers, else -1.
void ISGAMEPORT();
// Times both axes into JOYTIME and JOY1TIME.
void READSTICK();
// The deflection of one axis (-20 ... 20, with a dead zone) in the high
// byte; raises MAXDATA to it.
int16_t EVALUATE(uint16_t t, uint16_t maxt);
// Turns the deflections in JOYX, JOYY into speeds through JOYLOG.
void SCALEJOY();
// v clamped to 0 ... max.
int16_t LIMITVAL(int16_t v, int16_t lo, int16_t max);
// The game port's buttons (bit 0 first, bit 1 second; 2 and 3 the second
// stick's), 0 without a port.
int16_t READBTNS();

// --- game-port timing, shared with the colour-mouse driver
// Timer channel 0's count, latched. It counts down, 2 per clock in mode 3.
uint16_t TimerCount();
// Reads the game port until `bits` have fallen to 0 (any one of them when
// `any`, else all), or until more than `limit` timer counts have passed
// since the count `start`; the port's last value.
uint8_t WaitGamePort(uint8_t bits, bool any, uint16_t start, uint16_t limit);

}  // namespace kalido
