// A picture as the converter passes it between its PNG side and the
// program's picture files: indexed (pixel values into a palette) or
// direct colour, each colour with an alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalconv {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<Rgba> palette;    // indexed: the colour of each index
    std::vector<uint8_t> index;   // indexed: width * height indices, row by row
    std::vector<Rgba> pixels;     // direct colour: width * height colours, row by row

    // The colour of pixel i (row by row); an index without a palette entry is opaque black.
    Rgba Colour(size_t i) const {
        if (!indexed) return pixels[i];
        return index[i] < palette.size() ? palette[index[i]] : Rgba{};
    }
};

}  // namespace kalconv
