#include "paint/modes.h"

#include "objects/cursor.h"
#include "ui/window.h"

namespace kalido {

int16_t inside = 0;
int16_t abortFlag = 0;

int16_t CheckAbort() { return 0; }

int16_t mainMproc(Window*, int16_t code, int16_t, int16_t x, int16_t y) {
    switch (code) {
    case evEnter:
        inside = 1;
        CursOff();
        ResetCursor();
        WCursMv(x, y);
        CursShow();
        break;
    case evLeave:
        SetCursor(1);
        inside = 0;
        break;
    default:
        WCursMv(x, y);
        break;
    }
    return 0;
}

}  // namespace kalido
