// What the rasteriser and pen tests share: a machine in one of the display
// modes with the mode code and aspect shifts the display configuration
// would leave, a recorder for point procedures, and pictures written as
// rows of characters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/cgraph.h"
#include "paint/modes.h"
#include "shell/gconfig.h"
#include "tests/unit/graphics/gfx_fixture.h"

namespace kalido::test {

// A display mode with its code and its shifts to the 640 x 400 measure.
struct Display {
    const Mode* mode;
    int16_t code;
    int16_t xshft, yshft;
};
inline constexpr Display kDispCga4{&kCga4, 0, 1, 1};
inline constexpr Display kDispCga2{&kCga2, 3, 0, 1};
inline constexpr Display kDispTec320{&kTec320, 4, 1, 1};
inline constexpr Display kDispTec640{&kTec640, 5, 0, 1};
inline constexpr Display kDispHerc{&kHerc, 6, 0, 0};
inline constexpr Display kDispTandy{&kTandy, 9, 1, 1};
inline constexpr Display kDisplays[] = {kDispCga4, kDispCga2, kDispTec320,
                                        kDispTec640, kDispHerc, kDispTandy};

using Pts = std::vector<std::pair<int, int>>;

// The points a point procedure was given, in order.
inline Pts& Recorded() {
    static Pts pts;
    return pts;
}
inline void Record(int16_t x, int16_t y) { Recorded().emplace_back(x, y); }

class RenderTest : public GfxTest {
protected:
    RenderTest() { Show(kDispTandy); }
    ~RenderTest() override {
        curGrMode = 10;
        xShft = yShft = 0;
        abortFlag = 0;
    }

    void Show(const Display& d) {
        Enter(*d.mode);
        curGrMode = d.code;
        xShft = d.xshft;
        yShft = d.yshft;
        abortFlag = 0;
        Recorded().clear();
    }

    // The pixels of a w x h area of bm from (x, y), one string a row: '.'
    // for colour 0, '#' for the highest colour, digits otherwise.
    std::vector<std::string> Picture(const Bitmap& bm, int x, int y, int w, int h) const {
        std::vector<std::string> rows;
        for (int r = 0; r < h; ++r) {
            std::string row;
            for (int c = 0; c < w; ++c) {
                const int p = Pix(bm, x + c, y + r);
                row += p == 0 ? '.' : p == PixMask() ? '#' : char('0' + p);
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Paints a picture given as above ('.' 0, '#' the highest colour, digits).
    void Paint(const Bitmap& bm, int x, int y, const std::vector<std::string>& rows) const {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const char ch = rows[r][c];
                SetPix(bm, x + int(c), y + int(r), ch == '.' ? 0 : ch == '#' ? PixMask() : ch - '0');
            }
    }
};

}  // namespace kalido::test
