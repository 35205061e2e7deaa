// Where things stand on kalido's screen in each display mode, as far as the
// soak's generator needs to aim at them: the menu bar and its menus, the
// control panel, the side panels and the boxes that open over the picture.
//
// The program lays out its boxes for a 320-pixel-wide screen and widens
// them on wider ones; heights stay as they are, except the control panel's
// on the 348-line screen. Boxes below are in those 320-wide units, relative
// to the box they sit in; Layout::On turns them into screen pixels.
#pragma once

#include <vector>

namespace soak {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

enum class PaletteKind { None, Registers, Cga };

// One clickable thing of a box, and what a click on it does.
enum class Does {
    Nothing,   // sets something inside the box
    Field,     // starts editing a text field: keys go to it until Enter or Esc
    Accept,    // closes the box and takes its settings
    Cancel,    // closes the box and drops them
    Discard,   // the quit box's No: the program ends
    Acts,      // does something to the picture or the files (load, save, select, ...)
    Close,     // closes a side panel
};

struct Item {
    const char* name;
    Rect at;  // 320-wide units, relative to the box
    Does does;
};

struct Panel {
    const char* name;
    Rect box;  // 320-wide units; side panels start at the top of the paint area
    std::vector<Item> items;
};

constexpr int kBarH = 11;          // the menu bar's lines
constexpr int kNumMenus = 6;       // File Pict Mode Brush Color Pref
constexpr int kNumCells = 18;      // tool cells of the control panel, two a row

struct Layout {
    char mode;                     // the program's option letter
    int width, height;
    int sx;                        // the boxes' widening
    int char_w;                    // width of a character of the menu bar
    int panel_w, pen_h, act_h, dsp_h, swatch_rows;
    int colours;
    PaletteKind palette;
    bool cycling;                  // Tab cycles colours

    // A box of 320-wide units on this screen, and an item of a box already
    // on the screen.
    Rect On(const Rect& r) const { return Rect{r.x * sx, r.y, r.w * sx, r.h}; }
    Rect ItemOn(const Rect& box, const Rect& item) const {
        return Rect{box.x + item.x * sx, box.y + item.y, item.w * sx, item.h};
    }
    // A side panel's box when the bar is shown (or not).
    Rect Side(const Panel& p, bool bar) const;

    // The bar's titles and the entries of their menus.
    Rect Title(int menu) const;
    Rect Entry(int menu, int entry) const;
    int MenuEntries(int menu) const;
    bool Separator(int menu, int entry) const;
    // Where the File menu's Quit lies, wherever a menu may open.
    Rect QuitEntry() const { return Entry(0, 8); }

    // The control panel, with its top where the paint area starts.
    Rect Cell(int cell, bool bar) const;
    Rect Pens(bool bar) const;
    Rect ColourDisplay(bool bar) const;
    Rect Swatches(bool bar) const;
    Rect PaintArea(bool bar, bool panel) const;
    // The divider between the main view and the magnifier, when it is on:
    // the magnifier takes two thirds of the area's words less one.
    Rect Divider(bool bar, bool panel) const;
};

// The layout of a mode letter (t c b h x w); nullptr for others.
const Layout* LayoutOf(char mode);
const std::vector<char>& AllModes();

// Tool cells by what they hold.
namespace cell {
constexpr int Dotted = 0, Freehand = 1, Line = 2, Curve = 3, Fill = 4, Airbrush = 5, Rect = 6,
              Circle = 7, Oval = 8, Polygon = 9, Brush = 10, Text = 11, Grid = 12, Symmetry = 13,
              Magnifier = 14, Zoom = 15, Undo = 16, Clear = 17;
}

// The boxes, for every mode alike.
const Panel& FileRequester();
const Panel& PrinterPanel();
const Panel& RegisterPalette();
const Panel& CgaPalette();
const Panel& FillBox();
const Panel& SymmetryBox();
const Panel& GridBox();
const Panel& PageSetupBox();
const Panel& QuitBox();
const Panel& ConfirmBox();
const Panel& NoticeBox();
const Panel& AboutBox();
const Panel& MemoryBox();

}  // namespace soak
