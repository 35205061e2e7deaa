/*
 * Supplies 16-bit arithmetic, byte swapping and memory routines for near and segmented memory. The
 * segmented routines share one pattern: FarSpan yields a native pointer when the whole range fits
 * in its segment, and a plain loop runs over it. Otherwise they go word by word through PeekW and
 * PokeW, letting the 16-bit offset wrap.
 */
#include "shell/basics.h"

#include <cstring>

#include "graphics/gr.h"
#include "platform/machine.h"

namespace kalido {

int16_t dirty = 0;

void IsDirty() { dirty = 1; }
void NotDirty() { dirty = 0; }

int16_t Mod(int16_t a, int16_t b) {
    // Shifting by one before and after the remainder keeps exact multiples at 0: Mod(-4, 4) is 4 +
    // (-3) - 1 = 0, and Mod(-1, 4) is 4 + 0 - 1 = 3.
    if (a < 0) return int16_t(b + (a + 1) % b - 1);
    return int16_t(a % b);
}

int16_t iabs(int16_t a) { return a <= 0 ? int16_t(-a) : a; }

void StrToUpper(char* s) {
    for (; *s; ++s) {
        if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
    }
}

void movmem(const void* src, void* dst, uint16_t n) { std::memmove(dst, src, n); }

void setmem(void* p, uint16_t n, int16_t v) { std::memset(p, uint8_t(v), n); }

void SwapBytes(void* p, uint16_t n) {
    uint8_t* b = static_cast<uint8_t*>(p);
    for (uint16_t i = 0; i < n; ++i, b += 2) {
        const uint8_t t = b[0];
        b[0] = b[1];
        b[1] = t;
    }
}

uint16_t ExpandBits(const uint8_t* src, uint16_t nbytes, int16_t times) {
    const uint16_t ds = platform::DataSeg();
    // With no passes the loop below would return 0, which callers read as a failed allocation.
    if (times <= 0) {
        const uint16_t buf = platform::NearAlloc(nbytes);
        if (buf) std::memcpy(platform::MemPtr(ds, buf), src, nbytes);
        return buf;
    }
    uint16_t prev = 0;  // the previous pass's buffer, 0 while reading `src`
    uint16_t len = nbytes;
    for (int16_t pass = 0; pass < times; ++pass) {
        // The size is checked before narrowing: a len of 0x8000 would double to 0 in 16 bits.
        const uint16_t buf = 2u * len <= 0xFFFF ? platform::NearAlloc(uint16_t(2 * len)) : 0;
        if (buf) dblbits(prev ? platform::MemPtr(ds, prev) : src, platform::MemPtr(ds, buf), len);
        // Freed only after dblbits has read it, and before the failure return, so a failed pass
        // leaks nothing.
        if (prev) platform::NearFree(prev);
        if (!buf) return 0;
        prev = buf;
        len = uint16_t(2 * len);
    }
    return prev;
}

uint8_t* FarSpan(uint16_t seg, uint16_t off, uint32_t bytes) {
    // Summed in 32 bits: two bytes at 0xFFFE just fit, four do not.
    if (uint32_t(off) + bytes > 0x10000) return nullptr;
    return platform::MemPtr(seg, off);
}

uint16_t RDWORD(uint16_t seg, uint16_t off) { return platform::PeekW(seg, off); }

void fillw(uint16_t seg, uint16_t off, uint16_t n, uint16_t w) {
    if (uint8_t* p = FarSpan(seg, off, 2u * n)) {
        for (uint16_t i = 0; i < n; ++i, p += 2) PutW(p, w);
        return;
    }
    for (uint16_t i = 0; i < n; ++i, off = uint16_t(off + 2)) platform::PokeW(seg, off, w);
}

void movwbl(uint16_t sseg, uint16_t soff, uint16_t dseg, uint16_t doff, uint16_t n) {
    const uint8_t* s = FarSpan(sseg, soff, 2u * n);
    uint8_t* d = FarSpan(dseg, doff, 2u * n);
    if (s && d) {
        // Forward, a byte at a time, like the string move it stands for.
        for (uint32_t i = 0; i < 2u * n; ++i) d[i] = s[i];
        return;
    }
    for (uint16_t i = 0; i < n; ++i, soff = uint16_t(soff + 2), doff = uint16_t(doff + 2))
        platform::PokeW(dseg, doff, platform::PeekW(sseg, soff));
}

void TRANSW(uint16_t sseg, uint16_t soff, uint16_t dseg, uint16_t doff, const uint8_t* table,
            uint16_t n) {
    const uint8_t* s = FarSpan(sseg, soff, 2u * n);
    uint8_t* d = FarSpan(dseg, doff, 2u * n);
    if (s && d) {
        // Each byte is read before it is written, so translating a range onto itself works.
        for (uint32_t i = 0; i < 2u * n; ++i) d[i] = table[s[i]];
        return;
    }
    for (uint16_t i = 0; i < n; ++i, soff = uint16_t(soff + 2), doff = uint16_t(doff + 2)) {
        const uint16_t w = platform::PeekW(sseg, soff);
        platform::PokeW(dseg, doff, uint16_t(table[w & 0xFF] | (table[w >> 8] << 8)));
    }
}

uint16_t swab(uint16_t w) { return uint16_t((w << 8) | (w >> 8)); }

uint16_t LRS(uint16_t w, int16_t n) {
    if (n <= 0) return w;
    return n >= 16 ? 0 : uint16_t(w >> n);
}

uint16_t ROTATEL(uint16_t w, int16_t n) {
    // The count is taken modulo 16, so -1 becomes 15, a rotation right by one.
    n &= 15;
    return n ? uint16_t((w << n) | (w >> (16 - n))) : w;
}

}  // namespace kalido
