/*
 * Turns a display mode's letter into screen geometry and says where the things to click lie.
 * LayoutOf picks a row of a constant table, and that row's methods work out rectangles in screen
 * pixels; whether the bar and the control panel are shown comes in as arguments, because the table
 * holds no such state. The functions at the end return fixed descriptions of boxes in 320-wide
 * units, which must go through On, ItemOn or Side before a click can be aimed. Nothing changes
 * once built, so the pointers and references handed out stay good while the program runs.
 */
#include "tests/soak/layout.h"

#include <algorithm>

namespace soak {

namespace {

// Entries of each menu, and the longest entry's characters (a menu is one
// character wider than that).
constexpr int kEntries[kNumMenus] = {9, 3, 5, 10, 8, 2};
constexpr int kLongest[kNumMenus] = {19, 18, 17, 14, 15, 9};
// Separators take a full entry's height too: the File menu's nine entries cover 99 lines, 10 to
// 108.
constexpr int kEntryH = 11;
constexpr int kMenuTop = 10;

// The rows are filled by position, so a new field in Layout needs its column at the same place
// here. Both heights in the act column divide by the nine rows of tool cells without a remainder:
// 108 / 9 = 12 and 216 / 9 = 24.
const Layout kLayouts[] = {
    // mode   w    h   sx ch  panel pen  act dsp rows colours palette            cycling
    {'t', 320, 200, 1, 8, 24, 20, 108, 12, 8, 16, PaletteKind::Registers, true},
    {'c', 320, 200, 1, 8, 24, 20, 108, 12, 8, 4, PaletteKind::Cga, false},
    {'b', 640, 200, 2, 16, 48, 20, 108, 12, 12, 2, PaletteKind::None, false},
    {'h', 720, 348, 2, 8, 48, 40, 216, 24, 8, 2, PaletteKind::None, false},
    {'x', 320, 200, 1, 8, 24, 20, 108, 12, 8, 16, PaletteKind::Registers, false},
    {'w', 640, 200, 2, 8, 48, 20, 108, 12, 8, 16, PaletteKind::None, false},
};

}  // namespace

// The result points into the table, so callers neither free nor copy it. The null for an unknown
// letter doubles as the test for a valid mode.
const Layout* LayoutOf(char mode) {
    for (const Layout& l : kLayouts) {
        if (l.mode == mode) return &l;
    }
    return nullptr;
}

const std::vector<char>& AllModes() {
    static const std::vector<char> modes = {'t', 'c', 'b', 'h', 'x', 'w'};
    return modes;
}

// Takes just the horizontal part of the panel's box: the top comes from the bar and the height
// runs to the bottom of the screen. The 200 lines written in the side panels therefore don't limit
// them on the 348-line screen.
Rect Layout::Side(const Panel& p, bool bar) const {
    const int top = bar ? kBarH : 0;
    return Rect{p.box.x * sx, top, p.box.w * sx, height - top};
}

// Each title is five and a half characters wide: 44 pixels with 8-pixel characters, so menu 2
// starts at 88.
Rect Layout::Title(int menu) const {
    const int w = char_w / 2 + 5 * char_w;
    return Rect{menu * w, 0, w, kBarH};
}

// A menu number out of range has no entries. Entry and Title make no such check, so the number
// must be good before they are called.
int Layout::MenuEntries(int menu) const { return menu >= 0 && menu < kNumMenus ? kEntries[menu] : 0; }

// Separators count as entries in the numbering, which is why Quit is entry 8 of the File menu and
// not 6.
bool Layout::Separator(int menu, int entry) const {
    return (menu == 0 && (entry == 3 || entry == 7)) || (menu == 4 && (entry == 2 || entry == 5));
}

// A menu opens under its title, moved left if it would pass the right edge. Menu 4 at 320 pixels
// is 8 * 16 = 128 wide; its title starts at 176 and the limit is 320 - 128 = 192, so it stays at
// 176.
Rect Layout::Entry(int menu, int entry) const {
    const int w = char_w * (kLongest[menu] + 1);
    const int x = std::min(menu * Title(0).w, width - w);
    return Rect{x, kMenuTop + entry * kEntryH, w, kEntryH};
}

// Cells are numbered along the rows, even ones on the left. Cell 17 in mode t with the bar shown
// is in the right column of row 8: x = 296 + 12 = 308, y = 11 + 20 + 8 * 12 = 127.
Rect Layout::Cell(int c, bool bar) const {
    const int top = bar ? kBarH : 0;
    const int w = panel_w / 2, h = act_h / 9;
    return Rect{width - panel_w + (c % 2) * w, top + pen_h + (c / 2) * h, w, h};
}

Rect Layout::Pens(bool bar) const { return Rect{width - panel_w, bar ? kBarH : 0, panel_w, pen_h}; }

Rect Layout::ColourDisplay(bool bar) const {
    return Rect{width - panel_w, (bar ? kBarH : 0) + pen_h + act_h, panel_w, dsp_h};
}

// The swatches get whatever height is left under the other three parts, so hiding the bar makes
// them 11 lines taller: in mode t, 49 lines with it and 60 without.
Rect Layout::Swatches(bool bar) const {
    const int y = (bar ? kBarH : 0) + pen_h + act_h + dsp_h;
    return Rect{width - panel_w, y, panel_w, height - y};
}

Rect Layout::PaintArea(bool bar, bool panel) const {
    const int top = bar ? kBarH : 0;
    return Rect{0, top, width - (panel ? panel_w : 0), height - top};
}

// Example in mode t with the panel shown: the area is 296 pixels, or 74 words of 4 pixels. The
// magnifier gets 74 - 24 - 1 = 49 words, 196 pixels, and the 6-pixel divider starts at 296 - 196 -
// 6 = 94.
Rect Layout::Divider(bool bar, bool panel) const {
    const Rect a = PaintArea(bar, panel);
    // Bits a pixel needs: 4 for 16 colours, 2 for 4, 1 for 2. A mode needs at least two colours,
    // or the division below would be by zero.
    int bits = 0;
    while ((1 << bits) < colours) ++bits;
    const int per_word = 16 / bits;
    const int words = a.w / per_word;
    // The third is rounded down before it is taken away; computing two thirds directly could give
    // a different word count and miss the divider.
    const int mag_w = (words - words / 3 - 1) * per_word;
    return Rect{a.x + a.w - mag_w - 6, a.y, 6, a.h};
}

// --- the boxes ------------------------------------------------------------------------

const Panel& FileRequester() {
    // A local static is built on the first call, and the language makes that safe when several
    // threads arrive at once, as the soak's parallel runs may.
    static const Panel p{"file requester",
                         {0, 0, 88, 200},
                         {{"drive", {3, 13, 82, 11}, Does::Field},
                          {"folder", {3, 25, 82, 11}, Does::Field},
                          {"name", {6, 37, 72, 11}, Does::Field},
                          {"Brush", {2, 50, 40, 11}, Does::Nothing},
                          {"Pict", {44, 50, 40, 11}, Does::Nothing},
                          {"Load", {4, 68, 36, 11}, Does::Acts},
                          {"Save", {46, 68, 36, 11}, Does::Acts},
                          {"Del", {4, 82, 28, 11}, Does::Acts},
                          {"Done!", {38, 82, 44, 11}, Does::Close},
                          {"list", {0, 96, 72, 88}, Does::Nothing},
                          {"scroll up", {72, 96, 16, 40}, Does::Nothing},
                          {"scroll down", {72, 142, 16, 40}, Does::Nothing}}};
    return p;
}

const Panel& PrinterPanel() {
    static const Panel p{"printer panel",
                         {0, 0, 88, 200},
                         {{"drive", {3, 13, 82, 11}, Does::Field},
                          {"folder", {3, 25, 82, 11}, Does::Field},
                          {"name", {6, 37, 72, 11}, Does::Field},
                          {"Select", {18, 68, 52, 11}, Does::Acts},
                          {"Done!", {22, 82, 44, 11}, Does::Close},
                          {"list", {0, 96, 72, 88}, Does::Nothing},
                          {"scroll up", {72, 96, 16, 40}, Does::Nothing},
                          {"scroll down", {72, 142, 16, 40}, Does::Nothing}}};
    return p;
}

const Panel& RegisterPalette() {
    // Neighbouring buttons such as R and G share a border column: R covers 4 to 17 and G begins at
    // 17. Clicks near an edge can land on either, while the centres are distinct.
    static const Panel p{"palette editor",
                         {0, 0, 100, 200},
                         {{"colours", {66, 19, 25, 82}, Does::Nothing},
                          {"range number", {4, 125, 80, 11}, Does::Nothing},
                          {"Range", {4, 110, 44, 11}, Does::Nothing},
                          {"Undo", {4, 155, 36, 11}, Does::Nothing},
                          {"Cancel", {4, 170, 52, 11}, Does::Close},
                          {"OK", {76, 170, 20, 11}, Does::Close},
                          {"R", {4, 60, 14, 11}, Does::Nothing},
                          {"G", {17, 60, 14, 11}, Does::Nothing},
                          {"B", {30, 60, 14, 11}, Does::Nothing},
                          {"I", {43, 60, 14, 11}, Does::Nothing},
                          {"Exch", {4, 80, 36, 11}, Does::Nothing},
                          {"direction", {44, 80, 14, 21}, Does::Nothing},
                          {"Copy", {4, 95, 36, 11}, Does::Nothing},
                          {"speed", {50, 140, 46, 11}, Does::Nothing},
                          {"Default", {38, 155, 60, 11}, Does::Nothing}}};
    return p;
}

const Panel& CgaPalette() {
    // Has a single way out, Done, where the register editor closes by both OK and Cancel.
    static const Panel p{"CGA palette",
                         {0, 0, 100, 200},
                         {{"Foreground", {8, 100, 84, 11}, Does::Nothing},
                          {"Background", {8, 120, 84, 11}, Does::Nothing},
                          {"bars", {38, 49, 25, 22}, Does::Nothing},
                          {"Done", {32, 170, 36, 11}, Does::Close}}};
    return p;
}

const Panel& FillBox() {
    static const Panel p{"fill type",
                         {120, 30, 155, 120},
                         {{"Palette", {4, 20, 60, 11}, Does::Nothing},
                          {"Brush", {104, 20, 45, 11}, Does::Nothing},
                          {"vertical", {80, 40, 20, 20}, Does::Nothing},
                          {"horizontal", {105, 40, 20, 20}, Does::Nothing},
                          {"span", {130, 40, 20, 20}, Does::Nothing},
                          {"dither", {89, 65, 50, 11}, Does::Nothing},
                          {"Accept", {98, 100, 52, 11}, Does::Accept},
                          {"Cancel", {4, 100, 52, 11}, Does::Cancel}}};
    return p;
}

const Panel& SymmetryBox() {
    static const Panel p{"symmetry",
                         {144, 30, 116, 74},
                         {{"order", {60, 20, 20, 21}, Does::Field},
                          {"order up", {79, 20, 14, 10}, Does::Nothing},
                          {"order down", {79, 31, 14, 10}, Does::Nothing},
                          {"kind", {4, 44, 108, 11}, Does::Nothing},
                          {"Accept", {60, 58, 52, 11}, Does::Accept},
                          {"Cancel", {4, 58, 52, 11}, Does::Cancel}}};
    return p;
}

const Panel& GridBox() {
    static const Panel p{"gridding",
                         {144, 30, 124, 82},
                         {{"across", {86, 18, 20, 21}, Does::Field},
                          {"across up", {105, 18, 14, 10}, Does::Nothing},
                          {"across down", {105, 29, 14, 10}, Does::Nothing},
                          {"down", {86, 40, 20, 21}, Does::Field},
                          {"down up", {105, 40, 14, 10}, Does::Nothing},
                          {"down down", {105, 51, 14, 10}, Does::Nothing},
                          {"Accept", {66, 66, 52, 11}, Does::Accept},
                          {"Cancel", {4, 66, 52, 11}, Does::Cancel}}};
    return p;
}

const Panel& PageSetupBox() {
    static const Panel p{"printing options",
                         {4, 30, 290, 116},
                         {{"orientation", {130, 20, 150, 11}, Does::Nothing},
                          {"position", {130, 40, 108, 11}, Does::Nothing},
                          {"ribbon", {130, 60, 90, 11}, Does::Nothing},
                          {"printer", {130, 80, 72, 11}, Does::Nothing},
                          {"Accept", {234, 100, 52, 11}, Does::Accept},
                          {"Cancel", {4, 100, 52, 11}, Does::Cancel}}};
    return p;
}

const Panel& QuitBox() {
    // No differs here from the No of ConfirmBox: it ends the program instead of going back, so a
    // random click on this box can finish the run.
    static const Panel p{"quit question",
                         {40, 40, 240, 48},
                         {{"Cancel", {10, 32, 52, 11}, Does::Cancel},
                          {"No", {120, 32, 20, 11}, Does::Discard},
                          {"Yes", {202, 32, 28, 11}, Does::Accept}}};
    return p;
}

const Panel& ConfirmBox() {
    static const Panel p{"confirmation",
                         {40, 40, 240, 48},
                         {{"No", {20, 32, 20, 11}, Does::Cancel}, {"Yes", {192, 32, 28, 11}, Does::Accept}}};
    return p;
}

const Panel& NoticeBox() {
    // Opens at the same place as the quit question. On a 320-wide screen the centre of this OK is
    // at x = 40 + 120 = 160, which is inside the quit box's No, so know which box is open before
    // clicking.
    static const Panel p{"notice", {40, 40, 240, 48}, {{"OK", {110, 32, 20, 11}, Does::Accept}}};
    return p;
}

const Panel& AboutBox() {
    static const Panel p{"about", {5, 11, 310, 77}, {{"OK", {150, 60, 20, 11}, Does::Accept}}};
    return p;
}

const Panel& MemoryBox() {
    static const Panel p{"memory report", {10, 11, 300, 77}, {{"OK", {140, 60, 20, 11}, Does::Accept}}};
    return p;
}

}  // namespace soak
