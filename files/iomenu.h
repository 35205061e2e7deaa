// The file requester, the current picture and brush names, and loading and
// saving by name.
#pragma once

namespace kalido {

// Makes name the current picture name.
// TODO: only the name is kept so far; the requester and the file operations
// are still to come.
void SetCurName(const char* name);
const char* CurName();
// Opens or closes the file requester.
// TODO: the requester is still to come: does nothing yet.
void ToglIOMenu();

}  // namespace kalido
