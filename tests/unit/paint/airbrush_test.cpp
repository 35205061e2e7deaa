// The airbrush radius and where its dots land.
#include <gtest/gtest.h>

#include <cstdlib>

#include "paint/airbrush.h"
#include "tests/unit/render/render_fixture.h"

namespace kalido {
namespace {

using test::Record;
using test::Recorded;

class Airbrush : public test::RenderTest {
protected:
    ~Airbrush() override { SetAirBRad(24); }
};

TEST_F(Airbrush, RadiusStaysInRange) {
    EXPECT_EQ(abRadius, 24);
    EXPECT_EQ(abDiam, 48);
    EXPECT_EQ(abRadSq, 576);
    struct Case {
        int16_t set, change, want;
    };
    const Case cases[] = {{10, 0, 10}, {1, 0, 2}, {-40, 0, 2}, {2, -1, 2}, {2, 1, 3},
                          {30, 5, 35}, {181, 1, 181}, {500, 0, 181}, {180, 1, 181}};
    for (const Case& c : cases) {
        SetAirBRad(c.set);
        ChgABRadius(c.change);
        EXPECT_EQ(abRadius, c.want) << c.set << " " << c.change;
        EXPECT_EQ(abDiam, 2 * c.want);
        EXPECT_EQ(abRadSq, c.want * c.want);
    }
}

// Of the offsets in the measure that land on pixel offset p, the one
// nearest the centre: the way back to pixels drops the low bits.
int Closest(int p, int shift) { return p >= 0 ? p << shift : -((-p << shift) - ((1 << shift) - 1)); }

// Dots land inside the circle, in the 640 x 400 measure, more of them near
// the middle than an even spread would put there.
TEST_F(Airbrush, DotsFallInsideTheCircle) {
    for (const test::Display* d : {&test::kDispTandy, &test::kDispCga2, &test::kDispHerc}) {
        for (int16_t r : {2, 24, 100, 181}) {
            Show(*d);
            SetAirBRad(r);
            const int kDots = 3000;
            for (int i = 0; i < kDots; ++i) AirSpray(300, 170, Record);
            ASSERT_EQ(int(Recorded().size()), kDots);
            int inner = 0;
            for (auto [x, y] : Recorded()) {
                const int vx = Closest(x - 300, xShft), vy = Closest(y - 170, yShft);
                ASSERT_LT(vx * vx + vy * vy, r * r)
                    << d->mode->name << " radius " << r << ": " << x << "," << y;
                if (4 * (vx * vx + vy * vy) < r * r) ++inner;
            }
            if (r >= 24) {
                EXPECT_GT(inner, kDots * 4 / 10) << d->mode->name << " radius " << r;
            }
        }
    }
}

}  // namespace
}  // namespace kalido
