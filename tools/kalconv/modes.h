// The program's display modes as the converter names them: the letter of
// the program's own option, the mode's code and what the screen shows.
#pragma once

#include <cstdint>

namespace kalconv {

struct Mode {
    char letter;       // as in kalido's /t, /c, ...
    int16_t code;      // the program's display mode code
    const char* name;  // for messages
    int colours;       // pixel values the mode has
};

// The mode of a letter (either case), or null.
const Mode* ModeByLetter(char letter);
// The mode a picture of `planes` bit planes is read in when none is asked
// for: the shallowest that keeps all its planes, the 16-colour Tandy mode
// for more than two.
const Mode& ModeForPlanes(int planes);

}  // namespace kalconv
