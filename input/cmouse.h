// The program's own driver for the colour mouse, an absolute device on the
// game port: answers the mouse-driver calls on interrupt 0x33 and samples
// the port from the timer interrupt.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace kalido {

// Lowest and highest x and y reported.
extern int16_t XLIMITS[2], YLIMITS[2];
// Calibration of each axis's timing: lowest count, highest count, output range.
extern int16_t JOY_X[3], JOY_Y[3];
// Bit 0 left, bit 1 right (1 = pressed).
extern int16_t BUTTON_STATE;
// The position last reported.
extern int16_t VIRTUAL_X, VIRTUAL_Y;
// The last samples of each axis, newest last.
extern int16_t JOYXBUFFER[5], JOYYBUFFER[5];
// A sample is wanted at the next timer tick.
extern int16_t SAMPLEREQUEST;
// The interrupt 0x33 and 8 vectors found at installation.
extern platform::FarAddr INT33_VECTOR, CLOCK_VECTOR;

// flag 0 installs the driver, 1 or more removes it.
void CMouse(int16_t flag);
// 1 while the driver is installed.
int16_t CMouseInstalled();

// Interrupt 0x33: AH = 0 calls are the driver's (AL the function), the rest
// go to the driver found at installation.
void INT33(platform::Regs& r);
// Interrupt 8: the timer routine found at installation, then a sample when
// one is wanted or an event routine is installed.
void MOUSEINT(platform::Regs& r);
// One sample of buttons and both axes, and the events it makes.
void SAMPLEGO();
// The timing of one axis (bit 1 x, 2 y) in timer counts.
int16_t READJOYSTICK(uint8_t axis);
// A new sample of the axis, smoothed against its last samples in buffer.
int16_t ACCUMULATESAMPLES(uint8_t axis, int16_t* buffer);
// The smoothing alone: the sample s against buffer, which takes it in.
int16_t SMOOTHSAMPLE(int16_t s, int16_t* buffer);
// A smoothed timing mapped onto the output range and clamped to the limits.
int16_t TRANSLATE(int16_t raw, const int16_t* calibration, const int16_t* limits);
// Button and move events of the last sample; calls the event routine.
void PROCESS_MOUSE_DATA();

}  // namespace kalido
