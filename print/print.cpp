#include "print/print.h"

#include <cstdio>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/cursor.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "palette/palette.h"
#include "platform/machine.h"
#include "print/pcdmp.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/ctrpan.h"
#include "ui/pdmenu.h"
#include "ui/text.h"
#include "ui/tmpmen.h"

namespace kalido {

int16_t protation = 0;
int16_t prcenter = 0;
int16_t colribbon = 0;
int16_t printerNo = 0;

char prDrive[10] = "";
char prDir[10] = "printer\\";
char prName[64] = "";

namespace {

// buf = drive + folder up to its last ":" or "\", then tail.
void PrPath(char* buf, const char* tail) {
    char base[24];
    std::snprintf(base, sizeof base, "%.9s%.9s", prDrive, prDir);
    size_t cut = 0;
    for (size_t i = 0; base[i]; ++i) {
        if (base[i] == ':' || base[i] == '\\') cut = i + 1;
    }
    base[cut] = '\0';
    std::snprintf(buf, kPrPathLen, "%s%s", base, tail);
}

// A DOS-side buffer for one description, freed with its owner.
class NearBuf {
public:
    explicit NearBuf(uint16_t bytes) : off_(platform::NearAlloc(bytes)) {}
    ~NearBuf() {
        if (off_) platform::NearFree(off_);
    }
    NearBuf(const NearBuf&) = delete;
    NearBuf& operator=(const NearBuf&) = delete;
    uint16_t off() const { return off_; }

private:
    uint16_t off_;
};

}  // namespace

int16_t MakeMyName(char* buf) {
    // TODO: the one-floppy check of the file requester (drive B: on a
    // machine with one floppy drive) joins here once the requester exists.
    PrPath(buf, "my.lpt");
    return 1;
}

int16_t SelectPr() {
    if (!prName[0]) {
        DispErr(" Must specify file name.");
        return 0;
    }
    char tail[72];
    std::snprintf(tail, sizeof tail, "%.63s.LPT", prName);
    char source[kPrPathLen];
    PrPath(source, tail);
    const int16_t in = OPENDOS(source, 0);
    if (in < 0) {
        DispDosErr(int16_t(-in));
        return 0;
    }
    NearBuf buf(kPrDescBytes);
    if (!buf.off()) {
        CLOSEDOS(in);
        DispErr("Out of memory");
        return 0;
    }
    // The whole description is read before "my.lpt" is touched, so that a
    // file that is no description leaves the printer chosen before.
    const int32_t got = READDOS(in, platform::DataSeg(), buf.off(), kPrDescBytes);
    CLOSEDOS(in);
    if (got != kPrDescBytes) {
        InfoMessage("Error reading file:", source);
        return 0;
    }
    char dest[kPrPathLen];
    if (!MakeMyName(dest)) return 0;
    const int16_t out = CREATDOS(dest);
    if (out < 0) {
        DispDosErr(int16_t(-out));
        return 0;
    }
    const int32_t put = WRITEDOS(out, platform::DataSeg(), buf.off(), kPrDescBytes);
    CLOSEDOS(out);
    if (put != kPrDescBytes) {
        InfoMessage("File write error: Disk full", "or write protected?");
        return 0;
    }
    return 1;
}

const char* PrResultText(uint16_t result) {
    switch (result) {
    case 0: return nullptr;
    case 1:
    case prNoDesc: return "Printer not choosen";
    case prNoMemory: return "Out of memory";
    case prBadUnits: return "Bad units of measure";
    case prOffPrinter: return "Will print off the printer";
    case prTooSmall:
    case 7: return "Will print too small";
    case prBadDesc: return "Bad printer description";
    case prAborted: return "Aborted";
    default: break;
    }
    if (result & prOutOfPaper) return "Out of paper";
    if (result & 0x81) return "Ribbon or ink problem";
    if (result & prNotSelected) return "Printer not ready";
    if (result & (0x8000 | prTimeout)) return "Printer timed out";
    return "Printer problem";
}

void PrLogicalSize(int16_t mode, int16_t* w, int16_t* h) {
    switch (mode) {
    case 0:
    case 4:
    case 9: *w = 320, *h = 200; break;
    case 3:
    case 5: *w = 640, *h = 200; break;
    case 6: *w = 720, *h = 348; break;
    default: *w = NWIDE, *h = NHIGH; break;
    }
}

void PrSetColors(int16_t mode) {
    switch (mode) {
    case 0: {
        palette[0] = uint8_t(curBg);
        const uint8_t set1[3] = {7, 11, 15}, set0[3] = {5, 9, 13};
        for (int i = 0; i < 3; ++i) palette[i + 1] = curFg == 1 ? set1[i] : set0[i];
        break;
    }
    case 3:
    case 6:
        palette[0] = 0;
        palette[1] = 15;
        break;
    default: break;
    }
}

void Print() {
    char name[kPrPathLen];
    if (!MakeMyName(name)) return;
    PrRequest req;
    req.name = name;
    req.port = printerNo;
    req.ribbon = colribbon ? 2 : 1;
    PrLogicalSize(curGrMode, &req.logW, &req.logH);
    req.units = 1;
    req.width = 8.0f;
    req.left = 0.25f;
    req.flags = uint8_t((protation ? prLandscape : 0) + (prcenter ? prCentre : 0) + 4);
    PrSetColors(curGrMode);
    const PrRegion region{0, 0, NWIDE, NHIGH, palette};

    // The dump reads the screen: the picture alone, without the menu bar,
    // the panel or the pointer on it.
    SaveForUndo();
    const int16_t barWasUp = titleShowing, panelWasUp = cpShowing;
    PDRemove();
    if (panelWasUp) {
        TogGrMenu();
    } else if (barWasUp) {
        RepaintScreen();
    }
    CursOff();
    PushGrDest(&pcbm, &pcbm);
    PrDesc desc;
    const uint16_t result = grafprint(3, &req, &region, &desc);
    PopGrDest();
    CursOn();
    if (const char* text = PrResultText(result)) DispErr(text);
    if (barWasUp) PDDisp();
    if (panelWasUp) {
        TogGrMenu();
    } else if (barWasUp) {
        RepaintScreen();
    }
}

void ToglPrMenu() {}

void PageSetup() {}

}  // namespace kalido
