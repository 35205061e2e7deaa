// The settings requesters: fill type, grid, symmetry, the About box and
// the available memory notice.
#pragma once

namespace kalido {

// Lets the user choose the fill type and the dither.
// TODO: the requesters are still to come: does nothing yet.
void DoFillReq();
// Shows how much memory is left.
// TODO: the requesters are still to come: does nothing yet.
void DispAvailMem();
// Lets the user choose the order of symmetry and mirroring.
// TODO: the requesters are still to come: does nothing yet.
void DoSymReq();
// Lets the user choose the grid spacing.
// TODO: the requesters are still to come: does nothing yet.
void DoGridRequest();
// Shows the program's name, version and credits.
// TODO: the requesters are still to come: does nothing yet.
void About();

}  // namespace kalido
