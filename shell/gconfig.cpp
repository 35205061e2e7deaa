/*
 * Switches the display between graphics modes and manages the memory behind the hidden picture.
 * ChgGrMode drives it: memType maps a mode to a memory type, FreeScrMem and AllocScrMem exchange
 * the blocks, and a ModeRec is copied into the screen globals from which UpdtCfg builds the hidden
 * bitmap. AllocScrMem writes segments into the records, so it has to run before SetModeRec copies
 * them. DosMem sets MAXSEG, the limit that ALLOCDOS and freedos check.
 */
#include "shell/gconfig.h"

#include <cstdio>

#include "graphics/bitmap.h"
#include "graphics/gr.h"
#include "graphics/herc.h"
#include "graphics/t3reset.h"
#include "palette/ccycle.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "ui/ctrpan.h"
#include "ui/text.h"

namespace kalido {

int16_t SCRWPL = 0;
int16_t NHIGH = 0;
uint16_t SCRSEG = 0;
uint16_t BANKSZ = 0;
int16_t NBANKS = 1;
uint16_t MAXSEG = 0xFFFF;
uint16_t HIDSEG = 0;
// 10 stands for no mode set yet. Its memType entry, 0xFF, matches no real type, so the first
// ChgGrMode allocates memory and has nothing to free.
int16_t curGrMode = 10;
int16_t effRes = 1;
int16_t effNWIDE = 320;
int16_t textRes = 1;
int16_t xShft = 0, yShft = 0;
int16_t haveTec = 0;
int16_t highMem = 0;
uint16_t maxpps = 0;

// Indexed by mode, 0 to 10. Modes 0 and 3 share type 0, so going from one to the other keeps the
// same block.
const uint8_t memType[11] = {0, 0, 0, 0, 1, 2, 3, 0, 0, 4, 0xFF};

namespace {

// One adapter set-up; SetModeRec copies it into the globals of the same names.
struct ModeRec {
    int16_t scrwpl;
    int16_t nhigh;
    uint16_t scrseg;
    uint16_t hidseg;
    uint16_t banksz;
    int16_t nbanks;
};

// The records are writable because AllocScrMem fills in hidseg. In tandyRec a hidseg of 0 means
// that no block is held.
ModeRec cgaRec{40, 200, 0xB800, 0xA000, 0x2000, 2};
ModeRec tec320Rec{80, 200, 0xA000, 0xB000, 0x8000, 2};
ModeRec tec640Rec{160, 200, 0xA000, 0xB000, 0x8000, 2};
ModeRec hercRec{45, 348, 0xB000, 0xB800, 0x2000, 4};
ModeRec tandyRec{80, 200, 0xB800, 0, 0x2000, 4};

// The 16-colour board's registers per mode: 0x3D8, 0x3DA, then R0 ... R13.
const uint8_t tecRow4[16] = {0x19, 0x0F, 0x71, 0x50, 0x5A, 0x0F, 0x7F, 0x06,
                             0x64, 0x70, 0x02, 0x01, 0x20, 0,    0,    0};
// R1 and R2 are twice those of tecRow4 (0x50 to 0xA0, 0x5A to 0xB4), matching the doubled scrwpl;
// from R3 on the rows agree.
const uint8_t tecRow5[16] = {0x18, 0x0F, 0xE3, 0xA0, 0xB4, 0x0F, 0x7F, 0x06,
                             0x64, 0x70, 0x02, 0x01, 0x20, 0,    0,    0};

void SetModeRec(const ModeRec& rec) {
    SCRWPL = rec.scrwpl;
    NHIGH = rec.nhigh;
    SCRSEG = rec.scrseg;
    HIDSEG = rec.hidseg;
    BANKSZ = rec.banksz;
    NBANKS = rec.nbanks;
}

// The CRTC first, so that the mode and extension registers switch to a
// timing that is already in place.
void LoadCrtcRow(const uint8_t* row) {
    for (int16_t r = 0; r < 14; ++r) SETGREG(r, row[2 + r]);
    platform::Out(0x3D8, row[0]);
    platform::Out(0x3DA, row[1]);
}

void CgaSetup() {
    SetModeRec(cgaRec);
    // Clears the register that LoadCrtcRow sets to 0x0F for modes 4 and 5.
    platform::Out(0x3DA, 0);
    effRes = 1;
    effNWIDE = 320;
}

void FirstCycleRange(uint8_t low, uint8_t high) {
    cycles[0].low = low;
    cycles[0].high = high;
}

}  // namespace

int16_t logb2(int16_t n) {
    int16_t k = 0;
    // Rounds down: 5 goes to 2, then 1, giving 2. Anything below 2 gives 0.
    while (n > 1) {
        n = int16_t(n / 2);
        ++k;
    }
    return k;
}

int16_t MapX(int16_t x) { return x; }

void Tecmar(int16_t flag) { haveTec = flag; }

void mfreedos(uint16_t* seg) {
    // Zeroing the caller's segment afterwards makes a second call harmless.
    if (*seg != 0) freedos(*seg);
    *seg = 0;
}

int16_t DosMem(int16_t mode) {
    const uint16_t kb = MEMSIZE();
    switch (kb) {
    case 368: case 384: MAXSEG = 0x57F0; break;
    case 496: case 512: MAXSEG = 0x77F0; break;
    case 624: case 640: MAXSEG = 0x97F0; break;
    case 752: case 768: MAXSEG = 0xB7F0; break;
    // A KB is 64 paragraphs. The listed pairs share the limit this formula gives for the larger
    // size: 640 * 64 - 0x810 = 0x97F0, used for 624 as well.
    default: MAXSEG = uint16_t(kb * 64 - 0x810); break;
    }
    maxpps = MEMAVAIL();
    // At least one free block of 0x1000 paragraphs, 64 KB, is required.
    if (maxpps < 0x1000 || kb < 300) {
        DosPrintf(" Memory available = %xH paragraphs\n", maxpps);
        return -1;
    }
    if (mode != 9) return 0;

    // Keep DOS from ever handing out the paragraphs from MAXSEG up, where the
    // Tandy keeps its video memory: fill memory up to MAXSEG, take and hold
    // everything above it, then give the part below back.
    uint16_t got = 0;
    uint16_t below = 0;
    // Asking for everything yields the largest block; its segment shows where free memory starts.
    const uint16_t whole = ALLOCSOME(0xFFFF, &got);
    bool ok = whole != 0;
    if (ok) ok = freedos(whole) == 0;
    // If the block starts at whole again, its length brings its end to MAXSEG: from 0x2000 up to
    // 0x97F0 takes 0x77F0 paragraphs. The next request can then take what lies above.
    if (ok) ok = (below = ALLOCSOME(uint16_t(MAXSEG - whole), &got)) != 0;  // ends at MAXSEG
    if (ok) ok = ALLOCSOME(0xFFFF, &got) != 0;  // held for the rest of the run
    if (ok) ok = freedos(below) == 0;
    if (!ok) {
        DosPrintf("\nMemory allocation error\n");
        return -1;
    }
    return 0;
}

int16_t AllocScrMem(int16_t type) {
    // The board's memory sits at A000-BFFF, or at C000-DFFF with /u.
    const bool high = highMem && haveTec;
    // Set on every call, whatever the type, so both records follow the current highMem and
    // haveTec.
    tec320Rec.scrseg = tec640Rec.scrseg = high ? 0xC000 : 0xA000;
    tec320Rec.hidseg = tec640Rec.hidseg = high ? 0xD000 : 0xB000;
    switch (type) {
    case 0:
        if (haveTec) {
            cgaRec.hidseg = high ? 0xC000 : 0xA000;  // the hidden picture lives on the board
            return 0;
        }
        // Requires 32 KB free although only 16 KB is taken next.
        if (MEMAVAIL() < 0x800) return -1;
        cgaRec.hidseg = ALLOCDOS(0x400);
        // A refused block would leave the hidden picture over the vector table.
        return cgaRec.hidseg != 0 ? 0 : -1;
    case 4:
        // 0x800 paragraphs are 32 KB, the four banks of 0x2000 bytes in tandyRec.
        tandyRec.hidseg = ALLOCDOS(0x800);
        return tandyRec.hidseg != 0 ? 0 : -1;
    default:
        return 0;
    }
}

void FreeScrMem(int16_t type) {
    // With haveTec set, cgaRec.hidseg is an address on the board and not a DOS block, so it must
    // not be freed. haveTec therefore has to keep its value between allocation and release.
    if (type == 0 && !haveTec) mfreedos(&cgaRec.hidseg);
    if (type == 4) mfreedos(&tandyRec.hidseg);
}

void FreeScreen() { FreeScrMem(memType[curGrMode]); }

// Call after SetModeRec, since HIDSEG and NHIGH are read here. hidbm starts as a copy of pcbm and
// then gets its own segment and row table. The shifts relate the mode to a 640 by 400 grid: 200
// rows give yShft 1, 348 rows give 0.
void UpdtCfg(int16_t depth) {
    curxpc = -1;
    GrInit(depth);
    hidbm = pcbm;
    hidbm.seg = HIDSEG;
    hidbm.ytab = kFixedRows;
    xShft = logb2(int16_t(640 / NWIDE > 1 ? 640 / NWIDE : 1));
    yShft = logb2(int16_t(400 / NHIGH));
}

void ChgGrMode(int16_t mode) {
    if (mode == curGrMode) return;
    if ((mode == 4 || mode == 5) && !haveTec) return;

    int16_t oldType = memType[curGrMode];
    int16_t newType = memType[mode];
    if (oldType != newType) {
        // The old block goes first so that its memory can serve the new request. If that fails,
        // the old type is allocated again and the old mode is set up afresh below, because its
        // segment may have changed. From mode 10 there is nothing to go back to.
        FreeScrMem(oldType);
        if (AllocScrMem(newType) != 0) {
            DispErr("Not enough memory to reconfig");
            AllocScrMem(oldType);
            if (curGrMode == 10) return;
            mode = curGrMode;
            newType = oldType;
        }
    }

    textRes = 1;
    switch (mode) {
    case 0:
    case 3:
        CgaSetup();
        // Must follow CgaSetup, which sets effNWIDE to 320.
        if (mode == 3) effNWIDE = 640;
        UpdtCfg(mode == 0 ? 1 : 0);
        grmode(mode == 0 ? 4 : 6);
        if (mode == 0) {
            // Colour 0 stays out of the cycle here; the two-colour modes have only 0 and 1 to
            // cycle.
            FirstCycleRange(1, 3);
        } else {
            FirstCycleRange(0, 1);
        }
        break;
    case 4:
        if (!haveTec) return;
        textRes = effRes = 2;
        effNWIDE = 320;
        SetModeRec(tec320Rec);
        UpdtCfg(2);
        grmode(9);
        LoadCrtcRow(tecRow4);
        setpal(0, 0);
        break;
    case 5:
        if (!haveTec) return;
        textRes = 2;
        effRes = 3;
        grmode(9);
        effNWIDE = 640;
        SetModeRec(tec640Rec);
        UpdtCfg(2);
        LoadCrtcRow(tecRow5);
        setpal(0, 0);
        break;
    case 6:
        effRes = 1;
        effNWIDE = 640;
        textRes = 0;
        SetModeRec(hercRec);
        UpdtCfg(0);
        grmode(6);
        HERCGFX();
        setpal(0, 0);
        FirstCycleRange(0, 1);
        break;
    case 9:
        textRes = effRes = 2;
        effNWIDE = 320;
        SetModeRec(tandyRec);
        UpdtCfg(2);
        T3RESET();
        grmode(9);
        break;
    default:
        return;
    }

    // A new memory type brings a block with unknown contents. Within one type, or after falling
    // back to the old mode, the hidden bitmap is left alone.
    if (oldType != newType) SetBitmap(&hidbm, 0);
    // Updated only once the set-up is done, because the fallback above needs the previous mode.
    curGrMode = mode;
    SetPallet();
    SetTextSize();
}

}  // namespace kalido
