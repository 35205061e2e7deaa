// The browser front-end: in the browser build the page is the window. The
// emulated screen goes into the page's canvas, which the page keeps at the
// 4:3 shape of a monitor of the time; the page's keys, pointer and gamepad
// become the PC's input devices; the page's clock is the machine's.
// Whenever the machine would sleep, and at least once a frame while the
// program is busy, the program's stack is put aside and the browser runs.
//
// The page drives it through these calls (all safe while the program is
// put aside, none of them runs the program):
//   kalido_key(scan, down, extended)   a key of the PC keyboard, scan code set 1
//   kalido_pointer(fx, fy)             the pointer at a fraction 0 ... 1 of the screen
//   kalido_buttons(buttons)            bit 0 left, bit 1 right
//   kalido_stick(x, y, buttons)        a gamepad: axes -100 ... 100, buttons bit 0 and 1
//   kalido_stick_unplugged()           the gamepad went away
//   kalido_quit()                      the user asks to quit, as by closing the window
//   kalido_eject_sheets()              the printers give out the sheets in them
//   kalido_save_screen()               the screen as shown into /tmp/screen.png (0: it could not be)
// and the program calls the page's Module.kalidoShow(rgba, width, height)
// to show a frame, Module.kalidoSleep(ms, wake_on_input, done) to give the
// browser the thread, and Module.kalidoEnded() when the run is over.
#pragma once

#include "host/sdl/sdl_host.h"  // WindowOptions and MakeWindowHost, defined here for the browser
