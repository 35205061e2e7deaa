// Notices and confirmations: the two-line notice every message ends in,
// the yes/no question, the quit question, and the tick wait of the
// requesters. All are menu boxes shown modally over the screen.
#pragma once

#include <cstdint>

#include "ui/menbox.h"

namespace kalido {

// Button labels, shared with the settings requesters.
extern const char yesStr[], noStr[], accStr[], cncStr[], okStr[];

// "Save current changes?" with "Cancel" (0), "No" (-1) and "Yes" (1).
extern MenuBox quitbox;
// Two lines with "No" (0) and "Yes" (1).
extern MenuBox confbox;
// Two lines with "OK".
extern MenuBox infobox;

// 1 while notices and confirmations are shown: from when the windows are
// built until shut-down begins. At other times (no screen to show them
// on) a notice is only kept for InfoLine and a confirmation answers 0.
extern int16_t msgBoxesOn;

// menuAcc = -1 and the modal loop ends (the "No" of the quit question).
void Discard(MenuItem* = nullptr);
// Asks first / second followed by " ?"; 1 for Yes, 0 for No, -1 for a
// discard key. Callers act only on 1.
int16_t Confirm(const char* first, const char* second);
// Shows a two-line notice and waits until it is answered.
void InfoMessage(const char* first, const char* second);
// Line 0 or 1 of the last notice ("" before the first).
const char* InfoLine(int16_t line);
// Waits until the BIOS tick count has moved on by n ticks.
void WaitTicks(int16_t n);

}  // namespace kalido
