/*
 * Keeps the last coordinate pair and draws it as two three-character numbers in the menu bar. Each
 * number is formatted as a magnitude, padded with an optional sign, then painted on the screen
 * bitmap with the cursor hidden.
 */
#include "ui/dispnum.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/cursor.h"
#include "paint/paintw.h"
#include "shell/gconfig.h"
#include "ui/pdmenu.h"
#include "ui/text.h"

namespace kalido {

int16_t shownX = 0, shownY = 0;

namespace {

constexpr int16_t kFieldChars = 3;
constexpr int16_t kTop = 2, kHeight = 7;
constexpr int16_t kMaxWidth = 15;

int16_t FirstX() { return int16_t(535 >> xShft); }
int16_t SecondX() { return int16_t(595 >> xShft); }

}  // namespace

void DispXY(int16_t x, int16_t y) {
    if (x == shownX && y == shownY) return;
    // Stored even while the bar is hidden, so that a later RefreshXY draws the latest pair.
    shownX = x;
    shownY = y;
    RefreshXY();
}

void RefreshXY() {
    if (!titleShowing) return;
    DispNum(shownX, FirstX(), kTop, kFieldChars);
    DispNum(shownY, SecondX(), kTop, kFieldChars);
}

void ClearXY() {
    if (!titleShowing) return;
    const int16_t x = int16_t(534 >> xShft);
    const Box area{x, kTop, int16_t(NWIDE - x), kHeight};
    CursOff();
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, -1);
    FastBox(&area);
    RestoreMode();
    PopGrDest();
    CursOn();
}

void DispNum(int16_t value, int16_t x, int16_t y, int16_t width) {
    // The upper limit leaves room in field for the NUL; the lower one keeps a negative width from
    // becoming a huge size in strpad.
    width = std::clamp<int16_t>(width, 0, kMaxWidth);
    char digits[12], field[kMaxWidth + 1];
    // In int: the magnitude of -32768 does not fit 16 bits.
    std::snprintf(digits, sizeof digits, "%0d", std::abs(int(value)));
    // In three characters -5 becomes " -5", while -123 becomes "123", with no blank left for the
    // sign.
    strpad(digits, field, width, value < 0);
    DispS(field, x, y);
}

int16_t strpad(const char* source, char* target, int16_t width, int16_t negative) {
    const int16_t n = int16_t(std::min<size_t>(size_t(width), std::strlen(source)));
    const int16_t pad = int16_t(width - n);
    std::memcpy(target + pad, source, size_t(n));
    target[width] = 0;
    // The blanks go in before the sign, which replaces the last of them.
    std::memset(target, ' ', size_t(pad));
    if (negative && pad > 0) target[pad - 1] = '-';
    return pad;
}

void DispS(const char* s, int16_t x, int16_t y) {
    CursOff();
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, 0);
    // Each cell white behind its black character.
    const int16_t bg = curbgcol;
    curbgcol = -1;
    DispStr(s, x, y);
    curbgcol = bg;
    RestoreMode();
    PopGrDest();
    CursOn();
}

}  // namespace kalido
