// TEMPORARY stand-in: the cursor is built by its own module.
#include "objects/cursor.h"

namespace kalido {

BMOB cursob;
BMOB* actCurs = nullptr;
int16_t cursHide = 0;
int16_t curCursor = 0;
int16_t curPaintCursor = 0;

void CursInit() {}
void SetCursor(int16_t) {}
void CursOff() {}
void CursOn() {}
void CursShow() {}
void CursMove(int16_t, int16_t) {}
void CursOnAt(int16_t, int16_t) {}

}  // namespace kalido
