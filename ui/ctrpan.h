// The control panel of pens, tools and colours.
#pragma once

namespace kalido {

// Loads the colour swatches of the current display mode.
// TODO: the panel and its colour tables are still to come; nothing yet.
void SetPallet();

}  // namespace kalido
