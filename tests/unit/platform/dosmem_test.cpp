// DOS memory blocks: the arena as the program finds it, allocation order,
// refusals with the largest size, release, resizing, and a long random run.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"

namespace platform {
namespace {

// Drives the DOS memory calls (allocate 48h, release 49h, resize 4Ah) through interrupt 21h and
// checks the registers they return and the chain of control blocks they leave. Each test gets a
// newly built machine, whose arena starts as an environment block, the program's block and one
// free rest. Results are read back through arena() and LargestFree(), without a DOS call. Sizes
// and segments count 16-byte paragraphs, and a block's control block is the paragraph just below
// it, hence the many +1 and -1 terms.
class DosMemory : public ::testing::Test {
protected:
    explicit DosMemory(uint16_t kb = 640) : m_(ConfigOf(kb), nullptr) {}

    static Config ConfigOf(uint16_t kb) {
        Config c;
        c.memory_kb = kb;
        c.environment = {{"QZLPT", "printer\\epson.lpt"}, {"PATH", "C:\\"}};
        return c;
    }

    // BX carries a size in paragraphs and ES a block's segment. The registers come back by value,
    // so a refusal shows as carry plus AX and BX.
    Regs Call(uint8_t ah, uint16_t bx, uint16_t es = 0) {
        Regs r;
        r.set_ah(ah);
        r.bx = bx;
        r.es = es;
        Int86(0x21, r);
        return r;
    }
    uint16_t Alloc(uint16_t paras) {
        const Regs r = Call(0x48, paras);
        EXPECT_FALSE(r.cflag) << "allocating " << paras;
        return r.ax;
    }
    void Free(uint16_t seg) { EXPECT_FALSE(Call(0x49, 0, seg).cflag) << "freeing " << seg; }

    const Arena& arena() { return m_.dos().arena(); }
    static constexpr uint16_t kFirstFree = kProgramEndSeg + 1;
    // 0xA000 is 640 KB in paragraphs (640 * 64 = 40960), so this value fits only the default size;
    // one paragraph goes to the free block's own control block.
    static constexpr uint16_t kAllFree = 0xA000 - kProgramEndSeg - 1;

    Machine m_;
};

TEST_F(DosMemory, ArenaHoldsEnvironmentProgramAndFreeRest) {
    // M marks a block with another after it, Z the last one; owner 0 means free.
    EXPECT_EQ(arena().Signature(kArenaSeg), 'M');
    EXPECT_EQ(arena().Owner(kArenaSeg), kPspSeg);
    EXPECT_EQ(arena().Size(kArenaSeg), kEnvParas);
    EXPECT_EQ(arena().Signature(kPspSeg - 1), 'M');
    EXPECT_EQ(arena().Owner(kPspSeg - 1), kPspSeg);
    EXPECT_EQ(arena().Size(kPspSeg - 1), kProgramEndSeg - kPspSeg);
    EXPECT_EQ(arena().Signature(kProgramEndSeg), 'Z');
    EXPECT_EQ(arena().Owner(kProgramEndSeg), 0);
    EXPECT_EQ(arena().Size(kProgramEndSeg), kAllFree);
    EXPECT_EQ(m_.dos().LargestFree(), kAllFree);
}

TEST_F(DosMemory, PspPointsAtEnvironmentTopOfMemoryAndDefaultTransferArea) {
    EXPECT_EQ(Peek(kPspSeg, 0), 0xCD);
    EXPECT_EQ(Peek(kPspSeg, 1), 0x20);
    EXPECT_EQ(PeekW(kPspSeg, 2), 0xA000);
    EXPECT_EQ(PeekW(kPspSeg, 0x2C), kArenaSeg + 1);
    EXPECT_EQ(Call(0x62, 0).bx, kPspSeg);
    const Regs dta = Call(0x2F, 0);
    EXPECT_EQ(dta.es, kPspSeg);
    EXPECT_EQ(dta.bx, 0x80);
}

TEST_F(DosMemory, EnvironmentStringsThenCountAndProgramName) {
    // Each string ends in a zero and one more zero ends the list; then come a count word of 1 and
    // the program's path. The embedded zeros call for memcmp, and sizeof includes the literal's
    // closing zero.
    const char expect[] = "QZLPT=printer\\epson.lpt\0PATH=C:\\\0\0\1\0C:\\KALIDO.EXE";
    EXPECT_EQ(std::memcmp(MemPtr(kArenaSeg + 1, 0), expect, sizeof expect), 0);
}

TEST_F(DosMemory, FirstFitFromTheLowestAddress) {
    const uint16_t a = Alloc(0x100);
    const uint16_t b = Alloc(0x100);
    EXPECT_EQ(a, kFirstFree);
    EXPECT_EQ(b, a + 0x101);
    Free(a);
    EXPECT_EQ(Alloc(0x80), a);            // the hole a left
    // Taking 0x80 from the 0x100 hole leaves 0x100 - 0x80 - 1 = 0x7F, as the remainder needs a
    // control block, so 0x90 goes after b.
    EXPECT_EQ(Alloc(0x90), b + 0x101);    // too big for the rest of the hole
    EXPECT_EQ(Alloc(0x7F), a + 0x81);     // fills the hole exactly
    EXPECT_EQ(arena().Owner(a - 1), kPspSeg);
}

TEST_F(DosMemory, RefusalGivesNoMemoryAndTheLargestBlock) {
    const uint16_t a = Alloc(0x1000);
    Regs r = Call(0x48, kAllFree);
    EXPECT_TRUE(r.cflag);
    EXPECT_EQ(r.ax, doserr::NoMemory);
    EXPECT_EQ(r.bx, kAllFree - 0x1001);
    Free(a);
    r = Call(0x48, 0xFFFF);  // how the program asks for the largest
    EXPECT_TRUE(r.cflag);
    EXPECT_EQ(r.bx, kAllFree);
    EXPECT_EQ(Alloc(r.bx), kFirstFree);
    EXPECT_EQ(m_.dos().LargestFree(), 0);
    EXPECT_EQ(Call(0x48, 1).bx, 0);
}

TEST_F(DosMemory, AdjacentFreeBlocksJoinForALargerRequest) {
    const uint16_t a = Alloc(0x100);
    const uint16_t b = Alloc(0x100);
    const uint16_t c = Alloc(0x100);
    // Uses up the rest, so that the space found below can come only from the three released blocks
    // and not from a join with the free end.
    Alloc(Call(0x48, 0xFFFF).bx);  // everything after them
    Free(a);
    Free(b);
    Free(c);
    EXPECT_EQ(m_.dos().LargestFree(), 0x302);  // two control blocks become space
    EXPECT_EQ(Alloc(0x302), a);
}

TEST_F(DosMemory, ReleaseChecksTheBlockAndTheChain) {
    const uint16_t a = Alloc(0x100);
    // a + 1 makes DOS look for a control block inside a's own memory, where there is none.
    Regs r = Call(0x49, 0, a + 1);
    EXPECT_TRUE(r.cflag);
    EXPECT_EQ(r.ax, doserr::InvalidBlock);
    EXPECT_EQ(Call(0x49, 0, 0x9000).ax, doserr::InvalidBlock);
    Poke(a - 1, 0, 'X');  // the program wrote over a control block
    r = Call(0x49, 0, a);
    EXPECT_TRUE(r.cflag);
    EXPECT_EQ(r.ax, doserr::ArenaTrashed);
    EXPECT_EQ(Call(0x48, 1).ax, doserr::ArenaTrashed);
    // a is followed by the free rest, so M and not Z is the signature to restore; the release then
    // succeeds.
    Poke(a - 1, 0, 'M');
    Free(a);
}

TEST_F(DosMemory, ResizeGrowsIntoFreeSpaceAfterTheBlock) {
    const uint16_t a = Alloc(0x100);
    const uint16_t b = Alloc(0x100);
    const uint16_t c = Alloc(0x100);
    Free(b);
    // a can take b's space and b's control block, 0x100 + 1 + 0x100 = 0x201, with c still in use
    // as the limit.
    Regs r = Call(0x4A, 0x201, a);
    EXPECT_FALSE(r.cflag);
    EXPECT_EQ(arena().Size(a - 1), 0x201);
    EXPECT_EQ(c - 1, a + 0x201);  // exactly up to the next block
    r = Call(0x4A, 0x202, a);
    EXPECT_TRUE(r.cflag);
    EXPECT_EQ(r.ax, doserr::NoMemory);
    EXPECT_EQ(r.bx, 0x201);  // the most this block can have
    EXPECT_EQ(arena().Size(a - 1), 0x201);
}

TEST_F(DosMemory, RefusedResizeLeavesTheBlockAsItWas) {
    const uint16_t a = Alloc(0x100);
    const uint16_t b = Alloc(0x100);
    // Keeps b's space from joining the free rest, which would let the resize succeed.
    Alloc(0x100);
    Free(b);
    const Regs r = Call(0x4A, 0x300, a);
    EXPECT_EQ(r.bx, 0x201);
    EXPECT_EQ(arena().Size(a - 1), 0x100);
    EXPECT_EQ(Alloc(0x100), b);
}

TEST_F(DosMemory, ResizeShrinksAndTheTailJoinsTheFreeRest) {
    const uint16_t a = Alloc(0x1000);
    EXPECT_FALSE(Call(0x4A, 0x10, a).cflag);
    EXPECT_EQ(arena().Size(a - 1), 0x10);
    EXPECT_EQ(m_.dos().LargestFree(), kAllFree - 0x11);
    // The tail's control block sits right after the 0x10 paragraphs kept and, joined with the free
    // rest, is the last in the chain.
    EXPECT_EQ(arena().Signature(a + 0x10), 'Z');
    EXPECT_EQ(Call(0x4A, 0x10, a + 3).ax, doserr::InvalidBlock);
}

TEST_F(DosMemory, ProgramMayShrinkItsOwnBlock) {
    EXPECT_FALSE(Call(0x4A, 0x1000, kPspSeg).cflag);
    EXPECT_EQ(m_.dos().LargestFree(), 0xA000 - kPspSeg - 0x1000 - 1);
}

// The fence the program builds in the Tandy mode: everything from MAXSEG up
// is taken for good, and later blocks end below it.
TEST_F(DosMemory, FenceBelowATopSegmentHolds) {
    constexpr uint16_t kMaxSeg = 0x97F0;
    const uint16_t largest = Call(0x48, 0xFFFF).bx;
    const uint16_t all = Alloc(largest);
    Free(all);
    // below ends at kMaxSeg - 1 and the next control block takes kMaxSeg itself, so the block that
    // uses up the rest starts at kMaxSeg + 1. That one is not released again and acts as the
    // fence.
    const uint16_t below = Alloc(uint16_t(kMaxSeg - all));
    EXPECT_EQ(below, all);
    const uint16_t rest = Call(0x48, 0xFFFF).bx;
    EXPECT_EQ(Alloc(rest), kMaxSeg + 1);
    Free(below);
    const uint16_t hid = Alloc(0x800);
    EXPECT_LE(hid + 0x800, kMaxSeg);
    EXPECT_EQ(m_.dos().LargestFree(), kMaxSeg - all - 0x800 - 1);
}

class SmallDosMemory : public DosMemory {
protected:
    // 256 KB is 256 * 64 = 0x4000 paragraphs, so kAllFree does not apply in this fixture.
    SmallDosMemory() : DosMemory(256) {}
};

TEST_F(SmallDosMemory, FreeRestEndsAtTheConfiguredSize) {
    EXPECT_EQ(PeekW(kPspSeg, 2), 0x4000);
    EXPECT_EQ(m_.dos().LargestFree(), 0x4000 - kProgramEndSeg - 1);
    EXPECT_EQ(Call(0x48, 0x4000 - kProgramEndSeg).bx, 0x4000 - kProgramEndSeg - 1);
}

// 768 KB would be 0xC000 paragraphs; the arena's end is held at 0xA000.
TEST(DosMemoryLimits, MoreThan640KbStillEndsAtAdapterMemory) {
    Config c;
    c.memory_kb = 768;
    Machine m(c, nullptr);
    EXPECT_EQ(m.dos().arena().end_seg(), 0xA000);
}

TEST(DosMemoryLimits, TooLittleMemoryStillLoadsTheProgram) {
    Config c;
    c.memory_kb = 64;
    Machine m(c, nullptr);
    EXPECT_TRUE(m.dos().arena().Intact());
    EXPECT_EQ(m.dos().LargestFree(), 0);
}

// Random allocations, resizes and releases with every block filled with its
// own byte: a block that overlapped another or a control block would show.
TEST_F(DosMemory, LongRandomRunKeepsBlocksApartAndEndsWhole) {
    struct Block {
        uint16_t seg, paras;
        uint8_t fill;
    };
    std::vector<Block> live;
    // A fixed seed repeats the same run, so a failing step number can be reproduced.
    uint32_t seed = 12345;
    auto rnd = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    auto fill = [](const Block& b) { std::memset(MemPtr(b.seg, 0), b.fill, uint32_t(b.paras) * 16); };
    auto intact = [](const Block& b) {
        const uint8_t* p = MemPtr(b.seg, 0);
        for (uint32_t i = 0; i < uint32_t(b.paras) * 16; ++i)
            if (p[i] != b.fill) return false;
        return true;
    };
    for (int step = 0; step < 3000; ++step) {
        const uint32_t op = rnd(3);
        if (op == 0 || live.empty()) {
            const uint16_t paras = uint16_t(1 + rnd(0x600));
            const Regs r = Call(0x48, paras);
            // A refusal is a valid outcome: it must name a largest size below the request, and the
            // live blocks stay as they are.
            if (r.cflag) {
                ASSERT_EQ(r.ax, doserr::NoMemory);
                ASSERT_LT(r.bx, paras);
                continue;
            }
            live.push_back(Block{r.ax, paras, uint8_t(1 + rnd(255))});
            fill(live.back());
        } else if (op == 1) {
            const size_t i = rnd(uint32_t(live.size()));
            ASSERT_TRUE(intact(live[i])) << "step " << step;
            Free(live[i].seg);
            live.erase(live.begin() + long(i));
        } else {
            Block& b = live[rnd(uint32_t(live.size()))];
            const uint16_t paras = uint16_t(1 + rnd(0x600));
            const Regs r = Call(0x4A, paras, b.seg);
            if (r.cflag) {
                ASSERT_EQ(r.ax, doserr::NoMemory);
                continue;
            }
            // Only the paragraphs common to the old and new size must keep their bytes: growing
            // from 0x10 to 0x20 checks 0x10, then the whole block is refilled.
            b.paras = std::min(b.paras, paras);
            ASSERT_TRUE(intact(b)) << "step " << step;
            b.paras = paras;
            fill(b);
        }
        ASSERT_TRUE(arena().Intact()) << "step " << step;
    }
    for (const Block& b : live) {
        ASSERT_TRUE(intact(b));
        Free(b.seg);
    }
    // Holds only if the released blocks have joined into one piece again.
    EXPECT_EQ(m_.dos().LargestFree(), kAllFree);
    EXPECT_EQ(Alloc(kAllFree), kFirstFree);
}

}  // namespace
}  // namespace platform
