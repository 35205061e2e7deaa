#include "palette/tpalette.h"

#include <cstring>

#include "files/iomenu.h"
#include "graphics/cgraph.h"
#include "graphics/color.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "palette/ccycle.h"
#include "palette/intr.h"
#include "palette/palette.h"
#include "print/print.h"
#include "render/geom.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/ctrpan.h"
#include "ui/tmpmen.h"
#include "ui/window.h"

namespace kalido {

int16_t palWidth = 0;
int16_t palCur = 0;
int16_t palOp = -1;
int16_t palUndoOp = -1;
Box sliderBox{51, 141, 8, 9};

namespace {

constexpr int16_t kTandy = 9;
constexpr int16_t kExchange = 0, kCopy = 1, kRange = 2, kNone = -1;

// The rates the speed slider offers, slowest first (the last one twice, so
// that the far right end is the fastest too).
constexpr int16_t speedlog[10] = {0, 273, 546, 819, 1365, 2730, 4096, 8192, 16384, 16384};

int16_t palCurVal = 0;                  // palCur's register value
int16_t palPrev = 0, palPrevVal = 0;    // current before the last pick
int16_t palTarget = 0, palTargetVal = 0;  // picked by the last operation, its value before
// The other register of the last exchange and its value before. Kept apart
// from palPrev, which every later pick moves on, so that Undo still finds it.
int16_t palSwapReg = 0, palSwapVal = 0;
uint8_t palSave[16] = {};
RgbEntry irgbSave[16] = {};
ColorRange cycSave[4];
ColorRange rangeUndo;
int16_t rangeUndoNo = 0;  // the range rangeUndo was taken from
int16_t palRev = 0;       // the edited range runs in reverse

bool Tandy() { return curGrMode == kTandy; }
ColorRange& CurRange() { return cycles[cur_cycle_no & 3]; }

void SetExch(MenuItem*) { palOp = kExchange; }
void SetCopy(MenuItem*) { palOp = kCopy; }
void PalOk(MenuItem*) { ToglPaletteMenu(); }
void RangeBut(MenuItem*);
void RGBIProc(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);
void RangeSel(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);
void SpeedProc(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);
void DirPaint(MenuItem* item);
void DirMsp(MIImage* item, int16_t ev, int16_t x, int16_t y);
void PalPaint(Window* w, const Box* area);

const char* const kRed[] = {"R"};
const char* const kGreen[] = {"G"};
const char* const kBlue[] = {"B"};
const char* const kIntensity[] = {"I"};
const char* const kRanges[] = {"C1", "C2", "C3", "C4"};

// In painting order. On the 16-colour board the list starts at the current
// colour's swatch: the range items are all there is.
MIButton titleItem({0, 0, 100, 11}, "  Palette", nullptr);
MIMarquee columnItem({66, 19, 25, 82}, nullptr, 1, 0, 24, 0, PalPick, &titleItem);
MIMarquee rangeSelItem({4, 125, 20, 11}, kRanges, 4, 0, 20, 0, RangeSel, &columnItem);
MIButton rangeItem({4, 110, 44, 11}, "Range", RangeBut, &rangeSelItem);
MIButton undoItem({4, 155, 36, 11}, "Undo", PalUndo, &rangeItem);
MIButton cancelItem({4, 170, 52, 11}, cncStr, PalCancel, &undoItem);
MIButton okItem({76, 170, 20, 11}, okStr, PalOk, &cancelItem);
MIBox curColItem({17, 30, 26, 16}, -1, &okItem);
MIMarquee redItem({4, 60, 14, 11}, kRed, 1, 1, 0, 0, RGBIProc, &curColItem);
MIMarquee greenItem({17, 60, 14, 11}, kGreen, 1, 1, 0, 0, RGBIProc, &redItem);
MIMarquee blueItem({30, 60, 14, 11}, kBlue, 1, 1, 0, 0, RGBIProc, &greenItem);
MIMarquee intensityItem({43, 60, 14, 11}, kIntensity, 1, 1, 0, 0, RGBIProc, &blueItem);
MIButton exchItem({4, 80, 36, 11}, "Exch", SetExch, &intensityItem);
MIImage dirItem({44, 80, 14, 21}, DirPaint, DirMsp, 0, &exchItem);
MIButton copyItem({4, 95, 36, 11}, "Copy", SetCopy, &dirItem);
MIText speedItem({4, 140, 44, 11}, "Speed", &copyItem);
MIMarquee sliderItem({50, 140, 46, 11}, nullptr, 1, 0, 45, 0, SpeedProc, &speedItem);
MIButton defaultItem({38, 155, 60, 11}, "Default", PalDefault, &sliderItem);

// The register bit each of R, G, B and I toggles.
struct BitToggle {
    MIMarquee* item;
    uint8_t bit;
};
const BitToggle kBitToggles[] = {{&redItem, 4}, {&greenItem, 2}, {&blueItem, 1}, {&intensityItem, 8}};

// --- drawing, always on the screen with the cursor hidden

// Starts drawing on the screen inside clip, in colour c with graphics op 0;
// EndDraw puts everything back.
void BeginDraw(const Box& clip, int16_t c) {
    CursOff();
    PushGrDest(&pcbm, &clip);
    TempMode(0, c);
}

void EndDraw() {
    RestoreMode();
    PopGrDest();
    CursOn();
}

void FillScreen(const Box& b, int16_t c) {
    BeginDraw(b, c);
    FastBox(&b);
    EndDraw();
}

void ShowCurCol(int16_t i) {
    Box b;
    MakeMIBox(&b, &curColItem);
    FillScreen(Box{int16_t(b.x + 1), int16_t(b.y + 1), int16_t(b.w - 2), int16_t(b.h - 2)}, i);
    SetRGBIBoxes(i);
}

// An arrow beside the column pointing at swatch i.
void DrawPalArrow(int16_t i) {
    const Box col{60, int16_t(mainBox.y + 19), 6, 85};
    const int16_t y = int16_t(mainBox.y + 21 + 5 * i);
    BeginDraw(col, -1);
    FastBox(&col);
    SetColor(0);
    const Box shaft{60, y, 5, 1};
    FastBox(&shaft);
    LineWith(62, int16_t(y - 2), 65, y, DefWritePix);
    LineWith(62, int16_t(y + 2), 65, y, DefWritePix);
    EndDraw();
}

// A bracket beside the column along the swatches low ... high.
void DrawRangeMark(int16_t low, int16_t high) {
    const Box col{91, int16_t(mainBox.y + 19), 6, 85};
    const int16_t top = int16_t(mainBox.y + 19 + 5 * low), bottom = int16_t(mainBox.y + 24 + 5 * high);
    BeginDraw(col, -1);
    FastBox(&col);
    SetColor(0);
    const Box ends[] = {{91, top, 5, 1}, {91, bottom, 5, 1}};
    for (const Box& e : ends) FastBox(&e);
    LineWith(96, top, 96, bottom, DefWritePix);
    EndDraw();
}

void DrawRangeMark(const ColorRange& r) { DrawRangeMark(r.low, r.high); }

// The direction item: the lit arrow is the way the range runs, up for reverse.
void ShowDir() {
    if (!Tandy()) return;
    MBPaintItem(&dirItem);
    Box b, half;
    MakeMIBox(&b, &dirItem);
    MakeBox(&half, b.x, palRev ? b.y : int16_t(b.y + b.h / 2), b.w, int16_t(b.h / 2 + 1));
    invMBBox(&palMbox, &half);
}

// The edited range's direction and bracket.
void ShowRange() {
    palRev = (CurRange().active & kRangeReverse) != 0;
    ShowDir();
    DrawRangeMark(CurRange());
}

// The two arrows: a scroll item's painting in the same place, less the line
// it draws between them.
void DirPaint(MenuItem* item) {
    MIScroll arrows(item->box, nullptr);
    arrows.owner = item->owner;
    MBPaintItem(&arrows);
    Box b;
    MakeMIBox(&b, item);
    FillScreen(Box{int16_t(b.x + 1), int16_t(b.y + b.h / 2), int16_t(b.w - 2), 1}, -1);
}

void PaintPalPanel() {
    CursOff();
    PalSwatches(67, int16_t(mainBox.y + 20), 16);
    if (Tandy()) {
        sliderBox.y = int16_t(mainBox.y + 141);
        FillScreen(sliderBox, 0);
    }
    ShowCurCol(palCur);
    DrawRangeMark(CurRange());
    DrawPalArrow(palCur);
    if (Tandy()) {
        palRev = (CurRange().active & kRangeReverse) != 0;
        ShowDir();
        SetRGBIBoxes(palCur);
    }
    CursOn();
}

void PalPaint(Window* w, const Box* area) {
    PalPanelFit(&palMbox);
    MBPaint(w, area);
    PaintPalPanel();
}

// --- the items' procedures

void RangeBut(MenuItem*) {
    palOp = kRange;
    rangeUndo = CurRange();
    rangeUndoNo = cur_cycle_no;
    CurRange().low = uint8_t(palCur);
    SetCycPaint();
}

void RGBIProc(MIMarquee* item, int16_t, int16_t code, int16_t, int16_t) {
    if (code != evUp) return;
    for (const BitToggle& t : kBitToggles) {
        if (t.item != item) continue;
        int16_t v = palette[palCur & 15];
        if (v & t.bit) {
            MarOff(item);
            v = int16_t(v & ~t.bit);
        } else {
            MarOn(item, 0);
            v = int16_t(v | t.bit);
        }
        SetPaletteReg(palCur, v);
    }
}

void RangeSel(MIMarquee* item, int16_t i, int16_t code, int16_t, int16_t) {
    if (code != evPick || i < 0) return;
    MarOn(item, i);
    cur_cycle_no = i;
    ShowRange();
    SetSlider();
}

// While the knob is dragged the range cycles at the speed it points at, so
// that the user sees it; the release stops that again.
void SpeedProc(MIMarquee*, int16_t, int16_t, int16_t, int16_t) {
    Box s;
    MakeMIBox(&s, &sliderItem);
    CursOff();
    while (rdmouse(&mouseX, &mouseY) != 0) {
        MoveSlider(mouseX);
        CurRange().rate = speedlog[(sliderBox.x - s.x) * 10 / s.w];
        StartCCyc();
    }
    StopCCyc();
    CursOn();
}

// The pointer in the item's upper half runs the range in reverse, in the
// lower half forward, for as long as the button is held over it. Leaving
// says nothing of where the pointer is over the item, and is no choice.
void DirMsp(MIImage* item, int16_t ev, int16_t, int16_t y) {
    if (ev == evLeave) return;
    ColorRange& r = CurRange();
    if (y - item->box.y < item->box.h / 2) {
        r.active = int16_t(r.active | kRangeReverse);
    } else {
        r.active = int16_t(r.active & ~kRangeReverse);
    }
    palRev = (r.active & kRangeReverse) != 0;
    ShowDir();
    // Cycle paint steps the way the range runs.
    SetCycPaint();
}

}  // namespace

MenuBox palMbox({0, 0, 100, 200}, &defaultItem, nullptr, PalPaint);

void PaletteMenuInit() {
    palWidth = PalPanelInit(&palMbox);
    for (int16_t i = 0; i < 16; ++i) {
        palette[i] = uint8_t(pallet[i] & 15);
        std::memcpy(IRGBPalette[i], irgbtab[i], sizeof(RgbEntry));
    }
    sliderBox = Box{51, int16_t(mainBox.y + 141), 8, 9};
    palMbox.items = Tandy() ? static_cast<MenuItem*>(&defaultItem) : &curColItem;
    if (Tandy()) StartIntr();
}

void ToglPaletteMenu() {
    if (PalPanelBlocked()) return;
    if (palMbox.showing) {
        PalPanelClose(&palMbox, palWidth);
        return;
    }
    DisableAbort();
    rangeSelItem.sel = cur_cycle_no;
    palWidth = PalPanelOpen(&palMbox);
    std::memcpy(irgbSave, IRGBPalette, sizeof irgbSave);
    std::memcpy(palSave, palette, sizeof palSave);
    std::memcpy(cycSave, cycles, sizeof cycSave);
    palOp = kNone;
    palUndoOp = kNone;
    SetSlider();
    EnableAbort();
}

void ResetCycMenu() {
    if (!palMbox.showing) return;
    cur_cycle_no = 0;
    MarOn(&rangeSelItem, 0);
    ShowRange();
    SetSlider();
    SetCycPaint();
    palUndoOp = palOp = kNone;
    palCur = 0;
    palCurVal = palette[0];
    ShowCurCol(0);
    DrawPalArrow(0);
}

void SetRGBIBoxes(int16_t i) {
    if (!Tandy()) return;
    for (const BitToggle& t : kBitToggles) {
        if (palette[i & 15] & t.bit) {
            MarOn(t.item, 0);
        } else {
            MarOff(t.item);
        }
    }
}

void SetSlider() {
    if (!Tandy()) return;
    const int16_t rate = CurRange().rate;
    int16_t i = 0;
    while (i < 10 && speedlog[i] < rate) ++i;
    Box s;
    MakeMIBox(&s, &sliderItem);
    MoveSlider(int16_t(i * s.w / 10 + s.x + 2));
}

void MoveSlider(int16_t x) {
    Box s;
    MakeMIBox(&s, &sliderItem);
    if (x > s.x + s.w - 9) x = int16_t(s.x + s.w - 9);
    if (x <= s.x) x = int16_t(s.x + 1);
    if (x == sliderBox.x) return;
    // The part of the old knob the new one leaves uncovered (all of it when
    // they do not overlap) goes back to the slider's white.
    int16_t left = sliderBox.x, right = int16_t(sliderBox.x + sliderBox.w);
    if (x > sliderBox.x) {
        if (x < right) right = x;
    } else if (x + sliderBox.w > left) {
        left = int16_t(x + sliderBox.w);
    }
    const Box uncovered{left, sliderBox.y, int16_t(right - left), sliderBox.h};
    sliderBox.x = x;
    // Closed, the slider is not on the screen: only the position is kept.
    if (!palMbox.showing) return;
    FillScreen(uncovered, -1);
    FillScreen(sliderBox, 0);
}

void ToglBgCol() { SetPaletteReg(0, int16_t(palette[0] ^ 15)); }

void PalPick(MIMarquee*, int16_t, int16_t code, int16_t, int16_t y) {
    if (code != evUp) return;
    // The release may come with the pointer beyond the column's ends.
    int16_t e = int16_t((y - 20) / 5);
    if (e < 0) e = 0;
    if (e > 15) e = 15;
    switch (palOp) {
    case kExchange:
    case kCopy:
        palCurVal = palette[palCur & 15];
        palTarget = e;
        palTargetVal = palette[e];
        SetPaletteReg(e, palCurVal);
        if (palOp == kExchange) {
            SetPaletteReg(palCur, palTargetVal);
            palSwapReg = palCur;
            palSwapVal = palCurVal;
        }
        break;
    case kRange: {
        palTarget = e;
        palTargetVal = palette[e];
        ColorRange& r = CurRange();
        r.high = uint8_t(e);
        if (r.high < r.low) {
            r.high = r.low;
            r.low = uint8_t(e);
        }
        r.active = kRangeCycles;
        ShowRange();
        SetCycPaint();
        break;
    }
    default: break;
    }
    // One pick per button press.
    if (palOp != kNone) {
        palUndoOp = palOp;
        palOp = kNone;
    }
    palPrev = palCur;
    palPrevVal = palCurVal;
    palCur = e;
    palCurVal = palette[e];
    ShowCurCol(e);
    DrawPalArrow(e);
}

void PalUndo(MenuItem*) {
    switch (palUndoOp) {
    case kExchange: SetPaletteReg(palSwapReg, palSwapVal); [[fallthrough]];
    case kCopy:
        SetPaletteReg(palTarget, palTargetVal);
        palCur = palTarget;
        palCurVal = palette[palTarget & 15];
        ShowCurCol(palCur);
        DrawPalArrow(palCur);
        break;
    case kRange:
        cycles[rangeUndoNo & 3] = rangeUndo;
        ShowRange();
        SetCycPaint();
        break;
    default: return;
    }
    palUndoOp = kNone;
}

void PalDefault(MenuItem*) {
    for (int16_t i = 0; i < 16; ++i) {
        palette[i] = uint8_t(pallet[i] & 15);
        std::memcpy(IRGBPalette[i], irgbtab[i], sizeof(RgbEntry));
    }
    setpalette(palette);
    KillCCyc();
    for (ColorRange& r : cycles) r = ColorRange{0, 2730, 0, 0, 0};
    cycles[0].active = kRangeCycles;
    cycles[0].low = 1;
    cycles[0].high = 14;
    ResetCycMenu();
}

void PalCancel(MenuItem*) {
    palOp = kNone;
    std::memcpy(IRGBPalette, irgbSave, sizeof irgbSave);
    std::memcpy(palette, palSave, sizeof palSave);
    std::memcpy(cycles, cycSave, sizeof cycSave);
    if (Tandy()) setpalette(palette);
    SetCycPaint();
    ToglPaletteMenu();
}

// --- the left-edge panels

namespace {

// Where the views stood before the open panel narrowed the paint area, and
// where the narrowing left them. With the magnifier on, the main
// view must keep the magnified part in sight, and the narrower views can
// push it aside; the panel's width alone would not take it back.
Point mainBeforePanel, magBeforePanel, mainWithPanel, magWithPanel;

}  // namespace

int16_t PalPanelInit(MenuBox* mb) {
    mb->box.h = NHIGH;
    mb->showing = 0;
    return MapX(100);
}

void PalSwatches(int16_t x, int16_t y, int16_t n) {
    for (int16_t i = 0; i < n; ++i) FillScreen(Box{x, int16_t(y + 5 * i), 23, 4}, i);
}

int16_t PalPanelOpen(MenuBox* mb) {
    SaveForUndo();
    mb->box.x = 0;
    MBInstal(mb);
    const int16_t width = mb->box.w;
    mainBeforePanel = Point{mainW.scrollX, mainW.scrollY};
    magBeforePanel = Point{magW.scrollX, magW.scrollY};
    // The picture stays where it is on the screen: the panel covers its left
    // part, and the main view begins that much further into it.
    mainBox.w = int16_t(mainBox.w - width);
    mainBox.x = int16_t(mainBox.x + width);
    mainW.scrollX = int16_t(mainW.scrollX + width);
    FixLayout();
    FixMag();
    mainWithPanel = Point{mainW.scrollX, mainW.scrollY};
    magWithPanel = Point{magW.scrollX, magW.scrollY};
    WRefrAll();
    return width;
}

void PalPanelClose(MenuBox* mb, int16_t width) {
    SaveForUndo();
    MBRemove(mb);
    mainBox.w = int16_t(mainBox.w + width);
    mainBox.x = int16_t(mainBox.x - width);
    // Not scrolled since the panel opened: the views go back where they were.
    if (mainW.scrollX == mainWithPanel.x && mainW.scrollY == mainWithPanel.y && magW.scrollX == magWithPanel.x &&
        magW.scrollY == magWithPanel.y) {
        mainW.scrollX = mainBeforePanel.x;
        mainW.scrollY = mainBeforePanel.y;
        magW.scrollX = magBeforePanel.x;
        magW.scrollY = magBeforePanel.y;
    } else {
        mainW.scrollX = int16_t(mainW.scrollX - width);
    }
    FixLayout();
    FixMag();
    WRefrAll();
}

// Down to the screen's last row and no further: nothing drawn in the panel
// may land below the screen.
void PalPanelFit(MenuBox* mb) {
    mb->box.y = mainBox.y;
    mb->box.h = int16_t(NHIGH - mainBox.y);
}

bool PalPanelBlocked() { return iombox.showing || prmbox.showing; }

}  // namespace kalido
