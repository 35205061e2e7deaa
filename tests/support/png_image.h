// Reading back the PNG shots of headless runs: pixel values (palette
// indices) and the colours they stand for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;     // width * height palette indices
    std::vector<uint32_t> palette;  // 0xRRGGBB per index

    // The pixel value at (x, y); -1 outside the image.
    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        return index[size_t(y) * width + x];
    }
    // The displayed colour at (x, y); 0xFFFFFFFF outside the image or palette.
    uint32_t Rgb(int x, int y) const {
        const int i = At(x, y);
        return i >= 0 && size_t(i) < palette.size() ? palette[i] : 0xFFFFFFFFu;
    }
};

// Reads an indexed (palette) PNG; false with the reason in `error` otherwise.
bool ReadPng(const std::string& path, PngImage& out, std::string& error);

}  // namespace testsupport
