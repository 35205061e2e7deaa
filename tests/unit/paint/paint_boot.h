// The program's start-up into a display mode as far as the paint views,
// without the window manager's loop, for the painting-engine tests and
// benchmarks; and every global of the engine put back to how the program
// starts, since the memory they point into goes with each machine.
#pragma once

#include <cstdint>
#include <ostream>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "input/inpdev.h"
#include "paint/chproc.h"
#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "render/patfill.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/ctrpan.h"
#include "ui/window.h"

namespace kalido::painttest {

// A display mode by its command-line letter and its mode code.
struct PaintMode {
    const char* name;
    int16_t code;
    bool tecmar;
};
inline constexpr PaintMode kTandy{"Tandy", 9, false};
inline constexpr PaintMode kCga4{"Cga4", 0, false};
inline constexpr PaintMode kCga2{"Cga2", 3, false};
inline constexpr PaintMode kHerc{"Herc", 6, false};
inline constexpr PaintMode kTec320{"Tec320", 4, true};
inline constexpr PaintMode kTec640{"Tec640", 5, true};
inline constexpr PaintMode kPaintModes[] = {kTandy, kCga4, kCga2, kHerc, kTec320, kTec640};

inline void PrintTo(const PaintMode& m, std::ostream* os) { *os << m.name; }

// Every global of the painting engine back to how the program starts; the
// memory they point into belongs to a machine that is gone.
inline void ForgetPaintState() {
    curIMode = kNoMode;
    lastPermMode = kNoMode;
    curIMFlags = 0;
    curIMDesc = nullptr;
    goToPerm = fbOn = dnPhase = inside = everyTime = button = butwas = 0;
    usePen = fastFB = inButProc = 0;
    abortFlag = 0;
    abortOK = 1;
    abortDepth = 0;
    periodicCall = nullptr;
    tempChProc = nullptr;
    chgToMode = kNoMode;
    for (Point& p : pnts) p = Point{};
    mainW = MagW{};
    magW = MagW{};
    mainGr = MagGroup{};
    curW = &mainW;
    magOn = Painting = 0;
    chgBox = tmpChgBox = Box{};
    didType = 0;
    paintMode = 1;
    curfgcol = 1;
    curbgcol = 0;
    gridON = 0;
    SetGridXY(8, 8);
    SetGridOrg(0, 0);
    erasing = 0;
    dispCoords = 0;
    curpen = -1;
    curob = &curpenob;
    cycPntOn = multiCyc = 0;
    cycXlatTab = 0;
    cycles[0] = ColorRange{0, 2730, 1, 1, 14};
    for (int i = 1; i < 4; ++i) cycles[i] = ColorRange{0, 2730, 0, 0, 0};
    fillType = 0;
    ditherN = 2048;
    cpfgcol = -1;
    cpbgcol = 0;
    symON = 0;
    *curbr.image = Bitmap{};
    *curbr.mask = Bitmap{};
    curbr.save = Bitmap{};
    curbr.flags = 0;
    curpenbm = Bitmap{};
    curpenob.save = Bitmap{};
    curpenob.flags = 0;
    cursob = BMOB{};
    cursbm = cursmbm = Bitmap{};
    actCurs = nullptr;
    cursHide = 0;
    stopFlag = 0;
    gHLine = DefHLine;
    mouseLeft = mouseRight = mouseUp = mouseDown = 0;
    mousePgLeft = mousePgRight = mousePgUp = mousePgDown = 0;
}

// On a fresh machine: start-up in `mode` up to the paint views, pen 0,
// continuous freehand, colour 1 on 0. False if the mode was not reached.
inline bool BootPaint(const PaintMode& mode) {
    ForgetPaintState();
    MAXSEG = 0xFFFF;
    curGrMode = 10;
    LGRES = -1;
    haveTec = mode.tecmar;
    highMem = 0;
    datseg = dataseg();
    SetInDev(3);
    if (DosMem(mode.code) != 0) return false;
    ChgGrMode(mode.code);
    if (curGrMode != mode.code) return false;
    ismouse();
    FixMouse();
    SetBitmap(&hidbm, 0);
    MakeWindows();
    NewIMode(2);
    SelPen(0);
    gHLine = PatHLine;
    SetCycPaint();
    return true;
}

// Gives back what the objects hold while the machine still exists.
inline void EndPaint() {
    FreeBMOB(&curbr);
    FreeBMOB(&curpenob);
    FreeBMOB(&cursob);
    BMOBEnd();
    FreeCycTable();
    ForgetPaintState();
}

}  // namespace kalido::painttest
