// The six menus of the menu bar: their entries as the user reads them, the
// handlers that carry them out, and the check marks of the Mode and Pref
// menus.
#pragma once

#include <cstdint>

namespace kalido {

// Bit i: Pref entry i is ticked.
extern int16_t prefState;

// Registers the six menus and ticks the current paint mode; the bar is not
// shown yet.
void PDInit();

// The handlers, by entry index; indexes without an action do nothing.
void dofile(int16_t i);
void dopict(int16_t i);
void domode(int16_t i);
void dobrush(int16_t i);
void docolor(int16_t i);
// The Pref menu: 0 Fast FB, 1 Coords; start-up calls it with 0.
void doprefs(int16_t i);

// Ticks paint mode m in the Mode menu, alone.
void UpdtModeMenu(int16_t m);
// Flips Pref entry i's bit and its tick.
void TogglePref(int16_t i);
// The custom brush is the pen and the drawing colour is a real colour.
int16_t OkToMapBrushCols();

}  // namespace kalido
