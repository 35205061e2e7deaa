#include "ui/dispnum.h"

namespace kalido {

void DispXY(int16_t, int16_t) {}

void ClearXY() {}

}  // namespace kalido
