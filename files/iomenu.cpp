#include "files/iomenu.h"

#include <cstdio>
#include <cstring>

#include "brushes/brxform.h"
#include "files/picio.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "palette/cpalette.h"
#include "palette/tpalette.h"
#include "platform/machine.h"
#include "print/print.h"
#include "render/patfill.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "shell/main.h"
#include "ui/text.h"
#include "ui/tmpmen.h"

namespace kalido {

int16_t BrOrPic = 1;
char pathname1[10] = "";
char picDir[10] = "lores\\";
char picName[64] = "";
char brDrive[10] = "";
char brDir[10] = "brushes\\";
char brName[10] = "";
int16_t iomWidth = 0;

const uint16_t bgpat[10] = {0xC3C3, 0xAAAA, 0xC3C3, 0xA5A5, 0x7777, 0x7777, 0xA5A5, 0, 0, 0x7777};

namespace {

constexpr int16_t kSlot = 9;  // bytes of one name in the block
constexpr int16_t kBlockBytes = (kMaxNames + 1) * kSlot;
constexpr int16_t kRowPitch = 11;
constexpr int16_t kListTop = 96;  // the list's top, relative to the panel
constexpr int16_t kNoMoreFiles = 18, kPathNotFound = 3;

char picPath[24] = "";
char brPath[24] = "";

void DoBrPic(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);
void PickName(MIMarquee* item, int16_t i, int16_t code, int16_t x, int16_t y);
void ScrollNames(MIScroll* item, int16_t upper);

const char* const kKinds[] = {"Brush", "Pict"};

// In painting order; the fields point at the buffers of the kind shown.
MIButton titleItem({0, 0, 88, 11}, " File I/O", nullptr);
MIString driveItem({3, 13, 82, 11}, pathname1, 10, UpdtIOMenu, &titleItem);
MIString dirItem({3, 25, 82, 11}, picDir, 10, UpdtIOMenu, &driveItem);
MIString nameItem({6, 37, 72, 11}, picName, 9, nullptr, &dirItem);
MIMarquee kindItem({1, 50, 84, 11}, kKinds, 2, 0, 42, 1, DoBrPic, &nameItem);
MIImage backItem({0, 64, 88, 33}, PaintBackdrop, nullptr, 0, &kindItem);
MIButton loadItem({4, 68, 36, 11}, "Load", Load, &backItem);
MIButton saveItem({46, 68, 36, 11}, "Save", BPSave, &loadItem);
MIButton delItem({4, 82, 28, 11}, "Del", DelFile, &saveItem);
MIButton doneItem({38, 82, 44, 11}, "Done!", [](MenuItem*) { ToglIOMenu(); }, &delItem);
MIMarquee filesItem({0, 96, 72, 94}, ioNames.names, 8, 1, 0, 0, PickName, &doneItem);
MIScroll scrollItem({72, 96, 16, 89}, ScrollNames, &filesItem);

// The hourglass in place of the pointer while a file is read, written or
// searched for, and the pointer back.
void Busy() {
    CursOff();
    BusyOn();
}
void NotBusy() {
    CursOff();
    BusyOff();
}

void PointFields() {
    kindItem.sel = BrOrPic ? 1 : 0;
    if (BrOrPic) {
        driveItem.text = pathname1;
        dirItem.text = picDir;
        nameItem.text = picName;
    } else {
        driveItem.text = brDrive;
        dirItem.text = brDir;
        nameItem.text = brName;
    }
}

// The current kind's files in the list.
void ListFiles() {
    char pattern[kIoPathLen];
    std::snprintf(pattern, sizeof pattern, "%s*%s", nowPath(), nowExt());
    if (!OneDriveChk(pattern)) return;
    NLBuild(&ioNames, pattern);
}

void DoBrPic(MIMarquee* item, int16_t i, int16_t code, int16_t, int16_t) {
    if (code != evPick || i < 0) return;
    MarOn(item, i);
    BrOrPic = i;
    PointFields();
    MBPaintItem(&driveItem);
    MBPaintItem(&dirItem);
    MBPaintItem(&nameItem);
    UpdtIOMenu();
}

void PickName(MIMarquee*, int16_t i, int16_t code, int16_t, int16_t) {
    NLPick(&ioNames, i, code, nowName(), BrOrPic ? int16_t(sizeof picName) : int16_t(sizeof brName),
           &nameItem);
}

void ScrollNames(MIScroll*, int16_t upper) { NLScroll(&ioNames, upper); }

void IOPaint(Window* w, const Box* area) {
    PalPanelFit(&iombox);
    NLFit(&ioNames, &iombox);
    MBPaint(w, area);
}

bool Exists(const char* name) {
    const int16_t h = OPENDOS(name, 0);
    if (h < 0) return false;
    CLOSEDOS(h);
    return true;
}

// The name as the list shows it, when a file of that name would be listed:
// cut at its dot, and only when the extension was added to it.
bool ListedForm(const char* name, const char* full, char* out) {
    if (std::strlen(name) >= kSlot || std::strchr(name, '.')) return false;
    const size_t n = std::strlen(full), e = std::strlen(nowExt());
    if (n < e || std::strcmp(full + n - e, nowExt()) != 0) return false;
    std::snprintf(out, kSlot, "%s", name);
    return true;
}

bool NLHas(const NameList* nl, const char* name) {
    for (int16_t i = 0; i < nl->n; ++i)
        if (std::strcmp(nl->names[i], name) == 0) return true;
    return false;
}

// DOS find-first and find-next of normal files: 0 and the name found in
// buf (14 bytes), or the DOS error.
int16_t findfirst(const char* pattern, char* buf) {
    const uint16_t len = uint16_t(std::strlen(pattern) + 1);
    const uint16_t off = platform::NearAlloc(len);
    if (!off) return 8;  // insufficient memory
    std::memcpy(platform::MemPtr(dataseg(), off), pattern, len);
    const uint16_t err = DOSFUN(0x4E, off, 0);
    platform::NearFree(off);
    if (!err) GETFNAME(buf);
    return int16_t(err);
}

int16_t findnext(char* buf) {
    const uint16_t err = DOSFUN(0x4F, 0, 0);
    if (!err) GETFNAME(buf);
    return int16_t(err);
}

}  // namespace

MenuBox iombox({0, 11, 88, 200}, &scrollItem, nullptr, IOPaint);
NameList ioNames{0, {}, 0, 0, 0, &filesItem, &scrollItem};

// --- the lists of the side panels

int16_t NLOpen(NameList* nl) {
    if (!nl->block) nl->block = platform::NearAlloc(kBlockBytes);
    nl->n = nl->first = 0;
    nl->names[0] = nullptr;
    return nl->block != 0;
}

void NLClose(NameList* nl) {
    if (nl->block) platform::NearFree(nl->block);
    nl->block = 0;
    nl->n = nl->first = 0;
    nl->names[0] = nullptr;
}

void NLFit(NameList* nl, const MenuBox* mb) {
    // As many rows as the screen height gives, fewer when the panel's top
    // is low enough for the last one to fall off the screen.
    int16_t rows = int16_t((NHIGH - 106) / kRowPitch);
    while (rows > 0 && mb->box.y + kListTop + kRowPitch * rows + 1 > NHIGH) --rows;
    if (rows < 0) rows = 0;
    nl->shown = rows;
    nl->list->n = rows;
    nl->list->box.h = int16_t(kRowPitch * rows + 1);
    int16_t arrows = int16_t(NHIGH - 111);
    if (mb->box.y + kListTop + arrows > NHIGH) arrows = int16_t(NHIGH - mb->box.y - kListTop);
    nl->scroll->box.h = arrows;
    const int16_t last = int16_t(nl->n > rows ? nl->n - rows : 0);
    if (nl->first > last) nl->first = last;
    nl->list->strs = nl->names + nl->first;
}

void NLBuild(NameList* nl, const char* pattern) {
    nl->first = 0;
    nl->n = 0;
    nl->names[0] = nullptr;
    nl->list->strs = nl->names;
    if (!nl->block) return;
    Busy();
    char found[14] = "";
    int16_t err = findfirst(pattern, found);
    while (!err) {
        char* slot = reinterpret_cast<char*>(platform::MemPtr(dataseg(), uint16_t(nl->block + kSlot * nl->n)));
        int16_t k = 0;
        while (k < kSlot - 1 && k < 13 && found[k] && found[k] != '.') {
            slot[k] = found[k];
            ++k;
        }
        slot[k] = 0;
        nl->names[nl->n++] = slot;
        if (nl->n >= kMaxNames) break;
        err = findnext(found);
    }
    nl->names[nl->n] = nullptr;
    NotBusy();
    if (err && err != kNoMoreFiles && err != kPathNotFound) DispDosErr(err);
}

void NLPaint(NameList* nl) {
    nl->list->strs = nl->names + nl->first;
    MBPaintItem(nl->list);
}

void NLScroll(NameList* nl, int16_t upper) {
    if (upper) {
        if (nl->first > 0) --nl->first;
    } else if (nl->first < nl->n - nl->shown) {
        ++nl->first;
    }
    NLPaint(nl);
}

void NLPick(NameList* nl, int16_t i, int16_t code, char* dest, int16_t size, MenuItem* field) {
    if (code == evPick) {
        MarOn(nl->list, i);
        return;
    }
    if (code != evUp) return;
    if (i >= 0 && nl->first + i < nl->n) {
        std::snprintf(dest, size_t(size), "%s", nl->names[nl->first + i]);
        MBPaintItem(field);
    }
    MarOff(nl->list);
}

void NLAppend(NameList* nl, const char* name) {
    if (!nl->block || nl->n >= kMaxNames || NLHas(nl, name)) return;
    char* slot = reinterpret_cast<char*>(platform::MemPtr(dataseg(), uint16_t(nl->block + kSlot * nl->n)));
    std::snprintf(slot, kSlot, "%s", name);
    nl->names[nl->n++] = slot;
    nl->names[nl->n] = nullptr;
}

bool SidePanelOpen() {
    return palMbox.showing || cpalMbox.showing || iombox.showing || prmbox.showing;
}

void ToglListPanel(MenuBox* mb, NameList* nl, int16_t* width, void (*list)()) {
    if (mb->showing) {
        PalPanelClose(mb, *width);
        NLClose(nl);
        return;
    }
    if (SidePanelOpen()) return;
    SaveForUndo();
    // Without room for the names there is no knowing which files a save
    // would write over: the panel stays shut.
    if (!NLOpen(nl)) {
        DispErr("Out of memory");
        return;
    }
    mb->box.y = mainBox.y;
    NLFit(nl, mb);
    list();
    *width = PalPanelOpen(mb);
}

int16_t ListPanelInit(MenuBox* mb) {
    mb->box.h = NHIGH;
    mb->showing = 0;
    return MapX(88);
}

void CurDrive(char* buf) {
    buf[0] = char('A' + (DOSFUN(0x19, 0, 0) & 0xFF));
    buf[1] = ':';
    buf[2] = 0;
}

void PaintBackdrop(MenuItem* item) {
    Box b;
    MakeMIBox(&b, item);
    const int16_t fill = fillType;
    SetFillType(0);
    CursOff();
    PushGrDest(&pcbm, &b);
    TempMode(0, 0);
    SetWPat(int16_t(bgpat[curGrMode >= 0 && curGrMode < 10 ? curGrMode : 0]));
    FillBox(&b);
    SetColor(0);
    FrameBox(&b, 1);
    RestoreMode();
    PopGrDest();
    CursOn();
    SetFillType(fill);
}

// --- the file requester

void IOMenuInit() {
    iomWidth = ListPanelInit(&iombox);
    char drive[3];
    CurDrive(drive);
    // A picture named on the command line with its drive keeps it.
    if (!std::strchr(picDir, ':')) std::snprintf(pathname1, sizeof pathname1, "%s", drive);
    std::snprintf(brDrive, sizeof brDrive, "%s", drive);
}

void ToglIOMenu() {
    PointFields();
    ToglListPanel(&iombox, &ioNames, &iomWidth, ListFiles);
}

void IOMenuForPicture() {
    if (!iombox.showing) {
        BrOrPic = 1;
        ToglIOMenu();
    } else if (!BrOrPic) {
        DoBrPic(&kindItem, 1, evPick, 0, 0);
    }
}

const char* nowExt() {
    // Brushes of every depth are ILBM files alike.
    static const char* const brExt[3] = {".LBM", ".LBM", ".LBM"};
    if (BrOrPic) return ".LBM";
    const int16_t depth = LGRES >= 0 && LGRES < 3 ? LGRES : 0;
    return brExt[depth];
}

char* nowName() { return BrOrPic ? picName : brName; }

const char* nowPath() {
    if (BrOrPic) {
        std::snprintf(picPath, sizeof picPath, "%.9s%.9s", pathname1, picDir);
        return picPath;
    }
    return BrushPath();
}

const char* BrushPath() {
    std::snprintf(brPath, sizeof brPath, "%.9s%.9s", brDrive, brDir);
    return brPath;
}

int16_t MakeName(char* buf) {
    const char* name = nowName();
    if (!name[0]) {
        DispErr(" Must specify file name.");
        return 0;
    }
    std::snprintf(buf, kIoPathLen, "%s%.63s", nowPath(), name);
    if (!OneDriveChk(buf)) return 0;
    // A dot anywhere, the folder included, is taken for an extension.
    if (!std::strchr(buf, '.')) std::strncat(buf, nowExt(), size_t(kIoPathLen) - std::strlen(buf) - 1);
    return 1;
}

void Load(MenuItem*) {
    char name[kIoPathLen];
    if (!MakeName(name)) return;
    SaveForUndo();
    // A load takes the place of the picture for good: unsaved work (the
    // last stroke committed just now included) is not thrown away without
    // asking.
    if (BrOrPic && dirty && iombox.showing &&
        Confirm("The changes are not saved:", "load anyway") != 1)
        return;
    Busy();
    if (BrOrPic) {
        if (getbm(name, mainGr.bm)) {
            // At start-up the refresh paints over the pointer's place.
            if (!iombox.showing) CursUnShow();
            MWGrRefr(&mainGr);
            RecChAll();
            NotDirty();
            SetHostLabel(picName);
        } else {
            pauseFlag = 0;
        }
    } else if (GetBMOB(name, &curbr)) {
        UserBr();
        AlignBM(curbr.image, 0, compcolw(curbr.image->xpcol));
        BMFixEdge(curbr.image, curbr.image->xpcol);
        PatFromBrush();
        ClearBrXform();
        // Held by its middle, as a brush picked up from the picture is.
        FixBrHandle();
    }
    FixMag();
    NotBusy();
}

void BPSave(MenuItem*) {
    char name[kIoPathLen];
    if (!MakeName(name)) return;
    if (!BrOrPic && !BrushDefined()) {
        DispErr("No brush to save");
        return;
    }
    // Also a file the list does not show (beyond its 80 names, or put there
    // since it was made) is asked for before it is written over.
    if ((!NewName(nowName()) || Exists(name)) && !OkOverWt(name)) return;
    Busy();
    SaveForUndo();
    const int16_t saved = BrOrPic ? savebm(name, mainGr.bm) : SaveBMOB(name, &curbr);
    if (saved) {
        char listed[kSlot];
        if (iombox.showing && ListedForm(nowName(), name, listed)) {
            NLAppend(&ioNames, listed);
            PaintIOMen();
        }
        // Only the picture's own save keeps its changes: a brush saved is
        // no reason to quit without asking.
        if (BrOrPic) {
            NotDirty();
            SetHostLabel(picName);
        }
    }
    NotBusy();
}

void DelFile(MenuItem*) {
    char name[kIoPathLen];
    if (!MakeName(name)) return;
    if (!OkDelete(name)) return;
    Busy();
    const int16_t r = DELDOS(name);
    UpdtIOMenu();
    nowName()[0] = 0;
    MBPaintItem(&nameItem);
    NotBusy();
    if (r < 0) DispDosErr(int16_t(-r));
}

void SetCurName(const char* path) {
    pathname1[0] = 0;
    size_t cut = 0;
    const size_t len = std::strlen(path);
    for (size_t i = 0; i < len; ++i)
        if (path[i] == ':' || path[i] == '\\' || path[i] == '/') cut = i + 1;
    if (cut < sizeof picDir && len - cut < sizeof picName) {
        std::snprintf(picDir, sizeof picDir, "%.*s", int(cut), path);
        std::snprintf(picName, sizeof picName, "%s", path + cut);
    } else {
        picDir[0] = 0;
        std::snprintf(picName, sizeof picName, "%s", path);
    }
}

void UpdtIOMenu(MenuItem*) {
    if (!iombox.showing) return;
    ListFiles();
    PaintIOMen();
}

void PaintIOMen() { NLPaint(&ioNames); }

bool NewName(const char* name) { return !NLHas(&ioNames, name); }

bool OkDelete(const char* path) { return Confirm("Do you want to Delete", path) == 1; }

bool OkOverWt(const char* path) { return Confirm("Do you want to Over-Write", path) == 1; }

bool OneDriveChk(const char* path) {
    if ((path[0] == 'B' || path[0] == 'b') && path[1] == ':' && EQPTCONFIG() == 1) {
        DispErr("Floppy drive B: doesn't exist?");
        return false;
    }
    return true;
}

}  // namespace kalido
