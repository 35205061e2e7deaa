#include "ui/menus.h"

namespace kalido {

void DoFillReq() {}

void DispAvailMem() {}

}  // namespace kalido
