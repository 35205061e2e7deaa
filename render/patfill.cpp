#include "render/patfill.h"

#include "graphics/cgraph.h"

namespace kalido {

int16_t fillType = 0;

void SetGradBox(const Box*) {}

void VSetGradBox(const Box*) {}

void PatHLine(int16_t x, int16_t y, int16_t w) { DefHLine(x, y, w); }

}  // namespace kalido
