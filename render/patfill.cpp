#include "render/patfill.h"

#include "brushes/brxform.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "objects/bmob.h"
#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "shell/basics.h"

namespace kalido {

int16_t fillType = 0;
int16_t ditherN = 2048;
Box gradBox;
int16_t gradRight = 0, gradBottom = 0;
int32_t gradXStep = 0, gradYStep = 0;
int16_t spanL = 0, spanR = 0;
Box patbox;
Point patOrg;

namespace {

int16_t GradColor(int32_t v) {
    if (ditherN != 0) v += int32_t(Random(ditherN) - ditherN / 2) * 32;
    if (v < lfcurlow) v = lfcurlow;
    if (v > lfcurhigh) v = lfcurhigh;
    return highHalf(v);
}

// Row sy of the brush tiled across x ... xr, the tiles lined up with where
// the brush was picked up; copied as it is, transparent colour included.
void BrushSpan(int16_t x, int16_t y, int16_t xr) {
    if (!BrushDefined()) return;
    Bitmap* image = curbr.image;
    ZAlignBM(image);  // a Matte stamp may have left it shifted
    patbox = Box{brOrig.x, brOrig.y, image->w, image->h};
    patOrg = Point{int16_t(patbox.x + xorg), int16_t(patbox.y + yorg)};
    int16_t sx = Mod(int16_t(x - patOrg.x), patbox.w);
    const int16_t sy = Mod(int16_t(y - patOrg.y), patbox.h);
    int16_t tile = int16_t(x - sx);
    int16_t dx = x;
    int16_t len = int16_t(patbox.w - sx);
    while (dx <= xr) {
        if (tile + patbox.w - 1 > xr) len = int16_t(len - (tile + patbox.w - 1 - xr));
        RasterOp(image, sx, sy, curbm, dx, y, len, 1, nullptr, 0);
        tile = int16_t(tile + patbox.w);
        dx = tile;
        sx = 0;
        len = patbox.w;
    }
}

// Columns x ... xr of row y, each in the colour colourAt gives it, asked
// for column by column in order (the dither draws a random number each
// time); runs of one colour go out as one span, word by word, which writes
// what pixel after pixel would in every write mode.
template <typename ColourAt>
void GradientRow(int16_t x, int16_t y, int16_t xr, ColourAt colourAt) {
    const int16_t col = curcol;
    int16_t start = x;
    int16_t c = colourAt(x);
    for (int16_t i = int16_t(x + 1); i <= xr; ++i) {
        const int16_t next = colourAt(i);
        if (next == c) continue;
        SetColor(c);
        DefHLine(start, y, int16_t(i - start));
        start = i;
        c = next;
    }
    SetColor(c);
    DefHLine(start, y, int16_t(xr - start + 1));
    SetColor(col);
}

void BoxGradient(int16_t x, int16_t y, int16_t xr) {
    const bool up = cycInc == 1;
    if (fillType == 4) {
        const int32_t v = gradYStep * (up ? y - gradBox.y : gradBottom - y) + lfcurlow;
        GradientRow(x, y, xr, [v](int16_t) { return GradColor(v); });
    } else {
        GradientRow(x, y, xr, [up](int16_t i) {
            return GradColor(gradXStep * (up ? i - gradBox.x : gradRight - i) + lfcurlow);
        });
    }
}

void SpanGradient(int16_t x, int16_t y, int16_t xr) {
    const int32_t n = curhigh - curlow + 1;
    int32_t step = (n << 16) / (int32_t(spanR - spanL + 1) + 1);
    int32_t v;
    if (cycInc == 1) {
        v = int32_t(curlow) << 16;
    } else {
        v = int32_t(curhigh + 1) << 16;
        step = -step;
    }
    v += step * (x - spanL);
    GradientRow(x, y, xr, [&v, step](int16_t) {
        const int16_t c = GradColor(v);
        v += step;
        return c;
    });
}

}  // namespace

void SetFillType(int16_t t) { fillType = t; }

void SetGradBox(const Box* box) {
    if (fillType == 0) return;
    gradBox = *box;
    if (gradBox.w < 1) gradBox.w = 1;
    if (gradBox.h < 1) gradBox.h = 1;
    gradRight = int16_t(gradBox.x + gradBox.w - 1);
    gradBottom = int16_t(gradBox.y + gradBox.h - 1);
    const int32_t n = curhigh - curlow + 1;
    gradXStep = (n << 16) / gradBox.w;
    gradYStep = (n << 16) / gradBox.h;
}

void VSetGradBox(const Box* box) {
    const Box b{int16_t(box->x + xorg), int16_t(box->y + yorg), box->w, box->h};
    SetGradBox(&b);
}

void PatHLine(int16_t x, int16_t y, int16_t w) {
    if (y < clipBox.y || y > clymax) return;
    int16_t xr = int16_t(x + w - 1);
    spanL = x;
    spanR = xr;
    if (x < clipBox.x) x = clipBox.x;
    if (xr > clxmax) xr = clxmax;
    if (x > xr) return;
    if (fillType == 0 || !Painting) {
        NormHLine(x, y, xr);
    } else if (fillType == 2) {
        BrushSpan(x, y, xr);
    } else if (!curCyc) {
        NormHLine(x, y, xr);
    } else if (fillType == 5) {
        SpanGradient(x, y, xr);
    } else {
        BoxGradient(x, y, xr);
    }
}

void NormHLine(int16_t x, int16_t y, int16_t xr) { DefHLine(x, y, int16_t(xr - x + 1)); }

void PatFromBrush() {}

}  // namespace kalido
