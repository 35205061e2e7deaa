// Indexed PNG files without a compression library: the pixel rows lie in
// stored (uncompressed) deflate blocks, which any PNG reader takes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace host {

// The bytes of a PNG file of `frame`: one image pixel per pixel, its value
// the frame's index, the palette the frame's colours in use.
std::vector<uint8_t> StoredPng(const platform::Frame& frame);

}  // namespace host
