/*
 * Supplies the contents of the six bar menus and carries out the entry picked. PDInit hands each
 * entry table to PdReg with its handler, and the menu code later calls that handler with the index
 * of the chosen entry, so a string's position in its table is its case number in the handler's
 * switch. Ticks are the first characters of writable strings, rewritten in place by UpdtModeMenu
 * and TogglePref.
 */
#include "ui/menus.h"

#include <cstddef>

#include "brushes/brxform.h"
#include "brushes/spare.h"
#include "files/iomenu.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/chproc.h"
#include "paint/curbrush.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "palette/ccycle.h"
#include "palette/cpalette.h"
#include "palette/tpalette.h"
#include "print/print.h"
#include "shell/gconfig.h"
#include "ui/dispnum.h"
#include "ui/pdmenu.h"
#include "ui/setreq.h"
#include "ui/window.h"

namespace kalido {

// Starts with both bits clear, matching the blank tick column in prefStrs.
int16_t prefState = 0;

namespace {

// The underscore rows count as entries: they take indexes 3 and 7, which dofile leaves to its
// default case. Inserting a row shifts every later case.
const char* const fileEntries[] = {
    "About Kalido I...", "Pictures...", "Brushes...",          "___________________",
    "Choose Printer...", "Print Page Setup...", "Print", "___________________", "Quit",
};
const char* const pictEntries[] = {"Swap Pages   (j)", "Copy to Spare Page", "Delete this Page"};
// The first character of a Mode or Pref entry is its tick.
char modeStrs[5][18] = {"  Matte      (F1)", "  Color      (F2)", "  Replace    (F3)",
                        "  Cycle      (F4)", "  MultiCycle (F5)"};
const char* const modeEntries[] = {modeStrs[0], modeStrs[1], modeStrs[2], modeStrs[3], modeStrs[4]};
// The paint mode of each Mode entry.
const uint8_t modeOfEntry[5] = {0, 1, 2, 3, 4};
const char* const brushEntries[] = {
    "Flip Horiz (x)", "Flip Vert  (y)", "Rotate90   (z)", "Stretch    (Z)", "Halve      (h)",
    "Double     (H)", "Rotate",         "Bend Horiz",     "Bend Vert",      "Shear",
};
const char* const colorEntries[] = {
    "Palette...  (p)", "Cycle     (TAB)", "_______________", "BG --> FG Pict",
    "BG <-> FG Pict",  "_______________", "BG --> FG Brush", "BG <-> FG Brush",
};
char prefStrs[2][10] = {"  Fast FB", "  Coords"};
const char* const prefEntries[] = {prefStrs[0], prefStrs[1]};

// Takes the count from the array type, so a registered count follows its table: fileEntries gives
// 9.
template <std::size_t N>
constexpr int16_t Count(const char* const (&)[N]) {
    return int16_t(N);
}

// The palette requester of the display mode, if it has one.
void PaletteOfMode() {
    if (curGrMode == 0) {
        ToglCPaletteMenu();
    } else if (curGrMode == 4 || curGrMode == 9) {
        ToglPaletteMenu();
    }
}

}  // namespace

void PDInit() {
    PdReg(0, "File", dofile, fileEntries, Count(fileEntries), nullptr);
    PdReg(1, "Pict", dopict, pictEntries, Count(pictEntries), nullptr);
    PdReg(2, "Mode", domode, modeEntries, Count(modeEntries), nullptr);
    PdReg(3, "Brush", dobrush, brushEntries, Count(brushEntries), nullptr);
    PdReg(4, "Color", docolor, colorEntries, Count(colorEntries), nullptr);
    PdReg(5, "Pref", doprefs, prefEntries, Count(prefEntries), nullptr);
    UpdtModeMenu(paintMode);
}

void dofile(int16_t i) {
    // Does nothing if the menu is already closed. An open one must go first, because closing puts
    // back the saved screen over whatever the action drew.
    PullUp();
    CursOff();
    switch (i) {
    case 0: About(); break;
    case 1:
        BrOrPic = 1;
        ToglIOMenu();
        break;
    case 2:
        BrOrPic = 0;
        ToglIOMenu();
        break;
    case 4: ToglPrMenu(); break;
    case 5: PageSetup(); break;
    case 6: Print(); break;
    case 8: WStop(); break;
    default: break;
    }
    // Pairs with CursOff above; a case that returned early would skip it.
    CursOn();
}

void dopict(int16_t i) {
    PullUp();
    CursOff();
    switch (i) {
    case 0: SwapSpare(); break;
    case 1: CopyToSpare(); break;
    case 2: DeletePage(); break;
    default: break;
    }
    CursOn();
}

void domode(int16_t i) {
    PullUp();
    // The index can be -1 when the button is released over no entry, and it subscripts modeOfEntry
    // here.
    if (i >= 0 && i < Count(modeEntries)) SetPaintMode(modeOfEntry[i]);
}

void dobrush(int16_t i) {
    PullUp();
    switch (i) {
    case 0: BrFlipX(); break;
    case 1: BrFlipY(); break;
    case 2: BrRot90(); break;
    case 3: NewIMode(20); break;
    case 4: BrHalf(); break;
    case 5: BrDubl(); break;
    case 6: NewIMode(21); break;
    case 7: NewIMode(30); break;
    case 8: NewIMode(31); break;
    case 9: NewIMode(22); break;
    default: break;
    }
}

void docolor(int16_t i) {
    PullUp();
    // With curfgcol at nColors or above, both picture remappings are skipped.
    const bool realColour = curfgcol < nColors;
    switch (i) {
    case 0: PaletteOfMode(); break;
    case 1:
        if (curGrMode == 9) TogColCyc();
        break;
    case 3:
        if (realColour) PicBGtoFG();
        break;
    case 4:
        if (realColour) PicBGxFG();
        break;
    case 6:
        if (OkToMapBrushCols()) {
            const int16_t from = curbgcol, to = curfgcol;
            BMChgCol(curbr.image, 1, &from, &to);
        }
        break;
    case 7:
        // Exchanges both colours in one call; two one-way changes in a row would merge them into
        // one.
        if (OkToMapBrushCols()) BMXChgCol(curbr.image, curbgcol, curfgcol);
        break;
    default: break;
    }
}

void doprefs(int16_t i) {
    PullUp();
    switch (i) {
    case 0:
        // Toggles before fastFB is read back from the bit: from the initial 0, a call with 0 turns
        // Fast FB on.
        TogglePref(0);
        fastFB = int16_t(prefState & 1);
        FixUsePen();
        break;
    case 1:
        TogglePref(1);
        dispCoords = int16_t((prefState >> 1) & 1);
        if (dispCoords) {
            ClearAngs();
        } else {
            ClearXY();
        }
        break;
    default: break;
    }
}

void UpdtModeMenu(int16_t m) {
    // Every entry is rewritten, so the old tick goes; an m matching no entry leaves none ticked.
    for (int16_t k = 0; k < Count(modeEntries); ++k) SetOnChar(0, modeStrs[k], modeOfEntry[k] == m);
}

void TogglePref(int16_t i) {
    if (i < 0 || i >= Count(prefEntries)) return;
    // With prefState 1, i = 1 gives 3, and a second call gives 1 again.
    prefState = int16_t(prefState ^ (1 << i));
    SetOnChar(0, prefStrs[i], (prefState >> i) & 1);
}

// The image test also keeps docolor from passing on a null bitmap.
int16_t OkToMapBrushCols() { return curpen == -1 && curfgcol < nColors && curbr.image; }

}  // namespace kalido
