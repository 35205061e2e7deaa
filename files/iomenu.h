// The file requester: a panel at the left edge of the screen that lists the
// pictures or the brushes of one folder, takes a drive, a folder and a name
// typed or picked from the list, and loads, saves or deletes that file
// while the user goes on painting beside it. Also what the printer panel
// shares with it: the list of names found in a folder, its scrolling and
// picking, the panels' backdrop and the check for a second floppy drive.
#pragma once

#include <cstdint>

#include "ui/menbox.h"

namespace kalido {

// The kind of file the requester serves: 1 pictures, 0 brushes.
extern int16_t BrOrPic;
// The drive, folder and name of each kind, as the fields show them.
extern char pathname1[10];  // drive of the pictures
extern char picDir[10];
extern char picName[64];
extern char brDrive[10];
extern char brDir[10];
extern char brName[10];

extern MenuBox iombox;
extern int16_t iomWidth;  // what the open requester takes from the paint area

// The backdrop pattern behind the panels' buttons, by display mode.
extern const uint16_t bgpat[10];

// Room for any full name MakeName builds.
constexpr int16_t kIoPathLen = 96;

// The names a side panel lists: at most kMaxNames of one folder, in the
// order DOS finds them, each cut at its first ".", kept in a block of the
// near heap while the panel is open.
constexpr int16_t kMaxNames = 80;
struct NameList {
    uint16_t block = 0;                       // the block's near offset; 0 while closed
    const char* names[kMaxNames + 1] = {};    // into the block, ended by a null
    int16_t n = 0;                            // names listed
    int16_t first = 0;                        // the first one shown
    int16_t shown = 0;                        // rows the list shows
    MIMarquee* list = nullptr;                // the panel's list item
    MIScroll* scroll = nullptr;               // and its arrows
};
extern NameList ioNames;  // the file requester's

// At start-up: the requester closed, as high as the screen, both drives the
// current one.
void IOMenuInit();
// Opens the requester (unless another side panel is open), or closes it.
void ToglIOMenu();
// Opens the requester on the pictures, or switches it to them: where the
// quit question's "Yes" leads.
void IOMenuForPicture();
// ".LBM": the extension of the current kind.
const char* nowExt();
// The name buffer of the current kind.
char* nowName();
// Drive and folder of the current kind.
const char* nowPath();
// Drive and folder of the brushes, whichever kind is current.
const char* BrushPath();
// buf (kIoPathLen bytes) = the full name of the current kind's file, with
// the extension added when the whole name has no dot. 1, or 0 after a
// message (no name, or drive B: on a machine with one floppy).
int16_t MakeName(char* buf);
// The requester's three actions on the named file.
void Load(MenuItem* = nullptr);
void BPSave(MenuItem* = nullptr);
void DelFile(MenuItem* = nullptr);
// A picture named on the command line: the drive emptied, the folder the
// path up to its last ":" or "\", the name the rest. A folder too long for
// its field leaves the whole path as the name.
void SetCurName(const char* path);
// While the requester is open: the list made again and shown.
void UpdtIOMenu(MenuItem* = nullptr);
// The list shown again.
void PaintIOMen();
// name is not in the requester's list (exact comparison).
bool NewName(const char* name);
// Confirmations naming the file; true for "Yes".
bool OkDelete(const char* path);
bool OkOverWt(const char* path);
// False, after "Floppy drive B: doesn't exist?", when path is on drive B:
// and the machine has one floppy drive.
bool OneDriveChk(const char* path);

// --- the lists of the side panels
// The block for the names: 1, or 0 when the near heap has no room.
int16_t NLOpen(NameList* nl);
void NLClose(NameList* nl);
// Rows and arrows sized to the screen below the panel's top.
void NLFit(NameList* nl, const MenuBox* mb);
// The names matching pattern; DOS errors other than "no more files" and
// "path not found" are shown.
void NLBuild(NameList* nl, const char* pattern);
// The rows from nl->first shown again.
void NLPaint(NameList* nl);
// One row up (upper) or down, stopping when the last name is in the last row.
void NLScroll(NameList* nl, int16_t upper);
// A list callback: the row under the pointer lit while the button is held;
// at the release over a row its name into dest (size bytes), field repainted.
void NLPick(NameList* nl, int16_t i, int16_t code, char* dest, int16_t size, MenuItem* field);
// Appends name unless the list is full or holds it already.
void NLAppend(NameList* nl, const char* name);
// A side panel holds the left edge: a palette editor, the file requester
// or the printer panel.
bool SidePanelOpen();
// A list panel as start-up leaves it: closed, as high as the screen; the
// width it will take from the paint area.
int16_t ListPanelInit(MenuBox* mb);
// The current drive as a letter and ":" into buf (3 bytes).
void CurDrive(char* buf);
// Opens the list panel mb (unless a side panel is open) with nl filled by
// list(), the paint area giving up *width; or closes it, giving it back.
void ToglListPanel(MenuBox* mb, NameList* nl, int16_t* width, void (*list)());
// The panels' image item behind their buttons: the mode's background
// pattern, framed.
void PaintBackdrop(MenuItem* item);

}  // namespace kalido
