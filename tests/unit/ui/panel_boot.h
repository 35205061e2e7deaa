// The program's start-up as far as the menu bar and the control panel on
// the screen, for the panel, menu and coordinate-display tests and
// benchmarks; and their state put back to how the program starts, since the
// static records outlive each machine.
#pragma once

#include <cstdint>

#include "tests/unit/paint/paint_boot.h"
#include "ui/ctrpan.h"
#include "ui/dispnum.h"
#include "ui/menbox.h"
#include "ui/menus.h"
#include "ui/pdmenu.h"

namespace kalido::paneltest {

// The bar's and the menu's records as the program starts with them, taken
// before any test shows them.
struct MenuRecords {
    MenuBox bar = mastmb, menu = pdmb;
    MIMarquee barItem = mastmn, menuItem = pdmn;
};
inline const MenuRecords& Pristine() {
    static const MenuRecords records;
    return records;
}

inline void ForgetPanelState() {
    const MenuRecords& r = Pristine();
    mastmb = r.bar;
    pdmb = r.menu;
    mastmn = r.barItem;
    pdmn = r.menuItem;
    cpShowing = 0;
    cpPen = 0;
    curPenIdx = -1;
    activity = 0;
    actBut = 128;
    cpBut = 0;
    cpIdx = -1;
    cpHalf = 0;
    pdCur = -1;
    pdItem = 0;
    wLocked = 0;
    titleShowing = titleWasUp = 0;
    for (int16_t i = 0; i < 2; ++i) {
        if (prefState & (1 << i)) TogglePref(i);
    }
    shownX = shownY = 0;
}

// On a fresh machine: start-up in `mode` with the menu bar and the control
// panel shown (each if asked for), pen 0, continuous freehand, colour 1 on
// 0. False if the mode was not reached.
inline bool BootPanel(const painttest::PaintMode& mode, bool bar = true, bool panel = true) {
    ForgetPanelState();
    if (!painttest::BootPaint(mode)) return false;
    if (bar) PDTogl();
    if (panel) TogGrMenu();
    return true;
}

inline void EndPanel() {
    ClearPD();
    painttest::EndPaint();
    ForgetPanelState();
}

}  // namespace kalido::paneltest
