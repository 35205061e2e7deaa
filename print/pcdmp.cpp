#include "print/pcdmp.h"

#include <algorithm>
#include <cstring>

#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"

namespace kalido {

uint16_t dmperr = 0;
int16_t dmpport = 0;

// Rows: colour numbers 0-15; columns: (dot row mod 4) * 4 + (dot column mod 4).
const uint8_t prGreyTab[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 7, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 7, 0, 7, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0,  //
    0, 7, 0, 0, 0, 0, 7, 0, 7, 0, 0, 0, 7, 0, 0, 0,  //
    0, 7, 0, 0, 0, 0, 7, 0, 0, 7, 7, 0, 0, 0, 7, 0,  //
    0, 7, 0, 7, 7, 0, 7, 0, 0, 7, 0, 0, 0, 7, 0, 0,  //
    0, 7, 0, 7, 7, 0, 7, 0, 0, 7, 0, 7, 7, 0, 7, 0,  //
    7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7,  //
    0, 0, 0, 7, 0, 0, 7, 0, 0, 7, 0, 0, 7, 0, 0, 0,  //
    0, 0, 0, 0, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0,  //
    7, 7, 7, 7, 0, 0, 0, 0, 7, 7, 7, 7, 0, 0, 0, 0,  //
    0, 7, 0, 7, 0, 7, 0, 7, 0, 7, 0, 7, 0, 7, 0, 7,  //
    7, 0, 7, 7, 0, 0, 0, 0, 7, 0, 7, 7, 7, 0, 7, 7,  //
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
};

const uint8_t prColTab[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  //
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  //
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,  //
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  //
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  //
    2, 6, 1, 0, 6, 1, 0, 2, 1, 0, 2, 6, 0, 2, 6, 1,  //
    0, 7, 0, 0, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0, 7, 0,  //
    7, 0, 7, 0, 0, 7, 0, 7, 7, 0, 7, 0, 0, 7, 0, 7,  //
    4, 0, 4, 0, 0, 4, 0, 4, 4, 0, 4, 0, 0, 4, 0, 4,  //
    6, 0, 6, 0, 0, 6, 0, 6, 6, 0, 6, 0, 0, 6, 0, 6,  //
    5, 0, 5, 0, 0, 5, 0, 5, 5, 0, 5, 0, 0, 5, 0, 5,  //
    2, 0, 2, 0, 0, 2, 0, 2, 2, 0, 2, 0, 0, 2, 0, 2,  //
    3, 0, 3, 0, 0, 3, 0, 3, 3, 0, 3, 0, 0, 3, 0, 3,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
};

namespace {

// Ink planes: A yellow, B magenta, C cyan, D black.
constexpr uint8_t kA = 1, kB = 2, kC = 4, kD = 8;
// The planes that take a dot of each ink code.
constexpr uint8_t kCodePlanes[16] = {
    kD,      kA,           kA | kB, kB,           kB | kC,      kC,           kA | kC, 0,
    kA | kD, kA | kB | kD, kB | kD, kB | kC | kD, kC | kD,      kA | kC | kD, kA | kB | kC, 0,
};
// Pixel values as colour numbers, for a region that brings no table.
constexpr uint8_t kIdentity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The widest image the line buffer holds, in dots: 22 inches at 360 dots
// per inch, wider than any carriage.
constexpr int32_t kMaxAcross = 8192;
// Passes, rows and margins are counted in 16 bits.
constexpr int32_t kMax16 = 32767;
// The raster command carries its byte count in three digits.
constexpr int32_t kMaxRasterBytes = 999;
// A band must be addressable from one segment.
constexpr int32_t kMaxBuffer = 0xFFFF;
// DOS paths are at most this long.
constexpr size_t kMaxPath = 127;

// Engine state of the print in progress.
struct Engine {
    PrDesc* desc = nullptr;
    const uint8_t* colors = nullptr;
    const uint8_t* dither = nullptr;
    int16_t rx = 0, ry = 0, rw = 0, rh = 0;  // the region, inside the destination
    int16_t orient = 1;                     // 1 portrait, 2 landscape
    int32_t across = 0, down = 0;           // image size in dots
    int32_t topLF = 0, bottomLF = 0, left = 0, passLF = 0;
    int32_t passes = 0;
    uint16_t colBytes = 0, planeBytes = 0, rowBytes = 0;
    uint16_t bufSeg = 0, bufSize = 0;
    uint16_t planeOff[4] = {};
    uint32_t used[4] = {};
    float colStep = 0, rowStep = 0;
    uint8_t countLo = 0, countHi = 0;
    int32_t lineKey = -1;  // picture row (or column) the line buffer holds
};

Engine e;
uint8_t lineBuf[kMaxAcross];

// Truncates towards zero, saturating far outside 32 bits; not-a-number is 0.
int32_t TruncF(float v) {
    if (!(v == v)) return 0;
    if (v >= 1e9f) return 1000000000;
    if (v <= -1e9f) return -1000000000;
    return int32_t(v);
}

int32_t PassLF(const PrDesc* d) {
    if (d->flags & prFixedLF) return d->dotsPerPass;
    return TruncF(float(d->lfPerInch) / float(d->vdpi) * float(d->dotsPerPass));
}

uint16_t Word(const uint8_t* raw, int off) { return uint16_t(raw[off] | (raw[off + 1] << 8)); }

// --- sending

void Send(const uint8_t* p, uint32_t n) {
    for (uint32_t i = 0; i < n && !dmperr; ++i) lptout(p[i]);
}

void SendZeros(uint32_t n) {
    for (uint32_t i = 0; i < n && !dmperr; ++i) lptout(0);
}

void SendBand(uint16_t off, uint16_t n) {
    const uint8_t* p = platform::MemPtr(e.bufSeg, off);
    Send(p, n);
}

// A two-byte number in the order the printer wants it.
void SendPair(uint8_t lo, uint8_t hi) {
    const uint8_t pair[2] = {lo, hi};
    const uint8_t swapped[2] = {hi, lo};
    Send((e.desc->flags & prHighFirst) ? swapped : pair, 2);
}

// Esc or space stops the print; any other key is dropped.
void KeyCheck() {
    if (dmperr || !KeyReady()) return;
    const int16_t k = getch();
    if (k == 27 || k == ' ') dmperr = prAborted;
}

void Advance(int32_t n) {
    const PrDesc* d = e.desc;
    if (d->flags & prFixedLF) {
        for (int32_t i = n / d->dotsPerPass; i > 0 && !dmperr; --i) Send(d->lfCmd, d->lfLen);
        return;
    }
    while (n > 0 && !dmperr) {
        const uint8_t k = uint8_t(std::min<int32_t>(n, 127));
        Send(d->lfCmd, d->lfLen);
        for (int i = 0; i < d->lfReps && !dmperr; ++i) lptout(k);
        n -= k;
    }
}

// --- rendering

int16_t ReadColor(int32_t x, int32_t y) {
    const int16_t pixel = ReadPix(int16_t(x), int16_t(y));
    return int16_t((e.colors[pixel & 15] & 15) << 4);
}

// The colour numbers (times 16) of dot row `row` into the line buffer.
void FillLine(int32_t row) {
    const int32_t xmax = e.rx + e.rw - 1, ymax = e.ry + e.rh - 1;
    if (e.orient == 1) {
        const int32_t y = std::clamp<int32_t>(TruncF(float(row) * e.rowStep + float(e.ry)), e.ry, ymax);
        if (y == e.lineKey) return;
        e.lineKey = y;
        int32_t prev = -1;
        for (int32_t c = 0; c < e.across; ++c) {
            const int32_t x = std::clamp<int32_t>(TruncF(float(c) * e.colStep + float(e.rx)), e.rx, xmax);
            lineBuf[c] = (x == prev) ? lineBuf[c - 1] : uint8_t(ReadColor(x, y));
            prev = x;
        }
        return;
    }
    // A quarter turn: picture columns run down the paper, the bottom row
    // printing first across it.
    const int32_t x = std::clamp<int32_t>(TruncF(float(row) * e.rowStep + float(e.rx)), e.rx, xmax);
    if (x == e.lineKey) return;
    e.lineKey = x;
    int32_t prev = -1;
    for (int32_t c = 0; c < e.across; ++c) {
        const int32_t y =
            std::clamp<int32_t>(TruncF(float(e.ry + e.rh) - float(c) * e.colStep), e.ry, ymax);
        lineBuf[c] = (y == prev) ? lineBuf[c - 1] : uint8_t(ReadColor(x, y));
        prev = y;
    }
}

void RenderPass(int32_t p) {
    const PrDesc* d = e.desc;
    uint8_t* buf = platform::MemPtr(e.bufSeg, 0);
    std::memset(buf, 0, e.bufSize);
    std::fill(std::begin(e.used), std::end(e.used), 0u);
    const int32_t first = p * d->dotsPerPass;
    const int32_t rows = first + d->dotsPerPass > e.down ? e.down % d->dotsPerPass : d->dotsPerPass;
    const bool raster = d->colMode == 4;
    for (int32_t r = 0; r < rows; ++r) {
        FillLine(first + r);
        const uint8_t* dither = e.dither + (r & 3) * 4;
        for (int32_t c = 0; c < e.across; ++c) {
            const uint8_t code = dither[lineBuf[c] + (c & 3)];
            uint8_t planes = kCodePlanes[code & 15];
            if (d->colMode == 2) {
                // No black ink: black is all three colours.
                if (code == 0) planes = kA | kB | kC;
                planes &= uint8_t(~kD);
            }
            if (!planes) continue;
            const uint32_t at = raster ? uint32_t(r) * e.rowBytes + uint32_t(c >> 3)
                                       : uint32_t(c) * e.colBytes + uint32_t(r >> 3);
            const uint8_t bit = uint8_t(0x80 >> (raster ? (c & 7) : (r & 7)));
            for (int pl = 0; pl < 4; ++pl) {
                if (!(planes & (1 << pl))) continue;
                buf[e.planeOff[pl] + at] |= bit;
                ++e.used[pl];
            }
        }
    }
}

void SendPass() {
    PrDesc* d = e.desc;
    if (d->colMode == 4) {
        static constexpr int kRasterPlanes[4] = {3, 1, 0, 2};  // D, B, A, C
        for (int k = 0; k < 4 && !dmperr; ++k) {
            for (int j = 0; j < 4 && !dmperr; ++j) {
                d->gfxCmd[2] = uint8_t('0' + 4 * k + j);
                Send(d->gfxCmd, 7);
                SendZeros(uint32_t(e.left >> 3));
                SendBand(uint16_t(e.planeOff[kRasterPlanes[k]] + j * e.rowBytes), e.rowBytes);
            }
            KeyCheck();
        }
        return;
    }
    const bool absPos = d->flags & prAbsPos;
    for (int pl = 0; pl < 4 && !dmperr; ++pl) {
        if (!e.used[pl]) continue;
        Send(d->colSel[pl], d->colSelLen);
        if (absPos) Send(d->posCmd, uint32_t(d->posLen) + d->posBytes);
        Send(d->gfxCmd, d->gfxLen);
        SendPair(e.countLo, e.countHi);
        if (!absPos) SendZeros(uint32_t(e.left) * e.colBytes);
        SendBand(e.planeOff[pl], e.planeBytes);
        if (!dmperr) lptout(13);
        KeyCheck();
    }
}

void PrintPasses() {
    const PrDesc* d = e.desc;
    e.lineKey = -1;
    for (int32_t p = 0; p < e.passes && !dmperr; ++p) {
        Send(d->prologue, d->prologueLen);
        if (p == 0) Advance(e.topLF);
        if (dmperr) break;
        RenderPass(p);
        SendPass();
        Advance(e.passLF);
        if (p == e.passes - 1) {
            Advance(e.bottomLF);
            if ((d->flags & prFormFeed) && !dmperr) lptout(12);
        }
    }
}

// --- preparation: every check before the first byte goes out

uint16_t Prepare(PrRequest* req, const PrRegion* region, PrDesc* d) {
    const char* name = req->name ? req->name : GetEnv("QZLPT");
    if (!name || !*name || std::strlen(name) > kMaxPath || !PrReadDesc(name, d)) return prNoDesc;
    if (!PrUsable(d)) return prBadDesc;
    e = Engine{};
    e.desc = d;

    dmpport = req->port;
    e.colors = region->colors ? region->colors : kIdentity;
    e.dither = req->ribbon == 2 ? prColTab : prGreyTab;

    // The region is kept inside the destination bitmap, so that every dot
    // reads a pixel of the picture.
    float width = req->width, height = req->height;
    if (TruncF(width + height) == 0) return prNoSize;
    const int32_t bw = curbm ? curbm->w : 0, bh = curbm ? curbm->h : 0;
    const int32_t x0 = std::max<int32_t>(region->x, 0), y0 = std::max<int32_t>(region->y, 0);
    const int32_t x1 = std::min<int32_t>(int32_t(region->x) + region->w, bw);
    const int32_t y1 = std::min<int32_t>(int32_t(region->y) + region->h, bh);
    if (x1 <= x0) return prNoWidth;
    if (y1 <= y0) return prNoHeight;
    e.rx = int16_t(x0);
    e.ry = int16_t(y0);
    e.rw = int16_t(x1 - x0);
    e.rh = int16_t(y1 - y0);

    // A missing size follows from the other and the proportions.
    const float aspect = req->logW > 0 && req->logH > 0 ? float(req->logW) / float(req->logH) : 0.0f;
    if (TruncF(width) < 1) width = height * aspect;
    if (TruncF(height) < 1 && aspect > 0) height = width / aspect;

    e.orient = (req->flags & prLandscape) ? 2 : 1;
    if (e.orient == 2) std::swap(width, height);

    if (req->units > 3) return prBadUnits;
    float vf = 1, hf = 1, lff = 1, pf = 1;
    if (req->units > 0) {
        const float scale = req->units == 1 ? 1.0f : req->units == 2 ? 0.3937f : 0.013837f;
        vf = float(d->vdpi) * scale;
        hf = float(d->hdpi) * scale;
        lff = float(d->lfPerInch) * scale;
        pf = float(d->posPerInch) * scale;
    }

    // Sizes in dots and units of the printer.
    e.down = TruncF(height * vf);
    e.across = TruncF(width * hf);
    e.topLF = TruncF(req->top * lff);
    e.bottomLF = TruncF(req->bottom * lff);
    e.left = TruncF(req->left * pf);
    if (e.down < 1 || e.across < 1) return prTooSmall;
    if (e.across > kMaxAcross || e.down > kMax16) return prOffPrinter;

    // Picture pixels per dot.
    if (e.orient == 1) {
        e.rowStep = float(e.rh) / float(e.down);
        e.colStep = float(e.rw) / float(e.across);
    } else {
        e.rowStep = float(e.rw) / float(e.down);
        e.colStep = float(e.rh) / float(e.across);
    }

    // Centred: half the room left over, in the head's position units. A
    // picture wider than the printable width starts at the left edge.
    if (req->flags & prCentre) {
        const int32_t room = std::max<int32_t>(int32_t(d->width) - e.across, 0) / 2;
        e.left = (d->flags & prAbsPos) ? TruncF(float(room) * float(d->posPerInch) / float(d->hdpi)) : room;
    }
    if (e.left < 0 || e.left > kMax16 || e.topLF > kMax16 || e.bottomLF > kMax16) return prOffPrinter;

    e.passes = (e.down + d->dotsPerPass - 1) / d->dotsPerPass;
    e.passLF = PassLF(d);
    e.colBytes = uint16_t(d->dotsPerPass >> 3);

    // The head's position after the fixed part of its command.
    if (d->flags & prAbsPos) {
        const uint8_t lo = uint8_t(e.left), hi = uint8_t(e.left >> 8);
        d->posCmd[d->posLen] = (d->flags & prHighFirst) ? hi : lo;
        d->posCmd[d->posLen + 1] = (d->flags & prHighFirst) ? lo : hi;
    }

    // The count of dot columns, at most 8192 + 32767: the margin goes as
    // blank columns unless the head is positioned.
    const int32_t count = e.across + ((d->flags & prAbsPos) ? 0 : e.left);
    e.countLo = uint8_t(count);
    e.countHi = uint8_t(count >> 8);

    int32_t planeBytes = int32_t(e.colBytes) * e.across, size = 0;
    switch (d->colMode) {
    case 1: size = planeBytes; break;
    case 2: size = 3 * planeBytes; break;
    case 3: size = 4 * planeBytes; break;
    default: {
        const int32_t rb = (e.across + 7) >> 3;
        const int32_t digits = rb + (e.left >> 3);
        if (digits > kMaxRasterBytes) return prOffPrinter;
        e.rowBytes = uint16_t(rb);
        planeBytes = 4 * rb;
        size = 4 * planeBytes;
        const uint8_t cmd[7] = {27, 'g', '0', uint8_t('0' + digits / 100), uint8_t('0' + digits / 10 % 10),
                                uint8_t('0' + digits % 10), ' '};
        std::memcpy(d->gfxCmd, cmd, sizeof cmd);
        d->gfxLen = 7;
        break;
    }
    }
    if (size > kMaxBuffer) return prNoMemory;
    e.planeBytes = uint16_t(planeBytes);
    e.bufSize = uint16_t(size);
    for (int pl = 0; pl < 4; ++pl) e.planeOff[pl] = d->colMode == 1 ? 0 : uint16_t(pl * planeBytes);
    req->passes = int16_t(e.passes);
    req->bufSize = e.bufSize;

    if (!req->ownBuf) req->bufSeg = ALLOCDOS(uint16_t((uint32_t(size) + 15) >> 4));
    if (!req->bufSeg) return prNoMemory;
    e.bufSeg = req->bufSeg;
    return 0;
}

}  // namespace

void PrDecode(const uint8_t* raw, PrDesc* d) {
    d->width = Word(raw, 40);
    d->colMode = Word(raw, 42);
    d->dotsPerPass = Word(raw, 44);
    d->flags = raw[46];
    d->vdpi = Word(raw, 48);
    d->hdpi = Word(raw, 50);
    std::memcpy(d->prologue, raw + 52, 16);
    d->prologueLen = raw[68];
    std::memcpy(d->gfxCmd, raw + 69, 16);
    d->gfxLen = raw[85];
    std::memcpy(d->lfCmd, raw + 86, 8);
    d->lfLen = raw[94];
    d->lfReps = raw[95];
    d->lfPerInch = raw[96];
    std::memcpy(d->posCmd, raw + 97, 8);
    d->posLen = raw[105];
    d->posBytes = raw[106];
    d->posPerInch = raw[107];
    std::memcpy(d->colSel, raw + 108, 32);
    d->colSelLen = raw[140];
}

int16_t PrUsable(const PrDesc* d) {
    if (d->colMode < 1 || d->colMode > 4) return 0;
    if (d->colMode == 4) {
        // Four raster rows a colour, and no positioning command for them.
        if (d->dotsPerPass < 1 || d->dotsPerPass > 4 || (d->flags & prAbsPos)) return 0;
    } else {
        // Whole bytes of a dot column.
        if (d->dotsPerPass < 8 || d->dotsPerPass > 128 || d->dotsPerPass % 8) return 0;
        if (d->gfxLen > 16 || d->colSelLen > 8) return 0;
    }
    if (d->vdpi == 0 || d->hdpi == 0) return 0;
    if (d->prologueLen > 16 || d->lfLen == 0 || d->lfLen > 8) return 0;
    if ((d->flags & prAbsPos) && (d->posLen + 2 > 8 || d->posLen + d->posBytes > 8)) return 0;
    // A line feed too small for one pass would print every pass on the first.
    if (PassLF(d) < 1) return 0;
    return 1;
}

int16_t PrReadDesc(const char* name, PrDesc* d) {
    const int16_t h = OPENDOS(name, 0);
    if (h < 0) return 0;
    const uint16_t buf = platform::NearAlloc(kPrDescBytes);
    int32_t got = 0;
    if (buf) {
        got = READDOS(h, platform::DataSeg(), buf, kPrDescBytes);
        if (got == kPrDescBytes) PrDecode(platform::MemPtr(platform::DataSeg(), buf), d);
        platform::NearFree(buf);
    }
    CLOSEDOS(h);
    return got == kPrDescBytes ? 1 : 0;
}

void lptout(uint8_t byte) {
    platform::Regs r;
    r.set_ah(0);
    r.set_al(byte);
    r.dx = uint16_t(dmpport);
    platform::Int86(0x17, r);
    dmperr = uint16_t(((r.ah() ^ 0x10) & 0x39) << 8);
}

uint16_t grafprint(int16_t op, PrRequest* req, const PrRegion* region, PrDesc* desc) {
    const bool allocates = !req->ownBuf;
    if (allocates) req->bufSeg = 0;
    dmperr = Prepare(req, region, desc);
    if (!dmperr && op == 3) PrintPasses();
    if (allocates && req->bufSeg) {
        freedos(req->bufSeg);
        req->bufSeg = 0;
    }
    return dmperr;
}

}  // namespace kalido
