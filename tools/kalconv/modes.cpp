/*
 * Looks up display modes in one constant table; results point into it and stay valid for the whole
 * run.
 */
#include "tools/kalconv/modes.h"

namespace kalconv {

namespace {

constexpr Mode kModes[] = {
    {'t', 9, "Tandy 320x200 16-colour mode", 16},
    {'c', 0, "CGA 320x200 4-colour mode", 4},
    {'b', 3, "CGA 640x200 2-colour mode", 2},
    {'h', 6, "Hercules 720x348 mode", 2},
    {'x', 4, "colour board 320x200 16-colour mode", 16},
    {'w', 5, "colour board 640x200 16-colour mode", 16},
};

}  // namespace

// Setting bit 0x20 folds 'T' (0x54) onto 't' (0x74), so one comparison serves both cases.
const Mode* ModeByLetter(char letter) {
    for (const Mode& m : kModes)
        if (m.letter == (letter | 0x20)) return &m;
    return nullptr;
}

const Mode& ModeForPlanes(int planes) {
    if (planes <= 1) return *ModeByLetter('b');
    if (planes == 2) return *ModeByLetter('c');
    return *ModeByLetter('t');
}

}  // namespace kalconv
