/*
 * Keeps the chain of memory blocks entirely in emulated memory: sizes, owners and signatures are
 * read from the control blocks at every step, so whatever else writes there changes what the arena
 * sees. Allocate, Free, Resize and LargestFree therefore check the chain with Intact first, and
 * their walks depend on that check to end. Free only clears an owner; free neighbours are joined
 * later, when Allocate or Resize passes them. Init has to come first.
 */
#include "platform/dosmem.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr uint8_t kMid = 'M', kLast = 'Z';

}  // namespace

uint8_t Arena::Signature(uint16_t mcb) const { return mem_[Linear(mcb, 0)]; }

uint16_t Arena::Owner(uint16_t mcb) const {
    const uint8_t* p = mem_ + Linear(mcb, 1);
    return uint16_t(p[0] | (p[1] << 8));
}

uint16_t Arena::Size(uint16_t mcb) const {
    const uint8_t* p = mem_ + Linear(mcb, 3);
    return uint16_t(p[0] | (p[1] << 8));
}

void Arena::Write(uint16_t mcb, uint8_t sig, uint16_t owner, uint16_t size) {
    uint8_t* p = mem_ + Linear(mcb, 0);
    std::memset(p, 0, 16);
    p[0] = sig;
    p[1] = uint8_t(owner);
    p[2] = uint8_t(owner >> 8);
    p[3] = uint8_t(size);
    p[4] = uint8_t(size >> 8);
}

void Arena::Init(uint16_t first_mcb, uint16_t end_seg) {
    first_ = first_mcb;
    end_ = end_seg;
    Write(first_, kLast, 0, uint16_t(end_ - first_ - 1));
}

bool Arena::Intact() const {
    // Held in 32 bits so that a wild size cannot wrap round and look valid: 0x9000 + 1 + 0xFFFF
    // stays 0x19000, above the end.
    uint32_t mcb = first_;
    while (mcb < end_) {
        const uint8_t sig = Signature(uint16_t(mcb));
        if (sig != kMid && sig != kLast) return false;
        const uint32_t next = mcb + 1 + Size(uint16_t(mcb));
        if (next > end_) return false;
        if (sig == kLast) return next == end_;
        mcb = next;
    }
    return false;  // ran off the end without a last block
}

// The joined block takes the signature of the one it swallows, so a 'Z' moves down and ends the
// loop. Sizes 10 and 5 make 16, since the swallowed control block becomes usable space.
void Arena::JoinFreeAfter(uint16_t mcb) {
    while (Signature(mcb) == kMid) {
        const uint16_t next = uint16_t(mcb + 1 + Size(mcb));
        if (Owner(next) != 0) return;
        Write(mcb, Signature(next), Owner(mcb), uint16_t(Size(mcb) + 1 + Size(next)));
    }
}

void Arena::Split(uint16_t mcb, uint16_t paras) {
    const uint16_t size = Size(mcb);
    if (size <= paras) return;
    const uint16_t rest = uint16_t(mcb + 1 + paras);
    // Written before the front block turns into 'M', because the rest inherits the old signature.
    // With one paragraph to spare the rest is a free block of size 0.
    Write(rest, Signature(mcb), 0, uint16_t(size - paras - 1));
    Write(mcb, kMid, Owner(mcb), paras);
}

uint16_t Arena::FindBlock(uint16_t seg, uint16_t& mcb) const {
    if (!Intact()) return doserr::ArenaTrashed;
    for (uint16_t at = first_;; at = uint16_t(at + 1 + Size(at))) {
        if (uint16_t(at + 1) == seg) {
            mcb = at;
            return 0;
        }
        if (Signature(at) == kLast) return doserr::InvalidBlock;
    }
}

MemResult Arena::Allocate(uint16_t paras, uint16_t owner) {
    if (!Intact()) return MemResult{doserr::ArenaTrashed, 0, 0};
    uint16_t largest = 0;
    for (uint16_t mcb = first_;; mcb = uint16_t(mcb + 1 + Size(mcb))) {
        if (Owner(mcb) == 0) {
            JoinFreeAfter(mcb);
            if (Size(mcb) >= paras) {
                Split(mcb, paras);
                Write(mcb, Signature(mcb), owner, Size(mcb));
                return MemResult{0, uint16_t(mcb + 1), 0};
            }
            largest = std::max(largest, Size(mcb));
        }
        if (Signature(mcb) == kLast) break;
    }
    return MemResult{doserr::NoMemory, 0, largest};
}

uint16_t Arena::Free(uint16_t seg) {
    uint16_t mcb = 0;
    if (const uint16_t err = FindBlock(seg, mcb)) return err;
    Write(mcb, Signature(mcb), 0, Size(mcb));
    return 0;
}

MemResult Arena::Resize(uint16_t seg, uint16_t paras) {
    uint16_t mcb = 0;
    if (const uint16_t err = FindBlock(seg, mcb)) return MemResult{err, 0, 0};
    // Room is measured before anything is joined, so a refused growth leaves the chain as it was.
    if (paras > Size(mcb)) {
        // How far the block could grow: through every free block that follows.
        uint32_t room = Size(mcb);
        for (uint16_t at = mcb; Signature(at) == kMid;) {
            const uint16_t next = uint16_t(at + 1 + Size(at));
            if (Owner(next) != 0) break;
            room += 1u + Size(next);
            at = next;
        }
        if (room < paras) return MemResult{doserr::NoMemory, 0, uint16_t(room)};
        // Joins all the free blocks that follow, even beyond the need; Split below gives the
        // surplus back.
        JoinFreeAfter(mcb);
    }
    const bool shrinks = Size(mcb) > paras;
    Split(mcb, paras);
    if (shrinks) JoinFreeAfter(uint16_t(mcb + 1 + paras));  // the freed tail meets any free block after it
    return MemResult{0, seg, 0};
}

uint16_t Arena::LargestFree() const {
    if (!Intact()) return 0;
    uint32_t largest = 0;
    int64_t run = -1;  // size of the free blocks seen in a row, joined
    for (uint16_t mcb = first_;; mcb = uint16_t(mcb + 1 + Size(mcb))) {
        if (Owner(mcb) == 0) {
            // Counts free neighbours as Allocate would join them, without writing: 4 and 5 in a
            // row give 10.
            run = run < 0 ? Size(mcb) : run + 1 + Size(mcb);
            largest = std::max<uint32_t>(largest, uint32_t(run));
        } else {
            run = -1;
        }
        if (Signature(mcb) == kLast) break;
    }
    return uint16_t(largest);
}

}  // namespace platform
