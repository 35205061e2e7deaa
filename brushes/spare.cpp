#include "brushes/spare.h"

namespace kalido {

void SwapSpare() {}

void CopyToSpare() {}

void DeletePage() {}

void FreeSpare() {}

}  // namespace kalido
