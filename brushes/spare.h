// The spare page: a second picture that can be swapped with the current one.
#pragma once

namespace kalido {

// Exchanges the picture with the spare page.
// TODO: the spare page is still to come: does nothing yet.
void SwapSpare();
// Copies the picture onto the spare page.
// TODO: the spare page is still to come: does nothing yet.
void CopyToSpare();
// After a confirmation, drops the picture for the spare page.
// TODO: the spare page is still to come: does nothing yet.
void DeletePage();
// Releases the spare page's memory.
// TODO: the spare page is still to come: there is nothing to free yet.
void FreeSpare();

}  // namespace kalido
