/*
 * Turns one input into a display mode, a screen of pseudo-random pixels, a printer description
 * file and a print request, hands them to grafprint, and aborts on an unknown result, memory not
 * given back or a sheet of the wrong shape. The machine lives on from input to input and is booted
 * again only when the printer's name is to come from the other source. That is why each run sets
 * the screen globals and the paper limit anew and drains the keyboard at its end.
 */
#include "tests/fuzz/print/print_fuzz.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "graphics/cgraph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "print/pcdmp.h"
#include "shell/dosfuns.h"

namespace printfuzz {

namespace {

constexpr size_t kHeader = 32;

struct Mode {
    int16_t depth, wpl, rows;
    uint16_t seg, banksz;
    int16_t nbanks;
};
constexpr Mode kModes[4] = {{0, 40, 200, 0xB800, 0x2000, 2},
                            {1, 40, 200, 0xB800, 0x2000, 2},
                            {2, 80, 200, 0xB800, 0x2000, 4},
                            {0, 45, 348, 0xB000, 0x2000, 4}};

// A machine for the whole run, its drive C: a folder of its own, the
// printer's byte stream thrown away and its sheets checked.
struct World {
    World() {
        char pattern[] = "/tmp/kalido-print-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        root = pattern;
        std::filesystem::create_directories(root + "/printer");
        for (int qzlpt = 0; qzlpt < 2; ++qzlpt) {
            platform::Config c;
            c.root_dir = root;
            c.lpt_path[0] = "/dev/null";
            if (qzlpt) c.environment.emplace_back("QZLPT", "printer\\fuzz.lpt");
            configs[qzlpt] = c;
        }
    }
    ~World() {
        // The machine goes before the folder it uses as its drive. As a member it would otherwise
        // outlive this body.
        machine.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Boot(int qzlpt) {
        // Without this reset the assignment below would build the new machine while the old one
        // still existed.
        machine.reset();
        machine = std::make_unique<platform::Machine>(configs[qzlpt], nullptr);
        machine->printers().RenderPages(0, [](const platform::PrintedPage& p) {
            if (p.dpi <= 0 || int(p.rows.size()) != p.height) std::abort();
            // A row may be empty, but one that holds pixels has to span the full width of the
            // sheet.
            for (const auto& row : p.rows)
                if (!row.empty() && int(row.size()) != p.width) std::abort();
        });
        booted = qzlpt;
    }

    std::string root;
    platform::Config configs[2];
    std::unique_ptr<platform::Machine> machine;
    int booted = -1;
};

World& TheWorld() {
    static World w;
    return w;
}

// Ordinary bytes run from 0 to 252 and give 0 to 31.5: a 20 becomes 2.5. The top three stand for
// sizes that no sensible request has.
float Size(uint8_t b) {
    switch (b) {
    case 255: return std::nanf("");
    case 254: return INFINITY;
    case 253: return -1.5f;
    default: return float(b) / 8.0f;
    }
}

// Besides the plain codes, a result may be a set of flags in the high byte, drawn from the bits of
// 0x3900. By that last test 0x2900 passes and 0x0200 does not.
bool KnownResult(uint16_t r) {
    if (r <= kalido::prNoSize || r == kalido::prBadDesc || r == kalido::prAborted) return r != 1 && r != 7;
    return (r & 0x00FF) == 0 && (r & ~0x3900) == 0;
}

}  // namespace

int PrintFuzzOne(const uint8_t* data, size_t size) {
    uint8_t h[kHeader] = {};
    std::memcpy(h, data, size < kHeader ? size : kHeader);
    // An input of 32 bytes or fewer is all header, its absent bytes zero, and leaves the
    // description file empty.
    const uint8_t* desc = size > kHeader ? data + kHeader : data;
    const size_t descSize = size > kHeader ? size - kHeader : 0;

    World& w = TheWorld();
    const int qzlpt = h[0] >> 7;
    // booted starts at -1, so the first input boots whichever way its name is given.
    if (w.booted != qzlpt) w.Boot(qzlpt);
    {
        FILE* f = std::fopen((w.root + "/printer/fuzz.lpt").c_str(), "wb");
        if (!f || std::fwrite(desc, 1, descSize, f) != descSize || std::fclose(f) != 0) std::abort();
    }

    using namespace kalido;
    MAXSEG = 0xFFFF;
    const Mode& m = kModes[h[6] & 3];
    SCRWPL = m.wpl;
    NHIGH = m.rows;
    SCRSEG = m.seg;
    BANKSZ = m.banksz;
    NBANKS = m.nbanks;
    curxpc = -1;
    GrInit(m.depth);
    // The seed is the only source of the pixels, so an input that failed draws the same screen
    // when replayed. Bits 16 to 23 are taken because the lowest bits of such a generator repeat
    // after a few steps.
    uint32_t s = h[15] * 2654435761u + 1;
    uint8_t* screen = platform::MemPtr(m.seg, 0);
    for (uint32_t i = 0; i < uint32_t(m.nbanks) * m.banksz; ++i) {
        s = s * 1103515245u + 12345u;
        screen[i] = uint8_t(s >> 16);
    }

    platform::Printers& printers = w.machine->printers();
    // Paper for a few hundred thousand bytes at most, so that no print of
    // wide margins takes long.
    printers.SetFault(0, platform::PrinterFault::OutOfPaper, h[7] ? h[7] : 200000);
    static const uint8_t kKeys[4] = {0, platform::scan::Esc, platform::scan::Space, 0x1E};
    if (h[8] & 3) {
        w.machine->keyboard().HostKey({kKeys[h[8] & 3], true, false});
        w.machine->keyboard().HostKey({kKeys[h[8] & 3], false, false});
    }

    PrRequest req;
    // Both ways lead to the file written above: without a name here, the environment given to the
    // machine at boot names it.
    req.name = qzlpt ? nullptr : "printer\\fuzz.lpt";
    req.ribbon = (h[0] & 2) ? 2 : 1;
    req.flags = uint8_t((h[0] >> 2) & 3);
    req.units = uint8_t((h[0] >> 4) & 7);
    req.width = Size(h[1]);
    req.height = Size(h[2]);
    req.top = h[3];
    req.bottom = h[4];
    // The byte is read as signed: 0xFC is -4 and gives -1.0.
    req.left = float(int8_t(h[5])) / 4.0f;
    req.logW = int16_t(h[13] * 4);
    req.logH = int16_t(h[14] * 4);
    const PrRegion region{int16_t(int8_t(h[9])), int16_t(int8_t(h[10])), int16_t(h[11] * 4), int16_t(h[12] * 4),
                          &h[16]};
    PrDesc d;
    // Measured after the boot and GrInit, so that only what grafprint takes and keeps can make a
    // difference.
    const uint16_t before = MEMAVAIL();
    int16_t op = (h[0] & 1) ? 3 : 1;
    // Prints of many millions of dots are right but slow: only prepared.
    if (op == 3) {
        // The trial works on a copy, because grafprint fills in passes and bufSize and the real
        // request has to start fresh. 100 passes of 30000 bytes make 3000000, above the limit of
        // 2097152, and the print is then only prepared.
        PrRequest sizing = req;
        if (grafprint(1, &sizing, &region, &d) == 0 && uint32_t(sizing.passes) * sizing.bufSize > (1u << 21)) op = 1;
        if (MEMAVAIL() != before) std::abort();
    }
    const uint16_t result = grafprint(op, &req, &region, &d);
    if (!KnownResult(result)) {
        std::fprintf(stderr, "unknown result %#x\n", result);
        std::abort();
    }
    if (MEMAVAIL() != before || req.bufSeg != 0) {
        std::fprintf(stderr, "the band buffer was kept\n");
        std::abort();
    }
    printers.FinishPages();
    // Whatever key is left is not the next input's.
    while (kbhit()) getch();

    // The same bytes straight into a printer's paper side.
    platform::PageRenderer paper([](const platform::PrintedPage&) {});
    for (size_t i = 0; i < size; ++i) paper.Receive(data[i]);
    paper.Finish();
    return 0;
}

}  // namespace printfuzz
