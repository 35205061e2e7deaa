// The file requester, the current picture and brush names, and loading and
// saving by name.
#pragma once

#include <cstdint>

namespace kalido {

// What the file requester lists and loads: 1 pictures, 0 brushes.
extern int16_t BrOrPic;

// Makes name the current picture name.
// TODO: only the name is kept so far; the requester and the file operations
// are still to come.
void SetCurName(const char* name);
const char* CurName();
// Opens or closes the file requester.
// TODO: the requester is still to come: does nothing yet.
void ToglIOMenu();

}  // namespace kalido
