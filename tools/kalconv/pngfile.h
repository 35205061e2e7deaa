// PNG files to and from the converter's images, through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/kalconv/image.h"

namespace kalconv {

// The eight bytes every PNG file starts with are there.
bool IsPng(const uint8_t* data, size_t size);

enum class PngResult {
    Ok,
    TooBig,   // wider or taller than allowed: `out` has the size, no pixels
    Damaged,  // not readable as a PNG: `error` says why
};

// Reads a PNG from memory. Palette images keep their indices and palette
// (with the alpha of each entry); all others become 8-bit RGBA. A picture
// wider than max_width or taller than max_height is refused unless `crop`,
// which keeps its top left max_width x max_height.
PngResult ReadPng(const uint8_t* data, size_t size, int max_width, int max_height, bool crop, Image& out,
                  std::string& error);

// Writes an indexed image (at most 256 palette entries) to an open file, in
// the smallest bit depth its palette allows; entries whose alpha is not 255
// go into the transparency chunk.
bool WritePng(std::FILE* file, const Image& image, std::string& error);

}  // namespace kalconv
