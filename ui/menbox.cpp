#include "ui/menbox.h"

#include <cstdio>
#include <cstring>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "paint/chproc.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/text.h"
#include "ui/tmpmen.h"

namespace kalido {

int16_t menuAcc = 0;
int16_t mbDone = 0;
int16_t miInverted = 0;

const uint8_t scrupar[36] = {
    // up
    0x08, 0x00, 0x1C, 0x00, 0x3E, 0x00, 0x7F, 0x00, 0xFF, 0x80,
    0x1C, 0x00, 0x1C, 0x00, 0x1C, 0x00, 0x1C, 0x00,
    // down
    0x1C, 0x00, 0x1C, 0x00, 0x1C, 0x00, 0x1C, 0x00, 0xFF, 0x80,
    0x7F, 0x00, 0x3E, 0x00, 0x1C, 0x00, 0x08, 0x00,
};

namespace {

constexpr int16_t kEntryPitch = 11;  // lines from one entry of a vertical list to the next
constexpr int16_t kNumBuf = 10;      // a number field's edit buffer
// The empty loop that paced a held scroll arrow.
constexpr uint32_t kScrollPasses = 2000;

// Modal keys by scan code.
constexpr int16_t kAltD = 0x20, kDelete = 0x53, kUp = 0x48, kLeft = 0x4B, kRight = 0x4D,
                  kDown = 0x50;

int16_t modalDepth = 0;  // modal loops running, the current one included

// Drawing clipped to a box that reaches past the screen's edge (the menu
// bar is a pixel wider than the screen) would run into the next rows.
void PushScreenClip(const Box* box) {
    Box clip;
    if (!BoxAnd(&clip, box, &pcbm)) clip = Box{0, 0, 0, 0};
    PushGrDest(&pcbm, &clip);
}

// Entry i of a marquee on the screen; neighbouring entries share a line.
void MarEntryBox(const MIMarquee* m, int16_t i, Box* out) {
    Box b;
    MakeMIBox(&b, m);
    if (m->vert) {
        MakeBox(out, b.x, int16_t(b.y + kEntryPitch * i), b.w, int16_t(kEntryPitch + 1));
    } else {
        MakeBox(out, int16_t(b.x + m->entW * i), b.y, int16_t(m->entW + 1), b.h);
    }
}

// The entry under (x, y), box-relative: -1 outside the item, past n, or at
// or beyond the first missing entry.
int16_t MarHit(const MIMarquee* m, int16_t x, int16_t y) {
    if (!m->strs || !BoxContains(&m->box, x, y)) return -1;
    int16_t i;
    if (m->vert) {
        i = int16_t((y - m->box.y) / kEntryPitch);
    } else {
        if (m->entW <= 0) return -1;
        i = int16_t((x - m->box.x) / m->entW);
    }
    if (i >= m->n) return -1;
    for (int16_t k = 0; k <= i; ++k) {
        if (!m->strs[k]) return -1;
    }
    return i;
}

// --- painting by kind

void TxtPnt(MenuItem* item) {
    Box b;
    MakeMIBox(&b, item);
    DrawTxt(&b, static_cast<MIText*>(item)->text);
}

void BoxPnt(MenuItem* item) {
    Box b;
    MakeMIBox(&b, item);
    DrawBox(&b, static_cast<MIBox*>(item)->color);
}

void ButnPnt(MenuItem* item) {
    auto* bt = static_cast<MIButton*>(item);
    Box b;
    MakeMIBox(&b, item);
    DrawTxtBox(&b, bt->text);
    if (bt->on) InvMIBox(item);
}

void StrPnt(MenuItem* item) {
    Box b;
    MakeMIBox(&b, item);
    DrawTxtBox(&b, static_cast<MIString*>(item)->text);
}

void MarqPnt(MenuItem* item) { MarPnt(static_cast<MIMarquee*>(item)); }

void ScBarPnt(MenuItem* item) {
    Box b;
    MakeMIBox(&b, item);
    const int16_t aw = int16_t(item->owner->res / 160 * 5);
    const int16_t v = int16_t(item->box.h / 4 - 4);
    const int16_t hx = int16_t(item->box.w / 2 - aw / 2);
    CursOff();
    DrawBox(&b, -1);
    // XOR turns the white box black under the arrows' set bits.
    RopToScr(1, scrupar, 1, 0, int16_t(b.x + hx), int16_t(b.y + v), aw, 9);
    RopToScr(1, scrdnar, 1, 0, int16_t(b.x + hx), int16_t(b.y + b.h - v - 9), aw, 9);
    Box mid;
    MakeBox(&mid, b.x, int16_t(b.y + b.h / 2), b.w, 1);
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, 0);
    FastBox(&mid);
    RestoreMode();
    PopGrDest();
    CursOn();
}

void NumPnt(MenuItem* item) {
    char buf[kNumBuf];
    stcu_d(buf, static_cast<MINumber*>(item)->value, 0);
    Box b;
    MakeMIBox(&b, item);
    DrawTxtBox(&b, buf);
}

void ImagePnt(MenuItem* item) {
    auto* im = static_cast<MIImage*>(item);
    if (im->ipaint) im->ipaint(item);
}

using PaintFn = void (*)(MenuItem*);
constexpr PaintFn miPaintTab[] = {TxtPnt, BoxPnt, ButnPnt, StrPnt, MarqPnt, ScBarPnt, NumPnt, ImagePnt};

// Items are painted in the reverse of list order, which is the order in
// which a static list was defined.
void PaintItems(MenuItem* item) {
    if (!item) return;
    PaintItems(item->next);
    if (item->kind >= miText && item->kind <= miImage) miPaintTab[item->kind](item);
}

// --- mouse procedures by kind

void SetButnOn(MIButton* bt, int16_t on) {
    if (bt->on != on) {
        InvMIBox(bt);
        bt->on = on;
    }
}

void ButnMsp(MenuItem* item, int16_t ev, int16_t, int16_t, int16_t) {
    auto* bt = static_cast<MIButton*>(item);
    switch (ev) {
    case evMove:
    case evDown: SetButnOn(bt, 1); break;
    case evUp:
        SetButnOn(bt, 0);
        if (bt->action) bt->action(item);
        break;
    case evLeave: SetButnOn(bt, 0); break;
    default: break;
    }
}

// Edits buf in the field's box in black on white.
void EditField(MenuItem* item, char* buf, int16_t size) {
    Box b;
    MakeMIBox(&b, item);
    CursOff();
    InpString(int16_t(b.x + MapX(2)), int16_t(b.y + (b.h - 7) / 2), buf, &b, size, 0, -1);
    CursOn();
}

void FieldMsp(MenuItem* item, int16_t ev, int16_t, int16_t, int16_t) {
    switch (ev) {
    case evDown:
        InvMIBox(item);
        miInverted = 1;
        break;
    case evUp:
        if (miInverted) {
            InvMIBox(item);
            miInverted = 0;
        }
        if (item->kind == miString) {
            auto* s = static_cast<MIString*>(item);
            EditField(item, s->text, s->maxLen);
            if (s->action) s->action(item);
        } else {
            auto* num = static_cast<MINumber*>(item);
            char buf[kNumBuf];
            stcu_d(buf, num->value, 0);
            EditField(item, buf, num->maxLen < kNumBuf ? num->maxLen : kNumBuf);
            stcd_i(buf, &num->value);
            if (num->action) num->action(item);
        }
        break;
    case evLeave:
        if (miInverted) {
            InvMIBox(item);
            miInverted = 0;
        }
        break;
    default: break;
    }
}

void MarMsp(MenuItem* item, int16_t ev, int16_t but, int16_t x, int16_t y) {
    auto* m = static_cast<MIMarquee*>(item);
    int16_t i = MarHit(m, x, y);
    int16_t code = 0;
    switch (ev) {
    case evMove:
        if (i != m->lastHit) code = evPick;
        break;
    case evDown: code = evPick; break;
    case evUp: code = evUp; break;
    case evLeave:
        if (but) MarOff(m);
        i = -1;
        break;
    default: break;
    }
    if (code && m->proc) m->proc(m, i, code, x, y);
    m->lastHit = i;
}

void ScBarMsp(MenuItem* item, int16_t ev, int16_t, int16_t, int16_t y) {
    if (ev != evDown) return;
    auto* sc = static_cast<MIScroll*>(item);
    const int16_t upper = (y - item->box.y) < item->box.h / 2;
    Box b, half;
    MakeMIBox(&b, item);
    MakeBox(&half, b.x, upper ? b.y : int16_t(b.y + b.h / 2), b.w, int16_t(b.h / 2 + 1));
    invMBBox(item->owner, &half);
    int16_t sx = mouseX, sy = mouseY;  // scratch: the pointer is not tracked while held
    while (rdmouse(&sx, &sy) != 0) {
        if (sc->proc) sc->proc(sc, upper);
        platform::Delay(kScrollPasses);
    }
    invMBBox(item->owner, &half);
}

void ImageMsp(MenuItem* item, int16_t ev, int16_t, int16_t x, int16_t y) {
    auto* im = static_cast<MIImage*>(item);
    if (im->imsp) im->imsp(im, ev, x, y);
}

using MspFn = void (*)(MenuItem*, int16_t ev, int16_t but, int16_t x, int16_t y);
// Texts and filled boxes take no mouse events.
constexpr MspFn miMspTab[] = {nullptr, nullptr, ButnMsp, FieldMsp, MarMsp, ScBarMsp, FieldMsp, ImageMsp};

MspFn MspOf(const MenuItem* item) {
    return item->kind >= miText && item->kind <= miImage ? miMspTab[item->kind] : nullptr;
}

void SendItem(MenuItem* item, int16_t ev, int16_t but, int16_t x, int16_t y) {
    if (MspFn f = MspOf(item)) f(item, ev, but, x, y);
}

// The first item, in list order, that takes mouse events and holds (x, y).
MenuItem* MBFindItem(const MenuBox* mb, int16_t x, int16_t y) {
    for (MenuItem* it = mb->items; it; it = it->next) {
        if (MspOf(it) && BoxContains(&it->box, x, y)) return it;
    }
    return nullptr;
}

void MBFix(MenuBox* mb) {
    if (!mb->paint) mb->paint = MBPaint;
    mb->mproc = MBMouseDo;
    if (!mb->cproc) mb->cproc = mainCproc;
    mb->showing = 1;
    mb->flags = int16_t(mb->flags | wfGrab | wfCursor);
    for (MenuItem* it = mb->items; it; it = it->next) it->owner = mb;
}

void ModalKey(int16_t ch) {
    switch (ch) {
    case 13:
    case 'Y':
    case 'y': Accept(); break;
    case ' ':
    case 'N':
    case 'n': Discard(); break;
    case 'C':
    case 'c': Cancel(); break;
    case 0:
        switch (GETSPECH()) {
        case kAltD: Discard(); break;
        case kDelete: Cancel(); break;
        case kUp: mouseUp = 1; break;
        case kLeft: mouseLeft = 1; break;
        case kRight: mouseRight = 1; break;
        case kDown: mouseDown = 1; break;
        default: break;
        }
        break;
    default: break;
    }
}

}  // namespace

void MBInstal(MenuBox* mb) {
    MBRescale(mb);
    MBFix(mb);
    mb->shadow = 0;
    WInstall(mb);
}

void MBRemove(MenuBox* mb) {
    WRemove(mb);
    mb->showing = 0;
}

void MBShowTemp(MenuBox* mb) {
    // The loop shows the cursor whatever the caller's hide level was; the
    // caller gets that level back afterwards.
    const int16_t hidden = cursHide;
    MBRescale(mb);
    mb->shadow = 1;
    Bitmap under;
    // Off while the screen is copied, or the restore would paint the cursor
    // into the picture.
    CursOff();
    const int16_t saved = SaveScrRect(&under, &mb->box);
    CursOn();
    // Without a copy of the screen the views are repainted from the hidden
    // picture afterwards: commit what is on the screen first, or the repaint
    // would take back the last stroke.
    if (!saved) SaveForUndo();
    MBFix(mb);
    MBPaint(mb, &mb->box);
    MBDoTemp(mb);
    CursOff();
    if (saved) {
        RestScrRect(&under);
    } else {
        WRefrAll();
        // A box that opened this one is in no window list, and still waits
        // for its answer: it must not vanish with the repaint.
        if (modalDepth > 0 && msW) WPaint(msW, &msW->box);
    }
    CursOn();
    if (hidden > 0) {
        CursOff();
        cursHide = hidden;
    }
}

void MBDoTemp(MenuBox* mb) {
    // A box opened from another box's action runs its own loop and leaves
    // the outer one running.
    const int16_t outerDone = mbDone;
    Window* const outerW = msW;
    mbDone = 0;
    SetCursor(0);
    PushGrDest(&pcbm, &pcbm);
    msW = mb;
    // The box has the pointer now, and no paint view does. The view is not
    // told it left (its feedback stays until the pointer comes back, GoIn),
    // and if the box closes with the pointer over the menu bar or the panel
    // nothing tells it later: a tool picked by key there would put the
    // paint cursor over the bar.
    inside = 0;
    CursShow();
    ++modalDepth;
    int16_t lastB = 0, lastX = 0, lastY = 0;
    while (!mbDone) {
        if (kbhit()) ModalKey(getch());
        const int16_t but = rdmouse(&mouseX, &mouseY);
        const int16_t x = int16_t(mouseX - mb->box.x), y = int16_t(mouseY - mb->box.y);
        WCursMv(x, y);
        if (x != lastX || y != lastY) {
            lastX = x;
            lastY = y;
            MBMouseDo(mb, evMove, but, x, y);
        }
        // Every change counts, a second button as much as the first.
        if (but != lastB) {
            const int16_t ev = but > lastB ? evDown : evUp;
            lastB = but;
            MBMouseDo(mb, ev, but, x, y);
        }
    }
    --modalDepth;
    PopGrDest();
    msW = modalDepth > 0 ? outerW : nullptr;
    mbDone = outerDone;
}

void MBQuit(MenuItem*) { mbDone = 1; }

void Accept(MenuItem*) {
    menuAcc = 1;
    MBQuit();
}

void Cancel(MenuItem*) {
    menuAcc = 0;
    MBQuit();
}

void MBRescale(MenuBox* mb) {
    const int16_t s = effNWIDE;
    if (s <= 0 || mb->res == s) return;
    if (mb->res <= 0) {
        mb->res = s;
        return;
    }
    const bool shrink = mb->res > s;
    const int16_t k = shrink ? int16_t(mb->res / s) : int16_t(s / mb->res);
    auto scale = [&](int16_t& v) { v = shrink ? int16_t(v / k) : int16_t(v * k); };
    scale(mb->box.x);
    scale(mb->box.w);
    for (MenuItem* it = mb->items; it; it = it->next) {
        scale(it->box.x);
        scale(it->box.w);
        if (it->kind == miMarquee) scale(static_cast<MIMarquee*>(it)->entW);
    }
    mb->res = s;
}

void MBPaint(Window* w, const Box*) {
    auto* mb = static_cast<MenuBox*>(w);
    if (!mb->showing) return;
    CursOff();
    DrawBox(&mb->box, -1);
    if (mb->shadow) ShadowBox(&mb->box);
    miInverted = 0;
    PaintItems(mb->items);
    CursOn();
}

void MBPaintItem(MenuItem* item) {
    if (!item->owner || !item->owner->showing) return;
    if (item->kind < miText || item->kind > miImage) return;
    CursOff();
    miPaintTab[item->kind](item);
    CursOn();
}

int16_t MBMouseDo(Window* w, int16_t ev, int16_t but, int16_t x, int16_t y) {
    auto* mb = static_cast<MenuBox*>(w);
    MenuItem* c = mb->curItem;
    switch (ev) {
    case evMove:
        if (!but) break;
        if (c && BoxContains(&c->box, x, y)) {
            SendItem(c, evMove, but, x, y);
        } else if (c) {
            SendItem(c, evLeave, but, x, y);
            mb->curItem = MBFindItem(mb, x, y);
            if (mb->curItem) SendItem(mb->curItem, evEnter, but, x, y);
        } else {
            mb->curItem = MBFindItem(mb, x, y);
            if (mb->curItem) SendItem(mb->curItem, evMove, but, x, y);
        }
        break;
    case evEnter:
        if (!but) break;
        [[fallthrough]];  // coming in with a button held is a press
    case evDown:
        mb->curItem = MBFindItem(mb, x, y);
        if (mb->curItem) SendItem(mb->curItem, evDown, but, x, y);
        break;
    default:
        if (c) SendItem(c, ev, but, x, y);
        break;
    }
    return 0;
}

void MakeMIBox(Box* out, const MenuItem* item) {
    const MenuBox* mb = item->owner;
    const int16_t ox = mb ? mb->box.x : 0, oy = mb ? mb->box.y : 0;
    MakeBox(out, int16_t(ox + item->box.x), int16_t(oy + item->box.y), item->box.w, item->box.h);
}

void InvMIBox(MenuItem* item) {
    Box b;
    MakeMIBox(&b, item);
    invMBBox(item->owner, &b);
}

void invMBBox(MenuBox* mb, const Box* box) {
    if (!mb || !mb->showing) return;
    Box inner;
    MakeBox(&inner, int16_t(box->x + 1), int16_t(box->y + 1), int16_t(box->w - 2), int16_t(box->h - 2));
    CursOff();
    PushScreenClip(&mb->box);
    InvBox(&inner);
    PopGrDest();
    CursOn();
}

void ButnInv(MIButton* item) {
    InvMIBox(item);
    item->on = int16_t(!item->on);
}

int16_t MarOn(MIMarquee* item, int16_t i) {
    if (i != item->sel) {
        MarInvItem(item, item->sel);
        MarInvItem(item, i);
        item->sel = i;
    }
    return i;
}

void MarOff(MIMarquee* item) {
    if (item->sel >= 0) {
        MarInvItem(item, item->sel);
        item->sel = -1;
    }
}

void MarInvItem(MIMarquee* item, int16_t i) {
    if (i < 0) return;
    Box e;
    MarEntryBox(item, i, &e);
    invMBBox(item->owner, &e);
}

void MarPnt(MIMarquee* item) {
    // The item is made to fit its entries exactly.
    if (item->vert) {
        item->box.h = int16_t(kEntryPitch * item->n + 1);
    } else {
        item->box.w = int16_t(item->n * item->entW + 1);
    }
    Box b;
    MakeMIBox(&b, item);
    CursOff();
    DrawBox(&b, -1);
    SetBlackBox(&b);
    for (int16_t i = 0; item->strs && i < item->n && item->strs[i]; ++i) {
        Box e;
        MarEntryBox(item, i, &e);
        if (item->lines) {
            Box line;
            if (item->vert) {
                MakeBox(&line, b.x, e.y, b.w, 1);
            } else {
                MakeBox(&line, e.x, b.y, 1, b.h);
            }
            FastBox(&line);
        }
        DispStrM(item->strs[i], e.x, e.y);
    }
    UnBlack();
    if (item->sel >= 0) MarInvItem(item, item->sel);
    CursOn();
}

void DrawBox(const Box* box, int16_t colour) {
    CursOff();
    PushScreenClip(box);
    TempMode(6, colour);
    FastBox(box);
    SetColor(0);
    FrameBox(box, 1);
    RestoreMode();
    PopGrDest();
    CursOn();
}

void DrawTxt(const Box* box, const char* s) {
    CursOff();
    SetBlackBox(box);
    DispStr(s, int16_t(box->x + MapX(2)), int16_t(box->y + (box->h - 7) / 2));
    UnBlack();
    CursOn();
}

void DrawTxtBox(const Box* box, const char* s) {
    DrawBox(box, -1);
    DrawTxt(box, s);
}

void DispStrM(const char* s, int16_t x, int16_t y) {
    DispStr(s, int16_t(x + MapX(2)), int16_t(y + 2));
}

void SetBlackBox(const Box* box) {
    TempMode(6, 0);
    PushScreenClip(box);
}

void UnBlack() {
    RestoreMode();
    PopGrDest();
}

void ShadowBox(const Box* box) {
    const Box strips[] = {
        {int16_t(box->x + 1), int16_t(box->y + box->h), box->w, 1},
        {int16_t(box->x + 2), int16_t(box->y + box->h + 1), box->w, 1},
        {int16_t(box->x + box->w), int16_t(box->y + 1), 1, box->h},
        {int16_t(box->x + box->w + 1), int16_t(box->y + 2), 1, box->h},
    };
    CursOff();
    PushGrDest(&pcbm, &pcbm);
    TempMode(0, 0);
    for (const Box& s : strips) FastBox(&s);
    RestoreMode();
    PopGrDest();
    CursOn();
}

void RopToScr(int16_t op, const uint8_t* image, int16_t wpl, int16_t res, int16_t x, int16_t y,
              int16_t w, int16_t h) {
    if (wpl <= 0 || h <= 0) return;
    const uint32_t bytes = 2u * uint32_t(wpl) * uint32_t(h);
    const uint16_t off = bytes <= 0x8000 ? platform::NearAlloc(uint16_t(bytes)) : 0;
    if (!off) return;
    std::memcpy(platform::MemPtr(platform::DataSeg(), off), image, bytes);
    Bitmap src;
    MakeBM(&src, platform::DataSeg(), off, wpl, 0, 0, w, h, kPlainRows);
    // Never more than the image's own width, however wide the caller asks.
    auto copy = [&](const Bitmap* bm) {
        const int16_t across = int16_t(bm->wpl * PPW);
        RasterOp(bm, 0, 0, &pcbm, x, y, w < across ? w : across, h, &pcbm, op);
    };
    if (res == effRes) {
        copy(&src);
    } else {
        Bitmap cvt;
        if (BMCvtRes(&src, &cvt, res, effRes)) {
            copy(&cvt);
            platform::NearFree(cvt.off);  // the converted copy is always in the near heap
        }
    }
    platform::NearFree(off);
}

void stcu_d(char* buf, int16_t value, int16_t) { std::snprintf(buf, kNumBuf, "%0d", value); }

void stcd_i(const char* buf, int16_t* value) {
    int v = 0;
    if (std::sscanf(buf, "%5d", &v) == 1) *value = int16_t(v);
}

}  // namespace kalido
