#include "paint/magops.h"

namespace kalido {

int16_t xorg = 0;
int16_t yorg = 0;

}  // namespace kalido
