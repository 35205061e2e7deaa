#include "brushes/brxform.h"

#include "objects/bmob.h"

namespace kalido {

int16_t BrushDefined() { return curbr.image && curbr.image->seg != 0; }

void ClearBrXform() {}

void BrFlipX() {}

void BrFlipY() {}

void BrRot90() {}

void BrHalf() {}

void BrDubl() {}

void BrBigger() {}

void BrSmaller() {}

void RestoreBrush() {}

void BrCycleCols(int16_t) {}

void IMStrBrush(int16_t) {}

}  // namespace kalido
