#include "graphics/raster.h"

#include <cstring>

#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "shell/basics.h"

namespace kalido {

uint16_t SRCSEG = 0, SRCIND = 0;
uint16_t DSTSEG = 0, DSTIND = 0;
uint16_t MSKSEG = 0, MSKIND = 0;
uint16_t NWORDS = 0;
int16_t SKEW = 0;
uint16_t SKWMSK = 0;
int16_t PRELOAD = 0;
uint16_t SHFILL = 0;
uint16_t SRCWDS = 0;
int16_t SPIXH = 0, DPIXH = 0;
uint8_t BPIXMSK = 0;
int16_t NSHIFT = 0, SRCDEL = 0, DSTDEL = 0, NBYTES = 0;
uint16_t DSTTAB = 0;
int16_t DSTROW = 0;

namespace {

inline uint16_t Ror(uint16_t w, int n) {
    n &= 15;
    return uint16_t((uint32_t(w) >> n) | (uint32_t(w) << (16 - n)));
}

// Ones in every pixel of w that is not the transparent colour.
inline uint16_t Opaque(uint16_t w) { return uint16_t(xpmask[w & 0xFF] | (xpmask[w >> 8] << 8)); }

// Reads source words and lines each one up with the destination: the part
// SKWMSK selects from the previous word, the rest from the current one,
// rotated right by SKEW. Past `left` words it reads nothing and takes 0.
class SkewSource {
public:
    SkewSource(const uint8_t* s, uint16_t left, uint16_t prev)
        : s_(s), left_(left), prev_(prev), keep_(SKWMSK), rot_(SKEW) {}
    uint16_t Raw() {
        if (!left_) return 0;
        --left_;
        const uint16_t w = GetW(s_);
        s_ += 2;
        return w;
    }
    void Preload() { prev_ = Raw(); }
    uint16_t Next() {
        const uint16_t cur = Raw();
        const uint16_t w = uint16_t((prev_ & keep_) | (cur & ~keep_));
        prev_ = cur;
        return Ror(w, rot_);
    }

private:
    const uint8_t* s_;
    uint16_t left_;
    uint16_t prev_;
    uint16_t keep_;
    int rot_;
};

// The operands of one call: null pointers when a run would wrap its segment.
struct Run {
    const uint8_t* s = nullptr;
    uint8_t* d = nullptr;
    const uint8_t* k = nullptr;
    uint16_t n = 0;
};

Run Operands(uint16_t src_words, bool with_mask) {
    Run r;
    r.n = NWORDS;
    r.s = FarSpan(SRCSEG, SRCIND, 2u * src_words);
    r.d = FarSpan(DSTSEG, DSTIND, 2u * r.n);
    if (with_mask) r.k = FarSpan(MSKSEG, MSKIND, 2u * r.n);
    return r;
}

void Advance(uint16_t src_words, bool with_mask) {
    SRCIND = uint16_t(SRCIND + 2 * src_words);
    DSTIND = uint16_t(DSTIND + 2 * NWORDS);
    if (with_mask) MSKIND = uint16_t(MSKIND + 2 * NWORDS);
}

template <int Op>
inline uint16_t Combine(uint16_t s, uint16_t d) {
    if constexpr (Op == 1) return uint16_t(s ^ d);
    if constexpr (Op == 2) return uint16_t(s | d);
    if constexpr (Op == 4) return uint16_t(s & d);
    return s;
}

// ROPLM for one combining operation; SETRROP picks the instance.
template <int Op>
void RopRow() {
    const uint16_t reads = uint16_t(NWORDS + PRELOAD);
    const uint16_t avail = reads < SRCWDS ? reads : SRCWDS;
    const Run r = Operands(avail, true);
    if (r.s && r.d && r.k) {
        SkewSource src(r.s, avail, 0);
        if (PRELOAD) src.Preload();
        uint8_t* d = r.d;
        const uint8_t* k = r.k;
        for (uint16_t i = 0; i < r.n; ++i, d += 2, k += 2) {
            const uint16_t s = src.Next(), o = GetW(d), m = GetW(k);
            PutW(d, uint16_t((Combine<Op>(s, o) & m) | (o & ~m)));
        }
    }
    Advance(reads, true);
}

void (*ropRow)() = RopRow<0>;
int16_t ropOp = 0;  // the combining operation SETRROP installed

}  // namespace

void SETRROP(int16_t op) {
    ropOp = op;
    switch (op) {
    case 1: ropRow = RopRow<1>; break;
    case 2: ropRow = RopRow<2>; break;
    case 4: ropRow = RopRow<4>; break;
    default: ropRow = RopRow<0>; break;
    }
}

void ROPLM() { ropRow(); }

void ROPCOL() {
    const uint16_t reads = uint16_t(NWORDS + PRELOAD);
    const uint16_t avail = reads < SRCWDS ? reads : SRCWDS;
    const Run r = Operands(avail, true);
    if (r.s && r.d && r.k) {
        SkewSource src(r.s, avail, 0);
        if (PRELOAD) src.Preload();
        const uint16_t c = COLW;
        uint8_t* d = r.d;
        const uint8_t* k = r.k;
        for (uint16_t i = 0; i < r.n; ++i, d += 2, k += 2) {
            const uint16_t s = src.Next(), o = GetW(d), m = GetW(k);
            const uint16_t v = uint16_t((s & c) | (~s & o));
            PutW(d, uint16_t((v & m) | (o & ~m)));
        }
    }
    Advance(reads, true);
}

void BYTLMSK() {
    const Run r = Operands(NWORDS, true);
    if (r.s && r.d && r.k) {
        for (uint32_t i = 0; i < 2u * r.n; ++i) r.d[i] = uint8_t((r.s[i] & r.k[i]) | (r.d[i] & ~r.k[i]));
    }
    Advance(NWORDS, true);
}

void AUTML() {
    const Run r = Operands(NWORDS, false);
    if (r.s && r.d) {
        SkewSource src(r.s, r.n, SHFILL);
        uint8_t* d = r.d;
        for (uint16_t i = 0; i < r.n; ++i, d += 2) {
            const uint16_t s = src.Next(), m = Opaque(s);
            PutW(d, uint16_t((s & m) | (GetW(d) & ~m)));
        }
    }
    Advance(NWORDS, false);
}

void AUTCOL() {
    const Run r = Operands(NWORDS, false);
    if (r.s && r.d) {
        SkewSource src(r.s, r.n, SHFILL);
        const uint16_t c = COLW;
        uint8_t* d = r.d;
        for (uint16_t i = 0; i < r.n; ++i, d += 2) {
            const uint16_t m = Opaque(src.Next());
            PutW(d, uint16_t((c & m) | (GetW(d) & ~m)));
        }
    }
    Advance(NWORDS, false);
}

namespace {

// Ones in every pixel of s (a run of whole pixels in 64 bits, any byte order)
// that is not the transparent colour; xp is its colour byte.
template <int Res>
inline uint64_t Opaque64(uint64_t s, uint64_t xp) {
    const uint64_t t = s ^ xp;
    if constexpr (Res == 1) {
        return t;
    } else if constexpr (Res == 2) {
        return t | ((t >> 1) & 0x5555555555555555ull) | ((t << 1) & 0xAAAAAAAAAAAAAAAAull);
    } else if constexpr (Res == 4) {
        return ((t | (t >> 1) | (t >> 2) | (t >> 3)) & 0x1111111111111111ull) * 15;
    } else {
        uint64_t m = 0;
        for (int k = 56; k >= 0; k -= 8) m = (m << 8) | xpmask[(s >> k) & 0xFF];
        return m;
    }
}

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// One row's source as a stream of bytes in pixel order: the word before
// the first (preloaded, or `head`), the words it may read, then zeros. Read
// eight bytes at a time straight from memory, what lies past the words
// masked off.
class SourceBytes {
public:
    // direct: memory may be read on past the words (the machine's memory
    // goes on beyond them).
    SourceBytes(const uint8_t* s, uint16_t words, uint16_t head, bool direct) : direct_(direct) {
        if (PRELOAD) {
            base_ = s;
            len_ = 2 * int32_t(words);
        } else {
            head_ = uint64_t(uint8_t(head)) << 56 | uint64_t(uint8_t(head >> 8)) << 48;
            base_ = s - 2;
            front_ = 2;
            len_ = 2 + 2 * int32_t(words);
        }
    }
    // The 64 bits of the stream from bit 8 i + sb on, the first on top.
    uint64_t Bits(int32_t i, int sb) const {
        if (direct_ && i >= front_ && i + 9 <= len_) {
            const uint64_t v = __builtin_bswap64(Load64(base_ + i));
            return sb ? (v << sb) | (base_[i + 8] >> (8 - sb)) : v;
        }
        return EdgeBits(i, sb);
    }

private:
    // At the ends of the row: the head word before the first read, and
    // nothing of what lies past the words.
    uint64_t EdgeBits(int32_t i, int sb) const {
        uint64_t v;
        uint8_t next;
        const int32_t left = len_ - i;
        if (direct_) {
            v = __builtin_bswap64(Load64(base_ + i));
            next = left > 8 ? base_[i + 8] : 0;
            if (left < 8) v = left <= 0 ? 0 : v & ~(~0ull >> (8 * left));
        } else {
            v = 0;
            for (int32_t k = 0; k < 8; ++k) v = (v << 8) | (k < left ? base_[i + k] : 0);
            next = left > 8 ? base_[i + 8] : 0;
        }
        if (i < front_) v = (v & (~0ull >> (8 * (front_ - i)))) | (head_ << (8 * i));
        return sb ? (v << sb) | (next >> (8 - sb)) : v;
    }

    const uint8_t* base_ = nullptr;
    uint64_t head_ = 0;  // the head word's bytes, at the top
    int32_t front_ = 0;  // bytes of the stream before base_'s memory is read
    int32_t len_ = 0;
    bool direct_;
};

// What a group of eight bytes becomes, from the skewed source s, the old
// destination d and the mask words k, all as they lie in memory (pixels
// never straddle bytes, so the order does not matter).
template <int Res>
struct PaintColour {  // AUTCOLM
    uint64_t c = 0x0001000100010001ull * COLW;
    uint64_t xp = 0x0101010101010101ull * (xpcolw & 0xFF);
    uint64_t operator()(uint64_t s, uint64_t d, uint64_t k) const {
        const uint64_t m = Opaque64<Res>(s, xp) & k;
        return (c & m) | (d & ~m);
    }
};
template <int Op>
struct CombineUnder {  // ROPLMS
    uint64_t operator()(uint64_t s, uint64_t d, uint64_t k) const {
        uint64_t v = s;
        if constexpr (Op == 1) v = s ^ d;
        if constexpr (Op == 2) v = s | d;
        if constexpr (Op == 4) v = s & d;
        return (v & k) | (d & ~k);
    }
};

// One row, `bytes` destination bytes eight at a time; destination byte j
// takes the stream's bits from 8 (j + q) + sb on.
template <typename Combine>
void MultiRow(const SourceBytes& src, uint8_t* d, const uint8_t* k, int32_t bytes, int32_t q, int sb,
              const Combine& combine) {
    const auto group = [&](int32_t j, uint64_t dw, uint64_t kw) {
        return combine(__builtin_bswap64(src.Bits(q + j, sb)), dw, kw);
    };
    if (bytes < 8) {
        uint8_t dbuf[8] = {}, kbuf[8] = {};
        std::memcpy(dbuf, d, size_t(bytes));
        std::memcpy(kbuf, k, size_t(bytes));
        const uint64_t w = group(0, Load64(dbuf), Load64(kbuf));
        std::memcpy(dbuf, &w, 8);
        std::memcpy(d, dbuf, size_t(bytes));
        return;
    }
    // A row short of a multiple of eight starts with a group that overlaps
    // the next one. It is worked from the bytes as they were and stored
    // last: a byte comes out the same from either group.
    const int32_t lead = bytes & 7;
    const uint64_t d0 = Load64(d), k0 = Load64(k);
    for (int32_t j = lead; j < bytes; j += 8) {
        const uint64_t w = group(j, Load64(d + j), Load64(k + j));
        std::memcpy(d + j, &w, 8);
    }
    if (lead) {
        const uint64_t w = group(0, d0, k0);
        std::memcpy(d, &w, 8);
    }
}

// SPIXH rows: sources SRCDEL apart, destinations through DSTTAB or DSTDEL.
template <typename Combine>
void MultiRows(uint16_t head, const Combine& combine) {
    const uint16_t reads = uint16_t(NWORDS + PRELOAD);
    const uint16_t avail = reads < SRCWDS ? reads : SRCWDS;
    const uint8_t* k = FarSpan(MSKSEG, MSKIND, 2u * NWORDS);
    if (!k) return;
    // The skew delays the source stream by 16 - SKEW bits.
    const int32_t from = 16 - SKEW, bytes = 2 * int32_t(NWORDS);
    // Eight bytes read at the end of the source segment stay in memory.
    const bool direct = platform::Linear(SRCSEG, 0xFFFF) + 9 <= platform::kMemBytes;
    const uint8_t* sseg = platform::MemPtr(SRCSEG, 0);
    uint8_t* dseg = platform::MemPtr(DSTSEG, 0);
    for (int16_t i = 0; i < SPIXH; ++i) {
        const uint16_t soff = uint16_t(SRCIND + i * SRCDEL);
        const uint16_t doff =
            uint16_t(DSTIND + (DSTTAB ? TabRow(DSTTAB, int16_t(DSTROW + i * DSTDEL)) : i * DSTDEL));
        // A row that would run past the end of its segment is left alone.
        if (soff + 2u * avail > 0x10000 || doff + uint32_t(bytes) > 0x10000) continue;
        MultiRow(SourceBytes(sseg + soff, avail, head, direct), dseg + doff, k, bytes, from >> 3, from & 7,
                 combine);
    }
}

}  // namespace

void AUTCOLM() {
    switch (RES) {
    case 1: MultiRows(SHFILL, PaintColour<1>{}); break;
    case 2: MultiRows(SHFILL, PaintColour<2>{}); break;
    case 4: MultiRows(SHFILL, PaintColour<4>{}); break;
    default: MultiRows(SHFILL, PaintColour<0>{}); break;
    }
}

void ROPLMS() {
    switch (ropOp) {
    case 1: MultiRows(0, CombineUnder<1>{}); break;
    case 2: MultiRows(0, CombineUnder<2>{}); break;
    case 4: MultiRows(0, CombineUnder<4>{}); break;
    default: MultiRows(0, CombineUnder<0>{}); break;
    }
}

void XORMASK() {
    const Run r = Operands(NWORDS, false);
    if (r.s && r.d) {
        SkewSource src(r.s, r.n, SHFILL);
        uint8_t* d = r.d;
        for (uint16_t i = 0; i < r.n; ++i, d += 2) PutW(d, uint16_t(GetW(d) ^ Opaque(src.Next())));
    }
    Advance(NWORDS, false);
}

void maskcpy() {
    const Run r = Operands(NWORDS, true);
    if (r.s && r.d && r.k) {
        const uint8_t* s = r.s;
        uint8_t* d = r.d;
        const uint8_t* k = r.k;
        for (uint16_t i = 0; i < r.n; ++i, s += 2, d += 2, k += 2) {
            const uint16_t w = GetW(s);
            const uint16_t m = uint16_t(Opaque(w) & GetW(k));
            PutW(d, uint16_t((w & m) | (GetW(d) & ~m)));
        }
    }
    Advance(NWORDS, true);
}

void shbl(uint16_t seg, uint16_t off, int16_t nbits, uint16_t nwords, uint16_t fill) {
    // Whole words first, then what is left is less than a word.
    while (nbits > 15 || nbits < -15) {
        const int16_t step = nbits > 0 ? 15 : -15;
        shbl(seg, off, step, nwords, fill);
        nbits = int16_t(nbits - step);
    }
    uint8_t* p = FarSpan(seg, off, 2u * nwords);
    if (!p || nbits == 0 || nwords == 0) return;
    // In pixel order a word is big-endian: the byte at the lower address holds
    // the lower pixel positions.
    auto be = [p](uint16_t i) { return uint16_t((p[2 * i] << 8) | p[2 * i + 1]); };
    auto put = [p](uint16_t i, uint16_t v) {
        p[2 * i] = uint8_t(v >> 8);
        p[2 * i + 1] = uint8_t(v);
    };
    const uint16_t fillbe = swab(fill);
    if (nbits > 0) {
        const int s = nbits;
        for (uint16_t i = nwords; i-- > 0;) {
            const uint16_t before = i ? be(uint16_t(i - 1)) : fillbe;
            put(i, uint16_t((be(i) >> s) | (uint32_t(before) << (16 - s))));
        }
    } else {
        const int s = -nbits;
        for (uint16_t i = 0; i < nwords; ++i) {
            const uint16_t after = uint16_t(i + 1) < nwords ? be(uint16_t(i + 1)) : fillbe;
            put(i, uint16_t((uint32_t(be(i)) << s) | (after >> (16 - s))));
        }
    }
}

void VMOVE() {
    const int rot = SKEW & 7;
    for (int16_t i = 0; i < SPIXH; ++i) {
        const uint8_t s = platform::Peek(SRCSEG, SRCIND);
        const uint8_t turned = uint8_t((s >> rot) | (s << ((8 - rot) & 7)));
        platform::Poke(DSTSEG, DSTIND, uint8_t(platform::Peek(DSTSEG, DSTIND) | (turned & BPIXMSK)));
        SRCIND = uint16_t(SRCIND + SRCDEL);
        DSTIND = uint16_t(DSTIND + DSTDEL);
    }
}

void R90L() {
    const uint8_t slot = bpmask[NSHIFT & PPBM1];
    const int to = (PPBM1 - (NSHIFT & PPBM1)) * RES;
    for (int16_t n = 0; n < NBYTES; ++n) {
        const uint8_t b = platform::Peek(SRCSEG, SRCIND);
        SRCIND = uint16_t(SRCIND + 1);
        for (int16_t j = 0; j < PPB; ++j) {
            const uint8_t pix = uint8_t((b >> ((PPBM1 - j) * RES)) & PIXMASK);
            const uint8_t old = platform::Peek(DSTSEG, DSTIND);
            platform::Poke(DSTSEG, DSTIND, uint8_t((old & ~slot) | ((pix << to) & slot)));
            DSTIND = uint16_t(DSTIND + DSTDEL);
        }
    }
}

}  // namespace kalido
