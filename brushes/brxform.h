// The custom brush reshaped in place: flips, quarter turns, halving and
// doubling, stretching, and stepping its colours through the cycle ranges.
#pragma once

#include <cstdint>

namespace kalido {

// The custom brush has an image with pixels.
int16_t BrushDefined();

// TODO: the brush transforms are still to come; until then each of these
// leaves the brush as it is and keeps no base brush.
// Forgets the base brush kept for a series of transforms.
void ClearBrXform();
void BrFlipX();
void BrFlipY();
void BrRot90();
void BrHalf();
void BrDubl();
void BrBigger();
void BrSmaller();
// Back to the brush as it was picked up or loaded.
void RestoreBrush();
// Steps every colour of the brush one place along its cycle range.
void BrCycleCols(int16_t d);
// The stretch mode's set-up.
void IMStrBrush(int16_t);

}  // namespace kalido
