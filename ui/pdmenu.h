// The menu bar along the top of the screen and its pull-down menus: the
// registry of the six menus, opening and closing a menu under the pointer
// or from the keyboard, the lock window that catches a release outside an
// open menu, and the check marks of entries.
#pragma once

#include <cstdint>

#include "ui/menbox.h"
#include "ui/window.h"

namespace kalido {

struct Bitmap;

constexpr int16_t kNumMenus = 6;
constexpr int16_t kTitleH = 11;  // lines the bar takes from the paint area

// One menu: what carries out entry i, its entries, and the entry to light
// when it opens (null: none).
using PDHandler = void (*)(int16_t i);
struct PDReg {
    PDHandler handler = nullptr;
    const char* const* entries = nullptr;
    int16_t count = 0;
    int16_t (*current)() = nullptr;
};
extern const char* pdTitles[kNumMenus];
extern PDReg pdRegs[kNumMenus];

// The bar and the drop-down, one marquee each.
extern MenuBox mastmb, pdmb;
extern MIMarquee mastmn, pdmn;
// The lock window over paint area and panel while a menu is open, and the
// inert window over the coordinate display.
extern Window nullW, xyW;

extern int16_t pdCur;         // the open menu, -1 none
extern int16_t pdItem;        // the entry chosen from the keyboard
extern int16_t wLocked;       // nullW is installed
extern int16_t titleShowing;  // the bar is shown
extern int16_t titleWasUp;    // the bar was shown when keyboard navigation began

// Registers menu `index`.
void PdReg(int16_t index, const char* title, PDHandler handler, const char* const* entries,
           int16_t count, int16_t (*current)());
// Shows / hides the bar, the paint area giving up / taking back its lines;
// neither repaints.
void PDDisp();
void PDRemove();
// Shows or hides the bar, then repaints everything.
void PDTogl();
// Opens menu i under its title (i < 0 closes the open one).
void PullDown(int16_t i);
void PullUp();
// Closes the open menu, putting back the screen beneath it.
void ClearPD();
// The width of a title cell, from the longest title and the character cell.
void FixPD();
void WLock();
void WUnLock();
// The menus from the keyboard: arrows (and H P K M) move, Enter carries
// out the entry, Escape leaves.
void DoPDKey();
// Writes "*" (on) or a space into the first character of an entry.
void SetOnChar(int16_t, char* s, int16_t on);
// Exchanges colours bg and fg in bm.
void BMXChgCol(Bitmap* bm, int16_t bg, int16_t fg);

}  // namespace kalido
