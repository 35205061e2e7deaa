#include "render/filler.h"

#include "graphics/cgraph.h"
#include "platform/machine.h"

namespace kalido {

uint8_t INTOCOL = 0;
int16_t FXMIN = 0, FYMIN = 0, FXMAX = -1, FYMAX = -1;

namespace {

// Per byte value v (a byte of the row XOR INTOCOL, so that seed pixels are
// the zero fields): the leftmost and rightmost seed and other pixel, by
// index in the byte (none: PPB to the left, -1 to the right). Built for one
// depth at a time.
struct ByteTables {
    int16_t depth = -1;
    int8_t firstSeed[256], lastSeed[256], firstOther[256], lastOther[256];
    uint8_t leftOf[8];   // the fields left of pixel p
    uint8_t rightOf[8];  // the fields right of pixel p
};
ByteTables tab;

void BuildTables() {
    tab.depth = LGRES;
    for (int v = 0; v < 256; ++v) {
        tab.firstSeed[v] = tab.firstOther[v] = int8_t(PPB);
        tab.lastSeed[v] = tab.lastOther[v] = -1;
        for (int p = 0; p < PPB; ++p) {
            const bool seed = ((v >> ((PPB - 1 - p) * RES)) & PIXMASK) == 0;
            int8_t& first = seed ? tab.firstSeed[v] : tab.firstOther[v];
            int8_t& last = seed ? tab.lastSeed[v] : tab.lastOther[v];
            if (first == PPB) first = int8_t(p);
            last = int8_t(p);
        }
    }
    for (int p = 0; p < PPB; ++p) {
        tab.leftOf[p] = uint8_t(0xFF << ((PPB - p) * RES));
        tab.rightOf[p] = uint8_t((1 << ((PPB - 1 - p) * RES)) - 1);
    }
}

// Row y of the destination, and byte bi of it XOR the seed colour.
struct Row {
    explicit Row(int16_t y) : p(platform::MemPtr(CURSEG, GrRowOff(y))) {
        if (tab.depth != LGRES) BuildTables();
    }
    uint8_t operator[](int16_t bi) const { return uint8_t(p[bi] ^ INTOCOL); }
    bool Seed(int16_t x) const {
        return ((p[x >> LGPPB] ^ INTOCOL) >> ((PPBM1 - (x & PPBM1)) * RES) & PIXMASK) == 0;
    }
    const uint8_t* p;
};

bool Inside(int16_t x) { return x >= FXMIN && x <= FXMAX; }

}  // namespace

int16_t FIRSTRT(int16_t x, int16_t y) {
    if (x < FXMIN) x = FXMIN;
    if (x > FXMAX) return int16_t(FXMAX + 1);
    const Row row(y);
    int16_t bi = int16_t(x >> LGPPB);
    const int16_t last = int16_t(FXMAX >> LGPPB);
    int8_t at = tab.firstSeed[uint8_t(row[bi] | tab.leftOf[x & PPBM1])];
    while (at == PPB && bi < last) at = tab.firstSeed[row[++bi]];
    const int32_t found = (int32_t(bi) << LGPPB) + at;
    return int16_t(found > FXMAX ? FXMAX + 1 : found);
}

int16_t FIRSTLF(int16_t x, int16_t y) {
    if (x > FXMAX) x = FXMAX;
    if (x < FXMIN) return int16_t(FXMIN - 1);
    const Row row(y);
    int16_t bi = int16_t(x >> LGPPB);
    const int16_t first = int16_t(FXMIN >> LGPPB);
    int8_t at = tab.lastSeed[uint8_t(row[bi] | tab.rightOf[x & PPBM1])];
    while (at < 0 && bi > first) at = tab.lastSeed[row[--bi]];
    const int32_t found = (int32_t(bi) << LGPPB) + at;
    return int16_t(found < FXMIN ? FXMIN - 1 : found);
}

int16_t LASTRT(int16_t x, int16_t y) {
    if (!Inside(x)) return int16_t(x - 1);
    const Row row(y);
    if (!row.Seed(x)) return int16_t(x - 1);
    int16_t bi = int16_t(x >> LGPPB);
    const int16_t last = int16_t(FXMAX >> LGPPB);
    // Fields left of x count as seed so that only what lies right of it ends the run.
    int8_t at = tab.firstOther[uint8_t(row[bi] & ~tab.leftOf[x & PPBM1])];
    while (at == PPB && bi < last) at = tab.firstOther[row[++bi]];
    const int32_t end = (int32_t(bi) << LGPPB) + at - 1;
    return int16_t(end > FXMAX ? FXMAX : end);
}

int16_t LASTLF(int16_t x, int16_t y) {
    if (!Inside(x)) return int16_t(x + 1);
    const Row row(y);
    if (!row.Seed(x)) return int16_t(x + 1);
    int16_t bi = int16_t(x >> LGPPB);
    const int16_t first = int16_t(FXMIN >> LGPPB);
    int8_t at = tab.lastOther[uint8_t(row[bi] & ~tab.rightOf[x & PPBM1])];
    while (at < 0 && bi > first) at = tab.lastOther[row[--bi]];
    const int32_t end = (int32_t(bi) << LGPPB) + at + 1;
    return int16_t(end < FXMIN ? FXMIN : end);
}

}  // namespace kalido
