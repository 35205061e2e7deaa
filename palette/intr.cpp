#include "palette/intr.h"

#include "palette/ccycle.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"

namespace kalido {

namespace {

uint16_t critErr = 0xFFFF;

// DOS asks what to do about a disk error: remember it for the file message
// and answer "ignore", so that the operation fails back to its caller
// instead of stopping the program at a DOS prompt.
void CRIT_ERR(platform::Regs& r) {
    platform::Sti();
    critErr = r.di;
    r.set_al(0);
}

void TMRINTR(platform::Regs&) { CycleIntr(); }

}  // namespace

// Each is installed once a run, so each gets its code address when it is.
void install_crit() { SetVect(0x24, platform::MakeFarProc(CRIT_ERR)); }

uint16_t GetCritErr() {
    const uint16_t code = critErr;
    critErr = 0xFFFF;
    return code;
}

// The tick vector is written directly: the hook must be in place before the
// next tick, with no DOS call in between.
void StartIntr() {
    const platform::FarAddr addr = platform::MakeFarProc(TMRINTR);
    platform::Cli();
    platform::PokeW(0, 0x70, addr.off);
    platform::PokeW(0, 0x72, addr.seg);
    platform::Sti();
}

void StopIntr() {
    platform::Cli();
    platform::PokeW(0, 0x70, platform::kIretOff);
    platform::PokeW(0, 0x72, platform::kRomSeg);
    platform::Sti();
}

}  // namespace kalido
