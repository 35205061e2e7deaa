// DOS memory: a chain of 16-byte control blocks in emulated memory. Each
// block is its control block ('M', or 'Z' for the last; owner word at 1, 0
// = free; size in paragraphs at 3) followed by its paragraphs, so a block's
// segment is its control block's plus one.
#pragma once

#include <cstdint>

namespace platform {

// What an allocation or resize answers: error 0 and the block's segment, or
// a DOS error with the largest size that could have been given.
struct MemResult {
    uint16_t error = 0;
    uint16_t seg = 0;
    uint16_t largest = 0;
};

class Arena {
public:
    // Works on the address space at `memory`.
    explicit Arena(uint8_t* memory) : mem_(memory) {}

    // One free block from the control block at `first_mcb` up to `end_seg`
    // (the first paragraph DOS does not own).
    void Init(uint16_t first_mcb, uint16_t end_seg);

    // First fit from the lowest address: free neighbours are joined while
    // walking, the chosen block is split.
    MemResult Allocate(uint16_t paras, uint16_t owner);
    // 0, or error 9 (not a block) or 7 (the chain is broken).
    uint16_t Free(uint16_t seg);
    // Grows into free blocks that follow, shrinks by splitting. On lack of
    // memory: error 8 and the largest size this block can have.
    MemResult Resize(uint16_t seg, uint16_t paras);
    // The largest block Allocate could give now (0 for a broken chain).
    uint16_t LargestFree() const;
    // The chain runs from the first block to `end_seg` with good signatures.
    bool Intact() const;

    // Fields of the control block at `mcb` (tests and the PSP set-up).
    uint8_t Signature(uint16_t mcb) const;
    uint16_t Owner(uint16_t mcb) const;
    uint16_t Size(uint16_t mcb) const;
    uint16_t first_mcb() const { return first_; }
    uint16_t end_seg() const { return end_; }

private:
    void Write(uint16_t mcb, uint8_t sig, uint16_t owner, uint16_t size);
    void JoinFreeAfter(uint16_t mcb);
    // The control block whose block starts at `seg`; error 7 or 9 if none.
    uint16_t FindBlock(uint16_t seg, uint16_t& mcb) const;
    // Splits `paras` off the front of the block at `mcb`; the rest becomes free.
    void Split(uint16_t mcb, uint16_t paras);

    uint8_t* mem_ = nullptr;
    uint16_t first_ = 0;
    uint16_t end_ = 0;
};

}  // namespace platform
