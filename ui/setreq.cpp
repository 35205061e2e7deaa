#include "ui/setreq.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "files/iomenu.h"
#include "graphics/cgraph.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "palette/intr.h"
#include "render/patfill.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/tmpmen.h"
#include "ui/window.h"

namespace kalido {

const int16_t ditherTab[10] = {0, 500, 1000, 2000, 4000, 8000, 11000, 13000, 15000, 16384};
int16_t fillSel = 0, ditherSel = 0, gradOK = 0;

namespace {

// A scroll item stepping the number field before it, with its bounds.
struct StepScroll : MIScroll {
    int16_t lo = 1, hi = 1;
    constexpr StepScroll(Box b, MenuItem* nxt) : MIScroll(b, StepNum, nxt) {}
};

// A gradient icon: its fill type and its 16 x 18 one-bit image.
struct GradIcon : MIImage {
    int16_t type;
    const uint8_t* image;
    constexpr GradIcon(Box b, int16_t t, const uint8_t* im, ItemProc paint, ImageMsp msp, MenuItem* nxt)
        : MIImage(b, paint, msp, 0, nxt), type(t), image(im) {}
};

constexpr int16_t kStepWait = 5;  // ticks after each change of a number
constexpr int16_t kIconRows = 18;
constexpr int16_t kOrderMax = 24, kGridMax = 40;
constexpr int16_t kFullDither = 16384;

const uint8_t scrhar[2 * kIconRows] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x10,
    0x18, 0x18, 0x38, 0x1C, 0x7F, 0xFE, 0xFF, 0xFF, 0x7F, 0xFE, 0x38, 0x1C,
    0x18, 0x18, 0x08, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
const uint8_t scrhlar[2 * kIconRows] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x38, 0x1C, 0x78, 0x1E,
    0xF8, 0x1F, 0xF8, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF8, 0x1F,
    0xF8, 0x1F, 0x78, 0x1E, 0x38, 0x1C, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00,
};

bool IsGradient(int16_t t) { return t >= 3 && t <= 5; }

// The bounds of a number field are those of the scroll item stepping it.
const StepScroll* StepperOf(const MenuItem* num) {
    for (const MenuItem* it = num->owner ? num->owner->items : nullptr; it; it = it->next) {
        if (it->kind == miScroll && it->next == num) return static_cast<const StepScroll*>(it);
    }
    return nullptr;
}

void SetNum(MINumber* num, int16_t v, const StepScroll* bounds) {
    num->value = bounds ? std::clamp(v, bounds->lo, bounds->hi) : v;
    MBPaintItem(num);
    WaitTicks(kStepWait);
}

// The action of the requesters' number fields: what was typed, clamped.
void ClampNum(MenuItem* item) {
    auto* num = static_cast<MINumber*>(item);
    SetNum(num, num->value, StepperOf(num));
}

// --- symmetry

const char* const symModes[] = {"Cyclic", "Mirror"};

void PickSymMode(MIMarquee* item, int16_t i, int16_t code, int16_t, int16_t) {
    if (code == evPick && i >= 0) MarOn(item, i);
}

MIButton symTitle({0, 0, 116, 11}, "   Symmetry", nullptr);
MIText symOrderText({4, 16, 54, 11}, "Order:", &symTitle);
MINumber symOrder({60, 20, 20, 21}, 3, 3, ClampNum, &symOrderText);
StepScroll symStep({79, 20, 14, 21}, &symOrder);
MIMarquee symMode({4, 44, 108, 11}, symModes, 2, 0, 54, 1, PickSymMode, &symStep);
MIButton symAccept({60, 58, 52, 11}, accStr, Accept, &symMode);
MIButton symCancel({4, 58, 52, 11}, cncStr, Cancel, &symAccept);

// --- grid

// The labels are as wide as their text: narrower, they would lose its
// last letters.
MIButton gridTitle({0, 0, 124, 11}, "   Gridding", nullptr);
MIText gridHText({4, 16, 82, 11}, "Horizontal", &gridTitle);
MIText gridHSpacing({16, 26, 66, 11}, "Spacing:", &gridHText);
MINumber gridH({86, 18, 20, 21}, 8, 3, ClampNum, &gridHSpacing);
StepScroll gridHStep({105, 18, 14, 21}, &gridH);
MIText gridVText({4, 38, 80, 11}, "Vertical", &gridHStep);
MIText gridVSpacing({16, 46, 66, 11}, "Spacing:", &gridVText);
MINumber gridV({86, 40, 20, 21}, 8, 3, ClampNum, &gridVSpacing);
StepScroll gridVStep({105, 40, 14, 21}, &gridV);
MIButton gridAccept({66, 66, 52, 11}, accStr, Accept, &gridVStep);
MIButton gridCancel({4, 66, 52, 11}, cncStr, Cancel, &gridAccept);

// --- fill type

void PickPalette(MenuItem*);
void PickBrush(MenuItem*);
void GradIconPnt(MenuItem* item);
void GradIconMsp(MIImage* item, int16_t ev, int16_t x, int16_t y);
void DitherDrag(MIMarquee* knob, int16_t i, int16_t code, int16_t x, int16_t y);
void PreviewPnt(MenuItem*);

const char* const slot[] = {""};

// Defined in painting order. Outside the 16-colour modes the list starts
// at the Brush button, so that only the two plain types, the answers and
// the title are shown.
MIButton fillTitle({0, 0, 155, 11}, "    Fill Type", nullptr);
MIButton fillPalette({4, 20, 60, 11}, "Palette", PickPalette, &fillTitle);
MIButton fillAccept({98, 100, 52, 11}, accStr, Accept, &fillPalette);
MIButton fillCancel({4, 100, 52, 11}, cncStr, Cancel, &fillAccept);
MIButton fillBrush({104, 20, 45, 11}, "Brush", PickBrush, &fillCancel);
MIText fillGradText({4, 44, 72, 11}, "Gradient", &fillBrush);
GradIcon fillVert({80, 40, 20, 20}, 4, scrupar, GradIconPnt, GradIconMsp, &fillGradText);
GradIcon fillHoriz({105, 40, 20, 20}, 3, scrhar, GradIconPnt, GradIconMsp, &fillVert);
GradIcon fillSpan({130, 40, 20, 20}, 5, scrhlar, GradIconPnt, GradIconMsp, &fillHoriz);
MIText fillDitherText({4, 65, 54, 11}, "Dither", &fillSpan);
MIMarquee ditherTrack({89, 65, 50, 11}, slot, 1, 0, 50, 0, nullptr, &fillDitherText);
MIMarquee ditherKnob({90, 66, 8, 9}, slot, 1, 0, 8, 0, DitherDrag, &ditherTrack);
MIImage fillPreview({89, 80, 50, 11}, PreviewPnt, nullptr, 0, &ditherKnob);

GradIcon* const gradIcons[] = {&fillVert, &fillHoriz, &fillSpan};

MIButton* ButtonOf(int16_t t) { return t == 0 ? &fillPalette : t == 2 ? &fillBrush : nullptr; }

GradIcon* IconOf(int16_t t) {
    for (GradIcon* g : gradIcons) {
        if (g->type == t) return g;
    }
    return nullptr;
}

void SolidBox(const Box* b, int16_t colour) {
    CursOff();
    PushGrDest(&pcbm, b);
    TempMode(0, colour);
    FastBox(b);
    RestoreMode();
    PopGrDest();
    CursOn();
}

void ClearPreview() {
    if (!gradOK) return;
    Box b;
    MakeMIBox(&b, &fillPreview);
    SolidBox(&b, -1);
}

// The chosen gradient over the preview box, drawn as a real fill would be,
// with the fill settings put back afterwards.
void DrawPreview() {
    if (!gradOK || !IsGradient(fillSel)) return;
    Box b;
    MakeMIBox(&b, &fillPreview);
    const int16_t type = fillType, dither = ditherN, painting = Painting, mode = curmode;
    const Box box = gradBox;
    const int16_t right = gradRight, bottom = gradBottom;
    const int32_t xstep = gradXStep, ystep = gradYStep;
    fillType = fillSel;
    ditherN = ditherSel;
    Painting = 1;
    CursOff();
    PushGrDest(&pcbm, &b);
    SetGrOp(0);
    SetGradBox(&b);
    for (int16_t y = b.y; y < b.y + b.h; ++y) PatHLine(b.x, y, b.w);
    SetGrOp(mode);
    PopGrDest();
    CursOn();
    fillType = type;
    ditherN = dither;
    Painting = painting;
    gradBox = box;
    gradRight = right;
    gradBottom = bottom;
    gradXStep = xstep;
    gradYStep = ystep;
}

void PreviewPnt(MenuItem*) {
    if (IsGradient(fillType)) DrawPreview();
}

void PickPlain(int16_t t) {
    FillTypeOff(fillSel);
    fillSel = t;
    FillTypeOn(t);
    ClearPreview();
}

void PickPalette(MenuItem*) { PickPlain(0); }

void PickBrush(MenuItem*) { PickPlain(2); }

void GradIconPnt(MenuItem* item) {
    auto* g = static_cast<GradIcon*>(item);
    Box b;
    MakeMIBox(&b, g);
    const int16_t unit = int16_t(g->owner->res / 160);
    const int16_t y = int16_t(b.y + (b.h - kIconRows) / 2);
    CursOff();
    DrawBox(&b, -1);
    if (g->type == 4) {
        // The scroll bar's two arrows, one above the other, placed like them.
        const int16_t aw = int16_t(unit * 5);
        RopToScr(1, g->image, 1, 0, int16_t(b.x + b.w / 2 - aw / 2), y, aw, kIconRows);
    } else {
        RopToScr(1, g->image, 1, 0, int16_t(b.x + 2), y, int16_t(8 * unit), kIconRows);
    }
    g->idata = int16_t(g->idata & ~1);
    if (fillSel == g->type) GradOn(g);
    CursOn();
}

void GradIconMsp(MIImage* item, int16_t ev, int16_t, int16_t) {
    auto* g = static_cast<GradIcon*>(item);
    switch (ev) {
    case evUp:
        if (fillSel == g->type) break;
        FillTypeOff(fillSel);
        fillSel = g->type;
        GradOn(g);
        DrawPreview();
        break;
    case evLeave:
        GradOff(g);
        FillTypeOn(fillSel);
        break;
    case evMove:
    case evDown:
    case evEnter: GradOn(g); break;
    default: break;
    }
}

// Where the knob may stand, relative to the box: inside the track's frame.
int16_t KnobMin() { return int16_t(ditherTrack.box.x + 1); }
int16_t KnobMax() { return int16_t(ditherTrack.box.x + ditherTrack.box.w - ditherKnob.box.w - 1); }

// The knob follows the pointer along the track while a button is held;
// where it stands picks the dither amount.
void DitherDrag(MIMarquee* knob, int16_t, int16_t, int16_t, int16_t) {
    if (!gradOK) return;
    const MenuBox* mb = knob->owner;
    const int16_t trackX = int16_t(mb->box.x + ditherTrack.box.x), trackW = ditherTrack.box.w;
    const int16_t knobW = knob->box.w, knobH = knob->box.h, knobY = int16_t(mb->box.y + knob->box.y);
    const int16_t lo = int16_t(mb->box.x + KnobMin()), hi = int16_t(mb->box.x + KnobMax());
    DisableAbort();
    while (rdmouse(&mouseX, &mouseY) != 0) {
        WCursMv(int16_t(mouseX - mb->box.x), int16_t(mouseY - mb->box.y));
        const int16_t x = std::max(lo, std::min(mouseX, hi));
        const int16_t was = int16_t(mb->box.x + knob->box.x);
        if (x == was) continue;
        // Only the part of the old knob that the new one leaves.
        const int16_t gone = std::min(knobW, int16_t(iabs(int16_t(x - was))));
        const Box rest{x > was ? was : int16_t(was + knobW - gone), knobY, gone, knobH};
        const Box now{x, knobY, knobW, knobH};
        SolidBox(&rest, -1);
        SolidBox(&now, 0);
        knob->box.x = int16_t(x - mb->box.x);
        ditherSel = ditherTab[std::min(9, (x - trackX) * 10 / trackW)];
        DrawPreview();
    }
    EnableAbort();
}

}  // namespace

MenuBox symbox({144, 30, 116, 74}, &symCancel);
MenuBox gridbox({144, 30, 124, 82}, &gridCancel);
MenuBox fillbox({120, 30, 155, 120}, &fillPreview);

namespace {

char labl1Name[] = "         Kalido I   (v1.0)";
char labl2Name[] = "     Written by the kalido team";
char labl3Name[] = " TANDY 1000, CGA, HERCULES version";
char labl4Name[] = "  Thanks to all who paint with it";

MIText about1({10, 11, 290, 11}, labl1Name);
MIText about2({10, 22, 290, 11}, labl2Name, &about1);
MIText about3({10, 33, 290, 11}, labl3Name, &about2);
MIText about4({10, 44, 290, 11}, labl4Name, &about3);
MIButton aboutOk({150, 60, 20, 11}, okStr, Accept, &about4);

char memL1[48], memL2[48], memL3[48], memL4[48];
MIText mem1({20, 11, 270, 11}, memL1);
MIText mem2({20, 22, 270, 11}, memL2, &mem1);
MIText mem3({20, 33, 270, 11}, memL3, &mem2);
MIText mem4({20, 44, 270, 11}, memL4, &mem3);
MIButton memOk({140, 60, 20, 11}, okStr, Accept, &mem4);

// The drive whose free space the memory report gives: the one the brushes
// are kept on when their path names it, else the current one.
char ReportDrive() {
    const char* path = BrushPath();
    const char d = char(std::toupper(uint8_t(path[0])));
    if (d >= 'A' && d <= 'Z' && path[1] == ':') return d;
    return char('A' + (DOSFUN(0x19, 0, 0) & 0xFF));
}

}  // namespace

MenuBox aboutbox({5, 11, 310, 77}, &aboutOk);
MenuBox membox({10, 11, 300, 77}, &memOk);

int16_t DoSymReq() {
    symMode.sel = mirror ? 1 : 0;
    symOrder.value = nSym;
    symStep.lo = 1;
    symStep.hi = kOrderMax;
    MBShowTemp(&symbox);
    if (menuAcc) SymSetNMir(symOrder.value, symMode.sel == 1);
    return 0;
}

int16_t DoGridRequest() {
    for (StepScroll* s : {&gridHStep, &gridVStep}) {
        s->lo = 1;
        s->hi = kGridMax;
    }
    gridH.value = gridx;
    gridV.value = gridy;
    MBShowTemp(&gridbox);
    if (menuAcc) SetGridXY(gridH.value, gridV.value);
    return 0;
}

int16_t DoFillReq() {
    gradOK = curGrMode == 4 || curGrMode == 5 || curGrMode == 9;
    // Every item keeps the scale of the box, shown or not.
    fillbox.items = &fillPreview;
    MBRescale(&fillbox);
    if (!gradOK) fillbox.items = &fillBrush;
    fillSel = fillType;
    fillPalette.on = fillSel == 0;
    fillBrush.on = fillSel == 2;
    for (GradIcon* g : gradIcons) g->idata = int16_t(g->idata & ~1);
    ditherSel = ditherN;
    // Kept inside the track: the largest amounts lie beyond where a drag
    // can take the knob.
    ditherKnob.box.x = std::clamp(int16_t(ditherTrack.box.x + int32_t(ditherTrack.box.w) * ditherN / kFullDither),
                                  KnobMin(), KnobMax());
    // The knob is its one entry, shown selected: black.
    ditherKnob.sel = 0;
    MBShowTemp(&fillbox);
    if (menuAcc) {
        SetFillType(fillSel);
        ditherN = ditherSel;
        if (fillBrush.on) PatFromBrush();
    }
    return menuAcc;
}

int16_t About() {
    MBShowTemp(&aboutbox);
    return menuAcc;
}

int16_t DispAvailMem() {
    const char drive = ReportDrive();
    std::snprintf(memL1, sizeof memL1, "Total memory size is %3ldk bytes.", long(MEMSIZE()));
    std::snprintf(memL2, sizeof memL2, "Largest available block is");
    std::snprintf(memL3, sizeof memL3, "%ld bytes. Disk space left is", long(MEMAVAIL()) * 16);
    std::snprintf(memL4, sizeof memL4, "%ld bytes on drive %c", long(DISKAVAIL(int16_t(drive - 'A' + 1))), drive);
    // A drive without a disk answers 0 bytes; its critical error is no
    // file's, and must not name the next file error.
    GetCritErr();
    MBShowTemp(&membox);
    return menuAcc;
}

void FillTypeOn(int16_t t) {
    if (MIButton* b = ButtonOf(t)) {
        if (!b->on) ButnInv(b);
    } else if (GradIcon* g = IconOf(t)) {
        GradOn(g);
    }
}

void FillTypeOff(int16_t t) {
    if (MIButton* b = ButtonOf(t)) {
        if (b->on) ButnInv(b);
    } else if (GradIcon* g = IconOf(t)) {
        GradOff(g);
    }
}

void GradOn(MIImage* item) {
    if (item->idata & 1) return;
    GradInvBox(item);
    item->idata = int16_t(item->idata | 1);
}

void GradOff(MIImage* item) {
    if (!(item->idata & 1)) return;
    GradInvBox(item);
    item->idata = int16_t(item->idata & ~1);
}

void GradInvBox(MIImage* item) {
    Box b;
    MakeMIBox(&b, item);
    invMBBox(item->owner, &b);
}

void StepNum(MIScroll* item, int16_t up) {
    auto* s = static_cast<StepScroll*>(item);
    auto* num = static_cast<MINumber*>(item->next);
    SetNum(num, int16_t(num->value + (up ? 1 : -1)), s);
}

}  // namespace kalido
