#include "render/patfill.h"

namespace kalido {

int16_t fillType = 0;

void SetGradBox(const Box*) {}

}  // namespace kalido
