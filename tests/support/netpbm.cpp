/*
 * Finds installed netpbm tools and converts images to and from the formats they exchange. Writing
 * produces binary P6 for colour and plain-text P1 for bitmaps, while parsing takes the binary
 * forms P6 and P4, so PbmText's output cannot be read back by ParseNetpbm.
 */
#include "tests/support/netpbm.h"

#include <sys/stat.h>

#include <cctype>

namespace testsupport {

// Looks only in these two folders, in this order, and not along PATH.
std::string NetpbmTool(const std::string& name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
        struct stat st {};
        const std::string path = dir + name;
        if (stat(path.c_str(), &st) == 0) return path;
    }
    return "";
}

std::string PpmText(const NetpbmImage& im) {
    std::string s = "P6\n" + std::to_string(im.w) + " " + std::to_string(im.h) + "\n255\n";
    // Red goes first: 0xFF8000 becomes the bytes FF 80 00.
    for (uint32_t c : im.px) s += {char(c >> 16), char(c >> 8), char(c)};
    return s;
}

std::string PbmText(const NetpbmImage& im) {
    std::string s = "P1\n" + std::to_string(im.w) + " " + std::to_string(im.h) + "\n";
    for (uint32_t b : im.px) s += b ? "1 " : "0 ";
    return s;
}

bool ParseNetpbm(const std::string& s, NetpbmImage& im) {
    if (s.size() < 2 || s[0] != 'P' || (s[1] != '6' && s[1] != '4')) return false;
    const bool pbm = s[1] == '4';
    size_t at = 2;
    int fields[3] = {};
    // P4 has no maxval, so its header holds two numbers, not three.
    for (int f = 0; f < (pbm ? 2 : 3); ++f) {
        while (at < s.size() && std::isspace(uint8_t(s[at]))) ++at;
        while (at < s.size() && std::isdigit(uint8_t(s[at]))) fields[f] = fields[f] * 10 + (s[at++] - '0');
    }
    ++at;  // the one white-space character before the raster
    im.w = fields[0];
    im.h = fields[1];
    im.px.clear();
    // Each P4 row is padded to whole bytes: a width of 10 takes 17 / 8 = 2 bytes.
    const size_t pbmRow = size_t(im.w + 7) / 8;
    for (int y = 0; y < im.h; ++y) {
        for (int x = 0; x < im.w; ++x) {
            if (pbm) {
                const size_t i = at + size_t(y) * pbmRow + size_t(x) / 8;
                if (i >= s.size()) return false;
                // The leftmost pixel is the highest bit, so x = 10 is bit 5 of the row's second
                // byte.
                im.px.push_back((uint8_t(s[i]) >> (7 - x % 8)) & 1);
            } else {
                const size_t i = at + (size_t(y) * im.w + x) * 3;
                if (i + 2 >= s.size()) return false;
                im.px.push_back(uint32_t(uint8_t(s[i])) << 16 | uint32_t(uint8_t(s[i + 1])) << 8 | uint8_t(s[i + 2]));
            }
        }
    }
    return true;
}

}  // namespace testsupport
