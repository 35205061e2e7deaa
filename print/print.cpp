/*
 * Lets the user pick a printer description and page options, then prints the whole picture through
 * the graphics dump. The choice travels through a file: SelectPr copies the chosen description to
 * my.lpt, and Print later hands that path to grafprint, which reads it again. The panel edits
 * prDrive and prDir in place, and PrPath builds the list pattern, the source path and the my.lpt
 * path from them. PageSetup changes the option globals that Print turns into a request.
 */
#include "print/print.h"

#include <cstdio>

#include "files/iomenu.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/cursor.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "palette/intr.h"
#include "palette/palette.h"
#include "palette/tpalette.h"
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
int16_t prWidth = 0;

namespace {

// buf = drive + folder up to its last ":" or "\", then tail.
void PrPath(char* buf, const char* tail) {
    // Two parts of at most 9 characters and the terminator need 19 bytes. What follows the last
    // separator is dropped, so "A:" with "printer\" gives "A:printer\", while "A:" with "printer"
    // gives just "A:". The caller's buffer must hold kPrPathLen bytes.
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
        // An offset of 0 means the allocation failed, so there is nothing to give back.
        if (off_) platform::NearFree(off_);
    }
    // A copy would free the same block twice.
    NearBuf(const NearBuf&) = delete;
    NearBuf& operator=(const NearBuf&) = delete;
    uint16_t off() const { return off_; }

private:
    uint16_t off_;
};

void PickPrinter(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);
void ScrollPrinters(MIScroll*, int16_t upper) { NLScroll(&prNames, upper); }

// In painting order.
MIButton titleItem({0, 0, 88, 11}, " Printer", nullptr);
// Each item points to the one before it, and prmbox holds only the last, scrollItem. A new item
// has to be linked into this chain or the panel never reaches it.
MIString driveItem({3, 13, 82, 11}, prDrive, 10, UpdtPrMenu, &titleItem);
MIString dirItem({3, 25, 82, 11}, prDir, 10, UpdtPrMenu, &driveItem);
MIString nameItem({6, 37, 72, 11}, prName, 9, nullptr, &dirItem);
MIImage backItem({0, 64, 88, 33}, PaintBackdrop, nullptr, 0, &nameItem);
MIButton selectItem({18, 68, 52, 11}, "Select", [](MenuItem*) { SelectPr(); }, &backItem);
MIButton doneItem({22, 82, 44, 11}, "Done!", [](MenuItem*) { ToglPrMenu(); }, &selectItem);
MIMarquee namesItem({0, 96, 72, 94}, prNames.names, 8, 1, 0, 0, PickPrinter, &doneItem);
MIScroll scrollItem({72, 96, 16, 89}, ScrollPrinters, &namesItem);

void PickPrinter(MIMarquee*, int16_t i, int16_t code, int16_t, int16_t) {
    NLPick(&prNames, i, code, prName, int16_t(sizeof prName), &nameItem);
}

// The descriptions of the printer folder in the list.
void ListPrinters() {
    char pattern[kPrPathLen];
    PrPath(pattern, "*.LPT");
    if (!OneDriveChk(pattern)) return;
    NLBuild(&prNames, pattern);
}

void PrPaint(Window* w, const Box* area) {
    PalPanelFit(&prmbox);
    NLFit(&prNames, &prmbox);
    MBPaint(w, area);
}

// --- the page-setup requester

const char* const kOrientations[] = {"Portrait", "Landscape"};
// The order of entries matters in these lists: index 0 or 1 is the very value PageSetup stores,
// and for the ports it becomes the BIOS printer number.
const char* const kPositions[] = {" Left", "Center"};
const char* const kRibbons[] = {"Black", "Color"};
const char* const kPorts[] = {"LPT1", "LPT2"};

MIButton psTitle({0, 0, 290, 11}, "        Printing Options", nullptr);
MIText psOrientLabel({10, 20, 100, 11}, "Orientation:", &psTitle);
MIText psPosLabel({10, 40, 80, 11}, "Position:", &psOrientLabel);
MIText psRibbonLabel({10, 60, 72, 11}, "Ribbon:", &psPosLabel);
MIText psPortLabel({10, 80, 72, 11}, "Printer:", &psRibbonLabel);
MIMarquee psOrient({130, 20, 75, 11}, kOrientations, 2, 0, 75, 0, SetPrOption, &psPortLabel);
MIMarquee psPos({130, 40, 72, 11}, kPositions, 2, 0, 54, 0, SetPrOption, &psOrient);
MIMarquee psRibbon({130, 60, 72, 11}, kRibbons, 2, 0, 45, 0, SetPrOption, &psPos);
MIMarquee psPort({130, 80, 72, 11}, kPorts, 2, 0, 36, 0, SetPrOption, &psRibbon);
MIButton psAccept({234, 100, 52, 11}, accStr, Accept, &psPort);
MIButton psCancel({4, 100, 52, 11}, cncStr, Cancel, &psAccept);

// A negative selection counts as the first entry.
int16_t Chosen(const MIMarquee& m) { return m.sel > 0 ? 1 : 0; }

}  // namespace

MenuBox prmbox({0, 11, 88, 200}, &scrollItem, nullptr, PrPaint);
MenuBox psbox({4, 30, 290, 116}, &psCancel);
NameList prNames{0, {}, 0, 0, 0, &namesItem, &scrollItem};

void PrMenuInit() {
    prWidth = ListPanelInit(&prmbox);
    CurDrive(prDrive);
}

void ToglPrMenu() {
    ToglListPanel(&prmbox, &prNames, &prWidth, ListPrinters);
}

void UpdtPrMenu(MenuItem*) {
    // The edit fields call this after a change; a hidden panel needs neither a new list nor
    // painting.
    if (!prmbox.showing) return;
    ListPrinters();
    PaintPrMen();
}

void PaintPrMen() { NLPaint(&prNames); }

// The globals are copied into the lists first and written back only if menuAcc is set, so
// cancelling leaves them as they were.
void PageSetup() {
    psOrient.sel = protation ? 1 : 0;
    psPos.sel = prcenter ? 1 : 0;
    psRibbon.sel = colribbon ? 1 : 0;
    psPort.sel = printerNo == 1 ? 1 : 0;
    MBShowTemp(&psbox);
    if (!menuAcc) return;
    protation = Chosen(psOrient);
    prcenter = Chosen(psPos);
    colribbon = Chosen(psRibbon);
    printerNo = Chosen(psPort);
}

void SetPrOption(MIMarquee* list, int16_t entry, int16_t code, int16_t, int16_t) {
    // Moves the mark in the list only; the option itself waits for PageSetup to see the requester
    // accepted.
    if (code == evPick && entry >= 0) MarOn(list, entry);
}

// SelectPr and Print both get the path here, so they agree on the file as long as drive and folder
// stay the same. buf is filled even when the result is 0.
int16_t MakeMyName(char* buf) {
    PrPath(buf, "my.lpt");
    return OneDriveChk(buf) ? 1 : 0;
}

int16_t SelectPr() {
    if (!prName[0]) {
        DispErr(" Must specify file name.");
        return 0;
    }
    char tail[72];
    // At most 63 characters, the 4 of ".LPT" and the terminator: 68 bytes.
    std::snprintf(tail, sizeof tail, "%.63s.LPT", prName);
    char source[kPrPathLen];
    PrPath(source, tail);
    const int16_t in = OPENDOS(source, 0);
    if (in < 0) {
        // A negative handle is the DOS error number with its sign turned.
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
    // Only the length is tested, and bytes past the first 142 are ignored. Whether the contents
    // make sense is decided by PrUsable when grafprint runs.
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
    // DOS reports a full disk as a short count, not as an error, so the count itself must be
    // compared.
    if (put != kPrDescBytes) {
        InfoMessage("File write error: Disk full", "or write protected?");
        return 0;
    }
    return 1;
}

const char* PrResultText(uint16_t result) {
    // Whole codes come before the bit tests: prAborted is 255 and would otherwise match the 0x81
    // mask below.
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
    // Several status bits can be set together, so the order picks the message. BIOS status 0x20
    // gives (0x20 ^ 0x10) & 0x39 = 0x30 in lptout, hence 0x3000: paper is reported, not "Printer
    // not ready".
    if (result & prOutOfPaper) return "Out of paper";
    if (result & 0x81) return "Ribbon or ink problem";
    if (result & prNotSelected) return "Printer not ready";
    if (result & (0x8000 | prTimeout)) return "Printer timed out";
    return "Printer problem";
}

// Only the ratio of the two numbers counts, since grafprint uses it to work out the missing
// height.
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
        // Colour 15 selects a dither row filled with code 7, which has no ink plane, so pixels of
        // value 1 stay bare paper; colour 0 prints solid black.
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
    // Height stays 0 and follows from the proportions: 320 x 200 gives 8 / 1.6 = 5 inches.
    // Landscape swaps the two afterwards, making 5 across and 8 down.
    req.width = 8.0f;
    // Replaced by a computed margin when prCentre is set.
    req.left = 0.25f;
    req.flags = uint8_t((protation ? prLandscape : 0) + (prcenter ? prCentre : 0) + 4);
    // Must precede grafprint, which looks up each pixel's colour in palette through the region.
    PrSetColors(curGrMode);
    const PrRegion region{0, 0, NWIDE, NHIGH, palette};

    // The menu bar and the control panel make way while the page prints;
    // what prints is the picture itself, all of it, whatever panels or
    // views cover it on the screen.
    SaveForUndo();
    // Noted before anything is hidden, because the end of the function restores only what was up.
    // No return may be added in between.
    const int16_t barWasUp = titleShowing, panelWasUp = cpShowing;
    PDRemove();
    if (panelWasUp) {
        TogGrMenu();
    } else if (barWasUp) {
        RepaintScreen();
    }
    // The dump clips the region to the current destination and reads its pixels from there, so the
    // picture has to be pushed before grafprint runs.
    PushGrDest(mainGr.bm, mainGr.bm);
    PrDesc desc;
    const uint16_t result = grafprint(3, &req, &region, &desc);
    PopGrDest();
    // A description on a drive without a disk raised a critical error; the
    // printer's own message stands for it, and the next file error is not its.
    GetCritErr();
    if (const char* text = PrResultText(result)) DispErr(text);
    if (barWasUp) PDDisp();
    if (panelWasUp) {
        TogGrMenu();
    } else if (barWasUp) {
        RepaintScreen();
    }
}

}  // namespace kalido
