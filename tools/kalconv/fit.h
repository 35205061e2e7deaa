// A picture's colours fitted to a display mode with the program's own
// colour matching: every colour goes to the nearest of the colours the mode
// can show (its IRGB colours' matching points), the Tandy mode's palette
// registers and the CGA background and colour set chosen to suit the
// picture. A PNG's indices are kept where the mode allows, so that a
// picture the converter wrote comes back with the same pixel values.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/kalconv/image.h"
#include "tools/kalconv/modes.h"

namespace kalconv {

// Alpha from which a pixel counts as opaque.
constexpr uint8_t kOpaqueFrom = 128;

struct Fitted {
    std::vector<uint8_t> values;  // the pixel value of each pixel, row by row
    std::vector<uint8_t> opaque;  // 1 for each pixel shown, 0 for each transparent; empty if all are shown
    uint8_t registers[16] = {};   // the Tandy mode: the IRGB colour of each pixel value
    int16_t cgaMap[4] = {};       // the CGA 4-colour mode: IRGB of the background and the colour set
    int colours = 0;              // distinct colours of the shown pixels
};

// False, with `fitted.colours` set, when the shown pixels have more distinct
// colours (or, for a PNG with a palette, indices) than the mode has pixel
// values. Transparent pixels never add a colour: they take the value whose
// colour is nearest theirs.
bool Fit(const Image& image, const Mode& mode, Fitted& fitted);

}  // namespace kalconv
