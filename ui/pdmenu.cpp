#include "ui/pdmenu.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap.h"
#include "objects/cursor.h"
#include "paint/chproc.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/text.h"

namespace kalido {

namespace {

constexpr int16_t kMenuTop = 10;  // a menu overlaps the bar's last line
constexpr int16_t kEntryH = 11;
constexpr int16_t kEsc = 27, kEnter = 13;
// Scan codes of the arrows, and the capitals with the same codes: the
// comparison cannot tell them apart.
constexpr int16_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;

Bitmap pdsavebm;  // the screen under the open menu

void mastProc(MIMarquee*, int16_t i, int16_t code, int16_t, int16_t);
void pdProc(MIMarquee* item, int16_t i, int16_t code, int16_t, int16_t);

// The inert coordinate window's procedures. A release there still closes
// a menu the pointer slid off the bar with: nothing else would.
void NoKey(Window*, int16_t, int16_t) {}
int16_t xyMproc(Window*, int16_t ev, int16_t, int16_t, int16_t) {
    if (ev == evUp) PullUp();
    return 0;
}
void NoPaint(Window*, const Box*) {}

// Keys over the bar act as over the picture, but not while a menu is open:
// what they drew would vanish under the screen the menu puts back.
void BarKey(Window* w, int16_t key, int16_t buttons) {
    if (pdCur < 0) mainCproc(w, key, buttons);
}

// The titles take only the left of the bar; a release on the rest of it
// closes the open menu as a release on a title does, or the menu would
// stay up and swallow the next stroke.
int16_t BarMproc(Window* w, int16_t ev, int16_t but, int16_t x, int16_t y) {
    const int16_t r = MBMouseDo(w, ev, but, x, y);
    if (ev == evUp && pdCur >= 0) {
        PullUp();
        CursShow();
    }
    return r;
}

int16_t nullmProc(Window*, int16_t ev, int16_t, int16_t x, int16_t y) {
    WCursMv(x, y);
    if (ev == evUp) PullUp();
    return 0;
}

}  // namespace

const char* pdTitles[kNumMenus] = {};
PDReg pdRegs[kNumMenus];

MIMarquee mastmn({0, 0, 320, kTitleH}, pdTitles, kNumMenus, 0, 0, 0, mastProc);
MenuBox mastmb({0, 0, 321, kTitleH}, &mastmn, BarKey);
MIMarquee pdmn({0, 0, 80, 0}, nullptr, 0, 1, 0, 0, pdProc);
MenuBox pdmb({0, kMenuTop, 80, 0}, &pdmn, BarKey);
Window nullW, xyW;

int16_t pdCur = -1;
int16_t pdItem = 0;
int16_t wLocked = 0;
int16_t titleShowing = 0;
int16_t titleWasUp = 0;

namespace {

// Sliding along the bar with the button held switches menus; a release
// on the bar closes the menu without an action.
void mastProc(MIMarquee*, int16_t i, int16_t code, int16_t, int16_t) {
    if (code == evPick && i != -1) {
        PullDown(i);
    } else if (code == evUp) {
        PullUp();
        CursShow();
    }
}

void pdProc(MIMarquee* item, int16_t i, int16_t code, int16_t, int16_t) {
    if (code == evUp) {
        const int16_t m = pdCur;
        PullUp();
        if (m >= 0 && pdRegs[m].handler) pdRegs[m].handler(i);
    } else {
        MarOn(item, i);
    }
}

// Entry i of the open menu alone lit.
void LightEntry(int16_t i) {
    pdItem = i;
    MarOn(&pdmn, i);
}

void Reopen(int16_t menu) {
    PullUp();
    PullDown(menu);
    LightEntry(0);
}

}  // namespace

void PdReg(int16_t index, const char* title, PDHandler handler, const char* const* entries,
           int16_t count, int16_t (*current)()) {
    if (index < 0 || index >= kNumMenus) return;
    pdTitles[index] = title;
    pdRegs[index] = PDReg{handler, entries, count, current};
}

void PDDisp() {
    if (titleShowing) return;
    SaveForUndo();
    DisableAbort();
    MBInstal(&mastmb);
    mastmb.mproc = BarMproc;
    // The pointer slides off the bar into a menu.
    mastmb.flags = int16_t(mastmb.flags & ~wfGrab);
    FixPD();
    mainBox.y = kTitleH;
    mainBox.h = int16_t(mainBox.h - kTitleH);
    // The picture stays where it is on the screen; the bar covers its top.
    mainW.scrollY = int16_t(mainW.scrollY + kTitleH);
    titleShowing = 1;
    CreateWindow(&xyW, int16_t(534 >> xShft), 2, 125, NHIGH > 340 ? 5 : 7, wfGrab | wfCursor, NoKey,
                 xyMproc, NoPaint, 0);
    WInstall(&xyW);
    FixLayout();
    // The magnified view copies the main view from the screen: what it
    // shows may not lie under the bar.
    FixMag();
    EnableAbort();
}

void PDRemove() {
    if (!titleShowing) return;
    ClearPD();
    SaveForUndo();
    MBRemove(&mastmb);
    mainBox.y = 0;
    mainBox.h = int16_t(mainBox.h + kTitleH);
    mainW.scrollY = int16_t(mainW.scrollY - kTitleH);
    titleShowing = 0;
    WDelete(&xyW);
    FixLayout();
    FixMag();
}

void PDTogl() {
    if (titleShowing) {
        PDRemove();
    } else {
        PDDisp();
    }
    RepaintScreen();
}

void FixPD() {
    int16_t longest = 0;
    for (const char* t : pdTitles) {
        if (t) longest = std::max(longest, int16_t(std::strlen(t)));
    }
    const int16_t c = CharWidth();
    mastmn.entW = int16_t(c / 2 + longest * c);
    // Already in screen pixels: no later rescaling may touch the cell width.
    mastmb.res = NWIDE;
    // A screen wider than the layouts' 640 still has the bar right across.
    if (mastmb.box.w < NWIDE + 1) mastmb.box.w = int16_t(NWIDE + 1);
}

void PullDown(int16_t i) {
    if (i < 0 || i >= kNumMenus) {
        ClearPD();
        return;
    }
    DisableAbort();
    CursOff();
    if (i != pdCur) {
        ClearPD();
        MarOn(&mastmn, i);
        WLock();
        const PDReg& reg = pdRegs[i];
        int16_t longest = 0;
        for (int16_t k = 0; reg.entries && k < reg.count && reg.entries[k]; ++k) {
            longest = std::max(longest, int16_t(std::strlen(reg.entries[k])));
        }
        const int16_t w = int16_t(CharWidth() * (longest + 1));
        const int16_t h = int16_t(kEntryH * reg.count);
        const int16_t x = std::min(int16_t(i * mastmn.entW), int16_t(NWIDE - w));
        pdmb.box = Box{x, kMenuTop, w, h};
        pdmb.res = NWIDE;
        pdmn.box = Box{0, 0, w, h};
        pdmn.strs = reg.entries;
        pdmn.n = reg.count;
        pdmn.sel = -1;
        pdmn.lastHit = -1;
        pdsavebm = Bitmap{};
        // Without memory for the screen beneath no menu is shown; the title
        // stays lit and the lock in place until the release closes them.
        if (SaveScrRect(&pdsavebm, &pdmb.box)) {
            MBInstal(&pdmb);
            MBPaintItem(&pdmn);
            if (reg.current) MarOn(&pdmn, reg.current());
            // Dragging out of the menu passes the pointer to what lies beneath.
            pdmb.flags = int16_t(pdmb.flags & ~wfGrab);
        }
    }
    pdCur = i;
    CursOn();
    EnableAbort();
}

void PullUp() { PullDown(-1); }

void ClearPD() {
    if (pdCur == -1) return;
    MarOff(&mastmn);
    WUnLock();
    CursOff();
    RestScrRect(&pdsavebm);
    pdsavebm = Bitmap{};
    MBRemove(&pdmb);
    pdCur = -1;
    CursOn();
}

void WLock() {
    if (wLocked) return;
    CreateWindow(&nullW, 0, mainBox.y, NWIDE, NHIGH, 0, nullptr, nullmProc, nullptr, 0);
    WInstall(&nullW);
    wLocked = 1;
}

void WUnLock() {
    if (!wLocked) return;
    WRemove(&nullW);
    wLocked = 0;
}

void DoPDKey() {
    titleWasUp = titleShowing;
    if (!titleShowing) PDTogl();
    Reopen(0);
    for (;;) {
        int16_t c = getch();
        if (c == 0) c = GETSPECH();
        switch (c) {
        case kEsc:
            PullUp();
            return;
        case kEnter: {
            const int16_t m = pdCur;
            PullUp();
            if (!titleWasUp) PDTogl();
            if (m >= 0 && pdRegs[m].handler) pdRegs[m].handler(pdItem);
            return;
        }
        case kUp:
            if (pdItem > 0) LightEntry(int16_t(pdItem - 1));
            break;
        case kDown:
            if (pdCur >= 0 && pdItem < pdRegs[pdCur].count - 1) LightEntry(int16_t(pdItem + 1));
            break;
        case kLeft:
            if (pdCur > 0) Reopen(int16_t(pdCur - 1));
            break;
        case kRight:
            if (pdCur >= 0 && pdCur < kNumMenus - 1) Reopen(int16_t(pdCur + 1));
            break;
        default: break;
        }
    }
}

void SetOnChar(int16_t, char* s, int16_t on) {
    if (s && *s) s[0] = on ? '*' : ' ';
}

void BMXChgCol(Bitmap* bm, int16_t bg, int16_t fg) {
    const int16_t from[2] = {bg, fg};
    const int16_t to[2] = {fg, bg};
    BMChgCol(bm, 2, from, to);
}

}  // namespace kalido
