#include "palette/tpalette.h"

namespace kalido {

void ToglPaletteMenu() {}

void ToglBgCol() {}

}  // namespace kalido
