#include "brushes/spare.h"

namespace kalido {

void SwapSpare() {}

void FreeSpare() {}

}  // namespace kalido
