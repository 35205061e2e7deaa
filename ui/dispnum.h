// The pointer's picture coordinates in the menu bar.
#pragma once

namespace kalido {

// Takes the coordinate display off the menu bar.
// TODO: the coordinate display is still to come; nothing to clear yet.
void ClearXY();

}  // namespace kalido
