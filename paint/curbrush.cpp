/*
 * Builds the bitmaps of the built-in pens and decides what is stamped by pointing curob at
 * curpenob or curbr. A pen is made in a fixed order: its box is set, MakePenBM allocates that
 * size, the shape is drawn, and FinishPen moves the origin to the handle. JamPen picks the builder
 * from the pen code and falls back to a single pixel when none succeeds. BrushFromBox copies a box
 * of the screen into curbr; DoSelBr feeds it the dragged box.
 */
#include "paint/curbrush.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "brushes/brxform.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "paint/chproc.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "platform/machine.h"
#include "render/geom.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/ctrpan.h"

namespace kalido {

// Nothing is chosen before start-up selects the single pixel.
int16_t curpen = -1;
Bitmap curpenbm;
BMOB* curob = &curpenob;
Point brOrig;
int16_t brx = 0, bry = 0;

namespace {

struct Dot {
    uint8_t col, row;
};

// The 1-bit image of dots pen n: (4n + 1) pixels square, rows padded to
// whole words.
constexpr int DotSide(int n) { return 4 * n + 1; }
// n = 2 gives 9 pixels and 2 bytes a row. n = 6 gives 25 pixels: (25 + 15) >> 3 = 5, and clearing
// the low bit leaves 4 bytes, still enough for 25 bits.
constexpr int DotRowBytes(int n) { return ((DotSide(n) + 15) >> 3) & ~1; }
template <int n, size_t k>
constexpr std::array<uint8_t, size_t(DotRowBytes(n) * DotSide(n))> DotImage(const Dot (&dots)[k]) {
    std::array<uint8_t, size_t(DotRowBytes(n) * DotSide(n))> img{};
    // Dot {8, 3} of pen 2 lands in byte 3 * 2 + 1 = 7 under mask 0x80, the leftmost bit.
    for (const Dot& d : dots) img[size_t(d.row * DotRowBytes(n) + (d.col >> 3))] |= uint8_t(0x80 >> (d.col & 7));
    return img;
}

constexpr Dot kDots1[] = {{0, 0}, {4, 2}, {1, 4}};
constexpr Dot kDots2[] = {{4, 0}, {8, 3}, {0, 4}, {4, 4}, {5, 8}};
constexpr Dot kDots3[] = {{5, 0}, {9, 2}, {1, 3}, {6, 4}, {12, 4},
                          {5, 7}, {0, 8}, {11, 8}, {4, 11}, {8, 12}};
constexpr Dot kDots4[] = {{9, 0}, {3, 2}, {13, 3}, {7, 5}, {0, 7},
                          {16, 8}, {9, 9}, {2, 12}, {12, 13}, {7, 16}};
constexpr Dot kDots5[] = {{8, 0},  {15, 2}, {2, 3},   {1, 5},  {13, 7}, {20, 8}, {5, 9},
                          {0, 11}, {8, 13}, {14, 13}, {19, 14}, {2, 15}, {12, 19}, {7, 20}};
constexpr Dot kDots6[] = {{11, 0},  {3, 3},  {20, 4}, {8, 5},   {13, 6},  {18, 8},  {0, 10}, {8, 11},
                          {24, 12}, {4, 14}, {15, 14}, {11, 18}, {4, 20}, {20, 20}, {11, 24}};

constexpr auto dots10 = DotImage<1>(kDots1);
constexpr auto dots20 = DotImage<2>(kDots2);
constexpr auto dots30 = DotImage<3>(kDots3);
constexpr auto dots40 = DotImage<4>(kDots4);
constexpr auto dots50 = DotImage<5>(kDots5);
constexpr auto dots60 = DotImage<6>(kDots6);

// Draws into the pen bitmap, in replace mode and the highest colour.
template <typename F>
void DrawPen(F draw) {
    // The bitmap is its own clip box, so its x and y must still be 0 here; FinishPen makes them
    // negative and has to come after the drawing.
    PushGrDest(&curpenbm, &curpenbm);
    TempMode(0, int16_t(nColors - 1));
    draw();
    RestoreMode();
    PopGrDest();
}

// The pen bitmap's box, before MakePenBM gives it memory of that size.
void SetPenBox(int16_t w, int16_t h) { MakeBox(&curpenbm, 0, 0, w, h); }

}  // namespace

const uint8_t* const dotbms[6] = {dots10.data(), dots20.data(), dots30.data(),
                                  dots40.data(), dots50.data(), dots60.data()};

int16_t MakePenBM() {
    // The size is copied first because FreeBMOB works on curpenob, whose image is curpenbm itself
    // once a pen has been made.
    const int16_t w = curpenbm.w, h = curpenbm.h;
    FreeBMOB(&curpenob);
    curpenob.image = &curpenbm;
    curpenob.mask = nullptr;
    if (!NewBitmap(&curpenbm, w, h)) {
        // A pen must work; the custom brush can be picked up again.
        FreeBMOB(&curbr);
        if (!NewBitmap(&curpenbm, w, h)) return 0;
    }
    SetBitmap(&curpenbm, 0);
    return 1;
}

void FinishPen() {
    curpenbm.xpcol = 0;
    curpenob.op = 6;
    curpenbm.x = int16_t(-(curpenbm.w / 2));
    curpenbm.y = int16_t(-(curpenbm.h / 2));
}

int16_t RoundPen(int16_t n) {
    int16_t rx = 1, ry = 1;
    // n = 2, which is FixPenSz(1), keeps both radii at 1 and gives a 3 x 3 box whatever xShft is.
    // For other n, rx may drop to 0 but ry stays at least 1.
    if (n != 2) {
        rx = int16_t(n >> xShft);
        if (rx < 0) rx = 0;
        ry = XtoY(rx);
        if (ry <= 1) ry = 1;
    }
    SetPenBox(int16_t(2 * rx + 1), int16_t(2 * ry + 1));
    if (!MakePenBM()) return 0;
    // A pen is solid whatever the fill type: spans go straight to the bitmap.
    DrawPen([&] {
        const HLineProc hook = gHLine;
        gHLine = DefHLine;
        FillCircle(rx, ry, rx);
        gHLine = hook;
    });
    FinishPen();
    return 1;
}

int16_t SquarePen(int16_t n) {
    int16_t w = int16_t(n >> xShft);
    if (w < 1) w = 1;
    int16_t h = XtoY(w);
    if (h < 1) h = 1;
    SetPenBox(w, h);
    if (!MakePenBM()) return 0;
    // FastBox rather than the fill types' FillBox: the pen is solid, and the
    // spare pixels right of it stay 0 so that stamping leaves them alone.
    DrawPen([] { FastBox(&curpenbm); });
    FinishPen();
    return 1;
}

int16_t DotsPen(int16_t n) {
    if (n < 1) n = 1;
    if (n > 6) n = 6;
    const int16_t s = int16_t(DotSide(n));
    SetPenBox(s, s);
    if (!MakePenBM()) return 0;
    const int16_t b = int16_t(DotRowBytes(n));
    // The image is expanded into a temporary near buffer, which must live until RasterOp has
    // copied it. If it cannot be had, curpenbm is already allocated; the OneBitPen fallback in
    // JamPen frees it through MakePenBM.
    const uint16_t buf = ExpandBits(dotbms[n - 1], uint16_t(b * s), LGRES);
    if (!buf) return 0;
    Bitmap dots;
    MakeBM(&dots, dataseg(), buf, int16_t((b << LGRES) / 2), 0, 0, s, s, kPlainRows);
    RasterOp(&dots, 0, 0, &curpenbm, 0, 0, s, s, nullptr, 0);
    platform::NearFree(buf);
    FinishPen();
    return 1;
}

int16_t OneBitPen() { return SquarePen(int16_t(1 << xShft)); }

int16_t FixPenSz(int16_t s) { return int16_t(2 * s); }

namespace {

void SelFrame() {
    Box b;
    BrBox(&b);
    mFrame(&b);
}

}  // namespace

void JamPen(int16_t p) {
    // curpen starts at -1, so the first JamPen(0) gets past this test and builds the pixel.
    if (p == curpen) return;
    if (p == -1) {
        if (!BrushDefined()) return;
        OneBitPen();
        curob = &curbr;
        curpen = -1;
        FixUsePen();
        return;
    }
    // The top four bits choose the kind and the low twelve the size: 0x100A is round, size 10,
    // built by RoundPen(20). Large sizes are capped for building, but curpen keeps the code asked
    // for.
    const int16_t size = int16_t(p & 0x0FFF);
    int16_t made = 0;
    if (p != 0) {
        switch ((p >> 12) & 0xF) {
        case 1: made = RoundPen(FixPenSz(std::min<int16_t>(size, 50))); break;
        case 2: made = SquarePen(FixPenSz(std::min<int16_t>(size, 100))); break;
        case 3: made = DotsPen(size); break;
        default: break;
        }
    }
    if (!made) {
        OneBitPen();
        p = 0;
    }
    curob = &curpenob;
    curpen = p;
    FixUsePen();
}

void SelPen(int16_t p) {
    JamPen(p);
    if (curpen != -1 && paintMode == 0) SetPaintMode(1);
    PerspGridFromBrDims();
    // The custom brush keeps the handle it got at pick-up, which Gridify may have moved off the
    // middle.
    if (curpen != -1) FixBrHandle();
}

void StartSelBrush() { NewIMode(12); }

void IMSelBrush(int16_t) { XHOps(SelFrame, DoSelBr); }

void BrBox(Box* box) {
    BoxTwoPts(box, pnts[2], pnts[0]);
    if (exclBox) {
        box->w = std::max<int16_t>(1, int16_t(box->w - 1));
        box->h = std::max<int16_t>(1, int16_t(box->h - 1));
    }
}

int16_t BrushFromBox(Box* box) {
    brOrig = Point{box->x, box->y};
    Box s{int16_t(box->x + xorg), int16_t(box->y + yorg), box->w, box->h};
    // The pixels come from the screen, so whatever lies outside the main view is cut off, and a
    // box wholly outside fails like a lack of memory. brOrig keeps the corner from before the cut.
    const int16_t inView = BoxAnd(&s, &s, &mainW.box);
    SelPen(0);
    if (!inView || !CreateBMOB(&curbr, 3, &pcbm, s.x, s.y, s.w, s.h, 0, 0)) {
        CPChgPen(0);
        SetNextIMode(2);
        return 0;
    }
    CPChgPen(-1);
    UpdtON();
    *box = Box{int16_t(s.x - xorg), int16_t(s.y - yorg), s.w, s.h};
    // The handle is the box's centre moved by Gridify. With box->x = 10 and w = 20 the centre is
    // 20; if Gridify makes it 24, dx is 14, brx is 24 and the image offset is -14.
    int16_t hx = int16_t(box->x + box->w / 2), hy = int16_t(box->y + box->h / 2);
    Gridify(&hx, &hy);
    const int16_t dx = int16_t(hx - box->x), dy = int16_t(hy - box->y);
    brx = int16_t(box->x + dx);
    bry = int16_t(box->y + dy);
    curbr.image->x = int16_t(-dx);
    curbr.image->y = int16_t(-dy);
    ClearBrXform();
    UserBrDefModes();
    SymState(0);
    return 1;
}

void DoSelBr() {
    Box b;
    BrBox(&b);
    if (BrushFromBox(&b)) MayEraseBrush();
}

// The right button erases from its press on, so the stamp paints the
// brush's shape in the background colour over where it was picked up.
void MayEraseBrush() {
    if (butwas != 2) return;
    // A stamp at (brx, bry) covers the picked box, because the image offset leads back from there
    // to its corner.
    pnts[0] = Point{brx, bry};
    UpdtON();
    obsplat();
    pnts[0] = pnts[3];
}

void UserBr() {
    CPChgPen(-1);
    SetPaintMode(0);
    UpdtLegalModes();
}

void UserBrDefModes() {
    UserBr();
    SetPaintMode(0);
    NewIMode(1);
}

void FixBMOBHandle(BMOB* ob) {
    if (!ob || !ob->image) return;
    ob->image->x = int16_t(-ob->image->w / 2);
    ob->image->y = int16_t(-ob->image->h / 2);
}

void FixBrHandle() { FixBMOBHandle(curob); }

}  // namespace kalido
