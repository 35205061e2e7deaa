#include "tests/support/screen_text.h"

#include "platform/bios.h"

namespace testsupport {

namespace {

// The text's cells match at (x, y) with glyph pixels `scale` wide: every
// set bit of the font in one colour, every clear bit in another.
bool MatchesAt(const PngImage& shot, const std::string& text, int x, int y, int scale, int& ink) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = platform::kRomFont[uint8_t(text[i]) & 0x7F];
        const int cx = x + int(i) * 8 * scale;
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8 * scale; ++col) {
                const int v = shot.At(cx + col, y + row);
                const bool set = (glyph[row] << (col / scale)) & 0x80;
                if (set && ink < 0) ink = v;
                if (set != (v == ink)) return false;
            }
        }
    }
    return ink >= 0;
}

}  // namespace

bool ShowsText(const PngImage& shot, const std::string& text) {
    if (text.empty()) return true;
    for (int scale = 1; scale <= 2; ++scale) {
        const int w = int(text.size()) * 8 * scale;
        for (int y = 0; y + 8 <= shot.height; ++y)
            for (int x = 0; x + w <= shot.width; ++x) {
                int ink = -1;
                if (MatchesAt(shot, text, x, y, scale, ink)) return true;
            }
    }
    return false;
}

}  // namespace testsupport
