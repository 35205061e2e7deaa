// Every transform reads the banked screen as it reads a plain bitmap: the
// screen transformed and a plain copy of it transformed come out the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "brushes/bend.h"
#include "brushes/bmrot.h"
#include "brushes/bmxform.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "tests/unit/brushes/brush_fixture.h"

namespace kalido {
namespace {

using test::BrushTest;
using test::kModes;
using test::Rng;

class ScreenSource : public BrushTest {};

TEST_F(ScreenSource, TransformsGiveWhatAPlainCopyGives) {
    const Point curve[3] = {{0, 0}, {6, 100}, {0, 199}};  // bent, a 640-wide 4-bit screen still fits a segment
    const struct {
        const char* name;
        std::function<int16_t(const Bitmap*, Bitmap*)> run;
    } cases[] = {
        {"stretch", [](const Bitmap* s, Bitmap* d) { return BMStrXY(s, d, int16_t(-s->w / 3), int16_t(s->h / 2)); }},
        {"quarter", [](const Bitmap* s, Bitmap* d) { return BMRot(s, d, 0x10000, 0); }},
        {"turn", [](const Bitmap* s, Bitmap* d) { return BMRot(s, d, -0x4000, 0x8000); }},
        {"shear", [](const Bitmap* s, Bitmap* d) { return BMShearX(s, d, s->w, -3); }},
        {"bend", [&](const Bitmap* s, Bitmap* d) { return BMBend(s, d, curve, 1); }},
    };
    for (const auto& mode : kModes) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth) + 100);
        NoiseScreen(rng);
        Bitmap plain;
        ASSERT_TRUE(CopyBitmap(&pcbm, &plain));
        for (const auto& c : cases) {
            Bitmap from_screen, from_plain;
            ASSERT_EQ(c.run(&pcbm, &from_screen), 1) << mode.name << " " << c.name;
            ASSERT_EQ(c.run(&plain, &from_plain), 1) << mode.name << " " << c.name;
            EXPECT_EQ(Read(from_screen), Read(from_plain)) << mode.name << " " << c.name;
            FreeBitmap(&from_screen);
            FreeBitmap(&from_plain);
        }
        FreeBitmap(&plain);
    }
}

}  // namespace
}  // namespace kalido
