// DOS (interrupt 0x21 and its neighbours 0x20, 0x23, 0x24): files on drive
// C: (a host directory), directory search through the disk transfer area,
// memory blocks in an arena of control blocks, interrupt vectors, the
// program segment prefix and the environment.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dosmem.h"
#include "platform/machine.h"

namespace platform {

// DOS error numbers.
namespace doserr {
constexpr uint16_t InvalidFunction = 1, FileNotFound = 2, PathNotFound = 3, TooManyOpen = 4,
                   AccessDenied = 5, InvalidHandle = 6, ArenaTrashed = 7, NoMemory = 8,
                   InvalidBlock = 9, InvalidAccess = 12, InvalidDrive = 15, CurrentDirectory = 16,
                   NotSameDevice = 17, NoMoreFiles = 18, WriteProtect = 19, NotReady = 21,
                   GeneralFailure = 31;
}

// Where DOS's own entry points live (segment kDosSeg).
constexpr uint16_t kDosInt21Off = 0x0000, kDosInt20Off = 0x0010, kDosBreakOff = 0x0020,
                   kDosCritOff = 0x0030;

class Dos {
public:
    explicit Dos(Machine& m);
    ~Dos();
    // Vectors 0x20, 0x21, 0x23, 0x24; the memory arena (environment block,
    // the program's block from its PSP to the end of its data segment, and
    // the free rest up to the top of DOS memory); the PSP with its default
    // disk transfer area; the environment strings of the configuration.
    void Install();

    // The largest block DOS could hand out now, in paragraphs.
    uint16_t LargestFree() const;

    const Arena& arena() const { return arena_; }

private:
    void Service(Regs& r);  // interrupt 0x21
    void BuildEnvironment();
    void BuildPsp();
    void Memory(Regs& r);

    Machine& m_;
    Arena arena_;
    FarAddr dta_{};
};

}  // namespace platform
