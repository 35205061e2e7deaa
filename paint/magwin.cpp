#include "paint/magwin.h"

#include "paint/chproc.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "shell/main.h"

namespace kalido {

Window mainW;

namespace {
void PaintMain(Window*, const Box*) { MainPaint(); }
}  // namespace

void CreateMainView() {
    CreateWindow(&mainW, mainBox.x, mainBox.y, mainBox.w, mainBox.h, wfIdle | wfGrab, mainCproc,
                 mainMproc, PaintMain, 0);
    WInstall(&mainW);
}

}  // namespace kalido
