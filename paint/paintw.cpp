#include "paint/paintw.h"

namespace kalido {

int16_t erasing = 0;
int16_t curbgcol = 0;

}  // namespace kalido
