// What the graphics tests share: a fresh machine in one of the display
// modes, bitmaps with guard bytes around them, and a per-pixel model of the
// pixel layout written from the layout rules alone (not from the code under
// test), to check the word routines against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "paint/paintw.h"
#include "platform/machine.h"
#include "render/patfill.h"
#include "shell/dosfuns.h"

namespace kalido::test {

// The display parameters of a mode, as the mode table gives them.
struct Mode {
    const char* name;
    int16_t depth;
    int16_t wpl;
    int16_t rows;
    uint16_t seg;
    uint16_t banksz;
    int16_t nbanks;
};

inline constexpr Mode kCga4{"Cga4", 1, 40, 200, 0xB800, 0x2000, 2};
inline constexpr Mode kCga2{"Cga2", 0, 40, 200, 0xB800, 0x2000, 2};
inline constexpr Mode kTec320{"Tec320", 2, 80, 200, 0xA000, 0x8000, 2};
inline constexpr Mode kTec640{"Tec640", 2, 160, 200, 0xA000, 0x8000, 2};
inline constexpr Mode kHerc{"Herc", 0, 45, 348, 0xB000, 0x2000, 4};
inline constexpr Mode kTandy{"Tandy", 2, 80, 200, 0xB800, 0x2000, 4};
// One mode of each depth, and every mode.
inline constexpr Mode kDepths[] = {kCga2, kCga4, kTandy};
inline constexpr Mode kModes[] = {kCga4, kCga2, kTec320, kTec640, kHerc, kTandy};

// The test's own generator, so that a run depends on its seed alone.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // lo ... hi inclusive.
    int In(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }

private:
    uint32_t s_;
};

// Every pixel-format and graphics-state global back to a known state for `mode`.
inline void EnterMode(const Mode& mode) {
    // Adapter memory starts zeroed, not as the power-on text screen.
    std::memset(platform::MemPtr(0xA000, 0), 0, 0x20000);
    SCRWPL = mode.wpl;
    NHIGH = mode.rows;
    SCRSEG = mode.seg;
    BANKSZ = mode.banksz;
    NBANKS = mode.nbanks;
    curxpc = -1;
    GrInit(mode.depth);
    solidCol = 0;  // forces SetColor to rebuild the colour words
    SetColor(1);
    erasing = 0;
    fillType = 0;
    gHLine = DefHLine;
    MAXSEG = 0xFFFF;
}

class GfxTest : public ::testing::Test {
protected:
    GfxTest() { EnterMode(kCga4); }

    platform::Machine machine_{platform::Config{}, nullptr};
    Mode mode_ = kCga4;

    void Enter(const Mode& mode) {
        mode_ = mode;
        EnterMode(mode);
    }

    // --- the layout rules, pixel by pixel
    int Res() const { return 1 << mode_.depth; }
    int Ppb() const { return 8 / Res(); }
    int PixMask() const { return (1 << Res()) - 1; }
    uint16_t RowOff(const Bitmap& bm, int y) const {
        if (bm.ytab == kPlainRows || bm.ytab == kFixedRows) return uint16_t(bm.off + 2 * bm.wpl * y);
        return uint16_t((y / mode_.nbanks) * 2 * mode_.wpl + (y % mode_.nbanks) * mode_.banksz);
    }
    int Pix(const Bitmap& bm, int x, int y) const {
        const uint8_t b = platform::Peek(bm.seg, uint16_t(RowOff(bm, y) + x / Ppb()));
        return (b >> ((Ppb() - 1 - x % Ppb()) * Res())) & PixMask();
    }
    void SetPix(const Bitmap& bm, int x, int y, int c) const {
        const uint16_t off = uint16_t(RowOff(bm, y) + x / Ppb());
        const int shift = (Ppb() - 1 - x % Ppb()) * Res();
        const uint8_t b = platform::Peek(bm.seg, off);
        platform::Poke(bm.seg, off,
                       uint8_t((b & ~(PixMask() << shift)) | ((c & PixMask()) << shift)));
    }
    // The pixel value at position x of a colour word as it reads from memory.
    int WordPix(uint16_t w, int x) const {
        const int p = x % (16 / Res());
        const uint8_t b = uint8_t(p / Ppb() ? w >> 8 : w);
        return (b >> ((Ppb() - 1 - p % Ppb()) * Res())) & PixMask();
    }

    // All pixels of all rows of bm's words, row by row.
    std::vector<int> Pixels(const Bitmap& bm) const {
        std::vector<int> v;
        const int across = bm.wpl * 16 / Res();
        for (int y = 0; y < bm.h; ++y)
            for (int x = 0; x < across; ++x) v.push_back(Pix(bm, x, y));
        return v;
    }
    void Randomize(const Bitmap& bm, Rng& rng) const {
        const int across = bm.wpl * 16 / Res();
        for (int y = 0; y < bm.h; ++y)
            for (int x = 0; x < across; ++x) SetPix(bm, x, y, rng.In(0, PixMask()));
    }

    // The bytes of a memory region, to compare before and after.
    static std::vector<uint8_t> Snap(uint16_t seg, uint16_t off, uint32_t bytes) {
        const uint8_t* p = platform::MemPtr(seg, off);
        return std::vector<uint8_t>(p, p + bytes);
    }
    static void Restore(uint16_t seg, uint16_t off, const std::vector<uint8_t>& bytes) {
        std::memcpy(platform::MemPtr(seg, off), bytes.data(), bytes.size());
    }
    // All of the adapter memory the screen bitmap lies in.
    uint32_t ScreenBytes() const { return uint32_t(mode_.nbanks) * mode_.banksz; }

    // Runs `op` on a region and, from the same starting bytes, `model` (the
    // same drawing pixel by pixel); the region must end up byte for byte the
    // same, so nothing outside what the model draws may change either.
    template <typename Op, typename Model>
    void ExpectLikeModel(uint16_t seg, uint16_t off, uint32_t bytes, Op op, Model model,
                         const char* what) const {
        const std::vector<uint8_t> start = Snap(seg, off, bytes);
        op();
        const std::vector<uint8_t> got = Snap(seg, off, bytes);
        Restore(seg, off, start);
        model();
        const std::vector<uint8_t> want = Snap(seg, off, bytes);
        for (uint32_t i = 0; i < bytes; ++i) {
            if (got[i] != want[i]) {
                ADD_FAILURE() << mode_.name << ", " << what << ": byte " << std::hex << i << " is "
                              << int(got[i]) << ", the model has " << int(want[i]);
                return;
            }
        }
    }
};

// The result of write mode m on colour c and old pixel o.
inline int Combine(int m, int c, int o) {
    switch (m) {
    case 1: return c ^ o;
    case 2: return c | o;
    case 4: return c & o;
    default: return c;
    }
}

// A plain bitmap of w x h pixels at offset 0 of its own segment, with
// guard bytes in the paragraphs before and after it.
class Guarded {
public:
    static constexpr uint8_t kGuard = 0xA5;

    Guarded(int16_t w, int16_t h) {
        const int16_t wpl = int16_t((w + 2 * (PPW - 1)) >> LGPPW);
        bytes_ = uint16_t(2 * wpl * h);
        paras_ = uint16_t(1 + (bytes_ + 15) / 16 + 1);
        block_ = ALLOCDOS(paras_);
        EXPECT_NE(block_, 0);
        std::memset(platform::MemPtr(block_, 0), kGuard, uint32_t(paras_) * 16);
        MakeBM(&bm, uint16_t(block_ + 1), 0, wpl, 0, 0, w, h, kPlainRows);
        std::memset(platform::MemPtr(bm.seg, 0), 0, bytes_);
    }
    bool GuardsIntact() const {
        const uint8_t* p = platform::MemPtr(block_, 0);
        for (uint32_t i = 0; i < uint32_t(paras_) * 16; ++i) {
            if (i >= 16 && i < 16u + bytes_) continue;
            if (p[i] != kGuard) return false;
        }
        return true;
    }

    Bitmap bm;

private:
    uint16_t block_ = 0;
    uint16_t paras_ = 0;
    uint16_t bytes_ = 0;
};

}  // namespace kalido::test
