#include "paint/mainmag.h"

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/cursor.h"
#include "shell/main.h"

namespace kalido {

void mClearToBg() {
    CursOff();
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, 0);
    FastBox(&mainBox);
    RestoreMode();
    PopGrDest();
    CursOn();
}

}  // namespace kalido
