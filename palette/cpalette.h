// The palette panel of the CGA four-colour mode: the colour set and the
// background colour, chosen through the BIOS.
#pragma once

#include <cstdint>

#include "ui/menbox.h"

namespace kalido {

extern MenuBox cpalMbox;
extern int16_t cpalWidth;  // what the open panel takes from the paint area

// At start-up in the four-colour mode: the panel closed.
void CPaletteMenuInit();
// Opens or closes the panel.
void ToglCPaletteMenu();
// The next of the 16 background colours, always intensified.
void CPalBg();

}  // namespace kalido
