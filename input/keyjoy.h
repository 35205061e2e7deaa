// Keys as a joystick: a keyboard-interrupt handler that takes the keys
// around K (and a few button keys) away from the BIOS while the joystick is
// the device, and turns the keys held into stick velocity and buttons.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace kalido {

// The keys may act as a joystick (set by the joystick option).
extern int16_t KeyBeJoy;

// 1 if the DOS environment asks for the keyboard joystick (KALKEYJOY=1).
int16_t KeyJoyWanted();
// Puts KBINT on the keyboard interrupt (vector 9); nothing if it is there.
void INSTALLK();
// Gives vector 9 back to the handler INSTALLK found; forgets the keys held.
// Nothing if KBINT is not installed.
void RESTOREK();
// 1 while KBINT is installed.
int16_t KeyJoyInstalled();
// The keyboard interrupt: takes the joystick keys, passes the rest on.
void KBINT(platform::Regs& r);
// While direction keys are held: their velocity into JOYX, JOYY (signed
// bytes). Called once per joystick read.
void KEYJOY();
// The buttons of the keys held: bit 0 first, bit 1 second.
int16_t KEYBTNS();

}  // namespace kalido
