#include "objects/cursor.h"

#include <initializer_list>
#include <span>

#include "graphics/cgraph.h"
#include "paint/curbrush.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "ui/text.h"

namespace kalido {

CursDesc cds[kNumCursors];
BMOB cursob;
Bitmap cursbm;
Bitmap cursmbm;
BMOB* actCurs = nullptr;
int16_t cursHide = 0;
int16_t curCursor = 0;
int16_t curPaintCursor = 0;

namespace {

// The shapes, one value per row, top row first, the top bit the leftmost pixel.
constexpr uint16_t defcbm[] = {0x0000, 0x7800, 0x7000, 0x7800, 0x5C00,
                               0x0E00, 0x0700, 0x0200, 0x0000, 0x0000};
constexpr uint16_t defmask[] = {0xFC00, 0xFC00, 0xFC00, 0xFC00, 0xFE00,
                                0xFF00, 0xDF80, 0x0F80, 0x0700, 0x0200};
constexpr uint16_t fillcbm[] = {0x0000, 0x0200, 0x0700, 0x0F80, 0x1FC0, 0x3FE0, 0x7FC0, 0x3F80,
                                0x1F00, 0x0E00, 0x0400, 0x0000, 0x1500, 0x0E00, 0x3580, 0x0000};
constexpr uint16_t fillmask[] = {0x0200, 0x0700, 0x0F80, 0x1FC0, 0x3FE0, 0x7FF0, 0xFFF0, 0x7FE0,
                                 0x3FC0, 0x1F80, 0x0F00, 0x0E00, 0x3F80, 0x1F00, 0x3F80, 0x0400};
constexpr uint16_t pencbm[] = {0x0000, 0x7000, 0x6800, 0x5C00, 0x3E00,
                               0x1F00, 0x0F00, 0x0600, 0x0000};
constexpr uint16_t penmask[] = {0xF000, 0xF800, 0xFC00, 0xFE00, 0x7F00,
                                0x3F80, 0x1F80, 0x0F00, 0x0600};
// The letters P, I, C, K that the pick cursor stacks under the arrow.
constexpr uint16_t pickletters[] = {
    0x0000, 0x0000, 0x1E00, 0x1100, 0x1E00, 0x1000, 0x1000, 0x0000, 0x1C00,
    0x0800, 0x0800, 0x0800, 0x1C00, 0x0000, 0x0E00, 0x1100, 0x1000, 0x1100,
    0x0E00, 0x0000, 0x1100, 0x1200, 0x1C00, 0x1200, 0x1100, 0x0000};
constexpr uint16_t pickletmask[] = {
    0x0000, 0x0000, 0x1E00, 0x3F00, 0x3F00, 0x3E00, 0x3000, 0x3000, 0x1C00,
    0x3C00, 0x1800, 0x1800, 0x1C00, 0x3C00, 0x0E00, 0x1F00, 0x3300, 0x3100,
    0x3F00, 0x1E00, 0x1100, 0x3300, 0x3E00, 0x3E00, 0x3700, 0x3300};
constexpr uint16_t busybm[] = {0x0000, 0x3FE0, 0x0000, 0x0000, 0x0000, 0x0500,
                               0x0D80, 0x18C0, 0x2020, 0x0000, 0x0000};
constexpr uint16_t busymask[] = {0x7FF0, 0x7FF0, 0x3FE0, 0x1FC0, 0x0F80, 0x0F80,
                                 0x1FC0, 0x3FE0, 0x7FF0, 0x7FF0, 0x7FF0};

using Rows = std::initializer_list<std::span<const uint16_t>>;

// The runs of rows as 1-bit bitmap rows of wpl words in a near-heap block:
// each value high byte first, so that its top bit is the leftmost pixel;
// the words after the first are 0. The block's offset, and its row count.
uint16_t PlaceRows(Rows runs, int16_t wpl, int16_t* rows) {
    *rows = 0;
    for (const auto& run : runs) *rows = int16_t(*rows + run.size());
    const uint16_t off = platform::NearAlloc(uint16_t(2 * wpl * *rows));
    if (!off) return 0;
    uint8_t* p = platform::MemPtr(platform::DataSeg(), off);
    for (const auto& run : runs) {
        for (const uint16_t v : run) {
            for (int16_t i = 0; i < 2 * wpl; ++i) p[i] = 0;
            p[0] = uint8_t(v >> 8);
            p[1] = uint8_t(v);
            p += 2 * wpl;
        }
    }
    return off;
}

CursDesc Place(Rows image, Rows mask, int16_t wpl, int16_t hotx, int16_t hoty, int16_t w) {
    CursDesc d;
    d.image = PlaceRows(image, wpl, &d.h);
    d.mask = PlaceRows(mask, wpl, &d.h);
    d.wpl = wpl;
    d.hotx = hotx;
    d.hoty = hoty;
    d.w = w;
    return d;
}

// The shapes go where the conversion can read them, the data segment.
void PlaceShapes() {
    const CursDesc arrow = Place({defcbm}, {defmask}, 2, 0, 0, 9);
    const CursDesc fill = Place({fillcbm}, {fillmask}, 2, 5, 15, 12);
    const CursDesc pen = Place({pencbm}, {penmask}, 2, 0, 0, 9);
    const CursDesc pick = Place({defcbm, pickletters}, {defmask, pickletmask}, 1, 0, 0, 9);
    const CursDesc busy = Place({busybm}, {busymask}, 2, 0, 0, 12);
    const CursDesc* const byNumber[kNumCursors] = {&arrow, &arrow, &fill,  &pen,   &arrow, &arrow,
                                                   &pick,  &arrow, &arrow, &arrow, &busy};
    for (int16_t n = 0; n < kNumCursors; ++n) cds[n] = *byNumber[n];
}

// The cursor is feedback, never paint: it must not come out in the
// background colour while the right button erases.
template <typename Op>
void WithoutErasing(Op op) {
    const int16_t was = erasing;
    erasing = 0;
    op();
    erasing = was;
}

}  // namespace

void CursInit() {
    PlaceShapes();
    actCurs = nullptr;
    cursHide = 0;
    SetCursor(0);
}

int16_t MakeBMOB(BMOB* ob, int16_t op, int16_t xpcol, Bitmap* image, Bitmap* mask,
                 int16_t derive) {
    ob->image = image;
    ob->op = op;
    if (derive && ob->mask) {
        SetXPCol(xpcol);
        XlatBM(image, ob->mask, xpmask);
    } else {
        ob->mask = mask;
    }
    image->xpcol = uint8_t(xpcol);
    const int16_t made = NewBMEquiv(image, &ob->save);
    ob->flags = 0;
    return made;
}

int16_t JamCursor(int16_t n) {
    const CursDesc& d = cds[n];
    if (actCurs) CursClear();
    FreeBMOB(&cursob);
    Bitmap image, mask;
    MakeBM(&image, datseg, d.image, d.wpl, 0, 0, d.w, d.h, kPlainRows);
    MakeBM(&mask, datseg, d.mask, d.wpl, 0, 0, d.w, d.h, kPlainRows);
    if (!BMCvtRes(&image, &cursbm, 0, LGRES) || !BMCvtRes(&mask, &cursmbm, 0, LGRES)) return 0;
    cursbm.x = int16_t(-d.hotx);
    cursbm.y = int16_t(-d.hoty);
    if (!MakeBMOB(&cursob, 3, 0, &cursbm, &cursmbm, 0)) return 0;
    actCurs = &cursob;
    return 1;
}

void SetCursor(int16_t n) {
    curCursor = n;
    JamCursor(n);
}

void CursUnShow() {
    // A frame went with the screen underneath as well; left set, it would
    // make the next showing of the image pass for a frame.
    if (actCurs) actCurs->flags &= ~(obShown | obFrame);
}

void CursClear() {
    if (actCurs) ClrBMOB(actCurs, &pcbm, &pcbm);
}

void CursOff() {
    CursClear();
    ++cursHide;
}

void CursOn() {
    if (cursHide > 0) --cursHide;
    if (cursHide == 0 && actCurs) WithoutErasing([] { ShwBMOB(actCurs, &pcbm, &pcbm); });
}

void CursUnHide() { cursHide = 0; }

void CursShow() {
    CursUnHide();
    CursOn();
}

void CursMove(int16_t x, int16_t y) {
    if (!actCurs) {
        DispErr("CursMove:actCurs=NIL");
    } else if (cursHide > 0) {
        actCurs->x = x;
        actCurs->y = y;
    } else {
        WithoutErasing([&] { MvBMOB(actCurs, &pcbm, &pcbm, x, y); });
    }
}

void CursOnAt(int16_t x, int16_t y) {
    CursMove(x, y);
    CursShow();
}

void ZZZCursor() {}

void UnZZZCursor() {}

void SetPaintCursor(int16_t n) {
    curPaintCursor = n;
    if (inside) SetCursor(n);
}

void DefaultPaintCursor() { SetPaintCursor(curpen == 0 ? 3 : 1); }

void ResetCursor() {
    if (curPaintCursor == 1 || curPaintCursor == 3) {
        DefaultPaintCursor();
    } else {
        SetPaintCursor(curPaintCursor);
    }
}

// The flag it once turned is read by nothing, so it only resets the cursor.
void TogCursor() { ResetCursor(); }

void BusyOn() {
    JamCursor(10);
    CursOn();
}

void BusyOff() {
    JamCursor(curCursor);
    CursOn();
}

}  // namespace kalido
