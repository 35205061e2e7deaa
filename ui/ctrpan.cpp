#include "ui/ctrpan.h"

namespace kalido {

void SetPallet() {}

}  // namespace kalido
