#include "ui/pdmenu.h"

#include "graphics/bitmap.h"

namespace kalido {

int16_t titleShowing = 0;

void UpdtModeMenu(int16_t) {}

void DoPDKey() {}

void PDTogl() {}

void doprefs(int16_t) {}

void BMXChgCol(Bitmap* bm, int16_t bg, int16_t fg) {
    const int16_t from[2] = {bg, fg};
    const int16_t to[2] = {fg, bg};
    BMChgCol(bm, 2, from, to);
}

}  // namespace kalido
