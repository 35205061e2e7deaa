#include "ui/ctrpan.h"

#include "graphics/cgraph.h"
#include "paint/curbrush.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "palette/ccycle.h"
#include "shell/gconfig.h"

namespace kalido {

namespace {

// Colour words, index 0 first; each nibble, lowest first, is one of the four
// pattern rows.
const uint16_t kFourColour[24] = {0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0101, 0x0202, 0x0303, 0x5454,
                                  0x5656, 0x5757, 0xA8A8, 0xA9A9, 0xABAB, 0xFCFC, 0xFDFD, 0xFEFE,
                                  0x1414, 0x2828, 0x3C3C, 0x6969, 0x7D7D, 0xBEBE, 0x9393, 0xFF00};
const uint16_t kTwoColour[24] = {0x0000, 0xFFFF, 0x0001, 0x7FFF, 0x1040, 0xEFBF, 0x50A0, 0xAF5F,
                                 0x5A5A, 0xC3C3, 0xAAAA, 0xF0F0, 0x1111, 0x7777, 0xCC33, 0xAA55,
                                 0x1248, 0x5D1F, 0x9669, 0xC471, 0x0660, 0xF99F, 0xCCCC, 0xFF00};
const uint16_t kSixteenColour[16] = {0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777,
                                     0x8888, 0x9999, 0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD, 0xEEEE, 0xFFFF};

const uint16_t* const palList[10] = {kFourColour,    kSixteenColour, kFourColour,    kTwoColour,
                                     kSixteenColour, kSixteenColour, kTwoColour,     nullptr,
                                     nullptr,        kSixteenColour};
const int16_t palSizes[10] = {24, 16, 24, 24, 16, 16, 16, 16, 16, 16};

}  // namespace

const uint16_t* pallet = kSixteenColour;
int16_t palsize = 16;
int16_t cpfgcol = -1, cpbgcol = 0;
int16_t cpShowing = 0;

namespace {
int16_t activity = 0;
}  // namespace

void SetPallet() {
    if (curGrMode < 0 || curGrMode > 9 || !palList[curGrMode]) return;
    pallet = palList[curGrMode];
    palsize = palSizes[curGrMode];
}

void CPChgPen(int16_t p) {
    if (p != -1 && (p == 0x2001 || (p & 0x0FFF) == 0)) p = 0;
    if (p != -1 && (curIMode == 0 || (lastPermMode < kNumModes &&
                                      (imodes[lastPermMode].flags & IM_FILLED)))) {
        NewIMode(1);
    }
    SelPen(p);
}

void CPChgCol(int16_t i) {
    if (i == cpfgcol || i < 0 || i >= palsize) return;
    SetFGCol(i);
    cpfgcol = i;
    SetCycPaint();
}

void CPChgBG(int16_t i) {
    if (i < 0 || i >= nColors) return;
    cpbgcol = i;
    SetBGCol(i);
}

void CPChgAct(int16_t a) { activity = a; }

void CPInvAct(int16_t) {}

void TogGrMenu() {}

void ShowCtrPan(int16_t on) {
    if ((on != 0) != (cpShowing != 0)) TogGrMenu();
}

}  // namespace kalido
