// Printing the picture: the printer panel that lists the descriptions and
// copies the chosen one to "my.lpt" in the printer folder, the page-setup
// requester and its settings, and the Print command.
#pragma once

#include <cstdint>

#include "files/iomenu.h"
#include "ui/menbox.h"

namespace kalido {

// Page-setup settings; all 0 at start, kept for the run.
extern int16_t protation;  // 0 portrait, 1 landscape
extern int16_t prcenter;   // 0 left, 1 centre
extern int16_t colribbon;  // 0 black ribbon, 1 colour ribbon
extern int16_t printerNo;  // BIOS printer: 0 LPT1, 1 LPT2

// The printer panel's fields: drive ("" = the current one), folder of the
// descriptions, and the name typed or picked (without ".LPT").
extern char prDrive[10];
extern char prDir[10];
extern char prName[64];

// Room for any name MakeMyName or SelectPr builds.
constexpr int16_t kPrPathLen = 96;

// The printer panel, at the left edge like the file requester, listing the
// descriptions of the printer folder.
extern MenuBox prmbox;
extern NameList prNames;  // its list
extern int16_t prWidth;  // what the open panel takes from the paint area

// At start-up: the panel closed, as high as the screen, the drive the
// current one.
void PrMenuInit();
// Opens the panel (unless another side panel is open), or closes it.
void ToglPrMenu();
// While the panel is open: the list of descriptions made again and shown.
void UpdtPrMenu(MenuItem* = nullptr);
// The list shown again.
void PaintPrMen();
// The page-setup requester: orientation, position, ribbon and port, kept
// unless it is cancelled.
void PageSetup();
extern MenuBox psbox;  // its box
// An option list's callback: the picked entry lit.
void SetPrOption(MIMarquee* list, int16_t entry, int16_t code, int16_t x, int16_t y);

// buf (kPrPathLen bytes) = drive + folder, cut after its last ":" or "\",
// + "my.lpt". 1, or 0 after a message when the drive is a floppy the
// machine does not have.
int16_t MakeMyName(char* buf);
// Copies the description named in the panel to "my.lpt": 1, or 0 after a
// message. A description that cannot be read leaves the chosen printer as
// it was.
int16_t SelectPr();
// Prints the picture on the chosen printer with the page setup; a failure
// is shown on the message line.
void Print();

// The message for a result of the dump other than 0 (null for 0).
const char* PrResultText(uint16_t result);
// The picture's proportions in display mode `mode`.
void PrLogicalSize(int16_t mode, int16_t* w, int16_t* h);
// Fills the colour numbers of the pixel values in the modes whose
// palette is fixed (CGA and Hercules); the 16-colour modes keep theirs.
void PrSetColors(int16_t mode);

}  // namespace kalido
