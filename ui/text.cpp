#include "ui/text.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "graphics/rop.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "paint/chproc.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "palette/ccycle.h"
#include "palette/intr.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/tmpmen.h"
#include "ui/window.h"

namespace kalido {

int16_t cwidth = 8;

int16_t textX = 0, textY = 0, textX0 = 0;
int16_t ptext = 0;
char txtLine[80] = {};
int16_t tblinkOn = 0;
uint8_t txtRetMode = kNoMode;

const char* const dosErrTbl[32] = {
    "Function not valid",
    "File not found",
    "Directory not found",
    "Too many open files",
    "Directory or file access denied",
    "Invalid file handle",
    "Memory control blocks destroyed",
    "Insufficient memory",
    "Memory block address invalid",
    "Invalid environment",
    "Invalid format",
    "Invalid access code",
    "Invalid data",
    "Unknown error",
    "Disk drive invalid",
    "Attempt to delete current dir",
    "Not the same device",
    "No more files",
    "Disk Write Protected",
    "Unknown Disk Unit",
    "Drive not ready",
    "Unknown commmand",
    "Data error(CRC)",
    "Bad request structure length",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure",
    "Sorry, your disk is full",
};

namespace {

constexpr int16_t kCellRows = 8;
// The frame of the text cursor changes about four times a second, so it
// blinks twice a second whatever the speed of the machine.
constexpr uint16_t kBlinkTicks = 5;
constexpr int16_t kEsc = 27, kEnter = 13, kBackspace = 8, kTab = 9;
constexpr int16_t kLineMax = 78;  // characters Backspace can take back
constexpr int16_t kDeleteScan = 0x53;

// One character's glyph as a plain bitmap in the near heap, each glyph bit
// widened to one screen pixel; given back when the character is drawn.
class Glyph {
public:
    explicit Glyph(uint8_t c) {
        const int16_t rep = int16_t(1 << textRes);  // set bits per glyph bit
        const int16_t bytesPerRow = int16_t(rep);    // 8 glyph bits x rep / 8
        wpl_ = int16_t(bytesPerRow < 2 ? 1 : bytesPerRow / 2);
        bytes_ = int16_t(2 * wpl_ * kCellRows);
        off_ = platform::NearAlloc(uint16_t(bytes_));
        if (!off_) return;
        uint8_t* p = platform::MemPtr(platform::DataSeg(), off_);
        std::memset(p, 0, size_t(bytes_));
        for (int16_t r = 0; r < kCellRows; ++r) {
            const uint8_t bits =
                platform::Peek(platform::kRomSeg, uint16_t(platform::kFontOff + 8 * c + r));
            uint8_t* row = p + 2 * wpl_ * r;
            // Bit k of the widened row, counted from the left, is glyph bit k / rep.
            for (int16_t k = 0; k < 8 * rep; ++k) {
                if (bits & (0x80 >> (k / rep))) row[k >> 3] = uint8_t(row[k >> 3] | (0x80 >> (k & 7)));
            }
        }
        MakeBM(&bm_, platform::DataSeg(), off_, wpl_, 0, 0, cwidth, kCellRows, kPlainRows);
    }
    ~Glyph() {
        if (off_) platform::NearFree(off_);
    }
    Glyph(const Glyph&) = delete;
    Glyph& operator=(const Glyph&) = delete;

    bool ok() const { return off_ != 0; }
    const Bitmap* bm() const { return &bm_; }
    void Invert() { InvertBytes(platform::MemPtr(platform::DataSeg(), off_), bytes_); }

private:
    Bitmap bm_;
    uint16_t off_ = 0;
    int16_t wpl_ = 1;
    int16_t bytes_ = 0;
};

void Stamp(const Glyph& g, int16_t x, int16_t y) {
    RasterOp(g.bm(), 0, 0, curbm, x, y, cwidth, kCellRows, &clipBox, 6);
}

// A character of a field in colour, by the stencil alone.
void FieldChar(int16_t c, int16_t x, int16_t y, int16_t colour) {
    TempMode(1, colour);
    DispChar(c, x, y);
    RestoreMode();
}

}  // namespace

void SetTextSize() {
    if (LGRES < 0) return;  // no display mode yet
    cwidth = LGRES < textRes ? int16_t(8 << (textRes - LGRES)) : int16_t(8 >> (LGRES - textRes));
}

void DispChar(int16_t c, int16_t x, int16_t y) {
    Glyph g{uint8_t(c)};
    if (!g.ok()) return;
    CursOff();
    Stamp(g, x, y);
    if (curmode == 0) {
        // Replace mode: the rest of the cell takes the background colour.
        const int16_t col = curcol, solid = solidCol;
        g.Invert();
        SetColor(curbgcol);
        Stamp(g, x, y);
        if (solid) {
            SetColor(col);
        } else {
            SetWPat(col);
        }
    }
    CursOn();
}

void DispStr(const char* s, int16_t x, int16_t y) {
    if (!s) return;
    for (; *s; ++s, x = int16_t(x + cwidth)) DispChar(uint8_t(*s), x, y);
}

void WDispStr(const Window* w, const char* s, int16_t x, int16_t y) {
    DispStr(s, int16_t(x + w->box.x), int16_t(y + w->box.y));
}

int16_t CharWidth() { return cwidth; }

int16_t TextWidth(const char* s) { return s ? int16_t(cwidth * int16_t(std::strlen(s))) : 0; }

void InpString(int16_t x, int16_t y, char* buf, const Box* clip, int16_t size, int16_t colour,
               int16_t erase) {
    if (!buf || size < 1) return;
    int16_t n = 0;
    while (n < size - 1 && buf[n]) ++n;
    SetTextSize();
    PushGrDest(&pcbm, clip ? clip : &pcbm);
    x = int16_t(x + n * cwidth);
    for (;;) {
        const int16_t c = waitChr(x, y);
        if (c == kEsc || c == kEnter) break;
        if (c == kBackspace) {
            if (n > 0) {
                x = int16_t(x - cwidth);
                FieldChar(uint8_t(buf[--n]), x, y, erase);
            }
        } else if (c == 0) {
            if (GETSPECH() == kDeleteScan) {
                while (n > 0) {
                    x = int16_t(x - cwidth);
                    FieldChar(uint8_t(buf[--n]), x, y, erase);
                }
            }
        } else if (n < size - 1) {
            const int16_t up = c >= 'a' && c <= 'z' ? int16_t(c - 'a' + 'A') : c;
            FieldChar(up, x, y, colour);
            buf[n++] = char(up);
            x = int16_t(x + cwidth);
        }
    }
    PopGrDest();
    buf[n] = 0;
}

int16_t waitChr(int16_t x, int16_t y) {
    txtbox(x, y);
    bool drawn = true;
    uint16_t since = rdtime();
    while (!kbhit()) {
        const uint16_t now = rdtime();
        if (uint16_t(now - since) >= kBlinkTicks) {
            txtbox(x, y);
            drawn = !drawn;
            since = now;
        }
    }
    if (drawn) txtbox(x, y);
    return getch();
}

void txtbox(int16_t x, int16_t y) {
    Box cell;
    MakeBox(&cell, x, y, cwidth, kCellRows);
    CursOff();
    InvFrame(&cell, 1);
    CursOn();
}

void DispErr(const char* text) { InfoMessage(text, ""); }

const char* DispErrText() { return InfoLine(0); }

void DispDosErr(int16_t code) {
    const uint16_t crit = GetCritErr();
    const char* text;
    if (crit == 0xFFFF) {
        if (code < 1 || code > 31) code = 31;
        text = dosErrTbl[code - 1];
    } else {
        text = crit <= 11 ? dosErrTbl[18 + crit] : "General failure";
    }
    InfoMessage("File Error", text);
}

void WaitUser() {
    int16_t x = mouseX, y = mouseY;  // scratch: the pointer is not tracked meanwhile
    while (!kbhit() && rdmouse(&x, &y) == 0) {
    }
    while (rdmouse(&x, &y) != 0) {
    }
}

void InvertBytes(uint8_t* p, int16_t n) {
    for (int16_t i = 0; i < n; ++i) p[i] = uint8_t(~p[i]);
}

// --- the text tool

namespace {

int16_t cw = 8, ch = 8, cyoffs = 0;  // the tool's cell and baseline offset
uint16_t tbCount = 0;                // tick of the frame's last blink
int16_t txtOldX = 0, txtOldY = 0;    // the text position before the key

// The frame of a cell at (x, y), inverted in the picture's view and the
// magnifier.
void TextFrame(int16_t x, int16_t y) {
    const Box cell{x, int16_t(y - cyoffs), cw, ch};
    CursOff();
    TempXor();
    mFrame(&cell);
    RestoreMode();
    CursOn();
    tblinkOn = int16_t(!tblinkOn);
}

void ShowTextCurs() {
    if (!tblinkOn) TextCurs();
}

void ClearTextCurs() {
    if (tblinkOn) TextCurs();
}

// While the button is held keys go nowhere, and the frame stays still.
int16_t IgnoreKey(int16_t) { return 0; }

void TextWentDn() {
    SetPeriodicCall(nullptr);
    PlugChProc(IgnoreKey);
}

}  // namespace

void GetTextSizeParams() {
    SetTextSize();
    cw = cwidth;
    ch = kCellRows;
    cyoffs = 0;
}

void IMText1(int16_t) {
    ptext = 0;
    txtRetMode = lastPermMode;
    GetTextSizeParams();
    killMode = TextKill;
    PlugChProc(TextChar);
    IModeProcs(MvTxtBox, NOOP, InvTxtBox, NOOP, InvTxtBox, NOOP, InvTxtBox, SetTextPos);
}

void IMText2(int16_t) {
    killMode = TextKill;
    tbCount = rdtime();
    SetPeriodicCall(TextBlink);
    PlugChProc(TextChar);
    IModeProcs(ShowTextCurs, NOOP, ClearTextCurs, TextWentDn, InvTxtBox, NOOP, InvTxtBox, SetTextPos);
}

int16_t TextChar(int16_t c) {
    ClearFB();
    UpdtON();
    txtOldX = textX;
    txtOldY = textY;
    switch (c) {
    case 0: FunKey(GETSPECH()); break;
    case kBackspace:
        if (ptext > 0) {
            --ptext;
            textX = int16_t(textX - cw);
            const Box cell{textX, int16_t(textY - cyoffs), cw, ch};
            EraseBox(&cell);
        }
        break;
    case kTab: textX = int16_t(textX + 4 * cw); break;
    case kEnter: DoCRLF(); break;
    case kEsc:
        UpdtOFF();
        TextKill();
        chgToMode = txtRetMode;
        return 0;
    default:
        mDispChar(c, textX, textY);
        CycPaint();
        textX = int16_t(textX + cwidth);
        if (ptext < kLineMax) txtLine[ptext++] = char(c);
        break;
    }
    TextAutoScroll();
    // Once the picture has been committed (a scroll does that), the line's
    // characters are part of it: Backspace could no longer wipe them.
    if (chgBox.w <= 0) ptext = 0;
    UpdtOFF();
    ShowFB();
    return 0;
}

void DoCRLF() {
    textX = textX0;
    textY = int16_t(textY + ch);
    ptext = 0;
}

void TextAutoScroll() {
    const int16_t x0 = clipBox.x, y0 = clipBox.y;
    // How far the cell at the text position reaches past each edge of the view.
    const auto right = [] { return int16_t(textX + xorg + cw - clxmax); };
    const auto below = [] { return int16_t(textY + yorg + ch - cyoffs - clymax - 1); };
    if (txtOldX < textX) {
        const int16_t a = right();
        if (a > 0) {
            MWScroll(&mainW, int16_t(-(a + 2 * cw)), 0);
            if (right() > 0) DoCRLF();
        }
    }
    if (textX < txtOldX) {
        const int16_t b = int16_t(x0 - textX - xorg);
        if (b > 0) {
            MWScroll(&mainW, int16_t(b + 2 * cw), 0);
            if (textX + xorg < x0) textX = int16_t(x0 - xorg);
        }
    }
    if (txtOldY < textY) {
        const int16_t b = below();
        if (b > 0) {
            MWScroll(&mainW, 0, int16_t(-(b + 2 * ch)));
            if (textY + yorg > clymax) textY = int16_t(textY - ch);
        }
    }
    if (textY < txtOldY) {
        const int16_t b = int16_t(y0 + cyoffs - textY - yorg);
        if (b > 0) {
            MWScroll(&mainW, 0, int16_t(b + 2 * ch));
            if (textY + yorg < y0) textY = int16_t(textY + ch);
        }
    }
    textX0 = std::min(textX0, textX);
}

void mDispChar(int16_t c, int16_t x, int16_t y) {
    const int16_t sx = int16_t(x + xorg), sy = int16_t(y + yorg);
    if (clxmax < sx + cwidth) return;
    DispChar(c, sx, sy);
    const Box cell{x, y, cwidth, kCellRows};
    UpdtScreen(&cell);
}

void TextKill() {
    if (tblinkOn) TextCurs();
    PlugChProc(nullptr);
    SetPeriodicCall(nullptr);
    SetPaintCursor(1);
}

void SetTextPos() {
    ptext = 0;
    textX = textX0 = pnts[0].x;
    textY = pnts[0].y;
}

void InvTxtBox() { TextFrame(pnts[0].x, pnts[0].y); }

void TextCurs() { TextFrame(textX, textY); }

void MvTxtBox() {
    SetTextPos();
    InvTxtBox();
}

void TextBlink() {
    // Only while the frame is feedback on show: what ClearFB took off stays off.
    if (!fbOn || dnPhase) return;
    const uint16_t now = rdtime();
    if (uint16_t(now - tbCount) < kBlinkTicks) return;
    tbCount = now;
    TextCurs();
}

}  // namespace kalido
