// The palette panel of the CGA four-colour mode.
#pragma once

namespace kalido {

// Opens or closes the CGA palette panel.
// TODO: the panel is still to come: does nothing yet.
void ToglCPaletteMenu();
// Steps the CGA background colour.
// TODO: the panel is still to come: does nothing yet.
void CPalBg();

}  // namespace kalido
