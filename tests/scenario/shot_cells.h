// Checks on shots for the text and notice scenarios: how many pixels of a
// box have a colour, and the pixels of a character cell.
#pragma once

#include <vector>

#include "tests/support/png_image.h"

namespace shots {

// Pixels of colour c in the w x h box at (x, y).
inline int Count(const testsupport::PngImage& shot, int x, int y, int w, int h, int c) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += shot.At(i, j) == c;
    return n;
}

// The pixels of the 8-row cell w wide at (x, y), row by row.
inline std::vector<int> Cell(const testsupport::PngImage& shot, int x, int y, int w) {
    std::vector<int> v;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < w; ++c) v.push_back(shot.At(x + c, y + r));
    return v;
}

}  // namespace shots
