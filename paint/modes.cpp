#include "paint/modes.h"

namespace kalido {

int16_t inside = 0;

int16_t CheckAbort() { return 0; }

}  // namespace kalido
