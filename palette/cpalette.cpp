#include "palette/cpalette.h"

namespace kalido {

void ToglCPaletteMenu() {}

void CPalBg() {}

}  // namespace kalido
