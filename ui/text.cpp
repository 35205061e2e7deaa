#include "ui/text.h"

#include <cstring>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/rop.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "paint/paintw.h"
#include "palette/intr.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/tmpmen.h"
#include "ui/window.h"

namespace kalido {

int16_t cwidth = 8;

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
constexpr int16_t kEsc = 27, kEnter = 13, kBackspace = 8;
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

}  // namespace kalido
