// Start-up, the command line, the main loop's frame and shut-down, and the
// saving and restoring of screen areas under menus and requesters.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/box.h"

namespace kalido {

// Start-up settings from the command line.
extern int16_t initMode;     // display mode asked for; -1 none
extern int16_t devGiven;     // an input-device option was seen
extern int16_t exclBox;      // brush boxes exclude their right and bottom edge
extern int16_t initialLoad;  // a picture named with /f is loaded at start
extern int16_t pauseFlag;    // run the timed pause after start-up
extern int16_t zapFlag;      // after the pause clear the picture and go on
extern int16_t pauseTime;    // length of the pause in timer ticks

// The paint area of the screen.
extern Box mainBox;

// The program entry: returns the process exit status (0 after a normal end;
// 2 usage, 3 no mouse, 4 not enough memory, 1 no graphics mode).
int main(int argc, char** argv);
void GetCmdLn(int argc, char** argv);
void MakeWindows();
// After the main loop has stopped: 1 to end the program; with unsaved
// changes it first asks, and "Cancel" or "Yes" (to save first) give 0.
int16_t AskQuit();
// Saves the screen under box (plus a three-pixel shadow margin) into bm: 1,
// or 0 when there is no memory.
int16_t SaveScrRect(Bitmap* bm, const Box* box);
// Puts a saved area back and frees it; a bitmap without memory is ignored.
void RestScrRect(Bitmap* bm);

}  // namespace kalido
