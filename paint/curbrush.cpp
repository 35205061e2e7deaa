#include "paint/curbrush.h"

#include <array>
#include <cstddef>

#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "paint/sym.h"
#include "platform/machine.h"
#include "render/geom.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"

namespace kalido {

int16_t curpen = 0;
Bitmap curpenbm;
BMOB* curob = &curpenob;

namespace {

struct Dot {
    uint8_t col, row;
};

// The 1-bit image of dots pen n: (4n + 1) pixels square, rows padded to
// whole words.
constexpr int DotSide(int n) { return 4 * n + 1; }
constexpr int DotRowBytes(int n) { return ((DotSide(n) + 15) >> 3) & ~1; }
template <int n, size_t k>
constexpr std::array<uint8_t, size_t(DotRowBytes(n) * DotSide(n))> DotImage(const Dot (&dots)[k]) {
    std::array<uint8_t, size_t(DotRowBytes(n) * DotSide(n))> img{};
    for (const Dot& d : dots) img[size_t(d.row * DotRowBytes(n) + (d.col >> 3))] |= uint8_t(0x80 >> (d.col & 7));
    return img;
}

constexpr Dot kDots1[] = {{0, 0}, {4, 2}, {1, 4}};
constexpr Dot kDots2[] = {{4, 0}, {8, 3}, {0, 4}, {4, 4}, {5, 8}};
constexpr Dot kDots3[] = {{5, 0}, {9, 2}, {1, 3}, {6, 4}, {12, 4},
                          {5, 7}, {0, 8}, {11, 8}, {4, 11}, {8, 12}};
constexpr Dot kDots4[] = {{9, 0}, {3, 2}, {13, 3}, {7, 5}, {0, 7},
                          {16, 8}, {9, 9}, {2, 12}, {12, 13}, {7, 16}};
constexpr Dot kDots5[] = {{8, 0},  {15, 2}, {2, 3},   {1, 5},  {13, 7}, {20, 8}, {5, 9},
                          {0, 11}, {8, 13}, {14, 13}, {19, 14}, {2, 15}, {12, 19}, {7, 20}};
constexpr Dot kDots6[] = {{11, 0},  {3, 3},  {20, 4}, {8, 5},   {13, 6},  {18, 8},  {0, 10}, {8, 11},
                          {24, 12}, {4, 14}, {15, 14}, {11, 18}, {4, 20}, {20, 20}, {11, 24}};

constexpr auto dots10 = DotImage<1>(kDots1);
constexpr auto dots20 = DotImage<2>(kDots2);
constexpr auto dots30 = DotImage<3>(kDots3);
constexpr auto dots40 = DotImage<4>(kDots4);
constexpr auto dots50 = DotImage<5>(kDots5);
constexpr auto dots60 = DotImage<6>(kDots6);

// Draws into the pen bitmap, in replace mode and the highest colour.
template <typename F>
void DrawPen(F draw) {
    PushGrDest(&curpenbm, &curpenbm);
    TempMode(0, int16_t(nColors - 1));
    draw();
    RestoreMode();
    PopGrDest();
}

// The pen bitmap's box, before MakePenBM gives it memory of that size.
void SetPenBox(int16_t w, int16_t h) { MakeBox(&curpenbm, 0, 0, w, h); }

}  // namespace

const uint8_t* const dotbms[6] = {dots10.data(), dots20.data(), dots30.data(),
                                  dots40.data(), dots50.data(), dots60.data()};

int16_t MakePenBM() {
    const int16_t w = curpenbm.w, h = curpenbm.h;
    FreeBMOB(&curpenob);
    curpenob.image = &curpenbm;
    curpenob.mask = nullptr;
    if (!NewBitmap(&curpenbm, w, h)) {
        // A pen must work; the custom brush can be picked up again.
        FreeBMOB(&curbr);
        if (!NewBitmap(&curpenbm, w, h)) return 0;
    }
    SetBitmap(&curpenbm, 0);
    return 1;
}

void FinishPen() {
    curpenbm.xpcol = 0;
    curpenob.op = 6;
    curpenbm.x = int16_t(-(curpenbm.w / 2));
    curpenbm.y = int16_t(-(curpenbm.h / 2));
}

int16_t RoundPen(int16_t n) {
    int16_t rx = 1, ry = 1;
    if (n != 2) {
        rx = int16_t(n >> xShft);
        if (rx < 0) rx = 0;
        ry = XtoY(rx);
        if (ry <= 1) ry = 1;
    }
    SetPenBox(int16_t(2 * rx + 1), int16_t(2 * ry + 1));
    if (!MakePenBM()) return 0;
    // A pen is solid whatever the fill type: spans go straight to the bitmap.
    DrawPen([&] {
        const HLineProc hook = gHLine;
        gHLine = DefHLine;
        FillCircle(rx, ry, rx);
        gHLine = hook;
    });
    FinishPen();
    return 1;
}

int16_t SquarePen(int16_t n) {
    int16_t w = int16_t(n >> xShft);
    if (w < 1) w = 1;
    int16_t h = XtoY(w);
    if (h < 1) h = 1;
    SetPenBox(w, h);
    if (!MakePenBM()) return 0;
    // FastBox rather than the fill types' FillBox: the pen is solid, and the
    // spare pixels right of it stay 0 so that stamping leaves them alone.
    DrawPen([] { FastBox(&curpenbm); });
    FinishPen();
    return 1;
}

int16_t DotsPen(int16_t n) {
    if (n < 1) n = 1;
    if (n > 6) n = 6;
    const int16_t s = int16_t(DotSide(n));
    SetPenBox(s, s);
    if (!MakePenBM()) return 0;
    const int16_t b = int16_t(DotRowBytes(n));
    const uint16_t buf = ExpandBits(dotbms[n - 1], uint16_t(b * s), LGRES);
    if (!buf) return 0;
    Bitmap dots;
    MakeBM(&dots, dataseg(), buf, int16_t((b << LGRES) / 2), 0, 0, s, s, kPlainRows);
    RasterOp(&dots, 0, 0, &curpenbm, 0, 0, s, s, nullptr, 0);
    platform::NearFree(buf);
    FinishPen();
    return 1;
}

int16_t OneBitPen() { return SquarePen(int16_t(1 << xShft)); }

int16_t FixPenSz(int16_t s) { return int16_t(2 * s); }

}  // namespace kalido
