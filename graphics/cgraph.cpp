/*
 * Turns the display depth into pixel masks and the screen geometry into a row table, then draws
 * clipped pixels, runs and boxes with them. SetGrRes has to come before colours are set, since
 * compcolw and ReplcPix work from the pixel format. A primitive clips, makes sure COLW holds the
 * colour word, and passes word offsets and edge masks to DOMASK and DOFILL, which write in CURSEG.
 * Destination, clip box, colour and mode are globals, so temporary changes are undone through
 * PopGrDest or RestoreMode.
 */
#include "graphics/cgraph.h"

#include <algorithm>

#include "graphics/gr.h"
#include "graphics/rop.h"
#include "paint/modes.h"
#include "platform/machine.h"
#include "render/patfill.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"

namespace kalido {

int16_t NWIDE = 0;

int16_t LGRES = -1, RES = 0, nColors = 0, PIXMASK = 0, PPW = 0, PPB = 0, PPWM1 = 0, PPBM1 = 0,
        LGPPW = 0, LGPPB = 0;
uint16_t pmask[16] = {};
uint16_t lmask[16] = {};
uint16_t rmask[16] = {};
uint8_t bpmask[8] = {};

uint16_t YTABLE = 0;

Bitmap* curbm = &pcbm;
uint16_t CURSEG = 0;
uint16_t grytab = kPlainRows;
Box clipBox;
int16_t clxmax = -1, clymax = -1;
int16_t curcol = 0;
int16_t solidCol = 1;
uint16_t curpat[4] = {};
uint16_t COLW = 0;
int16_t curmode = 0;
int16_t curxpc = -1;
uint16_t xpcolw = 0;
uint8_t xpmask[256] = {};

HLineProc gHLine = DefHLine;
WrPixProc gWrPix = DefWritePix;

namespace {

constexpr int kGrStackDepth = 5;

struct GrDest {
    Box clip;
    Bitmap* bm = nullptr;
};
GrDest grst[kGrStackDepth];
int16_t ngrst = 0;

// TempMode's one slot.
int16_t savedCol = 0, savedSolid = 1, savedMode = 0;

// A native copy of YTABLE: every row address of the screen goes through it.
constexpr int kMirrorRows = 512;
uint16_t ytabMirror[kMirrorRows] = {};
int16_t ytabRows = 0;

// The masked writes and the fill of one row between two byte offsets.
void SpanRow(uint16_t row, uint16_t b0, uint16_t b1, uint16_t lm, uint16_t rm) {
    if (b0 == b1) {
        DOMASK(uint16_t(row + b0), uint16_t(lm & rm));
        return;
    }
    DOMASK(uint16_t(row + b0), lm);
    const int16_t inner = int16_t(b1 - b0 - 2);
    if (inner > 0) DOFILL(uint16_t(row + b0 + 2), uint16_t(inner / 2));
    DOMASK(uint16_t(row + b1), rm);
}

}  // namespace

// Rows of the screen table come from the native mirror. A negative y turns into a large unsigned
// number, fails the range test and is read from the data segment, as are other tables and rows
// beyond the mirror.
uint16_t TabRow(uint16_t ytab, int16_t y) {
    if (ytab == YTABLE && uint16_t(y) < uint16_t(ytabRows)) return ytabMirror[y];
    return platform::PeekW(platform::DataSeg(), uint16_t(ytab + 2 * y));
}

void GrInit(int16_t depth) {
    // The order matters: the pixel format must exist before the transparent colour tables are
    // built, and pcbm must be filled in before SetDestBM copies its segment and row layout.
    datseg = dataseg();
    SetGrRes(depth);
    SetXPCol(0);
    setpal(1, 1);
    SetDestBM(&pcbm);
    SetClipBox(&pcbm);
    SetGrOp(3);
}

void SetGrRes(int16_t depth) {
    SetPixFormat(depth);
    NWIDE = int16_t(SCRWPL * PPW);
    // A mode change renews the table: the old one goes back to the heap first.
    if (YTABLE) platform::NearFree(YTABLE);
    YTABLE = NHIGH > 0 ? platform::NearAlloc(uint16_t(2 * NHIGH)) : 0;
    ytabRows = int16_t(std::min<int>(std::max<int16_t>(NHIGH, 0), kMirrorRows));
    // At least one bank, since the row loop below advances by this number and would not end with
    // 0.
    const int16_t banks = NBANKS > 0 ? NBANKS : 1;
    uint16_t base = 0;
    // Each group of rows takes one row from every bank at the same base. With 2 banks 0x2000 apart
    // and 40 words per row, rows 0 ... 3 start at 0, 0x2000, 0x50 and 0x2050.
    for (int16_t r = 0; r < NHIGH; r = int16_t(r + banks)) {
        for (int16_t i = 0; i < banks && r + i < NHIGH; ++i) {
            const uint16_t at = uint16_t(base + i * BANKSZ);
            if (YTABLE) platform::PokeW(platform::DataSeg(), uint16_t(YTABLE + 2 * (r + i)), at);
            // TabRow prefers the mirror, so it must receive the same address as the table in the
            // data segment.
            if (r + i < ytabRows) ytabMirror[r + i] = at;
        }
        base = uint16_t(base + 2 * SCRWPL);
    }
    RopInit();
    MakeBM(&pcbm, SCRSEG, 0, SCRWPL, 0, 0, NWIDE, NHIGH, YTABLE);
}

void SetPixFormat(int16_t depth) {
    if (depth == LGRES) return;
    LGRES = depth;
    // For depth 1 this gives 2 bits per pixel, 4 colours, PIXMASK 3, 8 pixels per word and 4 per
    // byte.
    RES = int16_t(1 << depth);
    nColors = int16_t(1 << RES);
    PIXMASK = int16_t(nColors - 1);
    PPW = int16_t(16 / RES);
    PPB = int16_t(PPW / 2);
    PPWM1 = int16_t(PPW - 1);
    PPBM1 = int16_t(PPB - 1);
    LGPPW = int16_t(4 - LGRES);
    LGPPB = int16_t(LGPPW - 1);
    // A deeper format uses fewer entries, so clearing first keeps masks of the previous depth from
    // lingering in the rest.
    std::fill(std::begin(pmask), std::end(pmask), 0);
    std::fill(std::begin(lmask), std::end(lmask), 0);
    std::fill(std::begin(rmask), std::end(rmask), 0);
    std::fill(std::begin(bpmask), std::end(bpmask), 0);
    // The masks follow memory order, where pixel 0 lies in the top bits of the low byte. With 2
    // bits per pixel the last mask is 0x0300; rotating left walks through 0x0C00, 0x3000 and
    // 0xC000, then wraps to 0x0003 and ends at 0x00C0 for pixel 0.
    pmask[PPWM1] = swab(uint16_t(PIXMASK));
    for (int16_t i = int16_t(PPWM1 - 1); i >= 0; --i) pmask[i] = ROTATEL(pmask[i + 1], RES);
    uint16_t acc = 0;
    for (int16_t i = PPWM1; i >= 0; --i) lmask[i] = acc = uint16_t(acc | pmask[i]);
    acc = 0;
    for (int16_t i = 0; i < PPW; ++i) rmask[i] = acc = uint16_t(acc | pmask[i]);
    bpmask[PPBM1] = uint8_t(PIXMASK);
    for (int16_t j = int16_t(PPBM1 - 1); j >= 0; --j) bpmask[j] = uint8_t(bpmask[j + 1] << RES);
}

void SetDestBM(Bitmap* bm) {
    // Segment and layout are copied here, while GrRowOff reads wpl through curbm. A bitmap whose
    // memory changes must therefore be set again, and it must stay alive while it is the
    // destination.
    curbm = bm;
    CURSEG = bm->seg;
    grytab = bm->ytab;
}

void SetClipBox(const Box* box) {
    clipBox = Box{box->x, box->y, box->w, box->h};
    // An empty box puts the last column or row before the first, so the range tests reject every
    // pixel.
    clxmax = int16_t(clipBox.x + clipBox.w - 1);
    clymax = int16_t(clipBox.y + clipBox.h - 1);
}

void PushGrDest(Bitmap* bm, const Box* box) {
    // Callers never nest deeper than the stack; a deeper push still draws
    // where it asks but cannot be popped back.
    if (ngrst < kGrStackDepth) grst[ngrst++] = GrDest{clipBox, curbm};
    SetDestBM(bm);
    SetClipBox(box);
}

void PopGrDest() {
    if (ngrst == 0) return;
    const GrDest d = grst[--ngrst];
    SetDestBM(d.bm);
    SetClipBox(&d.clip);
}

uint16_t compcolw(int16_t c) {
    const uint16_t pix = uint16_t(c & PIXMASK);
    uint16_t w = 0;
    for (int16_t i = 0; i < PPW; ++i) w = uint16_t((w << RES) | pix);
    return w;
}

void SetColor(int16_t c) {
    // curcol counts as a colour index only while solidCol is 1; after SetWPat the same number
    // would be a pattern word.
    if (solidCol == 1 && c == curcol) return;
    curcol = c;
    COLW = compcolw(c);
    solidCol = 1;
    // With four equal rows, the primitives that load COLW from curpat leave it unchanged for
    // FastBox, which uses COLW as it stands.
    std::fill(std::begin(curpat), std::end(curpat), COLW);
}

void SetWPat(int16_t p) {
    curcol = p;
    for (int r = 0; r < 4; ++r) {
        // p = 0x1248 gives 0x8888 for row phase 0, then 0x4444, 0x2222 and 0x1111.
        const uint16_t n = uint16_t((uint16_t(p) >> (4 * r)) & 0xF);
        curpat[r] = uint16_t(n | (n << 4) | (n << 8) | (n << 12));
    }
    solidCol = 0;
}

void SetXPCol(int16_t c) {
    if (c == curxpc) return;
    curxpc = c;
    xpcolw = compcolw(c);
    std::fill(std::begin(xpmask), std::end(xpmask), 0xFF);
    // Clears the transparent pixels out of the all-ones entries. With 2 bits per pixel and colour
    // 0, index 0x1B holds pixels 0, 1, 2, 3, so its entry becomes 0x3F.
    ReplcPix(xpmask, int16_t(c & PIXMASK), 0);
}

void ReplcPix(uint8_t* table, int16_t from, int16_t to) {
    for (int16_t k = 0; k < PPB; ++k) {
        const int shift = (PPBM1 - k) * RES;
        const uint8_t m = bpmask[k];
        for (int v = 0; v < 256; ++v) {
            // The test looks at the index, not at the entry, so several calls on one table do not
            // chain: 1 to 2 followed by 2 to 1 swaps the two colours.
            if (((v >> shift) & PIXMASK) == (from & PIXMASK))
                table[v] = uint8_t((table[v] & ~m) | (((to & PIXMASK) << shift) & m));
        }
    }
}

void SetGrOp(int16_t m) {
    if (m == curmode) return;
    // Masked edges and whole-word fills have separate operations; both must change together or the
    // ends of a run would differ from its middle.
    SETMSKOP(m);
    switch (m) {
    case 1: FILLOP = XORFILL; break;
    case 2: FILLOP = ORFILL; break;
    case 4: FILLOP = ANDFILL; break;
    default: FILLOP = REPFILL; break;
    }
    curmode = m;
}

void TempMode(int16_t m, int16_t c) {
    // A second call before RestoreMode overwrites this state, so these pairs must not nest.
    savedCol = curcol;
    savedSolid = solidCol;
    savedMode = curmode;
    SetColor(c);
    SetGrOp(m);
}

// Colour -1 becomes all ones in compcolw, so xor flips every bit and drawing the same shape again
// restores it.
void TempXor() { TempMode(1, -1); }

void RestoreMode() {
    if (savedSolid == 1) {
        SetColor(savedCol);
    } else {
        SetWPat(savedCol);
    }
    SetGrOp(savedMode);
}

void DefWritePix(int16_t x, int16_t y) {
    if (x < clipBox.x || x > clxmax || y < clipBox.y || y > clymax) return;
    COLW = curpat[y & 3];
    DOMASK(uint16_t(GrRowOff(y) + PixWordOff(x)), pmask[x & PPWM1]);
}

int16_t ReadPix(int16_t x, int16_t y) {
    const uint16_t w = platform::PeekW(CURSEG, uint16_t(GrRowOff(y) + PixWordOff(x)));
    // At 8 pixels per word, pixel 6 is masked with 0x0C00, swapped to 0x000C and shifted right by
    // 2, leaving an index of 0 ... 3.
    return int16_t(swab(uint16_t(w & pmask[x & PPWM1])) >> ((PPWM1 - (x & PPWM1)) * RES));
}

int16_t BMReadPix(const Bitmap* bm, int16_t x, int16_t y) {
    const uint16_t w = platform::PeekW(bm->seg, uint16_t(BMRowOff(bm, y) + PixWordOff(x)));
    return int16_t(swab(uint16_t(w & pmask[x & PPWM1])) >> ((PPWM1 - (x & PPWM1)) * RES));
}

void DefHLine(int16_t x, int16_t y, int16_t w) {
    if (y < clipBox.y || y > clymax) return;
    const int16_t x0 = std::max(x, clipBox.x);
    const int16_t x1 = std::min(int16_t(x + w - 1), clxmax);
    // Also catches w <= 0, where the last column falls before the first.
    if (x1 < x0) return;
    COLW = curpat[y & 3];
    SpanRow(GrRowOff(y), PixWordOff(x0), PixWordOff(x1), lmask[x0 & PPWM1], rmask[x1 & PPWM1]);
}

void FastBox(const Box* box) {
    Box r;
    if (!BoxAnd(&r, box, &clipBox)) return;
    const int16_t x1 = int16_t(r.x + r.w - 1);
    const uint16_t b0 = PixWordOff(r.x), b1 = PixWordOff(x1);
    const uint16_t lm = lmask[r.x & PPWM1], rm = rmask[x1 & PPWM1];
    for (int16_t y = r.y; y < r.y + r.h; ++y) SpanRow(GrRowOff(y), b0, b1, lm, rm);
}

void FillBox(const Box* box) {
    if (fillType == 0 && solidCol == 1) {
        FastBox(box);
        return;
    }
    SetGradBox(box);
    for (int16_t y = box->y; y < box->y + box->h; ++y) {
        gHLine(box->x, y, box->w);
        // Stopping here leaves the rows below as they were.
        if (CheckAbort()) break;
    }
}

void InvBox(const Box* box) {
    TempXor();
    FastBox(box);
    RestoreMode();
}

void FrameBox(const Box* box, int16_t t) {
    // FastBox writes one colour word on all rows, so a pattern has to go through FillBox.
    void (*draw)(const Box*) = solidCol == 1 ? FastBox : FillBox;
    const int16_t x = box->x, y = box->y, w = box->w, h = box->h;
    const Box top{x, y, w, t};
    const Box bottom{x, int16_t(y + h - t), w, t};
    // The sides leave out the rows of top and bottom, so corners are not drawn twice and survive
    // xor. With h = 10 and t = 2 they cover 6 rows.
    const Box left{x, int16_t(y + t), t, int16_t(h - 2 * t)};
    const Box right{int16_t(x + w - t), int16_t(y + t), t, int16_t(h - 2 * t)};
    draw(&top);
    draw(&bottom);
    draw(&left);
    draw(&right);
}

void InvFrame(const Box* box, int16_t t) {
    TempXor();
    FrameBox(box, t);
    RestoreMode();
}

void InvCrossHair(int16_t x, int16_t y) {
    TempXor();
    // Deliberately oversized: FastBox cuts the lines to the clip box, which they span as long as
    // it lies within -5000 ... 4999.
    const Box row{-5000, y, 10000, 1};
    const Box col{x, -5000, 1, 10000};
    FastBox(&row);
    FastBox(&col);
    RestoreMode();
}

}  // namespace kalido
