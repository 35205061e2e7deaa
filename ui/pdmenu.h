// The menu bar along the top of the screen and its pull-down menus.
#pragma once

#include <cstdint>

namespace kalido {

struct Bitmap;

// The bar is shown.
extern int16_t titleShowing;

// Ticks paint mode m in the Mode menu.
// TODO: the menus are still to come: nothing is ticked yet.
void UpdtModeMenu(int16_t m);
// Opens the menus from the keyboard.
// TODO: the menus are still to come: does nothing yet.
void DoPDKey();
// Shows or hides the menu bar, then repaints.
// TODO: the menu bar is still to come: does nothing yet.
void PDTogl();
// The Pref menu's handler; 0 applies the preferences at start-up.
// TODO: the menus are still to come: does nothing yet.
void doprefs(int16_t item);
// Exchanges colours bg and fg in bm.
void BMXChgCol(Bitmap* bm, int16_t bg, int16_t fg);

}  // namespace kalido
