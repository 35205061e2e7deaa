// A display mode entered the way start-up enters it, on the current
// machine, with the program's palette, colour ranges and messages back at
// their starting values whatever ran before. Shared by the file tests and
// the file fuzzer.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/color.h"
#include "palette/ccycle.h"
#include "palette/palette.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/text.h"

namespace kalido::files_test {

// Display mode `code` on a fresh machine, with a cleared picture; false if
// it could not be had.
inline bool StartMode(int16_t code) {
    MAXSEG = 0xFFFF;
    curGrMode = 10;
    haveTec = (code == 4 || code == 5) ? 1 : 0;
    highMem = 0;
    LGRES = -1;
    datseg = dataseg();
    const ColorRange first{0, 2730, 1, 1, 14}, other{0, 2730, 0, 0, 0};
    for (int i = 0; i < 4; ++i) cycles[i] = i ? other : first;
    std::memset(palette, 0, sizeof palette);
    std::memset(IRGBPalette, 0, sizeof IRGBPalette);
    curFg = 1;
    curBg = 0;
    DispErr("");
    if (DosMem(code) != 0) return false;
    ChgGrMode(code);
    if (curGrMode != code) return false;
    SetBitmap(&hidbm, 0);
    return true;
}

}  // namespace kalido::files_test
