/*
 * Flood-fills from a seed pixel in two passes. FillArea sets the limits and the seed colour that
 * the row scanners compare with, then Search marks the region run by run, keeping the runs still
 * to be followed on a stack. fillStrip marks a run, widens the extent and, when a list is
 * allocated, records the run for RenderSpanList to colour afterwards. A plain colour needs no
 * list, as its marks are already the result. A full stack or list sets fillOvfl, which ends the
 * search.
 */
#include "render/fill.h"

#include <algorithm>

#include "graphics/cgraph.h"
#include "paint/magops.h"
#include "paint/modes.h"
#include "platform/machine.h"
#include "render/filler.h"
#include "render/patfill.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"
#include "ui/tmpmen.h"

namespace kalido {

int16_t fillOvfl = 0;
int16_t fillMinX = 0, fillMinY = 0, fillMaxX = 0, fillMaxY = 0;
uint16_t spanList = 0;
int16_t nSpans = 0, spanCap = 0;

namespace {

constexpr int16_t kStackSpans = 4096;  // 32 KB
constexpr int16_t kListSpans = 2048;   // 12 KB
constexpr uint16_t kStackReserve = 2048;

// The span stack: records of {direction, left x, right x, row}.
uint16_t fillStack = 0;
int16_t stackCap = 0, stackTop = 0;

uint8_t* Near(uint16_t off) { return platform::MemPtr(platform::DataSeg(), off); }
int16_t Word(const uint8_t* p, int i) { return int16_t(GetW(p + 2 * i)); }
void SetWord(uint8_t* p, int i, int16_t v) { PutW(p + 2 * i, uint16_t(v)); }

// The record is written first and the top moves only if another slot is left, so the last slot
// never holds a kept span: 4096 slots take 4095 spans, and the next push sets fillOvfl.
void PushSpan(int16_t dir, int16_t xl, int16_t xr, int16_t y) {
    if (fillOvfl) return;
    uint8_t* r = Near(uint16_t(fillStack + 8 * stackTop));
    SetWord(r, 0, dir);
    SetWord(r, 1, xl);
    SetWord(r, 2, xr);
    SetWord(r, 3, y);
    if (stackTop < stackCap - 1) {
        ++stackTop;
    } else {
        fillOvfl = 1;
    }
}

bool PopSpan(int16_t* dir, int16_t* xl, int16_t* xr, int16_t* y) {
    if (stackTop == 0) return false;
    const uint8_t* r = Near(uint16_t(fillStack + 8 * --stackTop));
    *dir = Word(r, 0);
    *xl = Word(r, 1);
    *xr = Word(r, 2);
    *y = Word(r, 3);
    return true;
}

// Gives a record array back to the near heap and forgets it.
void Release(uint16_t* block, int16_t* cap, int16_t* used) {
    // A zero offset is skipped, so FreeBoth may follow RenderSpanList, which has already freed the
    // list.
    if (*block) platform::NearFree(*block);
    *block = 0;
    *cap = *used = 0;
}

void FreeBoth() {
    FreeStack();
    FreeSpanList();
}

// The search proper, from the seed's run.
void Search(int16_t x, int16_t y) {
    fillMinX = fillMaxX = x;
    fillMinY = fillMaxY = y;
    int16_t xl = LASTLF(x, y), xr = LASTRT(x, y);
    fillStrip(xl, y, xr);
    PushSpan(-1, xl, xr, y);
    PushSpan(1, xl, xr, y);
    int16_t dir;
    while (PopSpan(&dir, &xl, &xr, &y)) {
        // A waiting key stops the search; CheckAbort reads it afterwards.
        if (KeyReady() || fillOvfl) return;
        const int16_t ny = int16_t(y + dir);
        if (ny < FYMIN || ny > FYMAX) continue;
        int16_t a = FIRSTRT(xl, ny);
        if (a > xr) continue;
        // first and lim become the outer ends of the seed-coloured runs on row ny that touch xl
        // ... xr; both can lie well beyond the parent span.
        const int16_t lim = LASTRT(FIRSTLF(xr, ny), ny);
        const int16_t first = a = LASTLF(a, ny);
        for (;;) {
            // The run is measured before fillStrip marks it, because marked pixels no longer read
            // as the seed colour.
            const int16_t s = a, e = LASTRT(s, ny);
            PushSpan(dir, s, e, ny);
            if (fillOvfl) return;
            fillStrip(s, ny, e);
            if (fillOvfl) return;
            if (e >= lim) break;
            a = FIRSTRT(int16_t(e + 1), ny);
            if (a > lim) break;
        }
        // The parts of row ny beyond the parent span are searched back the
        // other way too: that is how the far side of a hole is found.
        xl = int16_t(xl - 2);
        xr = int16_t(xr + 2);
        // The pixels right beside the parent span on row y are known not to match, so the overhang
        // begins two pixels out. A parent 10 ... 20 and a run 5 ... 25 leave 5 ... 8 and 22 ...
        // 25, each pushed only if row y has a seed-coloured pixel there.
        if (first <= xl && FIRSTLF(xl, y) >= first) PushSpan(int16_t(-dir), first, xl, ny);
        if (lim >= xr && FIRSTRT(xr, y) <= lim) PushSpan(int16_t(-dir), xr, lim, ny);
    }
}

}  // namespace

// Asked for 4096 entries of 8 bytes, it tries 32768 bytes, then 16384, and so on. On failure *n
// keeps the count asked for, so callers must test the offset instead.
uint16_t AllocAsBigAsCan(int16_t* n, int16_t size) {
    for (int16_t want = *n; want > 0; want = int16_t(want / 2)) {
        const uint32_t bytes = uint32_t(want) * uint32_t(size);
        if (bytes > 0xFFFF) continue;
        const uint16_t block = platform::NearAlloc(uint16_t(bytes));
        if (!block) continue;
        if (platform::StackAvail() < kStackReserve) {
            platform::NearFree(block);
            continue;
        }
        *n = want;
        return block;
    }
    return 0;
}

int16_t AllocStack() {
    stackCap = kStackSpans;
    fillStack = AllocAsBigAsCan(&stackCap, 8);
    stackTop = 0;
    return fillStack != 0;
}

void FreeStack() { Release(&fillStack, &stackCap, &stackTop); }

int16_t AllocSpanList() {
    spanCap = kListSpans;
    spanList = AllocAsBigAsCan(&spanCap, 6);
    nSpans = 0;
    return spanList != 0;
}

void FreeSpanList() { Release(&spanList, &spanCap, &nSpans); }

void fillStrip(int16_t xl, int16_t y, int16_t xr) {
    if (spanList) {
        uint8_t* r = Near(uint16_t(spanList + 6 * nSpans));
        SetWord(r, 0, xl);
        SetWord(r, 1, xr);
        SetWord(r, 2, y);
        if (nSpans < spanCap - 1) {
            ++nSpans;
        } else {
            fillOvfl = 1;
        }
    }
    // Done even when the list has just filled up, so that the extent covers this run too and the
    // box FillArea reports includes it.
    DefHLine(xl, y, int16_t(xr - xl + 1));
    fillMinX = std::min(fillMinX, xl);
    fillMaxX = std::max(fillMaxX, xr);
    fillMinY = std::min(fillMinY, y);
    fillMaxY = std::max(fillMaxY, y);
}

void RenderSpanList() {
    if (!spanList) return;
    // A gradient spans the whole fill, whose extent is final only after the search, so its box is
    // set here, before the first span is drawn.
    if (fillType == 3 || fillType == 4) {
        const Box grad{int16_t(fillMinX - xorg), int16_t(fillMinY - yorg),
                       int16_t(fillMaxX - fillMinX + 1), int16_t(fillMaxY - fillMinY + 1)};
        VSetGradBox(&grad);
    }
    for (int16_t i = 0; i < nSpans; ++i) {
        if (CheckAbort()) break;
        const uint8_t* r = Near(uint16_t(spanList + 6 * i));
        const int16_t xl = Word(r, 0), xr = Word(r, 1);
        PatHLine(xl, Word(r, 2), int16_t(xr - xl + 1));
    }
    FreeSpanList();
}

void FillArea(int16_t x, int16_t y, Box* box) {
    MakeBox(box, 0, 0, 0, 0);
    fillOvfl = 0;
    // The limits first, so that the seed is only read inside the bitmap.
    FXMIN = std::max(curbm->x, clipBox.x);
    FYMIN = std::max(curbm->y, clipBox.y);
    FXMAX = std::min(int16_t(curbm->w - 1), clxmax);
    FYMAX = std::min(int16_t(curbm->h - 1), clymax);
    if (x < FXMIN || x > FXMAX || y < FYMIN || y > FYMAX) return;
    const bool solid = fillType == 0 && solidCol == 1;
    const int16_t seed = ReadPix(x, y);
    // Marking in the colour already there would leave found runs looking unvisited, and there is
    // nothing to change anyway.
    if (solid && seed == (curcol & PIXMASK)) return;
    if (!solid && !AllocSpanList()) return;
    if (!AllocStack()) {
        FreeSpanList();
        return;
    }
    INTOCOL = uint8_t(compcolw(seed));
    // Any colour but the seed's marks what has been found.
    const int16_t mark = solid ? curcol : seed == 0 ? PIXMASK : 0;
    TempMode(0, mark);
    Search(x, y);
    // Set before the abort test, so that the caller gets the extent of a partial fill as well.
    MakeBox(box, fillMinX, fillMinY, int16_t(fillMaxX - fillMinX + 1), int16_t(fillMaxY - fillMinY + 1));
    RestoreMode();
    if (fillOvfl || CheckAbort()) {
        FreeBoth();
        const int16_t type = fillType;
        fillType = 0;
        if (fillOvfl) InfoMessage("Fill aborted: out of memory.", "UNDO will remove partial fill");
        fillType = type;
        return;
    }
    RenderSpanList();
    FreeBoth();
}

}  // namespace kalido
