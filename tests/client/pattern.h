// The picture the test client draws, shared with the tests that check its
// shots: a pattern that differs from row to row and pixel to pixel (so that a
// bank or packing mistake shows) and a few marker pixels at the corners.
#pragma once

#include <optional>

namespace client {

inline int PatternPixel(int x, int y, int colours) {
    return ((x / 3) + y * 5 + (x >> 5) * (y >> 4)) % colours;
}

inline std::optional<int> MarkerPixel(int x, int y, int width, int height, int colours) {
    const int top = colours - 1;
    if (x == 0 && y == 0) return top;
    if (x == width - 1 && y == 0) return 1 % colours;
    if (x == 0 && y == height - 1) return (colours / 2) % colours;
    if (x == width - 1 && y == height - 1) return top;
    if (x == width / 2 && y == height / 2) return 0;
    return std::nullopt;
}

inline int ExpectedPixel(int x, int y, int width, int height, int colours) {
    return MarkerPixel(x, y, width, height, colours).value_or(PatternPixel(x, y, colours));
}

// Text mode: the character and attribute of each cell.
inline unsigned char CellChar(int row, int col) { return (unsigned char)(32 + (row * 7 + col) % 96 + (col % 9 == 8 ? 100 : 0)); }
inline unsigned char CellAttr(int row, int col) { return (unsigned char)(((row + col) % 8) << 4 | (row * 3 + col) % 16); }

}  // namespace client
