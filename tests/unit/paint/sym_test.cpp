// Symmetry copies, the aspect conversions and the numeric routines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "paint/sym.h"
#include "tests/unit/render/render_fixture.h"

namespace kalido {
namespace {

using test::Pts;

// Checks the symmetry, aspect and arithmetic routines against values worked out beforehand. SymSet
// fixes order, mirror and centre, then SymDo rewrites the caller's points in place for one copy
// after another, calling back without arguments each time. The callbacks therefore read copyPts
// itself and store what they see in a static list, which a test has to clear before it draws. The
// symmetry settings are globals that outlast a test, so the fixture resets them at the end. The
// numeric tests at the bottom need no display and use no fixture.
class Sym : public test::RenderTest {
protected:
    // Runs after the test body even when an ASSERT cut it short, so a custom order or centre
    // doesn't leak into the next test.
    ~Sym() override { SymSet(3, 1, 0, 0); }
};

Point copyPts[150];
// The list lives on between calls and tests; without a clear() first, copies of an earlier case
// would be counted again.
Pts& Copies() {
    static Pts pts;
    return pts;
}
void RecordFirst() { Copies().emplace_back(copyPts[0].x, copyPts[0].y); }

TEST_F(Sym, OrderIsClamped) {
    // Pairs of requested and resulting order: anything above 40 becomes 40, and zero or a negative
    // order becomes 1, which still draws the original.
    const int16_t cases[][2] = {{50, 40}, {0, 1}, {-3, 1}, {40, 40}, {1, 1}, {7, 7}};
    for (const auto& c : cases) {
        SymSetNMir(c[0], 0);
        EXPECT_EQ(nSym, c[1]) << c[0];
    }
}

TEST_F(Sym, CopiesTurnAboutTheCentre) {
    struct Case {
        int16_t n, mir;
        Pts want;
    };
    // The point lies 10 right of the centre (160, 100), so a quarter turn brings it to (160, 90).
    // With the mirror on, each turned copy is followed by its reflection x' = 320 - x: 170 gives
    // 150, while a copy on the axis, such as (160, 90), maps to itself and is listed twice.
    const Case cases[] = {
        {4, 0, {{170, 100}, {160, 90}, {150, 100}, {160, 110}}},
        {4, 1, {{170, 100}, {150, 100}, {160, 90}, {160, 90}, {150, 100}, {170, 100}, {160, 110}, {160, 110}}},
        {1, 0, {{170, 100}}},
        {1, 1, {{170, 100}, {150, 100}}},
        {2, 0, {{170, 100}, {150, 100}}},
    };
    for (const Case& c : cases) {
        SymSet(c.n, c.mir, 160, 100);
        Copies().clear();
        copyPts[0] = {170, 100};
        SymDo(1, copyPts, RecordFirst);
        EXPECT_EQ(Copies(), c.want) << "order " << c.n << " mirror " << c.mir;
        // After the last copy the caller's array must hold the original point again, since SymDo
        // turned it in place.
        EXPECT_EQ(copyPts[0].x, 170);
        EXPECT_EQ(copyPts[0].y, 100);
    }
}

// Every copy stays as far from the centre as the point was, in the
// 640 x 400 measure, whatever the display.
TEST_F(Sym, CopiesKeepTheirDistanceOnEveryDisplay) {
    for (const test::Display& d : test::kDisplays) {
        Show(d);
        for (int16_t n : {3, 5, 8, 40}) {
            SymSet(n, 0, 150, 90);
            Copies().clear();
            copyPts[0] = {190, 60};
            SymDo(1, copyPts, RecordFirst);
            ASSERT_EQ(int(Copies().size()), n);
            // VmX and VmY scale linearly, so the offsets 40 and -30 can be converted directly.
            // With both shifts at 1 they become 80 and -60, which makes r 100.
            const double r = std::hypot(VmX(40), VmY(-30));
            for (auto [x, y] : Copies()) {
                const double vx = VmX(int16_t(x)) - VmX(150), vy = VmY(int16_t(y)) - VmY(90);
                // Copies land on whole pixels, and one pixel spans 1 << shift units, so the
                // tolerance grows with the coarser axis: 5 units when that shift is 1.
                EXPECT_NEAR(std::hypot(vx, vy), r, 2.5 * (1 << std::max(xShft, yShft)))
                    << d.mode->name << " order " << n;
            }
        }
    }
}

TEST_F(Sym, EveryPointMovesAndComesBack) {
    SymSet(4, 0, 160, 100);
    for (int i = 0; i < 150; ++i) copyPts[i] = {int16_t(170 + i % 7), int16_t(100 + i % 5)};
    // Static storage lets the lambda use the list without a capture, so it still converts to a
    // plain function pointer.
    static Pts seen;
    seen.clear();
    SymDo(150, copyPts, [] {
        // Three entries are added per copy, so point 1 of copy k is at 3k and point 100 at 3k + 2.
        // The samples lie near the start and on both sides of index 100.
        seen.emplace_back(copyPts[1].x, copyPts[1].y);
        seen.emplace_back(copyPts[99].x, copyPts[99].y);
        seen.emplace_back(copyPts[100].x, copyPts[100].y);
    });
    // Point 1 (171, 101) a quarter turn on, and point 100 (172, 100) turns
    // with it: a polygon of many corners keeps its shape in every copy.
    ASSERT_EQ(seen.size(), 12u);
    // Offset (11, 1) from the centre turns into (1, -11), hence (161, 89).
    EXPECT_EQ(seen[3], std::make_pair(161, 89));
    const std::pair<int, int> p100[4] = {{172, 100}, {160, 88}, {148, 100}, {160, 112}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(seen[3 * k + 2], p100[k]) << "copy " << k;
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(copyPts[i].x, 170 + i % 7);
        EXPECT_EQ(copyPts[i].y, 100 + i % 5);
    }
}

TEST_F(Sym, RotationTables) {
    SymSetNMir(4, 0);
    EXPECT_EQ(symSin[0], 0);
    // Table entries are fractions scaled by 16384, and entry k belongs to k/n of a full turn; with
    // order 4, entry 1 is the quarter turn.
    EXPECT_NEAR(symCos[0], 16384, 1);
    EXPECT_NEAR(symSin[1], 16384, 1);
    EXPECT_EQ(symCos[1], 0);
    EXPECT_EQ(symSin[2], 0);
    EXPECT_NEAR(symCos[2], -16384, 1);
    SymSetNMir(40, 0);
    // Entry 20 of order 40 is the half turn, so the loop covers angles from 0 to 180 degrees.
    for (int k = 0; k <= 20; ++k) {
        EXPECT_NEAR(symSin[k], 16384 * std::sin(2 * M_PI * k / 40), 2) << k;
        EXPECT_NEAR(symCos[k], 16384 * std::cos(2 * M_PI * k / 40), 2) << k;
    }
}

TEST_F(Sym, AspectConversions) {
    struct Case {
        const test::Display* d;
        // The one input x is fed to both the x and the y conversion. xtoy is the number of rows as
        // long as x columns: on kDispCga2, 10 columns are 10 units and a row is 2 units, so 5
        // rows.
        int16_t x, vmx, vmy, xtoy;
    };
    const Case cases[] = {{&test::kDispTandy, 10, 20, 20, 10},
                          {&test::kDispCga2, 10, 10, 20, 5},
                          {&test::kDispHerc, 10, 10, 10, 10},
                          {&test::kDispCga4, -3, -6, -6, -3}};
    for (const Case& c : cases) {
        Show(*c.d);
        EXPECT_EQ(VmX(c.x), c.vmx) << c.d->mode->name;
        EXPECT_EQ(VmY(c.x), c.vmy) << c.d->mode->name;
        EXPECT_EQ(PmX(c.vmx), c.x) << c.d->mode->name;
        EXPECT_EQ(PmY(c.vmy), c.x) << c.d->mode->name;
        EXPECT_EQ(XtoY(c.x), c.xtoy) << c.d->mode->name;
    }
    Show(test::kDispTandy);
    EXPECT_EQ(PmX(-3), -2);  // arithmetic shifts round down
}

TEST(Numeric, Distance) {
    // The root is cut to a whole number and capped at 2047: (1, 1) gives 1, and (1447, 1447) gives
    // 2046 from 2046.4. -32768 has no positive counterpart in 16 bits, so it tests how the sign is
    // removed.
    const int16_t cases[][3] = {{3, 4, 5},          {0, 0, 0},           {3000, 0, 2047},
                                {-3, -4, 5},        {2047, 0, 2047},     {1, 1, 1},
                                {-32768, -32768, 2047}, {1447, 1447, 2046}};
    for (const auto& c : cases) EXPECT_EQ(distance(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    // The far corner of this sweep, 1498 and 1391, has the root 2044, just under the cap.
    for (int a = 0; a < 1500; a += 7)
        for (int b = 0; b < 1400; b += 13) {
            const int want = std::min(2047, int(std::sqrt(double(a * a + b * b))));
            ASSERT_EQ(distance(int16_t(a), int16_t(b)), want) << a << "," << b;
        }
}

TEST(Numeric, FixedPointProduct) {
    // Values are 16.16 fixed point, so the 64-bit product is divided by 65536. In the last row 3 x
    // 0x5555 is 65535, one short of a whole unit, and gives 0.
    const Fix16 cases[][3] = {
        {0x18000, 0x20000, 0x30000},     // 1.5 x 2 = 3
        {-0x18000, 0x20000, -0x30000},   // signs
        {-0x18000, -0x20000, 0x30000},
        {-1, 0x8000, 0},                 // truncated toward zero, not down
        {0x7FFFFFFF, 0x10000, 0x7FFFFFFF},
        {0x10000, 0x10000, 0x10000},
        {3, 0x5555, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(lfmult(c[0], c[1]), c[2]) << std::hex << c[0] << " " << c[1];
    EXPECT_EQ(highHalf(0x12345678), 0x1234);
    // Unlike lfmult this rounds down: -1 stays -1, where a division by 65536 would give 0.
    EXPECT_EQ(highHalf(-1), -1);
    EXPECT_EQ(highHalf(-0x10000), -1);
}

TEST(Numeric, Sine) {
    // The step 0.0625 is exact in binary, so the sum reaches 14 without drift; the span covers
    // more than two turns each way.
    for (double a = -14; a <= 14; a += 0.0625) {
        const Fix16 f = Fix16(std::lround(a * 65536));
        EXPECT_NEAR(lfSin(f), 65536 * std::sin(f / 65536.0), 8) << a;
    }
    EXPECT_EQ(lfSin(0), 0);
    EXPECT_EQ(lfSin(lfPi), 0);
}

// Exits with 0 if the generator's first numbers are those of a fresh start.
void CheckFirstNumbers() {
    // Reports through the exit code because EXPECT_EXIT needs its statement to end the process.
    const uint16_t want[] = {0x1488, 0x1700, 0x2F53};
    for (uint16_t w : want)
        if (Rand16() != w) std::exit(1);
    std::exit(0);
}

// In a process of its own, so that nothing has drawn numbers yet.
TEST(Numeric, GeneratorStartsTheSameEveryTime) {
    // The threadsafe style starts the test binary afresh for this check; a plain fork would
    // inherit whatever state the generator had reached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckFirstNumbers(), ::testing::ExitedWithCode(0), "");
}

TEST(Numeric, RandomStaysInRange) {
    EXPECT_EQ(Random(0), 0);
    // 32767 is the largest int16_t, where a product kept in too few bits would show.
    for (int16_t n : {1, 2, 7, 100, 576, 32767}) {
        for (int i = 0; i < 200; ++i) {
            const int16_t r = Random(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
        }
    }
}

}  // namespace
}  // namespace kalido
