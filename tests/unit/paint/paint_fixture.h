// What the painting-engine tests share: a fresh machine taken through the
// program's own start-up into a display mode (the views, pen 0, continuous
// freehand), events sent to the paint view's mouse procedure the way the
// window manager sends them, and the screen and the picture read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "input/inpdev.h"
#include "input/mmouse.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/chproc.h"
#include "paint/curbrush.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "platform/machine.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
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

class PaintTest : public ::testing::Test {
protected:
    ~PaintTest() override {
        if (!machine_) return;
        FreeBMOB(&curbr);
        FreeBMOB(&curpenob);
        FreeBMOB(&cursob);
        BMOBEnd();
        FreeCycTable();
        ForgetPaintState();
    }

    // The program's start-up in display mode `mode`, as far as it reaches
    // the paint views: pen 0, continuous freehand, colour 1 on 0, the
    // pointer in the main view at (x, y).
    void Boot(const PaintMode& mode = kTandy, int16_t x = 160, int16_t y = 100) {
        mode_ = mode;
        machine_ = std::make_unique<platform::Machine>(platform::Config{}, nullptr);
        ForgetPaintState();
        MAXSEG = 0xFFFF;
        curGrMode = 10;
        LGRES = -1;
        haveTec = mode.tecmar;
        highMem = 0;
        datseg = dataseg();
        SetInDev(3);
        ASSERT_EQ(DosMem(mode.code), 0);
        ChgGrMode(mode.code);
        ASSERT_EQ(curGrMode, mode.code);
        ismouse();
        FixMouse();
        SetBitmap(&hidbm, 0);
        MakeWindows();
        NewIMode(2);
        SelPen(0);
        gHLine = PatHLine;
        SetCycPaint();
        msW = &mainW;
        mouseX = x;
        mouseY = y;
        Send(evEnter, 0, x, y);
        // The pointer's image stays off the screen: the tests read it.
        CursOff();
    }

    // One event to the main view (or the view given) at screen (x, y).
    void Send(int16_t ev, int16_t but, int16_t x, int16_t y, MagW* w = &mainW) {
        msW = w;
        mouseX = x;
        mouseY = y;
        // The mouse driver agrees, for the procedures that read it again.
        MSSETCURSOR(x, y);
        machine_->mouse().SetButtons(uint8_t(but));
        mainMproc(w, ev, but, int16_t(x - w->box.x), int16_t(y - w->box.y));
    }
    void Move(int16_t x, int16_t y, int16_t but = 0) { Send(evMove, but, x, y); }
    void Press(int16_t x, int16_t y, int16_t but = 1) {
        Move(x, y);
        Send(evDown, but, x, y);
    }
    void Release(int16_t x, int16_t y) { Send(evUp, 0, x, y); }
    void Drag(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t but = 1) {
        Press(x0, y0, but);
        Move(x1, y1, but);
        Release(x1, y1);
    }
    // A key typed over the main view.
    void Key(int16_t ch) { mainCproc(&mainW, ch, 0); }

    int Screen(int16_t x, int16_t y) const { return BMReadPix(&pcbm, x, y); }
    int Picture(int16_t x, int16_t y) const { return BMReadPix(&hidbm, x, y); }
    // Pixels of colour c on screen row y from x0 to x1.
    int CountOnRow(int16_t y, int16_t x0, int16_t x1, int c) const {
        int n = 0;
        for (int16_t x = x0; x <= x1; ++x) n += Screen(x, y) == c;
        return n;
    }

    std::unique_ptr<platform::Machine> machine_;
    PaintMode mode_ = kTandy;
};

}  // namespace kalido::painttest
