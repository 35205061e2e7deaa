// Printing the picture: the page-setup settings, the chosen printer kept
// as "my.lpt" in the printer folder, and the Print command.
#pragma once

#include <cstdint>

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

// buf (kPrPathLen bytes) = drive + folder, cut after its last ":" or "\",
// + "my.lpt". 1, or 0 when the drive cannot be used.
int16_t MakeMyName(char* buf);
// Copies the description named in the panel to "my.lpt": 1, or 0 after a
// message. A description that cannot be read leaves the chosen printer as
// it was.
int16_t SelectPr();
// Prints the picture on the chosen printer with the page setup; a failure
// is shown on the message line.
void Print();
// Opens or closes the printer panel.
// TODO: the printer panel is still to come: does nothing yet.
void ToglPrMenu();
// The page-setup requester.
// TODO: the requester is still to come: does nothing yet.
void PageSetup();

// The message for a result of the dump other than 0 (null for 0).
const char* PrResultText(uint16_t result);
// The picture's proportions in display mode `mode`.
void PrLogicalSize(int16_t mode, int16_t* w, int16_t* h);
// Fills the colour numbers of the pixel values in the modes whose
// palette is fixed (CGA and Hercules); the 16-colour modes keep theirs.
void PrSetColors(int16_t mode);

}  // namespace kalido
