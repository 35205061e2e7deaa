/*
 * Fills fixed text buffers and runs prebuilt menu boxes modally over the screen. Confirm and
 * InfoMessage write the buffers their text items point at, then call MBShowTemp, and the answer
 * comes back in menuAcc. A flag for each of these two boxes keeps it from being opened again while
 * it is up.
 */
#include "ui/tmpmen.h"

#include <cstdio>

#include "shell/dosfuns.h"

namespace kalido {

const char yesStr[] = "Yes";
const char noStr[] = "No";
const char accStr[] = "Accept";
const char cncStr[] = "Cancel";
const char okStr[] = "OK";

int16_t msgBoxesOn = 0;

namespace {

// The lines shown; a confirmation's second line with its " ?" fits in 39.
char infoL1[80] = "", infoL2[80] = "";
char confL1[80] = "", confL2[40] = "";

// Each item names the one before it and the box takes the last, so a new item must be linked into
// this chain.
MIText quitText({4, 4, 232, 11}, "Save current changes?");
MIButton quitCancel({10, 32, 52, 11}, cncStr, Cancel, &quitText);
MIButton quitNo({120, 32, 20, 11}, noStr, Discard, &quitCancel);
MIButton quitYes({202, 32, 28, 11}, yesStr, Accept, &quitNo);

MIText confText1({4, 4, 232, 11}, confL1);
MIText confText2({6, 18, 232, 11}, confL2, &confText1);
MIButton confNo({20, 32, 20, 11}, noStr, Cancel, &confText2);
MIButton confYes({192, 32, 28, 11}, yesStr, Accept, &confNo);

MIText infoText1({4, 4, 232, 11}, infoL1);
MIText infoText2({6, 18, 232, 11}, infoL2, &infoText1);
MIButton infoOk({110, 32, 20, 11}, okStr, Accept, &infoText2);

// A notice raised while its own box is up (a failure while the screen
// beneath is put back) is only kept, not shown over itself.
bool infoUp = false, confUp = false;

}  // namespace

MenuBox quitbox({40, 40, 240, 48}, &quitYes);
MenuBox confbox({40, 40, 240, 48}, &confYes);
MenuBox infobox({40, 40, 240, 48}, &infoOk);

void Discard(MenuItem*) {
    menuAcc = -1;
    MBQuit();
}

int16_t Confirm(const char* first, const char* second) {
    if (!msgBoxesOn || confUp) return 0;
    std::snprintf(confL1, sizeof confL1, "%s", first ? first : "");
    // At most 37 characters of second are kept: with " ?" and the NUL they fill the 40 bytes, so
    // the question mark is never cut off.
    std::snprintf(confL2, sizeof confL2, "%.*s ?", int(sizeof confL2 - 3), second ? second : "");
    confUp = true;
    MBShowTemp(&confbox);
    confUp = false;
    return menuAcc;
}

void InfoMessage(const char* first, const char* second) {
    std::snprintf(infoL1, sizeof infoL1, "%s", first ? first : "");
    std::snprintf(infoL2, sizeof infoL2, "%s", second ? second : "");
    if (!msgBoxesOn || infoUp) return;
    infoUp = true;
    MBShowTemp(&infobox);
    infoUp = false;
}

const char* InfoLine(int16_t line) { return line == 0 ? infoL1 : infoL2; }

void WaitTicks(int16_t n) {
    const uint16_t t0 = rdtime();
    // The 16-bit difference survives a wrap of the count: from 65530 to 4 gives 10. An n of 0 or
    // less returns at once.
    while (int16_t(rdtime() - t0) < n) {
    }
}

}  // namespace kalido
