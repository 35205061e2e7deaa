// The netpbm tools beside the tests: finding them, and the PPM and PBM
// images they read and write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The path of a netpbm tool, or "" when it is not installed.
std::string NetpbmTool(const std::string& name);

// A netpbm image: width, height and per pixel 0xRRGGBB (PPM) or the bit (PBM).
struct NetpbmImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

std::string PpmText(const NetpbmImage& im);
std::string PbmText(const NetpbmImage& im);
// P6 (maxval 255) or P4, as the netpbm tools write them.
bool ParseNetpbm(const std::string& s, NetpbmImage& im);

}  // namespace testsupport
