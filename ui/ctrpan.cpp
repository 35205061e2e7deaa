#include "ui/ctrpan.h"

#include <algorithm>
#include <cstring>

#include "brushes/brxform.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "objects/cursor.h"
#include "paint/chproc.h"
#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "palette/cpalette.h"
#include "palette/tpalette.h"
#include "platform/machine.h"
#include "render/geom.h"
#include "render/patfill.h"
#include "render/polyf.h"
#include "shell/basics.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/setreq.h"

namespace kalido {

namespace {

// Colour words, index 0 first; each nibble, lowest first, is one of the four
// pattern rows.
const uint16_t kFourColour[24] = {0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0101, 0x0202, 0x0303, 0x5454,
                                  0x5656, 0x5757, 0xA8A8, 0xA9A9, 0xABAB, 0xFCFC, 0xFDFD, 0xFEFE,
                                  0x1414, 0x2828, 0x3C3C, 0x6969, 0x7D7D, 0xBEBE, 0x9393, 0xFF00};
const uint16_t kTwoColour[24] = {0x0000, 0xFFFF, 0x0001, 0x7FFF, 0x1040, 0xEFBF, 0x50A0, 0xAF5F,
                                 0x5A5A, 0xC3C3, 0xAAAA, 0xF0F0, 0x1111, 0x7777, 0xCC33, 0xAA55,
                                 0x1248, 0x5D1F, 0x9669, 0xC471, 0x0660, 0xF99F, 0xCCCC, 0xFF00};
const uint16_t kSixteenColour[16] = {0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777,
                                     0x8888, 0x9999, 0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD, 0xEEEE, 0xFFFF};

const uint16_t* const palList[10] = {kFourColour,    kSixteenColour, kFourColour,    kTwoColour,
                                     kSixteenColour, kSixteenColour, kTwoColour,     nullptr,
                                     nullptr,        kSixteenColour};
const int16_t palSizes[10] = {24, 16, 24, 24, 16, 16, 16, 16, 16, 16};
const int16_t colPerLine[10] = {3, 2, 2, 2, 2, 2, 2, 0, 0, 2};

// --- the images, as drawn: X a set bit (the highest colour), a point a
// clear bit (colour 0).

constexpr int kPenW = 25, kPenRows = 20;
constexpr int kIconW = 11, kIconRows = 11, kNumIcons = 26;

// The pen area: the ten pens as black holes in a white card, each inside
// the rectangle that picks it.
const char* const kPenArt[kPenRows] = {
    ".XXXXXXXXXXXXXXXXXXXXXXX.",
    ".XXXXXXXXXXXXXXXXX...XXX.",
    ".XXXXXX.XXX...XXX.....XX.",
    ".X.XXX...X.....X.......X.",
    ".XXXXXX.XX.....X.......X.",
    ".XXXXXXXXX.....X.......X.",
    ".XXXXXXXXXX...XXX.....XX.",
    ".XXXXXXXXXXXXXXXXX...XXX.",
    ".XXXXXXXXXXXXXXXXXXXXXXX.",
    ".X.....XX....XX...XX..XX.",
    ".X.....XX....XX...XX..XX.",
    ".X.....XX....XX...XXXXXX.",
    ".X.....XX....XXXXXXXXXXX.",
    ".X.....XXXXXXXXXXX.XXXXX.",
    ".XXXXXXXXXXXXXXXXXXXXXXX.",
    ".XXX.XXXXXXXXXXXXXXXXX.X.",
    ".XXXXXXXXXXXXX.XXX.XXXXX.",
    ".XXXXXXX.XXXXXXXXXXXXXXX.",
    ".XXXXXXXXXXXXXXXXXXXXXXX.",
    ".XXXX.XXXXXXXXXXXXX.XXXX.",
};

// The tool icons, 0-17 one per cell in cell order, black on white; the
// shape cells fill their lower-right half, the half that picks the filled
// variant. 18-25 the hollow and filled rectangle, circle, oval and polygon
// that stand in a shape cell while that variant is chosen, white on black.
const char* const kToolArt[kNumIcons][kIconRows] = {
    {  // 0 dotted freehand
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XX.XXXXXXXX",
     "XXXXXXXXXXX",
     "XXXX.XXXXXX",
     "XXXXXXXXXXX",
     "XXXXX.XXXXX",
     "XXXXXXXXXXX",
     "XXXXXXX.XXX",
     "XXXXXXXXX.X",
     "XXXXXXXXXXX",
    },
    {  // 1 freehand
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XX...XXXXXX",
     "X.XXX.XXXXX",
     "X.XXXX.XXXX",
     "XXXXXX.XXXX",
     "XXXXXXX.XXX",
     "XXXXXXX.X.X",
     "XXXXXXXX.XX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 2 line
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XXXXXXXXX.X",
     "XXXXXXXX.XX",
     "XXXXXXX.XXX",
     "XXXXXX.XXXX",
     "XXXXX.XXXXX",
     "XXXX.XXXXXX",
     "XXX.XXXXXXX",
     "XX.XXXXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 3 curve
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XXXXX...XXX",
     "XXX..XXX.XX",
     "XX.XXXXXX.X",
     "XX.XXXXXX.X",
     "X.XXXXXXXXX",
     "X.XXXXXXXXX",
     "X.XXXXXXXXX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 4 fill: a pouring can
     "XXXXXXXXXXX",
     "XXX.XXXXXXX",
     "XX.X.XXXXXX",
     "X.XXX.XXXXX",
     "XX.XXX.XXXX",
     "XXX.X...XXX",
     "XXXX.X...XX",
     "XXXXXX...XX",
     "XXXXXXX..XX",
     "XXXXXXX..XX",
     "XXXXXXXXXXX",
    },
    {  // 5 airbrush: a spray
     "XXXXXXXXXXX",
     "XXXX.XXXXXX",
     "XX.XXX.XXXX",
     "XXXX.X.X.XX",
     "X.X.X.X.XXX",
     "XXX.X.X.X.X",
     "X.X.X.X.XXX",
     "XXXX.X.X.XX",
     "XX.XXX.XXXX",
     "XXXX.XXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 6 rectangle
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "X.........X",
     "X.XXXXXX..X",
     "X.XXXXX...X",
     "X.XXXX....X",
     "X.XXX.....X",
     "X.XX......X",
     "X.........X",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 7 circle
     "XXXXXXXXXXX",
     "XXX.....XXX",
     "XX.XXXXX.XX",
     "X.XXXXXX..X",
     "X.XXXXX...X",
     "X.XXXX....X",
     "X.XXX.....X",
     "X.XX......X",
     "XX.......XX",
     "XXX.....XXX",
     "XXXXXXXXXXX",
    },
    {  // 8 oval
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XXX.....XXX",
     "X..XXXXX..X",
     ".XXXXXX....",
     ".XXXXX.....",
     ".XXXX......",
     "X..X......X",
     "XXX.....XXX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 9 polygon
     "XXXXXXXXXXX",
     "XXXXX.XXXXX",
     "XXXX.X.XXXX",
     "XX..XXX..XX",
     "X.XXXXX...X",
     "X.XXXX....X",
     "X.XXX.....X",
     "XX.X.....XX",
     "XX.......XX",
     "XX.......XX",
     "XXXXXXXXXXX",
    },
    {  // 10 brush pick-up: a picked box
     "XXXXXXXXXXX",
     "X...XXX...X",
     "X.XXXXXXX.X",
     "X.XXXXXXX.X",
     "XXXX...XXXX",
     "XXXX...XXXX",
     "XXXX...XXXX",
     "X.XXXXXXX.X",
     "X.XXXXXXX.X",
     "X...XXX...X",
     "XXXXXXXXXXX",
    },
    {  // 11 text: the letter A
     "XXXXXXXXXXX",
     "XXXXX.XXXXX",
     "XXXX.X.XXXX",
     "XXXX.X.XXXX",
     "XXX.XXX.XXX",
     "XXX.XXX.XXX",
     "XX.......XX",
     "XX.XXXXX.XX",
     "X.XXXXXXX.X",
     "X..XXXXX..X",
     "XXXXXXXXXXX",
    },
    {  // 12 grid: its points
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XX.XX.XX.XX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XX.XX.XX.XX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XX.XX.XX.XX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 13 symmetry: spokes
     "XXXXXXXXXXX",
     "X.XXX.XXX.X",
     "XX.XX.XX.XX",
     "XXX.X.X.XXX",
     "XXXX...XXXX",
     "X.........X",
     "XXXX...XXXX",
     "XXX.X.X.XXX",
     "XX.XX.XX.XX",
     "X.XXX.XXX.X",
     "XXXXXXXXXXX",
    },
    {  // 14 magnifier: a lens
     "XXXXXXXXXXX",
     "XXX...XXXXX",
     "XX.XXX.XXXX",
     "X.XXXXX.XXX",
     "X.XXXXX.XXX",
     "X.XXXXX.XXX",
     "XX.XXX.XXXX",
     "XXX....XXXX",
     "XXXXXX..XXX",
     "XXXXXXX..XX",
     "XXXXXXXXXXX",
    },
    {  // 15 zoom: arrows out
     "XXXXXXXXXXX",
     "X...XXX...X",
     "X..XXXXX..X",
     "X.X.XXX.X.X",
     "XXXX...XXXX",
     "XXXX.X.XXXX",
     "XXXX...XXXX",
     "X.X.XXX.X.X",
     "X..XXXXX..X",
     "X...XXX...X",
     "XXXXXXXXXXX",
    },
    {  // 16 undo: an arrow back
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XXX.XXXXXXX",
     "XX..XXXXXXX",
     "X.......XXX",
     "XX..XXXX.XX",
     "XXX.XXXXX.X",
     "XXXXXXXXX.X",
     "XXXXXXXX.XX",
     "XXXX....XXX",
     "XXXXXXXXXXX",
    },
    {  // 17 clear
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "X..X.XXX..X",
     ".XXX.XXX.X.",
     ".XXX.XXX..X",
     ".XXX.XXX.X.",
     "X..X...X.X.",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
    },
    {  // 18 hollow rectangle
     "...........",
     "...........",
     ".XXXXXXXXX.",
     ".X.......X.",
     ".X.......X.",
     ".X.......X.",
     ".X.......X.",
     ".XXXXXXXXX.",
     "...........",
     "...........",
     "...........",
    },
    {  // 19 filled rectangle
     "...........",
     "...........",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     "...........",
     "...........",
     "...........",
    },
    {  // 20 hollow circle
     "...........",
     "....XXX....",
     "..XX...XX..",
     "..X.....X..",
     ".X.......X.",
     ".X.......X.",
     ".X.......X.",
     "..X.....X..",
     "..XX...XX..",
     "....XXX....",
     "...........",
    },
    {  // 21 filled circle
     "...........",
     "....XXX....",
     "..XXXXXXX..",
     "..XXXXXXX..",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     "..XXXXXXX..",
     "..XXXXXXX..",
     "....XXX....",
     "...........",
    },
    {  // 22 hollow oval
     "...........",
     "...........",
     "...XXXXX...",
     ".XX.....XX.",
     "X.........X",
     "X.........X",
     ".XX.....XX.",
     "...XXXXX...",
     "...........",
     "...........",
     "...........",
    },
    {  // 23 filled oval
     "...........",
     "...........",
     "...XXXXX...",
     ".XXXXXXXXX.",
     "XXXXXXXXXXX",
     "XXXXXXXXXXX",
     ".XXXXXXXXX.",
     "...XXXXX...",
     "...........",
     "...........",
     "...........",
    },
    {  // 24 hollow polygon
     "...........",
     "....X......",
     "...X.XX....",
     "..X....XX..",
     ".X.......X.",
     ".X.......X.",
     "..X.....X..",
     "..X....X...",
     "...XXXXX...",
     "...........",
     "...........",
    },
    {  // 25 filled polygon
     "...........",
     "....X......",
     "...XXXX....",
     "..XXXXXXX..",
     ".XXXXXXXXX.",
     ".XXXXXXXXX.",
     "..XXXXXXX..",
     "..XXXXXX...",
     "...XXXXX...",
     "...........",
     "...........",
    },
};

// The images as bit rows, one word (tools) or two (pen area) a row, the
// leftmost pixel in the top bit of each row's first byte. Built once.
uint8_t penmenu[kPenRows * 4];
uint8_t actIcons[kNumIcons][kIconRows * 2];
bool iconsFixed = false;

void ArtToBits(const char* const* rows, int nrows, int rowBytes, uint8_t* out) {
    std::memset(out, 0, size_t(nrows * rowBytes));
    for (int r = 0; r < nrows; ++r) {
        for (int k = 0; rows[r][k]; ++k) {
            if (rows[r][k] == 'X') out[r * rowBytes + (k >> 3)] |= uint8_t(0x80 >> (k & 7));
        }
    }
}

// Icon 26, the polygon pick-up's, is the hollow polygon's.
const uint8_t* ActIcon(int16_t i) { return actIcons[i == 26 ? 24 : i]; }

constexpr int16_t kNumPens = 10;
constexpr int16_t kNumCells = 18;
constexpr int16_t kNoCell = 128;
constexpr int16_t kNumActions = 24;

// By action (0 none ... 23): the tool cell that shows it, and the icon that
// replaces the cell's own while it is selected (0: the cell is inverted).
const uint8_t actSlot[kNumActions] = {kNoCell, 0, 1, 2, 3, 4, 5, 6, 6, 7, 7, 8,
                                      8,       9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 10};
const uint8_t actAltIcon[kNumActions] = {0,  0,  0,  0,  0,  0, 0, 18, 19, 20, 21, 22,
                                         23, 24, 25, 0,  0,  0, 0, 0,  0,  0,  0,  26};
// The pens of the pen area and the rectangles that pick them (x, y, w, h
// in units of the 640 x 400 measure, relative to the image).
const int16_t penVals[kNumPens] = {0x0000, 0x1001, 0x1002, 0x1003, 0x2005,
                                   0x2004, 0x2003, 0x2002, 0x3001, 0x3002};
const uint8_t penRects[kNumPens][4] = {{0, 0, 8, 12},   {8, 0, 10, 12},   {16, 0, 14, 14},
                                       {30, 0, 14, 14}, {0, 14, 14, 14}, {14, 14, 12, 12},
                                       {26, 14, 10, 10}, {34, 14, 10, 8}, {4, 26, 14, 12},
                                       {24, 22, 22, 16}};

}  // namespace

const uint16_t* pallet = kSixteenColour;
int16_t palsize = 16;

Window penwin, actwin, cdspwin, colwin;

int16_t cpWidth = 24;
int16_t penH = 20, actH = 108, colDspH = 12;
int16_t actUW = 12, actUH = 12;
int16_t NXMag = 1, NYMag = 1;
int16_t colNColumns = 2, colNRows = 8, colUW = 12, colUH = 7;

int16_t cpShowing = 0;
int16_t cpfgcol = -1, cpbgcol = 0;
int16_t cpPen = 0;
int16_t curPenIdx = -1;
int16_t activity = 0;
int16_t actBut = kNoCell;
int16_t cpBut = 0, cpIdx = -1, cpHalf = 0;

namespace {

void FixIconBitmaps() {
    if (iconsFixed) return;
    ArtToBits(kPenArt, kPenRows, 4, penmenu);
    for (int i = 0; i < kNumIcons; ++i) ArtToBits(kToolArt[i], kIconRows, 2, actIcons[i]);
    iconsFixed = true;
}

// Every window's place from the top of the paint area down; the colour
// area takes what is left of the screen.
void PlacePanel() {
    const int16_t x = int16_t(NWIDE - cpWidth);
    int16_t y = mainBox.y;
    WSize(&penwin, x, y, cpWidth, penH);
    y = int16_t(y + penH);
    WSize(&actwin, x, y, cpWidth, actH);
    y = int16_t(y + actH);
    WSize(&cdspwin, x, y, cpWidth, colDspH);
    y = int16_t(y + colDspH);
    const int16_t h = int16_t(NHIGH - y);
    WSize(&colwin, x, y, cpWidth, h);
    colUH = int16_t(std::max(1, h / colNRows));
}

// An inverted box on the screen; twice restores.
void XorBox(const Box* b) {
    CursOff();
    ScreenDest();
    TempXor();
    FastBox(b);
    RestoreMode();
    PopGrDest();
    CursOn();
}

void PenHilite(int16_t i) {
    if (!cpShowing || i < 0 || i >= kNumPens) return;
    const uint8_t* r = penRects[i];
    const Box b{int16_t(((r[0] + 2) >> xShft) + penwin.box.x), int16_t(((r[1] + 2) >> yShft) + penwin.box.y),
                int16_t(r[2] >> xShft), int16_t(r[3] >> yShft)};
    XorBox(&b);
}

// Where tool cell `cell` shows its icon on the screen.
void CellIconAt(int16_t cell, int16_t* x, int16_t* y) {
    *x = int16_t(actwin.box.x + (cell % 2) * actUW + NXMag);
    *y = int16_t(actwin.box.y + (cell / 2) * actUH + NYMag);
}

void DrawCellIcon(int16_t cell, int16_t icon) {
    int16_t x, y;
    CellIconAt(cell, &x, &y);
    PaintIcon(ActIcon(icon), 1, kIconW, kIconRows, x, y, &actwin.box);
}

bool CellPressed(int16_t cell) { return cpBut && msW == &actwin && cpIdx == cell; }

// A cell's icon drawn anew over a press on it: the press stays shown, so
// that its release, which inverts the cell back, leaves the icon as drawn.
void RedrawCellIcon(int16_t cell, int16_t icon) {
    DrawCellIcon(cell, icon);
    if (CellPressed(cell)) xorActBut(cell);
}

// Swatch i's box, or with `frame` the box of the frame around it.
Box SwatchBox(int16_t i, bool frame) {
    const int16_t col = int16_t(i / colNRows), row = int16_t(i % colNRows);
    const int16_t x = int16_t(colwin.box.x + col * colUW), y = int16_t(colwin.box.y + row * colUH);
    return frame ? Box{x, y, int16_t(colUW + 2), int16_t(colUH + 2)}
                 : Box{int16_t(x + 1), int16_t(y + 1), colUW, colUH};
}

// A box in the current pattern, row by row, so that each row takes its
// pattern row.
void PatternBox(const Box* b) {
    for (int16_t y = b->y; y < b->y + b->h; ++y) DefHLine(b->x, y, b->w);
}

void cDspPaint() {
    if (!cpShowing) return;
    PlacePanel();
    CursOff();
    DisableAbort();
    WClear(&cdspwin);
    const int16_t x = cdspwin.box.x, y = cdspwin.box.y;
    PushGrDest(&pcbm, &cdspwin.box);
    TempMode(0, cpbgcol);
    const Box bg{int16_t(x + 1), int16_t(y + 1), int16_t(cpWidth - 2), int16_t((24 >> yShft) - 1)};
    FastBox(&bg);
    if (cpfgcol >= 0 && cpfgcol < palsize) {
        SetWPat(int16_t(pallet[cpfgcol]));
        const int16_t fill = fillType;
        SetFillType(0);
        FillCircle(int16_t(x + (cpWidth - 1) / 2), int16_t(y + (12 >> yShft)), int16_t(cpWidth / 6));
        SetFillType(fill);
    }
    RestoreMode();
    PopGrDest();
    EnableAbort();
    CursOn();
}

// --- the windows' procedures

void PenWPaint(Window*, const Box*) {
    if (!cpShowing) return;
    PlacePanel();
    CursOff();
    WClear(&penwin);
    PaintIcon(penmenu, 2, kPenW, kPenRows, penwin.box.x, penwin.box.y, &penwin.box);
    PenHilite(curPenIdx);
    // A pen held down while the panel is repainted stays pressed.
    if (cpBut && msW == &penwin) PenHilite(cpIdx);
    CursOn();
}

void ActWPaint(Window*, const Box*) {
    if (!cpShowing) return;
    PlacePanel();
    CursOff();
    WClear(&actwin);
    for (int16_t i = 0; i < kNumCells; ++i) DrawCellIcon(i, i);
    // A cell held down while the panel is repainted stays pressed.
    if (CellPressed(cpIdx)) xorActBut(cpIdx);
    if (gridON) CPShowAct(17);
    if (symON) CPShowAct(18);
    if (magOn) CPShowAct(19);
    CPShowAct(activity);
    CursOn();
}

void cDspWPaint(Window*, const Box*) { cDspPaint(); }

void ColWPaint(Window*, const Box*) {
    if (!cpShowing) return;
    PlacePanel();
    CursOff();
    WClear(&colwin);
    PaintColMenu();
    CursOn();
}

int16_t penMproc(Window*, int16_t ev, int16_t but, int16_t x, int16_t y) {
    if (ev == evDown) {
        cpBut = but;
        cpIdx = PenFind(x, y);
        PenHilite(cpIdx);
    } else if (ev == evUp && cpBut) {
        // The pen pressed is the one chosen, wherever the button comes up.
        const int16_t b = cpBut;
        cpBut = 0;
        PenHilite(cpIdx);
        if (cpIdx < 0) return 0;
        if (b == 1) {
            CPChgPen(penVals[cpIdx]);
            if (curIMode == 23) AbortIMode();
        } else {
            SizePen();
        }
    } else if (ev == evLeave && cpBut) {
        // The release went to a requester: the press is dropped.
        cpBut = 0;
        PenHilite(cpIdx);
    }
    return 0;
}

int16_t actMproc(Window*, int16_t ev, int16_t but, int16_t x, int16_t y) {
    if (ev == evDown) {
        cpBut = but;
        cpIdx = ActFind(x, y);
        cpHalf = ActHalf(x, y);
        xorActBut(cpIdx);
    } else if (ev == evUp && cpBut) {
        const int16_t b = cpBut;
        cpBut = 0;
        xorActBut(cpIdx);
        DoAct(b, cpIdx);
    } else if (ev == evLeave && cpBut) {
        cpBut = 0;
        xorActBut(cpIdx);
    }
    return 0;
}

int16_t cDspMproc(Window*, int16_t ev, int16_t but, int16_t, int16_t) {
    if (ev == evDown) {
        cpBut = but;
    } else if (ev == evLeave && cpBut) {
        cpBut = 0;
    } else if (ev == evUp && cpBut) {
        const int16_t b = cpBut;
        cpBut = 0;
        if (b != 2) {
            NewIMode(19);
        } else if (curGrMode == 0) {
            ToglCPaletteMenu();
        } else if (curGrMode == 4 || curGrMode == 9) {
            ToglPaletteMenu();
        }
    }
    return 0;
}

int16_t colMproc(Window*, int16_t ev, int16_t but, int16_t x, int16_t y) {
    if (ev != evDown) return 0;
    const int16_t i = ColFind(x, y);
    if (but == 1) {
        if (i != cpfgcol) CPChgCol(i);
        SetFGCol(cpfgcol);
    } else {
        if (i != cpbgcol) CPChgBG(i);
        SetBGCol(cpbgcol);
    }
    if (curIMode == 19) AbortIMode();
    return 0;
}

}  // namespace

void SetPallet() {
    if (curGrMode < 0 || curGrMode > 9 || !palList[curGrMode]) return;
    pallet = palList[curGrMode];
    palsize = palSizes[curGrMode];
}

void CPInit() {
    cpWidth = int16_t(24 << std::max(0, effRes - LGRES));
    penH = int16_t(40 >> yShft);
    actH = int16_t(216 >> yShft);
    colDspH = int16_t(24 >> yShft);
    actUH = int16_t(24 >> yShft);
    actUW = int16_t(cpWidth / 2);
    NXMag = int16_t(2 >> xShft);
    NYMag = int16_t(2 >> yShft);
    const int16_t perLine = curGrMode >= 0 && curGrMode <= 9 ? colPerLine[curGrMode] : 0;
    colNColumns = perLine > 0 ? perLine : 2;
    colNRows = int16_t(std::max(1, palsize / colNColumns));
    colUW = int16_t(cpWidth / colNColumns);
    const int16_t colH = int16_t(120 >> yShft);
    colUH = int16_t(std::max(1, colH / colNRows));
    FixIconBitmaps();
    constexpr int16_t flags = wfGrab | wfCursor;
    CreateWindow(&penwin, 0, 0, cpWidth, penH, flags, mainCproc, penMproc, PenWPaint, 0);
    CreateWindow(&actwin, 0, 0, cpWidth, actH, flags, mainCproc, actMproc, ActWPaint, 0);
    CreateWindow(&cdspwin, 0, 0, cpWidth, colDspH, flags, mainCproc, cDspMproc, cDspWPaint, 0);
    CreateWindow(&colwin, 0, 0, cpWidth, colH, flags, mainCproc, colMproc, ColWPaint, 0);
}

void InstCP() {
    PlacePanel();
    WInstall(&penwin);
    WInstall(&actwin);
    WInstall(&cdspwin);
    WInstall(&colwin);
    cpShowing = 1;
}

void RmvCP() {
    WRemove(&penwin);
    WRemove(&actwin);
    WRemove(&cdspwin);
    WRemove(&colwin);
    cpShowing = 0;
    // A press on the panel goes with it: its release never comes.
    cpBut = 0;
}

void TogGrMenu() {
    // The last stroke goes into the picture before the paint area changes
    // shape: committed afterwards, the screen under the panel would go with it.
    SaveForUndo();
    if (cpShowing) {
        RmvCP();
        mainBox.w = int16_t(mainBox.w + cpWidth);
    } else {
        mainBox.w = int16_t(mainBox.w - cpWidth);
        InstCP();
    }
    FixLayout();
    // The magnified view copies the main view from the screen: what it
    // shows must lie in the main view, narrowed or widened.
    FixMag();
    RepaintScreen();
}

void ShowCtrPan(int16_t on) {
    if ((on != 0) != (cpShowing != 0)) TogGrMenu();
}

void CPChgPen(int16_t p) {
    if (p != -1 && (p == 0x2001 || (p & 0x0FFF) == 0)) p = 0;
    PenHilite(curPenIdx);
    cpPen = p;
    curPenIdx = -1;
    for (int16_t i = 0; i < kNumPens; ++i) {
        if (penVals[i] == p) curPenIdx = i;
    }
    PenHilite(curPenIdx);
    if (p != -1 && (curIMode == 0 || (lastPermMode < kNumModes && (imodes[lastPermMode].flags & IM_FILLED)))) {
        NewIMode(1);
    }
    SelPen(p);
}

void CPChgCol(int16_t i) {
    if (i == cpfgcol || i < 0 || i >= palsize) return;
    SetFGCol(i);
    CursOff();
    if (cpShowing && cpfgcol >= 0 && cpfgcol < palsize) {
        PlacePanel();
        const Box old = SwatchBox(cpfgcol, true);
        PushGrDest(&pcbm, &colwin.box);
        TempMode(0, 0);
        FastBox(&old);
        RestoreMode();
        PopGrDest();
    }
    cpfgcol = i;
    PaintColMenu();
    cDspPaint();
    SetCycPaint();
    DispFillType();
    CursOn();
}

void CPChgBG(int16_t i) {
    if (i < 0 || i >= nColors) return;
    cpbgcol = i;
    SetBGCol(i);
    cDspPaint();
}

void CPChgAct(int16_t a) {
    if (a == activity || a < 0 || a >= kNumActions) return;
    if (cpShowing && actBut != kNoCell) {
        if (actAltIcon[activity]) {
            RedrawCellIcon(actBut, actBut);
        } else {
            xorActBut(actBut);
        }
    }
    activity = a;
    actBut = actSlot[a];
    CPShowAct(a);
}

void CPShowAct(int16_t a) {
    if (!cpShowing || a <= 0 || a >= kNumActions) return;
    if (actAltIcon[a]) {
        RedrawCellIcon(actSlot[a], actAltIcon[a]);
    } else {
        xorActBut(actSlot[a]);
    }
}

void CPInvAct(int16_t a) {
    if (a > 0 && a < kNumActions) xorActBut(actSlot[a]);
}

void xorActBut(int16_t cell) {
    if (!cpShowing || cell < 0 || cell >= kNumCells) return;
    int16_t x, y;
    CellIconAt(cell, &x, &y);
    const Box b{x, y, int16_t(actUW - NXMag), int16_t(actUH - NYMag)};
    XorBox(&b);
}

void PaintColMenu() {
    if (!cpShowing) return;
    PlacePanel();
    CursOff();
    DisableAbort();
    PushGrDest(&pcbm, &colwin.box);
    TempMode(0, 0);
    for (int16_t i = 0; i < palsize; ++i) {
        SetWPat(int16_t(pallet[i]));
        const Box b = SwatchBox(i, false);
        PatternBox(&b);
    }
    if (cpfgcol >= 0 && cpfgcol < palsize) {
        SetColor(-1);
        const Box f = SwatchBox(cpfgcol, true);
        FrameBox(&f, 1);
    }
    RestoreMode();
    PopGrDest();
    EnableAbort();
    CursOn();
}

void CPColDspRepaint() { cDspPaint(); }

void PaintIcon(const uint8_t* image, int16_t wpl, int16_t width, int16_t height, int16_t x,
               int16_t y, const Box* clip) {
    if (wpl <= 0 || height <= 0 || effRes < LGRES) return;
    DisableAbort();
    // Every bit widened to 2^effRes bits: a set bit becomes a run of the
    // highest colour, one pixel on 320-pixel screens and two on wider ones.
    const uint16_t wide = ExpandBits(image, uint16_t(2 * wpl * height), effRes);
    if (wide) {
        const uint16_t ds = platform::DataSeg();
        const int16_t wideWpl = int16_t(wpl << effRes);
        const uint16_t rowBytes = uint16_t(2 * wideWpl);
        const int16_t across = int16_t(width << (effRes - LGRES));
        uint16_t rows = wide;
        int16_t h = height;
        // Tall screens have the lines of half the height: every row twice.
        uint16_t tall = 0;
        if (NHIGH > 340) tall = platform::NearAlloc(uint16_t(2 * rowBytes * height));
        if (tall) {
            for (int16_t r = 0; r < height; ++r) {
                const uint8_t* src = platform::MemPtr(ds, uint16_t(wide + r * rowBytes));
                std::memcpy(platform::MemPtr(ds, uint16_t(tall + 2 * r * rowBytes)), src, rowBytes);
                std::memcpy(platform::MemPtr(ds, uint16_t(tall + (2 * r + 1) * rowBytes)), src, rowBytes);
            }
            rows = tall;
            h = int16_t(2 * height);
        }
        Bitmap bm;
        MakeBM(&bm, ds, rows, wideWpl, 0, 0, across, h, kPlainRows);
        CursOff();
        RasterOp(&bm, 0, 0, &pcbm, x, y, across, h, clip, 0);
        CursOn();
        if (tall) platform::NearFree(tall);
        platform::NearFree(wide);
    }
    EnableAbort();
}

void ScreenDest() { PushGrDest(&pcbm, &pcbm); }

int16_t ColFind(int16_t px, int16_t py) {
    const int16_t xx = int16_t(std::min(px, cpWidth) - 2);
    const int16_t yy = int16_t(std::min<int>(py - 2, colUH * colNRows - 1));
    return int16_t(yy / colUH + (xx / colUW) * colNRows);
}

int16_t PenFind(int16_t px, int16_t py) {
    const int16_t vx = int16_t((px << xShft) - 2), vy = int16_t((py << yShft) - 4);
    for (int16_t i = 0; i < kNumPens; ++i) {
        const uint8_t* r = penRects[i];
        if (vx >= r[0] && vx < r[0] + r[2] && vy >= r[1] && vy < r[1] + r[3]) return i;
    }
    return -1;
}

int16_t ActFind(int16_t px, int16_t py) {
    const int16_t cell = int16_t(std::min(px, int16_t(cpWidth - 2)) / actUW + 2 * ((py - 1) / actUH));
    return std::clamp<int16_t>(cell, 0, kNumCells - 1);
}

int16_t ActHalf(int16_t px, int16_t py) {
    return ((px << xShft) % 24) + (((py - NYMag) << yShft) % 24) < 24;
}

void DoAct(int16_t but, int16_t cell) {
    const bool left = but == 1, right = but == 2;
    CursOff();
    switch (cell) {
    case 0: NewIMode(1); break;
    case 1: NewIMode(2); break;
    case 2:  // line, curve
    case 3:
        if (right) {
            DoSpaceReq();
        } else {
            NewIMode(int16_t(cell + 1));
        }
        break;
    case 4:
        if (right) {
            DoFillReq();
        } else {
            NewIMode(14);
        }
        break;
    case 5:
        if (left) {
            NewIMode(28);
        } else {
            SizeAirBrush();
        }
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        if (right) {
            DoFillReq();
        } else if (cell == 6) {
            NewIMode(cpHalf ? 6 : 7);
        } else if (cell == 7) {
            NewIMode(cpHalf ? 8 : 9);
        } else if (cell == 8) {
            StartOval(cpHalf ? 0 : 1);
        } else if (cpHalf) {
            NewIMode(24);
        } else {
            StartFPoly();
        }
        break;
    case 10:
        if (left) {
            StartSelBrush();
        } else {
            // A flash of the cell says the brush went back to how it was
            // picked up.
            xorActBut(actSlot[15]);
            platform::Delay(2500);
            xorActBut(actSlot[15]);
            RestoreBrush();
            UserBrDefModes();
        }
        break;
    case 11: NewIMode(15); break;
    case 12:
        if (left) {
            TogGridState(0);
        } else if (curIMode == 35) {
            DoPerspGridReq();
        } else {
            DoGridRequest();
        }
        break;
    case 13:
        if (left) {
            TogSymSt();
        } else {
            DoSymReq();
        }
        break;
    case 14: ToglMagw(); break;
    case 15: Zoom(left ? 1 : -1); break;
    case 16: Undo(); break;
    case 17: mClearToBg(); break;
    default: break;
    }
    CursOn();
}

}  // namespace kalido
