#include "paint/curbrush.h"

namespace kalido {

int16_t curpen = 0;

}  // namespace kalido
