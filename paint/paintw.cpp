#include "paint/paintw.h"

namespace kalido {

int16_t erasing = 0;

}  // namespace kalido
