// Menu boxes: windows holding a list of items (texts, filled boxes,
// buttons, text and number fields, selectable lists, scroll arrows and items
// that draw themselves), either installed beside the picture or shown
// modally over it until a button or a key answers them. Boxes and items are
// static records laid out for a 320-pixel-wide screen and rescaled
// horizontally to the screen they are shown on.
#pragma once

#include <cstdint>

#include "graphics/box.h"
#include "ui/window.h"

namespace kalido {

struct MenuBox;
struct MenuItem;

// Item kinds.
constexpr int16_t miText = 0, miBox = 1, miButton = 2, miString = 3, miMarquee = 4, miScroll = 5,
                  miNumber = 6, miImage = 7;
// The code a marquee's callback gets when an entry is picked.
constexpr int16_t evPick = 10;

// A button's or a field's action, and an image item's painter.
using ItemProc = void (*)(MenuItem* item);

// The head every item begins with; the box is relative to the owner's corner.
struct MenuItem {
    Box box;
    int16_t kind = miText;
    MenuItem* next = nullptr;   // static lists run from the last-defined item to the first
    MenuBox* owner = nullptr;   // set when the box is prepared
};

struct MIText : MenuItem {
    const char* text = nullptr;
    constexpr MIText(Box b, const char* t, MenuItem* nxt = nullptr)
        : MenuItem{b, miText, nxt, nullptr}, text(t) {}
};

struct MIBox : MenuItem {
    int16_t color = 0;  // masked to the depth when drawn; -1 the highest colour
    constexpr MIBox(Box b, int16_t c, MenuItem* nxt = nullptr)
        : MenuItem{b, miBox, nxt, nullptr}, color(c) {}
};

struct MIButton : MenuItem {
    const char* text = nullptr;
    int16_t on = 0;  // drawn inverted
    ItemProc action = nullptr;
    constexpr MIButton(Box b, const char* t, ItemProc a, MenuItem* nxt = nullptr)
        : MenuItem{b, miButton, nxt, nullptr}, text(t), action(a) {}
};

struct MIString : MenuItem {
    char* text = nullptr;  // the edit buffer
    int16_t maxLen = 0;    // its size, NUL included
    ItemProc action = nullptr;
    constexpr MIString(Box b, char* t, int16_t len, ItemProc a, MenuItem* nxt = nullptr)
        : MenuItem{b, miString, nxt, nullptr}, text(t), maxLen(len), action(a) {}
};

struct MIMarquee;
// Called with the entry (-1 none), the code (evPick, evUp) and the pointer
// relative to the box.
using MarProc = void (*)(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);

struct MIMarquee : MenuItem {
    const char* const* strs = nullptr;  // n entries, a null one ends them early; null: no entries
    int16_t lines = 0;     // a separator line before each entry
    int16_t vert = 0;      // entries stacked, 11 lines apart
    int16_t entW = 0;      // width of an entry of a horizontal list
    MarProc proc = nullptr;
    int16_t lastHit = -1;  // entry under the pointer at the previous event
    int16_t sel = -1;      // highlighted entry
    int16_t n = 0;
    constexpr MIMarquee(Box b, const char* const* s, int16_t count, int16_t vertical, int16_t ew,
                        int16_t sepLines, MarProc p, MenuItem* nxt = nullptr)
        : MenuItem{b, miMarquee, nxt, nullptr}, strs(s), lines(sepLines), vert(vertical),
          entW(ew), proc(p), n(count) {}
};

struct MIScroll;
// Called while an arrow is held; upper: the upper half was pressed.
using ScrollProc = void (*)(MIScroll* item, int16_t upper);

struct MIScroll : MenuItem {
    ScrollProc proc = nullptr;
    constexpr MIScroll(Box b, ScrollProc p, MenuItem* nxt = nullptr)
        : MenuItem{b, miScroll, nxt, nullptr}, proc(p) {}
};

struct MINumber : MenuItem {
    int16_t value = 0;
    int16_t maxLen = 0;  // edit length, NUL included; at most 10
    ItemProc action = nullptr;  // may be null
    constexpr MINumber(Box b, int16_t v, int16_t len, ItemProc a, MenuItem* nxt = nullptr)
        : MenuItem{b, miNumber, nxt, nullptr}, value(v), maxLen(len), action(a) {}
};

struct MIImage;
// Called with the event code and the pointer relative to the box.
using ImageMsp = void (*)(MIImage* item, int16_t ev, int16_t x, int16_t y);

struct MIImage : MenuItem {
    ItemProc ipaint = nullptr;
    ImageMsp imsp = nullptr;
    int16_t idata = 0;  // the owner's word
    constexpr MIImage(Box b, ItemProc paint, ImageMsp msp, int16_t data = 0, MenuItem* nxt = nullptr)
        : MenuItem{b, miImage, nxt, nullptr}, ipaint(paint), imsp(msp), idata(data) {}
};

// A window followed by its items.
struct MenuBox : Window {
    int16_t showing = 0;  // on the screen; items paint and highlight only then
    int16_t shadow = 0;   // MBPaint draws a drop shadow
    MenuItem* curItem = nullptr;  // receives the mouse events
    MenuItem* items = nullptr;
    int16_t res = 320;    // the screen width x and widths are expressed in
    constexpr MenuBox() = default;
    // Own character and paint procedures are optional: null gives mainCproc
    // and MBPaint when the box is prepared.
    constexpr MenuBox(Box b, MenuItem* first, CProc c = nullptr, PaintProc p = nullptr)
        : Window{0, b, 0, c, nullptr, p, nullptr}, items(first) {}
};

extern int16_t menuAcc;     // answer of a modal box: 1 accept, 0 cancel, -1 discard
extern int16_t mbDone;      // non-zero ends the modal loop
extern int16_t miInverted;  // a field is drawn pressed

// The scroll arrows: nine rows of one 16-bit word each, two bytes a row,
// the leftmost eight pixels in the first; the up arrow's rows, then the
// down arrow's.
extern const uint8_t scrupar[36];
inline constexpr const uint8_t* scrdnar = scrupar + 18;

// Rescales, prepares and installs mb as a window, without a shadow; does
// not paint.
void MBInstal(MenuBox* mb);
// Takes mb out of the window list; the caller repaints what was beneath.
void MBRemove(MenuBox* mb);
// Shows mb with a shadow over the screen, runs it until it is answered
// (menuAcc), and puts back the screen beneath (or repaints every window when
// there was no memory to keep it).
void MBShowTemp(MenuBox* mb);
// The modal loop: keys Enter, y accept; space, n, Alt+D discard; c, Delete
// cancel; the arrows nudge the pointer. Ends through Accept, Cancel,
// Discard or MBQuit.
void MBDoTemp(MenuBox* mb);
// The endings of a modal box; as button actions they ignore the item.
void MBQuit(MenuItem* = nullptr);
void Accept(MenuItem* = nullptr);  // menuAcc = 1
void Cancel(MenuItem* = nullptr);  // menuAcc = 0
// x and widths of mb, its items and its marquees' entries brought to the
// current screen width.
void MBRescale(MenuBox* mb);
// The default paint procedure: the whole box, whatever the area.
void MBPaint(Window* w, const Box* area);
// One item, if its owner is showing.
void MBPaintItem(MenuItem* item);
// The mouse procedure of every menu box.
int16_t MBMouseDo(Window* w, int16_t ev, int16_t but, int16_t x, int16_t y);

// The item's box on the screen.
void MakeMIBox(Box* out, const MenuItem* item);
// Inverts the item's box less its outermost pixels; twice restores.
void InvMIBox(MenuItem* item);
// Inverts a screen box less its outermost pixels, clipped to mb, if mb is showing.
void invMBBox(MenuBox* mb, const Box* box);
// Inverts a button and flips its on flag (toggle buttons).
void ButnInv(MIButton* item);
// Highlights entry i alone (-1: none); returns i.
int16_t MarOn(MIMarquee* item, int16_t i);
void MarOff(MIMarquee* item);
void MarInvItem(MIMarquee* item, int16_t i);
void MarPnt(MIMarquee* item);

// A screen box filled in colour with a black one-pixel frame.
void DrawBox(const Box* box, int16_t colour);
// Black text in a screen box, vertically centred, nothing else drawn.
void DrawTxt(const Box* box, const char* s);
void DrawTxtBox(const Box* box, const char* s);  // white box, frame, text
void DispStrM(const char* s, int16_t x, int16_t y);  // text inset by (2, 2)
// Colour 0 in op 6 on the screen clipped to box; UnBlack puts both back.
void SetBlackBox(const Box* box);
void UnBlack();
// The drop shadow below and right of a screen box.
void ShadowBox(const Box* box);
// Draws an image (h rows of wpl words, low byte first) of resolution code
// res (0: a bit a pixel) on the screen at (x, y) with raster op `op`, w x h
// pixels but never wider than the image: widened first to the screen's code
// (effRes), so that a 320-pixel layout's image doubles on a 640 screen.
void RopToScr(int16_t op, const uint8_t* image, int16_t wpl, int16_t res, int16_t x, int16_t y,
              int16_t w, int16_t h);
// value as decimal text into buf (10 bytes suffice); the third argument is unused.
void stcu_d(char* buf, int16_t value, int16_t);
// At most five characters of buf as a decimal number into *value, which
// stays as it was when they are not one.
void stcd_i(const char* buf, int16_t* value);

}  // namespace kalido
