// Gradients are written a run of one colour at a time: over any picture
// and in every write mode that gives what writing pixel after pixel gives.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

class Gradients : public PaintTest {};

TEST_F(Gradients, RunsWriteWhatSinglePixelsWouldInEveryWriteMode) {
    const struct {
        int16_t op;
        int (*pixel)(int colour, int under);
    } ops[] = {
        {0, [](int c, int) { return c; }},     {1, [](int c, int u) { return c ^ u; }},
        {2, [](int c, int u) { return c | u; }}, {4, [](int c, int u) { return c & u; }},
        {6, [](int c, int) { return c; }},
    };
    // Types 3 and 5 over 12 columns of range 2 ... 5, and 4 down 12 rows.
    const struct {
        int16_t type;
        Box box;
        std::vector<int> colours;  // along the box's width, or down its height
    } fills[] = {
        {3, {37, 20, 12, 1}, {2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5}},
        {5, {37, 20, 12, 1}, {2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5}},
        {4, {40, 20, 1, 12}, {2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5}},
    };
    for (const auto& f : fills) {
        for (const auto& o : ops) {
            Boot();
            cycles[0] = ColorRange{0, 2730, 1, 2, 5};
            SetFGCol(3);
            ditherN = 0;
            // Every colour under the box, in no order the runs could follow.
            std::vector<int> under;
            for (int16_t i = 0; i < 12; ++i) {
                const int16_t x = int16_t(f.box.x + (f.box.w > 1 ? i : 0));
                const int16_t y = int16_t(f.box.y + (f.box.h > 1 ? i : 0));
                SetColor(int16_t((i * 7 + 3) % 16));
                DefWritePix(x, y);
                under.push_back(Screen(x, y));
            }
            SetFGCol(3);
            SetGrOp(o.op);
            SetFillType(f.type);
            UpdtON();
            FillBox(&f.box);
            UpdtOFF();
            SetFillType(0);
            SetGrOp(3);
            for (int16_t i = 0; i < 12; ++i) {
                const int16_t x = int16_t(f.box.x + (f.box.w > 1 ? i : 0));
                const int16_t y = int16_t(f.box.y + (f.box.h > 1 ? i : 0));
                EXPECT_EQ(Screen(x, y), o.pixel(f.colours[size_t(i)], under[size_t(i)]))
                    << "type " << f.type << " op " << o.op << " at " << i;
            }
            EXPECT_EQ(curcol, 3) << "the colour is given back";
        }
    }
}

}  // namespace
}  // namespace kalido
