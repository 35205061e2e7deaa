#include "print/print.h"

namespace kalido {

void ToglPrMenu() {}

void PageSetup() {}

void Print() {}

}  // namespace kalido
