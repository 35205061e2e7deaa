// The settings requesters: fill type, grid, symmetry, and the available
// memory notice.
#pragma once

namespace kalido {

// Lets the user choose the fill type and the dither.
// TODO: the requesters are still to come: does nothing yet.
void DoFillReq();
// Shows how much memory is left.
// TODO: the requesters are still to come: does nothing yet.
void DispAvailMem();

}  // namespace kalido
