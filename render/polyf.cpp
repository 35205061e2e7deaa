#include "render/polyf.h"

#include "paint/modes.h"

namespace kalido {

void IMPoly(int16_t) {}

void IMPoly2(int16_t) {}

void IMFPoly(int16_t) {}

void IMFPoly2(int16_t) {}

void StartFPoly() { NewIMode(26); }

void UndoHPoly() {}

}  // namespace kalido
