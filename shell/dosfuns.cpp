#include "shell/dosfuns.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/machine.h"

namespace kalido {

uint16_t datseg = 0;

namespace {

constexpr int16_t kNoMemory = 8;  // DOS error: not enough memory

int16_t lastScan = 0;  // scan code of the last key getch read

platform::Regs DosRegs(uint8_t fn, uint8_t al = 0) {
    platform::Regs r;
    r.set_ah(fn);
    r.set_al(al);
    r.ds = platform::DataSeg();
    return r;
}

int16_t Result16(const platform::Regs& r) {
    return r.cflag ? int16_t(-int16_t(r.ax)) : int16_t(r.ax);
}

// DOS wants names in the program's data segment: a near copy for one call.
class NearName {
public:
    explicit NearName(const char* name) {
        const size_t len = std::strlen(name) + 1;
        if (len > 0xFFFF) return;
        off_ = platform::NearAlloc(uint16_t(len));
        if (off_) std::memcpy(platform::MemPtr(platform::DataSeg(), off_), name, len);
    }
    ~NearName() {
        if (off_) platform::NearFree(off_);
    }
    NearName(const NearName&) = delete;
    NearName& operator=(const NearName&) = delete;
    uint16_t off() const { return off_; }

private:
    uint16_t off_ = 0;
};

int16_t NameCall(uint8_t fn, uint8_t al, const char* name, uint16_t cx = 0) {
    NearName near(name);
    if (!near.off()) return int16_t(-kNoMemory);
    platform::Regs r = DosRegs(fn, al);
    r.dx = near.off();
    r.cx = cx;
    platform::Int86(0x21, r);
    return Result16(r);
}

int32_t Transfer(uint8_t fn, int16_t handle, uint16_t seg, uint16_t off, uint16_t n) {
    platform::Regs r = DosRegs(fn);
    r.bx = uint16_t(handle);
    r.cx = n;
    r.ds = seg;
    r.dx = off;
    platform::Int86(0x21, r);
    return r.cflag ? -int32_t(r.ax) : int32_t(r.ax);
}

platform::Regs BiosCall(uint8_t n, uint8_t fn = 0) {
    platform::Regs r;
    r.set_ah(fn);
    platform::Int86(n, r);
    return r;
}

}  // namespace

// --- files ------------------------------------------------------------------

int16_t OPENDOS(const char* name, int16_t mode) { return NameCall(0x3D, uint8_t(mode), name); }

int16_t CREATDOS(const char* name) { return NameCall(0x3C, 0, name, 0); }

int16_t CLOSEDOS(int16_t handle) {
    platform::Regs r = DosRegs(0x3E);
    r.bx = uint16_t(handle);
    platform::Int86(0x21, r);
    return r.cflag ? int16_t(-int16_t(r.ax)) : 0;
}

int16_t DELDOS(const char* name) {
    const int16_t res = NameCall(0x41, 0, name);
    return res < 0 ? res : 0;
}

int16_t RENAMEDOS(const char* from, const char* to) {
    NearName old_name(from), new_name(to);
    if (!old_name.off() || !new_name.off()) return int16_t(-kNoMemory);
    platform::Regs r = DosRegs(0x56);
    r.dx = old_name.off();
    r.es = platform::DataSeg();
    r.di = new_name.off();
    platform::Int86(0x21, r);
    return r.cflag ? int16_t(-int16_t(r.ax)) : 0;
}

int32_t READDOS(int16_t handle, uint16_t seg, uint16_t off, uint16_t n) {
    return Transfer(0x3F, handle, seg, off, n);
}

int32_t WRITEDOS(int16_t handle, uint16_t seg, uint16_t off, uint16_t n) {
    return Transfer(0x40, handle, seg, off, n);
}

int32_t SEEKDOS(int16_t handle, int32_t offset, int16_t origin) {
    platform::Regs r = DosRegs(0x42, uint8_t(origin));
    r.bx = uint16_t(handle);
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(offset);
    platform::Int86(0x21, r);
    if (r.cflag) return -int32_t(r.ax);
    return int32_t((uint32_t(r.dx) << 16) | r.ax);
}

uint16_t DOSFUN(uint16_t fn, uint16_t dx, uint16_t cx) {
    platform::Regs r = DosRegs(uint8_t(fn));
    r.dx = dx;
    r.cx = cx;
    platform::Int86(0x21, r);
    return r.ax;
}

void GETFNAME(char* buf) {
    platform::Regs r = DosRegs(0x2F);
    platform::Int86(0x21, r);
    for (uint16_t i = 0; i < 13; ++i) {
        buf[i] = char(platform::Peek(r.es, uint16_t(r.bx + 0x1E + i)));
        if (!buf[i]) break;
    }
}

int32_t DISKAVAIL(int16_t drive) {
    platform::Regs r = DosRegs(0x36);
    r.set_dl(uint8_t(drive));
    platform::Int86(0x21, r);
    if (r.ax == 0xFFFF) return 0;
    // Cluster size is a 16-bit product, as the original arithmetic had it.
    const uint16_t cluster = uint16_t(r.ax * r.cx);
    return int32_t(uint32_t(cluster) * r.bx);
}

// --- memory -----------------------------------------------------------------

uint16_t ALLOCDOS(uint16_t n) {
    if (n == 0) return 0;
    for (;;) {
        platform::Regs r = DosRegs(0x48);
        r.bx = n;
        platform::Int86(0x21, r);
        if (r.cflag) return 0;
        if (uint32_t(r.ax) + n <= MAXSEG) return r.ax;
        // A block reaching MAXSEG stays taken, so DOS offers the next one.
    }
}

uint16_t ALLOCSOME(uint16_t n, uint16_t* got) {
    for (;;) {
        *got = n;
        if (n == 0) return 0;
        platform::Regs r = DosRegs(0x48);
        r.bx = n;
        platform::Int86(0x21, r);
        if (!r.cflag) return r.ax;
        if (r.ax != kNoMemory) return 0;  // the arena is broken, or worse
        // A DOS that refuses the size it just offered would loop for ever.
        if (r.bx >= n) return 0;
        n = r.bx;
    }
}

uint16_t MEMAVAIL() {
    platform::Regs r = DosRegs(0x48);
    r.bx = 0xFFFF;
    platform::Int86(0x21, r);
    if (!r.cflag) {
        // All of it was free: give it back.
        platform::Regs f = DosRegs(0x49);
        f.es = r.ax;
        platform::Int86(0x21, f);
        return 0xFFFF;
    }
    return r.bx;
}

int16_t freedos(uint16_t seg) {
    if (seg == 0 || seg >= MAXSEG) return -1;
    platform::Regs r = DosRegs(0x49);
    r.es = seg;
    platform::Int86(0x21, r);
    return r.cflag ? -1 : 0;
}

uint16_t MEMSIZE() { return BiosCall(0x12).ax; }

// --- keyboard ---------------------------------------------------------------

int16_t kbhit() { return BiosCall(0x16, 1).zflag ? 0 : 1; }

// Asking the BIOS on every step of a long drawing would let the host take
// the program for idle and sleep; the BIOS buffer is looked at directly
// instead, after a read of the status port has given the machine its chance
// to take in keys typed meanwhile.
int16_t KeyReady() {
    constexpr uint16_t kBiosData = 0x40, kKbHead = 0x1A, kKbTail = 0x1C, kStatusPort = 0x3DA;
    platform::In(kStatusPort);
    return platform::PeekW(kBiosData, kKbHead) != platform::PeekW(kBiosData, kKbTail) ? 1 : 0;
}

int16_t getch() {
    const platform::Regs r = BiosCall(0x16, 0);
    lastScan = r.ah();
    return r.al();
}

int16_t GETSPECH() { return lastScan; }

int16_t KEYSDOWN(int16_t mask) { return int16_t(BiosCall(0x16, 2).al() & mask); }

// --- machine ----------------------------------------------------------------

int16_t EQPTCONFIG() {
    const uint16_t eq = BiosCall(0x11).ax;
    return (eq & 1) ? int16_t(((eq >> 6) & 3) + 1) : 0;
}

uint16_t rdtime() { return BiosCall(0x1A, 0).dx; }

void WAITVERT() {
    while (platform::In(0x3DA) & 8) {
    }
    while (!(platform::In(0x3DA) & 8)) {
    }
}

uint16_t dataseg() { return platform::DataSeg(); }

const char* GetEnv(const char* name) {
    platform::Regs r = DosRegs(0x62);  // the program segment prefix
    platform::Int86(0x21, r);
    const uint16_t env = platform::PeekW(r.bx, 0x2C);
    const size_t len = std::strlen(name);
    // The strings end with an empty one; a block without it ends at DOS's
    // 32 KB limit rather than somewhere in the memory above.
    constexpr uint16_t kEnvMax = 0x8000;
    uint16_t at = 0;
    while (at < kEnvMax && platform::Peek(env, at) != 0) {
        const uint16_t start = at;
        while (at < kEnvMax && platform::Peek(env, at) != 0) ++at;
        if (at >= kEnvMax) break;  // unterminated: no value to hand out
        const char* s = reinterpret_cast<const char*>(platform::MemPtr(env, start));
        if (size_t(at - start) > len && std::memcmp(s, name, len) == 0 && s[len] == '=') return s + len + 1;
        ++at;
    }
    return nullptr;
}

platform::FarAddr GetVect(uint8_t n) {
    platform::Regs r = DosRegs(0x35, n);
    platform::Int86(0x21, r);
    return platform::FarAddr{r.es, r.bx};
}

void SetVect(uint8_t n, platform::FarAddr addr) {
    platform::Regs r = DosRegs(0x25, n);
    r.ds = addr.seg;
    r.dx = addr.off;
    platform::Int86(0x21, r);
}

void SetHostLabel(const char* text) { platform::SetLabel(text); }

int DosPrintf(const char* fmt, ...) {
    va_list args, again;
    va_start(args, fmt);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    std::string formatted(n > 0 ? size_t(n) + 1 : 0, '\0');
    if (n > 0) std::vsnprintf(formatted.data(), formatted.size(), fmt, again);
    va_end(again);
    va_end(args);
    if (n <= 0) return n;
    formatted.pop_back();  // the terminating NUL
    std::string text;
    for (char c : formatted) {
        if (c == '\n') text += '\r';
        text += c;
    }
    // Through a buffer in the data segment, a piece at a time.
    constexpr size_t kPiece = 512;
    const uint16_t buf = platform::NearAlloc(uint16_t(std::min(text.size(), kPiece)));
    if (buf == 0) return -1;
    bool ok = true;
    for (size_t at = 0; ok && at < text.size(); at += kPiece) {
        const uint16_t len = uint16_t(std::min(text.size() - at, kPiece));
        std::memcpy(platform::MemPtr(dataseg(), buf), text.data() + at, len);
        platform::Regs r = DosRegs(0x40);
        r.bx = 1;  // standard output
        r.cx = len;
        r.dx = buf;
        platform::Int86(0x21, r);
        ok = !r.cflag && r.ax == len;
    }
    platform::NearFree(buf);
    return ok ? n : -1;
}

}  // namespace kalido
