#include "paint/chproc.h"

#include "ui/window.h"

namespace kalido {

void mainCproc(Window*, int16_t ch, int16_t) {
    if (ch == 'Q' || ch == 'q') WStop();
}

}  // namespace kalido
