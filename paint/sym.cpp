/*
 * Repeats a drawing action at rotated and mirrored places, and supplies the fixed-point and
 * integer arithmetic this needs. SymSetNMir fills the sine and cosine tables through lfSin, and
 * SymDo reads them, so order and tables have to change together. Points are rotated in the 640 x
 * 400 measure and converted back to picture coordinates before each call of the action. That
 * action takes no arguments: it finds its points in the array SymDo rewrites.
 */
#include "paint/sym.h"

#include <algorithm>
#include <cstdint>

#include "paint/modes.h"
#include "shell/gconfig.h"

namespace kalido {

int16_t nSym = 3;
int16_t mirror = 1;
int16_t symON = 0;
int16_t symCX = 0, symCY = 0;
int16_t symPX = 0;
Fix14 symSin[kMaxSym / 2 + 1];
Fix14 symCos[kMaxSym / 2 + 1];

namespace {

// The generator: an additive lagged table, never reseeded, so every run of
// the program sprays the same dots.
uint16_t randTab[32] = {0x3D52, 0x7F31, 0x80A2, 0xED16, 0x42BF, 0x5C41, 0x0C5E, 0x9226,
                        0xA58B, 0x482D, 0x64D9, 0x82AD, 0xE179, 0x214B, 0x814C, 0xD736,
                        0x97CF, 0xAEB1, 0xF7CB, 0x6A9B, 0x0C59, 0x8534, 0x7189, 0x1593,
                        0x6BC5, 0x07AC, 0x3C7F, 0xA43E, 0xDA69, 0x181E, 0x9BD1, 0xD57F};
int16_t randJ = 0, randK = 15;

// The tables must be usable before start-up sets the symmetry.
const bool tablesReady = (SymSetNMir(nSym, mirror), true);

}  // namespace

int16_t VmX(int16_t x) { return int16_t(x << xShft); }
int16_t VmY(int16_t y) { return int16_t(y << yShft); }
int16_t PmX(int16_t v) { return int16_t(v >> xShft); }
int16_t PmY(int16_t v) { return int16_t(v >> yShft); }
// With xShft 0 and yShft 1, a width of 100 gives a height of 50.
int16_t XtoY(int16_t x) { return int16_t(int16_t(x << xShft) >> yShft); }

int16_t distance(int16_t a, int16_t b) {
    // Unsigned: (-32768)^2 twice is the one sum that does not fit a signed word pair.
    const uint32_t s = uint32_t(int32_t(a) * a) + uint32_t(int32_t(b) * b);
    uint32_t r = 0;
    // Builds the root from the highest bit down, keeping a bit while the square still fits. For 3
    // and 4 the sum is 25: bit 4 stays (16), bit 2 fails (36), bit 1 stays (25), giving 5.
    // Starting at 1024 caps the result at 2047.
    for (uint32_t bit = 1024; bit; bit >>= 1) {
        if ((r + bit) * (r + bit) <= s) r += bit;
    }
    return int16_t(r);
}

Fix16 lfmult(Fix16 f, Fix16 g) {
    // The sign is taken off first because shifting a negative product right would round it down,
    // not toward zero.
    const bool neg = (f < 0) != (g < 0);
    const uint64_t m = (uint64_t(f < 0 ? -int64_t(f) : f) * uint64_t(g < 0 ? -int64_t(g) : g)) >> 16;
    const uint32_t mid = uint32_t(m);
    return Fix16(neg ? 0u - mid : mid);
}

int16_t highHalf(Fix16 f) { return int16_t(f >> 16); }

Fix16 lfSin(Fix16 a) {
    bool neg = a < 0;
    int64_t x = a < 0 ? -int64_t(a) : a;
    // Folds the angle into 0 ... pi / 2, where the series converges quickly. Three quarters of a
    // turn loses pi, flips the sign and ends near -1.0.
    x %= lfTwoPi;
    if (x > lfPi) {
        x -= lfPi;
        neg = !neg;
    }
    if (x > lfHalfPi) x = lfPi - x;
    const Fix16 x2 = lfmult(Fix16(x), Fix16(x));
    Fix16 sum = Fix16(x);
    Fix16 term = Fix16(x);
    // Each term is the previous one times -x2 / (m (m + 1)), so the divisors run 6, 20, 42. The
    // loop ends once a term is within 4 / 65536; an angle that small is returned as its own sine.
    for (int32_t m = 2; term > 4 || term < -4; m += 2) {
        term = -lfmult(term, x2) / ((m + 1) * m);
        sum += term;
    }
    return neg ? -sum : sum;
}

uint16_t Rand16() {
    randTab[randJ] = uint16_t(randTab[randJ] + randTab[randK]);
    const uint16_t r = randTab[randJ];
    randJ = int16_t((randJ + 1) & 31);
    randK = int16_t((randK + 1) & 31);
    return r;
}

int16_t Random(int16_t n) {
    if (n == 0) return 0;
    return int16_t((Rand16() & 0x7FFF) % n);
}

void SymSetNMir(int16_t n, int16_t mir) {
    mirror = mir;
    nSym = std::clamp<int16_t>(n, 1, kMaxSym);
    // Half the circle is enough, since SymDo derives the rest from it. The shift by 2 turns 16.16
    // into 14 fraction bits, 65536 becoming 16384.
    for (int16_t k = 0; k <= nSym / 2; ++k) {
        const Fix16 angle = (k * lfTwoPi) / nSym;
        symSin[k] = Fix14(lfSin(angle) >> 2);
        symCos[k] = Fix14(lfSin(angle + lfHalfPi) >> 2);
    }
}

void SymSet(int16_t n, int16_t mir, int16_t cx, int16_t cy) {
    mirror = mir;
    symPX = cx;
    symCX = VmX(cx);
    symCY = VmY(cy);
    SymSetNMir(n, mir);
}

void SymSetOrg(int16_t x, int16_t y) {
    symCX = x;
    symCY = y;
    symPX = PmX(x);
}

void SymDo(int16_t n, Point* pts, SymProc proc) {
    // As many points as the filled-polygon tool can record: a symmetric copy
    // whose later corners stayed put would come out distorted.
    constexpr int16_t kMaxPts = 512;
    n = std::clamp<int16_t>(n, 0, kMaxPts);
    Point keep[kMaxPts];
    int32_t vx[kMaxPts], vy[kMaxPts];
    for (int16_t i = 0; i < n; ++i) {
        keep[i] = pts[i];
        vx[i] = int16_t(VmX(pts[i].x) - symCX);
        vy[i] = int16_t(VmY(pts[i].y) - symCY);
    }
    for (int16_t k = 0; k < nSym; ++k) {
        // Past the half turn the angle is mirrored: for order 6, copy 4 uses entry 2 with the sine
        // negated and the cosine unchanged.
        const bool firstHalf = k <= nSym / 2;
        const int32_t s = firstHalf ? symSin[k] : -symSin[nSym - k];
        const int32_t c = firstHalf ? symCos[k] : symCos[nSym - k];
        for (int16_t i = 0; i < n; ++i) {
            // Each copy is computed from the saved offsets, not from the copy before, so rounding
            // errors do not build up. Adding 8192, half of 1 << 14, rounds to nearest.
            pts[i].x = PmX(int16_t(((vx[i] * c + vy[i] * s + 8192) >> 14) + symCX));
            pts[i].y = PmY(int16_t(((vy[i] * c - vx[i] * s + 8192) >> 14) + symCY));
        }
        proc();
        if (CheckAbort()) break;
        if (mirror) {
            symPX = PmX(symCX);
            // Reflects the copy just drawn about the vertical line through the centre: with symPX
            // 160, x = 150 becomes 170.
            for (int16_t i = 0; i < n; ++i) pts[i].x = int16_t(2 * symPX - pts[i].x);
            proc();
            if (CheckAbort()) break;
        }
    }
    // Both abort exits leave by break so that they still reach this restore.
    for (int16_t i = 0; i < n; ++i) pts[i] = keep[i];
}

}  // namespace kalido
