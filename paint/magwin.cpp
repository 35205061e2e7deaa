/*
 * Runs two views of one picture: mainW, copied from the picture's bitmap, and magW, which enlarges
 * pixels read back from mainW's area of the screen. The magnified area must therefore lie inside
 * the main view, and FixMag scrolls mainW to make it so. After a change of scroll, size or current
 * view, UpdtCach derives the origin, clip box and curMag that the paint operations use. Painted
 * boxes arrive through UpdtWithBrush and UpdtScreen, which refresh the magnifier and record the
 * change.
 */
#include "paint/magwin.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "graphics/rop.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "paint/chproc.h"
#include "paint/magops.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "platform/machine.h"
#include "shell/basics.h"
#include "shell/main.h"
#include "ui/ctrpan.h"

namespace kalido {

MagGroup mainGr;
MagW mainW, magW;
MagW* curW = &mainW;
int16_t curMag = 1;
int16_t magOn = 0;
int16_t Painting = 0;
Point svSrcPos;
int16_t mgw = 0, mgh = 0;
int16_t mainViewW = 0, magViewW = 0;

namespace {

constexpr int16_t kDivider = 6;
constexpr int16_t kMinMag = 3, kMaxMag = 24;

// Picture pixels a view shows across and down, partly shown ones included.
int16_t ViewW(const MagW* w) { return int16_t((w->box.w + w->mag - 1) / w->mag); }
// Rounds up: a box 100 high at 6 times shows 105 / 6 = 17 rows, the last one in part.
int16_t ViewH(const MagW* w) { return int16_t((w->box.h + w->mag - 1) / w->mag); }

// The picture's own box.
Box PictureBox() { return Box{0, 0, mainGr.bm ? mainGr.bm->w : NWIDE, mainGr.bm ? mainGr.bm->h : NHIGH}; }

// Keeps scroll + shown inside 0 ... size.
int16_t ClampScroll(int16_t scroll, int16_t shown, int16_t size) {
    // When the view is larger than the picture, size - shown is negative and the result is 0.
    if (scroll + shown > size) scroll = int16_t(size - shown);
    return std::max<int16_t>(scroll, 0);
}

// The byte of pixel x of screen row y.
uint8_t* ScreenByte(int16_t x, int16_t y) {
    return platform::MemPtr(pcbm.seg, uint16_t(BMRowOff(&pcbm, y) + (x >> LGPPB)));
}

// Up to 720 source pixels of one row and the magnified row built from them.
uint8_t srcRow[1024];
uint8_t dstRow[1024 / 2 + 8];

// Reads n pixels of screen row y from column x into srcRow.
void ReadRow(int16_t x, int16_t y, int16_t n) {
    const uint8_t* p = ScreenByte(x, y);
    int16_t slot = int16_t(x & PPBM1);
    uint8_t b = *p;
    for (int16_t i = 0; i < n; ++i) {
        srcRow[i] = uint8_t((b >> ((PPBM1 - slot) * RES)) & PIXMASK);
        if (++slot == PPB) {
            slot = 0;
            b = *++p;
        }
    }
}

// Writes the pixels x0 ... x1 of dstRow (whose byte 0 is the byte of pixel
// x0 on the screen) into screen row y, keeping the neighbours of the first
// and last byte.
void WriteRow(int16_t x0, int16_t x1, int16_t y) {
    uint8_t* p = ScreenByte(x0, y);
    const int16_t b0 = int16_t(x0 >> LGPPB), b1 = int16_t(x1 >> LGPPB);
    // head covers x0 and the pixels right of it in its byte, tail covers x1 and those left of it.
    // With 2 bits a pixel, x0 = 5 and x1 = 6 share a byte and give 0x3F and 0xFC, so m = 0x3C
    // changes those two pixels alone.
    const uint8_t head = uint8_t(0xFF >> ((x0 & PPBM1) * RES));
    const uint8_t tail = uint8_t(0xFF << ((PPBM1 - (x1 & PPBM1)) * RES));
    if (b0 == b1) {
        const uint8_t m = uint8_t(head & tail);
        p[0] = uint8_t((p[0] & ~m) | (dstRow[0] & m));
        return;
    }
    p[0] = uint8_t((p[0] & ~head) | (dstRow[0] & head));
    const int16_t n = int16_t(b1 - b0);
    if (n > 1) std::memcpy(p + 1, dstRow + 1, size_t(n - 1));
    p[n] = uint8_t((p[n] & ~tail) | (dstRow[n] & tail));
}

}  // namespace

void CreateMagW(MagW* w, int16_t x, int16_t y, int16_t width, int16_t height, int16_t flags,
                int16_t, int16_t scrollX, int16_t scrollY, int16_t mag, PaintProc paint) {
    CreateWindow(w, x, y, width, height, int16_t(flags | wfGrab), mainCproc, mainMproc, paint, 0);
    w->scrollX = scrollX;
    w->scrollY = scrollY;
    w->mag = mag;
}

void MWGrAdd(MagGroup* group, MagW* w) {
    w->group = group;
    // p walks the links themselves, so an empty list needs no case of its own, and a window
    // already in the group stays where it is.
    MagW** p = &group->first;
    while (*p && *p != w) p = &(*p)->nextInGroup;
    if (!*p) {
        *p = w;
        w->nextInGroup = nullptr;
    }
    WInstall(w);
}

void MWGrRmv(MagW* w) {
    if (w->group) {
        for (MagW** p = &w->group->first; *p; p = &(*p)->nextInGroup) {
            if (*p == w) {
                *p = w->nextInGroup;
                break;
            }
        }
    }
    w->nextInGroup = nullptr;
    WRemove(w);
}

void MWSize(MagW* w, int16_t x, int16_t y, int16_t width, int16_t height) {
    WSize(w, x, y, width, height);
    MWFixBox(w);
}

void MWFixBox(MagW* w) {
    const Box pic = PictureBox();
    // ViewW and ViewH divide by mag, so mag must be set before the first sizing.
    w->scrollX = ClampScroll(w->scrollX, ViewW(w), pic.w);
    w->scrollY = ClampScroll(w->scrollY, ViewH(w), pic.h);
    UpdtCach();
    WFakeMove();
}

int16_t MagWidth() {
    const int16_t w = int16_t(mainBox.w / PPW);
    const int16_t t = int16_t(w / 3);
    // About a third of the width goes to the main view, and one word makes room for the divider.
    // With mainBox.w = 320 and PPW = 8 there are 40 words, t is 13 and the magnifier gets 26
    // words, 208 pixels; FixLayout then leaves 320 - 208 - 6 = 106 for the main view.
    return int16_t((w - t - 1) * PPW);
}

void FixLayout() {
    if (magOn) {
        magViewW = MagWidth();
        mainViewW = int16_t(mainBox.w - magViewW - kDivider);
    } else {
        magViewW = 0;
        mainViewW = mainBox.w;
    }
    MWSize(&mainW, mainBox.x, mainBox.y, mainViewW, mainBox.h);
    MWSize(&magW, int16_t(mainBox.x + mainViewW + kDivider), mainBox.y, magViewW, mainBox.h);
}

void MagCoords(int16_t* x, int16_t* y) {
    if (curW->mag > 1) {
        *x = int16_t(*x / curW->mag + curW->scrollX);
        *y = int16_t(*y / curW->mag + curW->scrollY);
    } else {
        *x = int16_t(*x + curW->scrollX);
        *y = int16_t(*y + curW->scrollY);
    }
}

// MagCoords takes positions within the window, while this gives a screen position, the left edge
// of the enlarged pixel. With scrollX 100 and mag 6, window x 50 is picture x 108, which maps back
// to 48 + box.x.
int16_t magXCoord(int16_t x) { return int16_t((x - curW->scrollX) * curW->mag + curW->box.x); }

int16_t magYCoord(int16_t y) { return int16_t((y - curW->scrollY) * curW->mag + curW->box.y); }

void MWCursMv(MagW* w, int16_t x, int16_t y) {
    WCursMv(int16_t((x - w->scrollX) * w->mag + w->mag / 2),
            int16_t((y - w->scrollY) * w->mag + w->mag / 2));
}

int16_t UnMag(int16_t v) { return int16_t((v + magW.mag - 1) / magW.mag); }

void MWUpdtBox(MagW* w, const Box* box) {
    if (w->mag != 1) {
        MagUpdate(w, box);
        return;
    }
    const Box pic = PictureBox();
    Box b;
    // Clipping to the picture lets MWRefresh pass bigBox without RasterOp being asked for pixels
    // outside the bitmap.
    if (!BoxAnd(&b, box, &pic)) return;
    CursOff();
    RasterOp(w->group ? w->group->bm : &hidbm, b.x, b.y, &pcbm, int16_t(b.x - w->scrollX + w->box.x),
             int16_t(b.y - w->scrollY + w->box.y), b.w, b.h, &w->box, 0);
    CursOn();
}

void MWRefresh(MagW* w) { MWUpdtBox(w, &bigBox); }

void MWUpdtGrp(MagGroup* group, const Box* box) {
    // List order matters: a magnified window copies the main view's screen pixels, so mainW has to
    // stand before it. MWGrAdd appends, which puts magW after a mainW already there.
    for (MagW* w = group->first; w; w = w->nextInGroup) MWUpdtBox(w, box);
}

void MWGrRefr(MagGroup* group) { MWUpdtGrp(group, &bigBox); }

void MagUpdate(MagW* w, const Box* box) {
    const Box shown{w->scrollX, w->scrollY, ViewW(w), ViewH(w)};
    Box b;
    if (!BoxAnd(&b, box, &shown) || w->box.w <= 0) return;
    const int16_t mag = w->mag;
    // Where the box lies in the main view on the screen, and where its
    // enlarged copy goes, clipped to the view.
    const int16_t sx = int16_t(b.x + mainW.box.x - mainW.scrollX);
    const int16_t sy = int16_t(b.y + mainW.box.y - mainW.scrollY);
    const int16_t dx = int16_t((b.x - w->scrollX) * mag + w->box.x);
    const int16_t dy = int16_t((b.y - w->scrollY) * mag + w->box.y);
    const int16_t x1 = int16_t(std::min(dx + b.w * mag, w->box.x + w->box.w) - 1);
    const int16_t ybottom = int16_t(w->box.y + w->box.h);
    // The main view always holds the magnified area; never read off the screen.
    if (x1 < dx || sx < 0 || sx + b.w > pcbm.w) return;
    CursOff();
    for (int16_t j = 0; j < b.h; ++j) {
        const int16_t row = int16_t(dy + j * mag);
        if (row >= ybottom) break;
        const int16_t srow = int16_t(sy + j);
        if (srow < 0 || srow >= pcbm.h) continue;
        ReadRow(sx, srow, b.w);
        // The enlarged row, packed from the byte of pixel dx on.
        std::memset(dstRow, 0, size_t(((x1 >> LGPPB) - (dx >> LGPPB)) + 1));
        int16_t slot = int16_t(dx & PPBM1);
        uint8_t* q = dstRow;
        // i is the source pixel and k counts its copies: at 3 times, pixels A B become A A A B B
        // B. The view's edge at x1 may cut the last run short.
        for (int16_t px = dx, i = 0, k = 0; px <= x1; ++px) {
            *q = uint8_t(*q | (srcRow[i] << ((PPBM1 - slot) * RES)));
            if (++k == mag) {
                k = 0;
                ++i;
            }
            if (++slot == PPB) {
                slot = 0;
                ++q;
            }
        }
        for (int16_t r = 0; r < mag && row + r < ybottom; ++r) {
            if (row + r >= 0) WriteRow(dx, x1, int16_t(row + r));
        }
    }
    CursOn();
}

void CurMagW(MagW* w) {
    curW = w;
    UpdtCach();
}

void UpdtCach() {
    FixUsePen();
    curMag = curW->mag;
    // The origin comes from mainW even when curW is the magnifier, because painting happens in the
    // main view and is enlarged from there.
    xorg = xscrn = int16_t(mainW.box.x - mainW.scrollX);
    yorg = yscrn = int16_t(mainW.box.y - mainW.scrollY);
    SetDestBM(&pcbm);
    SetClipBox(&mainW.box);
}

void UpdtON() {
    Painting = 1;
    UpdtCach();
    IsDirty();
}

void UpdtOFF() {
    Painting = 0;
    UpdtCach();
}

void UpdtScreen(const Box* box) {
    // The magnifier copies what is on the screen now, so the drawing inside the box must be
    // finished before this call.
    if (magOn) MagUpdate(&magW, box);
    RecordChange(box);
}

void UpdtWithBrush(const Box* box) {
    Box b = *box;
    // The path's box grows by the brush: columns 10 to 14 with image x = -2 and w = 5 give b.x = 8
    // and b.w = 9, columns 8 to 16. Modes with IM_FILLED skip this.
    if (usePen != 0 && !(curIMFlags & IM_FILLED) && curob && curob->image) {
        const Bitmap* image = curob->image;
        b.x = int16_t(b.x + image->x);
        b.y = int16_t(b.y + image->y);
        b.w = int16_t(b.w + image->w - 1);
        b.h = int16_t(b.h + image->h - 1);
    }
    UpdtScreen(&b);
}

int16_t FixMag() {
    const Box pic = PictureBox();
    const Point before{mainW.scrollX, mainW.scrollY};
    Box m{mainW.scrollX, mainW.scrollY, mainW.box.w, mainW.box.h};
    BoxBeInside(&m, &pic);
    if (magOn) {
        Box g{magW.scrollX, magW.scrollY, UnMag(magW.box.w), UnMag(magW.box.h)};
        BoxBeInside(&g, &pic);
        magW.scrollX = g.x;
        magW.scrollY = g.y;
        // The main view moves just far enough: with m.x = 0 and m.w = 100, a magnified box of g.x
        // = 90 and g.w = 30 gives m.x = 120 - 100 = 20.
        if (g.x < m.x) m.x = g.x;
        if (g.y < m.y) m.y = g.y;
        if (g.x + g.w > m.x + m.w) m.x = int16_t(m.x + (g.x + g.w) - (m.x + m.w));
        if (g.y + g.h > m.y + m.h) m.y = int16_t(m.y + (g.y + g.h) - (m.y + m.h));
    }
    mainW.scrollX = m.x;
    mainW.scrollY = m.y;
    UpdtCach();
    return mainW.scrollX != before.x || mainW.scrollY != before.y;
}

void FixMagRepaint(MagW* w) {
    const int16_t moved = FixMag();
    if (w == &magW) {
        // If the main view moved, the magnifier's source on the screen is out of date, so both
        // views are painted.
        if (moved) {
            RefreshBoth();
        } else {
            MagPaint();
        }
    } else {
        MWRefresh(&mainW);
    }
}

void MWScroll(MagW* w, int16_t dx, int16_t dy) {
    SaveForUndo();
    w->scrollX = int16_t(w->scrollX - dx);
    w->scrollY = int16_t(w->scrollY - dy);
    FixMagRepaint(w);
}

void Zoom(int16_t delta) {
    // Below 3 the factor is held at 3; above 24 the call does nothing.
    const int16_t mag = std::max<int16_t>(kMinMag, int16_t(magW.mag + delta));
    if (mag > kMaxMag) return;
    SaveForUndo();
    // The centre is worked out with the old factor and the scroll with the new one. For a box 208
    // wide going from 4 to 8, UnMag gives 52 and then 26, so scrollX grows by 26 - 13 = 13.
    const int16_t cx = int16_t(UnMag(magW.box.w) / 2 + magW.scrollX);
    const int16_t cy = int16_t(UnMag(magW.box.h) / 2 + magW.scrollY);
    magW.mag = mag;
    magW.scrollX = int16_t(cx - UnMag(magW.box.w) / 2);
    magW.scrollY = int16_t(cy - UnMag(magW.box.h) / 2);
    FixMag();
    RefreshBoth();
}

void MagCenter(int16_t x, int16_t y) {
    magW.scrollX = int16_t(x - UnMag(magW.box.w) / 2);
    magW.scrollY = int16_t(y - UnMag(magW.box.h) / 2);
    mainW.scrollX = int16_t(x - mainW.box.w / 2);
    mainW.scrollY = int16_t(y - mainW.box.h / 2);
    FixMag();
    UpdtDisplay();
}

void CenterPoint(int16_t x, int16_t y) {
    SaveForUndo();
    MagCenter(x, y);
}

void ShowMag(int16_t x, int16_t y) {
    if (!magOn) {
        SaveForUndo();
        // Saved at opening alone, so that recentring an open magnifier does not overwrite the
        // position RemoveMag goes back to.
        svSrcPos = Point{mainW.scrollX, mainW.scrollY};
        magOn = 1;
        FixLayout();
        MWGrAdd(&mainGr, &magW);
    }
    MagCenter(x, y);
}

void RemoveMag() {
    if (!magOn) return;
    SaveForUndo();
    mainW.scrollX = svSrcPos.x;
    mainW.scrollY = svSrcPos.y;
    MWGrRmv(&magW);
    magOn = 0;
    FixLayout();
    FixMag();
    // curW may still be the magnifier, and curMag would then keep its factor.
    CurMagW(&mainW);
    UpdtDisplay();
    UpdtCach();
}

void ToggleMag() {
    // The toggle is ignored in mode 13, which ToglMagw enters to open the magnifier.
    if (curIMode == 13) return;
    ClearFB();
    FlipMagIcon();
    if (magOn) {
        RemoveMag();
    } else {
        ShowMag(pnts[0].x, pnts[0].y);
    }
}

void ToglMagw() {
    if (magOn) {
        RemoveMag();
        FlipMagIcon();
    } else {
        NewIMode(13);
    }
}

namespace {

// The frame of the area the magnifier will show, centred on the pointer.
void MagFrame() {
    const Box b{int16_t(pnts[0].x - mgw / 2), int16_t(pnts[0].y - mgh / 2), mgw, mgh};
    minvFrame(&b);
}

}  // namespace

void IMMagSpec(int16_t) {
    // MagWidth serves here because magW may not be laid out yet; the frame gets the size in
    // picture pixels that FixLayout will give the view.
    mgw = UnMag(MagWidth());
    mgh = UnMag(mainBox.h);
    // MagFrame draws in XOR mode, so the same procedure shows the frame and takes it off.
    upShow = upClear = dnShow = dnClear = MagFrame;
    upMove = dnMove = WentDn = NOOP;
    WentUp = domag;
}

void domag() {
    UpdtOFF();
    ShowMag(pnts[0].x, pnts[0].y);
    FlipMagIcon();
}

// The same call serves opening and closing, so a change of magOn must be matched by exactly one
// flip.
void FlipMagIcon() { CPInvAct(19); }

void RepaintScreen() {
    SaveForUndo();
    WRefrAll();
}

}  // namespace kalido
