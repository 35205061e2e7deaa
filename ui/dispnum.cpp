#include "ui/dispnum.h"

namespace kalido {

void ClearXY() {}

}  // namespace kalido
