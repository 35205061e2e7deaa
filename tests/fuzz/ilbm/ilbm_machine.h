// A display mode entered the way start-up enters it, on the current
// machine, with the program's pens, palette, colour ranges and messages
// back at their starting values whatever ran before. Shared by the file
// tests, benchmarks and the fuzzer.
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
#include "tests/unit/paint/paint_boot.h"
#include "ui/text.h"

namespace kalido::files_test {

// Display mode `code` on a fresh machine, with a cleared picture; false if
// it could not be had.
inline bool StartMode(int16_t code) {
    painttest::ForgetPaintState();
    MAXSEG = 0xFFFF;
    curGrMode = 10;
    haveTec = (code == 4 || code == 5) ? 1 : 0;
    highMem = 0;
    LGRES = -1;
    datseg = dataseg();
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
