// The palette editor of the 16-colour modes.
#pragma once

namespace kalido {

// Opens or closes the palette editor.
// TODO: the palette editor is still to come: does nothing yet.
void ToglPaletteMenu();
// Steps the background colour's palette register.
// TODO: the palette editor is still to come: does nothing yet.
void ToglBgCol();

}  // namespace kalido
