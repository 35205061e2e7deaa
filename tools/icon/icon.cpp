// Builds kalido's icon: a grid of IRGB colour digits (see
// desktop/kalido-icon.txt) as a PNG with transparency, every pixel of the
// grid a square of SCALE x SCALE pixels, so the icon keeps the program's
// own chunky pixels at every size.
//
//   kalido_icon GRID OUT.png SCALE
#include <png.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "kalido_icon: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: kalido_icon GRID OUT.png SCALE");
    const int scale = std::atoi(argv[3]);
    if (scale < 1 || scale > 64) return Fail("SCALE: expected 1 to 64");
    std::ifstream in(argv[1]);
    if (!in) return Fail(std::string(argv[1]) + ": " + std::strerror(errno));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (!rows.empty() && line.size() != rows[0].size()) return Fail("rows of different lengths");
        for (const char c : line)
            if (c != '.' && !std::isxdigit(uint8_t(c))) return Fail(std::string("not a colour: ") + c);
        rows.push_back(line);
    }
    if (rows.empty()) return Fail("an empty grid");
    const int w = int(rows[0].size()) * scale, h = int(rows.size()) * scale;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[size_t(y / scale)][size_t(x / scale)];
            if (c == '.') continue;
            const uint32_t rgb = platform::IrgbColour(uint8_t(std::stoi(std::string(1, c), nullptr, 16)));
            uint8_t* p = rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
            p[3] = 255;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[2], 0, rgba.data(), w * 4, nullptr))
        return Fail(std::string(argv[2]) + ": " + image.message);
    return 0;
}
