// Symmetry, the aspect conversions to and from the 640 x 400 measure, and
// the small numeric routines the painting engine shares: integer distance,
// 16.16 fixed point, sine, and the random number generator.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

// 32-bit signed, 16 fraction bits.
using Fix16 = int32_t;
// 16-bit signed, 14 fraction bits (1.0 = 16384).
using Fix14 = int16_t;

constexpr Fix16 lfHalf = 0x8000;      // 0.5
constexpr Fix16 lfPi = 0x3243F;       // pi, truncated
constexpr Fix16 lfHalfPi = 0x1921F;   // pi / 2
constexpr Fix16 lfTwoPi = 0x6487E;    // 2 pi

// --- aspect conversions (arithmetic shifts by xShft, yShft)
int16_t VmX(int16_t x);  // picture x to the 640-wide measure
int16_t VmY(int16_t y);  // picture y to the 400-high measure
int16_t PmX(int16_t v);  // back to picture x
int16_t PmY(int16_t v);  // back to picture y
int16_t XtoY(int16_t x);  // the picture height that looks as long as width x

// --- numeric routines
// floor(sqrt(a^2 + b^2)), at most 2047.
int16_t distance(int16_t a, int16_t b);
// Product of two signed 16.16 numbers, truncated toward zero.
Fix16 lfmult(Fix16 f, Fix16 g);
// The integer part (upper word) of a 16.16 number.
int16_t highHalf(Fix16 f);
// Sine of a 16.16 angle in radians, 16.16, by its Taylor series.
Fix16 lfSin(Fix16 a);
// The next number of the generator; the same sequence at every start.
uint16_t Rand16();
// 0 ... n-1 (0 when n is 0).
int16_t Random(int16_t n);

// --- symmetry
constexpr int16_t kMaxSym = 40;
extern int16_t nSym;     // order of the cyclic symmetry, 1 ... 40
extern int16_t mirror;   // each rotated copy is mirrored as well
extern int16_t symON;    // symmetry is on
extern int16_t symCX, symCY;  // centre, 640 x 400 measure
extern int16_t symPX;    // picture x of the centre
// sin and cos of 2 pi k / nSym for k = 0 ... nSym / 2.
extern Fix14 symSin[kMaxSym / 2 + 1];
extern Fix14 symCos[kMaxSym / 2 + 1];

// Order (clamped to 1 ... 40), mirroring and the rotation tables.
void SymSetNMir(int16_t n, int16_t mir);
// Order, mirroring and the centre, in picture coordinates.
void SymSet(int16_t n, int16_t mir, int16_t cx, int16_t cy);
// The centre in the 640 x 400 measure.
void SymSetOrg(int16_t x, int16_t y);
// Calls proc once per symmetric copy with the first n (at most 512) points
// of pts transformed in place; the points are put back afterwards. Stops
// early when the user aborts.
using SymProc = void (*)();
void SymDo(int16_t n, Point* pts, SymProc proc);

}  // namespace kalido
