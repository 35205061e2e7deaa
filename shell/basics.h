// Small utilities and the word-level memory routines everything else is
// built on. Far memory is addressed as segment and offset, words low byte
// first; no routine here handles overlap beyond copying forward.
#pragma once

#include <cstdint>

namespace kalido {

// The picture has changed since it was last loaded or saved.
extern int16_t dirty;
void IsDirty();   // dirty = 1
void NotDirty();  // dirty = 0

// a modulo b in 0 ... b-1, also for negative a.
int16_t Mod(int16_t a, int16_t b);
// |a|.
int16_t iabs(int16_t a);
// ASCII a-z to A-Z in place; other bytes unchanged.
void StrToUpper(char* s);
// Copies n bytes from src to dst (source first).
void movmem(const void* src, void* dst, uint16_t n);
// Sets n bytes at p to the low byte of v.
void setmem(void* p, uint16_t n, int16_t v);
// Exchanges the two bytes of each of n 16-bit words at p.
void SwapBytes(void* p, uint16_t n);
// A new near-heap buffer holding the nbytes at src with every bit doubled
// `times` times over (times = 0: a plain copy); its data-segment offset, or
// 0 when the heap cannot hold it.
uint16_t ExpandBits(const uint8_t* src, uint16_t nbytes, int16_t times);

// The word at seg:off.
uint16_t RDWORD(uint16_t seg, uint16_t off);
// Stores w into n words from seg:off.
void fillw(uint16_t seg, uint16_t off, uint16_t n, uint16_t w);
// Copies n words forward.
void movwbl(uint16_t sseg, uint16_t soff, uint16_t dseg, uint16_t doff, uint16_t n);
// Copies n words, each byte translated through the 256-byte table.
void TRANSW(uint16_t sseg, uint16_t soff, uint16_t dseg, uint16_t doff, const uint8_t* table,
            uint16_t n);
// w with its bytes exchanged.
uint16_t swab(uint16_t w);
// w shifted right by n as an unsigned value.
uint16_t LRS(uint16_t w, int16_t n);
// w rotated left by n bits.
uint16_t ROTATEL(uint16_t w, int16_t n);

// --- helpers of the word routines in this and the graphics modules

// A native pointer to `bytes` bytes at seg:off, or null when they would run
// past the end of the segment (real-mode offsets wrap; host memory must not).
uint8_t* FarSpan(uint16_t seg, uint16_t off, uint32_t bytes);
// The word at p, low byte first.
inline uint16_t GetW(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline void PutW(uint8_t* p, uint16_t w) {
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
}

}  // namespace kalido
