#include "paint/airbrush.h"

#include "graphics/gr.h"
#include "paint/magops.h"
#include "paint/modes.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "shell/gconfig.h"

namespace kalido {

int16_t abRadius = 24, abDiam = 48, abRadSq = 576;

namespace {

Point airPt;

void AirStampSym() { mDispOB(airPt.x, airPt.y); }

// One spray dot, with its symmetric copies.
void AirDot(int16_t x, int16_t y) {
    if (symON) {
        abortFlag = 0;
        airPt = Point{x, y};
        SymDo(1, &airPt, AirStampSym);
    } else {
        mDispOB(x, y);
    }
}

}  // namespace

void SetAirBRad(int16_t r) {
    // Past 181 the square no longer fits a word, and the spray would wait
    // for ever for a dot the generator cannot give.
    if (r < 2) r = 2;
    if (r > kMaxABRadius) r = kMaxABRadius;
    abRadius = r;
    abDiam = int16_t(2 * r);
    abRadSq = int16_t(r * r);
}

void ChgABRadius(int16_t d) { SetAirBRad(int16_t(abRadius + d)); }

void AirSpray(int16_t x, int16_t y, PointProc proc) {
    int32_t dx, dy, t;
    do {
        dx = Random(abDiam) - abRadius;
        dy = Random(abDiam) - abRadius;
        t = (int32_t(Random(abRadSq)) + Random(abRadSq)) / 2;
    } while (dx * dx + dy * dy >= t);
    proc(int16_t(x + (dx >> xShft)), int16_t(y + (dy >> yShft)));
}

void IMAirBrush(int16_t) { IModeProcs(obmv, obmv, obclr, AirDo, NOOP, AirDo, NOOP, NOOP); }

void AirDo() {
    AirSpray(pnts[0].x, pnts[0].y, AirDot);
    CycPaint();
}

}  // namespace kalido
