// The airbrush: one random dot per spray inside a circle, denser toward
// the middle, sprayed for as long as the button is held.
#pragma once

#include <cstdint>

#include "render/geom.h"

namespace kalido {

// Radius in the 640 x 400 measure, 2 ... kMaxABRadius; its diameter and square.
extern int16_t abRadius, abDiam, abRadSq;
// The largest radius whose square the random generator can still reach.
constexpr int16_t kMaxABRadius = 181;

// Sets the radius, kept within 2 ... kMaxABRadius.
void SetAirBRad(int16_t r);
// Changes the radius by d.
void ChgABRadius(int16_t d);
// One dot at a random place inside the circle around (x, y), through proc.
void AirSpray(int16_t x, int16_t y, PointProc proc);
// The airbrush mode's set-up: the brush follows the pointer; the press and
// every event while the button is held spray.
void IMAirBrush(int16_t);
// One spray at the current point, with its symmetric copies.
void AirDo();

}  // namespace kalido
