// The keyboard commands of the paint views, the control panel and the menus.
#pragma once

#include <cstdint>

namespace kalido {

struct Window;
// The character procedure of every window without one of its own.
// TODO: stand-in until the keyboard commands exist: only Q (quit) so far.
void mainCproc(Window* w, int16_t ch, int16_t button);

}  // namespace kalido
