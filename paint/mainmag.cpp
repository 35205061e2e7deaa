#include "paint/mainmag.h"

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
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

void MainPaint() {
    CursOff();
    RasterOp(&hidbm, mainBox.x, mainBox.y, &pcbm, mainBox.x, mainBox.y, mainBox.w, mainBox.h, &mainBox, 0);
    CursOn();
}

void UnDisplay() { MainPaint(); }

}  // namespace kalido
