#include "platform/dos.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

uint16_t DosTopSeg(const Config& c) {
    const uint32_t kb = std::min<uint32_t>(c.memory_kb, 640);
    // However little memory is configured, the program itself is loaded.
    return uint16_t(std::max<uint32_t>(kb * 64, kProgramEndSeg + 1u));
}

void SetError(Regs& r, uint16_t err) {
    r.cflag = true;
    r.ax = err;
}

}  // namespace

Dos::Dos(Machine& m) : m_(m), arena_(m.memory()) {}
Dos::~Dos() = default;

void Dos::Install() {
    m_.PlaceCode(FarAddr{kDosSeg, kDosInt21Off}, [this](Regs& r) { Service(r); });
    m_.PlaceCode(FarAddr{kDosSeg, kDosInt20Off}, [](Regs&) { throw RunEnd{0}; });
    m_.PlaceCode(FarAddr{kDosSeg, kDosBreakOff}, [](Regs&) {});
    // Without a handler of the program's, a critical error simply fails the call.
    m_.PlaceCode(FarAddr{kDosSeg, kDosCritOff}, [](Regs& r) { r.set_al(3); });
    m_.SetVector(0x20, FarAddr{kDosSeg, kDosInt20Off});
    m_.SetVector(0x21, FarAddr{kDosSeg, kDosInt21Off});
    m_.SetVector(0x23, FarAddr{kDosSeg, kDosBreakOff});
    m_.SetVector(0x24, FarAddr{kDosSeg, kDosCritOff});

    arena_.Init(kArenaSeg, DosTopSeg(m_.config()));
    arena_.Allocate(kEnvParas, kPspSeg);
    arena_.Allocate(uint16_t(kProgramEndSeg - kPspSeg), kPspSeg);
    BuildEnvironment();
    BuildPsp();
    dta_ = FarAddr{kPspSeg, 0x80};
}

void Dos::BuildEnvironment() {
    const uint16_t seg = kArenaSeg + 1;
    const uint32_t room = uint32_t(kEnvParas) * 16;
    const std::string program = "C:\\KALIDO.EXE";
    // The strings, the empty one that ends them, the count word and the program's name.
    const uint32_t tail = 1 + 2 + uint32_t(program.size()) + 1;
    uint8_t* env = m_.memory() + Linear(seg, 0);
    std::memset(env, 0, room);
    uint32_t at = 0;
    for (const auto& [name, value] : m_.config().environment) {
        const std::string s = name + "=" + value;
        if (at + s.size() + 1 + tail > room) break;  // what does not fit is left out whole
        std::memcpy(env + at, s.data(), s.size());
        at += uint32_t(s.size()) + 1;
    }
    env[at++] = 0;
    env[at++] = 1;
    env[at++] = 0;
    std::memcpy(env + at, program.data(), program.size());
}

void Dos::BuildPsp() {
    uint8_t* psp = m_.memory() + Linear(kPspSeg, 0);
    std::memset(psp, 0, 0x100);
    psp[0x00] = 0xCD;  // INT 20: a return to offset 0 ends the program
    psp[0x01] = 0x20;
    PokeW(kPspSeg, 0x02, arena_.end_seg());
    auto put_far = [](uint16_t off, FarAddr a) {
        PokeW(kPspSeg, off, a.off);
        PokeW(kPspSeg, uint16_t(off + 2), a.seg);
    };
    put_far(0x0E, m_.GetVector(0x23));
    put_far(0x12, m_.GetVector(0x24));
    PokeW(kPspSeg, 0x16, kPspSeg);  // its own parent: nothing to return to
    // Handle table: standard input, output and error on the console, aux, printer.
    const uint8_t jft[20] = {1, 1, 1, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(psp + 0x18, jft, sizeof jft);
    PokeW(kPspSeg, 0x2C, kArenaSeg + 1);
    PokeW(kPspSeg, 0x32, 20);
    put_far(0x34, FarAddr{kPspSeg, 0x18});
    psp[0x50] = 0xCD;  // INT 21, RETF
    psp[0x51] = 0x21;
    psp[0x52] = 0xCB;
    std::memset(psp + 0x5D, ' ', 11);  // the two default FCBs name nothing
    std::memset(psp + 0x6D, ' ', 11);
    psp[0x81] = 0x0D;  // an empty command tail
}

uint16_t Dos::LargestFree() const { return arena_.LargestFree(); }

void Dos::Memory(Regs& r) {
    MemResult res;
    switch (r.ah()) {
    case 0x48: res = arena_.Allocate(r.bx, kPspSeg); break;
    case 0x49: res.error = arena_.Free(r.es); break;
    default: res = arena_.Resize(r.es, r.bx); break;
    }
    if (res.error) {
        SetError(r, res.error);
        if (res.error == doserr::NoMemory) r.bx = res.largest;
    } else if (r.ah() == 0x48) {
        r.ax = res.seg;
    }
}

void Dos::Service(Regs& r) {
    r.cflag = false;
    switch (r.ah()) {
    case 0x1A: dta_ = FarAddr{r.ds, r.dx}; break;
    case 0x25: m_.SetVector(r.al(), FarAddr{r.ds, r.dx}); break;
    case 0x2F:
        r.es = dta_.seg;
        r.bx = dta_.off;
        break;
    case 0x30:
        r.ax = 0x1E03;  // 3.30
        r.bx = 0;
        r.cx = 0;
        break;
    case 0x35: {
        const FarAddr v = m_.GetVector(r.al());
        r.es = v.seg;
        r.bx = v.off;
        break;
    }
    case 0x48:
    case 0x49:
    case 0x4A: Memory(r); break;
    case 0x4C: throw RunEnd{r.al()};
    case 0x62: r.bx = kPspSeg; break;
    default: SetError(r, doserr::InvalidFunction); break;
    }
}

}  // namespace platform
