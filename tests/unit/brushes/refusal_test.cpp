// What every transform refuses, in every depth: too little memory (none at
// all, one paragraph short of the result, or enough for a first pass
// only), nothing to transform, and sizes no bitmap can have. Each returns
// 0 with the source exactly as it was and no memory kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "brushes/bend.h"
#include "brushes/bmrot.h"
#include "brushes/bmxform.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "tests/unit/brushes/brush_fixture.h"

namespace kalido {
namespace {

using test::BrushTest;
using test::Grid;
using test::kDepths;
using test::Rng;

using XformFn = std::function<int16_t(Bitmap* src, Bitmap* dst)>;

const Point kBow[3] = {{0, 0}, {20, 10}, {0, 19}};

struct Transform {
    const char* name;
    bool in_place;  // the result replaces the source's pixels
    XformFn run;
};
const Transform kTransforms[] = {
    {"FlipX", true, [](Bitmap* b, Bitmap*) { return BMFlipX(b); }},
    {"FlipY", true, [](Bitmap* b, Bitmap*) { return BMFlipY(b); }},
    {"Rot90", true, [](Bitmap* b, Bitmap*) { return BMRot90(b); }},
    {"Stretch across first", false, [](Bitmap* b, Bitmap* d) { return BMStrXY(b, d, -40, 30); }},
    {"Stretch down first", false, [](Bitmap* b, Bitmap* d) { return BMStrXY(b, d, 40, 10); }},
    {"Stretch down", false, [](Bitmap* b, Bitmap* d) { return BMStrXY(b, d, b->w, -50); }},
    {"Rotate", false, [](Bitmap* b, Bitmap* d) { return BMRot(b, d, 46397, -46397); }},
    {"Shear", false, [](Bitmap* b, Bitmap* d) { return BMShearX(b, d, b->w, -7); }},
    {"Bend across", false, [](Bitmap* b, Bitmap* d) { return BMBend(b, d, kBow, 1); }},
    {"Bend down", false, [](Bitmap* b, Bitmap* d) { return BMBend(b, d, kBow, 0); }},
};

class Refusal : public BrushTest {
protected:
    // run with at most `leave` paragraphs in one block to be had.
    void ExpectShort(const XformFn& run, Bitmap* bm, uint16_t leave) {
        SCOPED_TRACE(testing::Message() << leave << " paragraphs free");
        Bitmap dst;
        const Snapshot before = SnapBM(*bm);
        const std::vector<uint16_t> taken = test::LeaveDos(leave);
        EXPECT_EQ(run(bm, &dst), 0);
        EXPECT_TRUE(SnapBM(*bm) == before) << "the source changed";
        EXPECT_EQ(dst.seg, 0);
        EXPECT_EQ(MEMAVAIL(), leave) << "memory kept";
        test::GiveBackDos(taken);
    }
    // The paragraphs of the block that holds t's result, made from bm.
    uint16_t ResultParas(const Transform& t, const Bitmap& bm) {
        Bitmap copy, dst;
        EXPECT_TRUE(CopyBitmap(&bm, &copy));
        EXPECT_EQ(t.run(&copy, &dst), 1);
        const Bitmap& result = t.in_place ? copy : dst;
        const uint16_t paras = platform::PeekW(uint16_t(result.seg - 1), 3);
        FreeBitmap(&dst);
        FreeBitmap(&copy);
        return paras;
    }
};

TEST_F(Refusal, ShortOfMemory) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Rng rng(7);
        for (const Transform& t : kTransforms) {
            SCOPED_TRACE(testing::Message() << mode.name << " " << t.name);
            Bitmap bm;
            Make(&bm, test::Random(rng, 23, 20, Colours()), 1, 1);
            bm.x = -3;
            const uint16_t need = ResultParas(t, bm);
            ExpectShort(t.run, &bm, 0);
            ExpectShort(t.run, &bm, uint16_t(need - 1));
        }
        // Growing down, the stretch spreads the rows first: memory for that
        // pass but not for the second.
        Bitmap bm;
        Make(&bm, test::Random(rng, 23, 20, Colours()), 1, 1);
        ExpectShort(kTransforms[3].run, &bm, uint16_t(test::BitmapParas(40, 20) + 1));
    }
}

TEST_F(Refusal, NothingToTransform) {
    for (const auto& mode : kDepths) {
        Enter(mode);
        Bitmap flat, empty;
        Make(&flat, Grid(4, 4));
        const Bitmap* sources[] = {&empty, &flat};
        flat.w = 0;
        for (const Transform& t : kTransforms) {
            for (const Bitmap* s : sources) {
                Bitmap src = *s, dst;
                EXPECT_EQ(t.run(&src, &dst), 0) << mode.name << " " << t.name;
                EXPECT_EQ(dst.seg, 0);
                EXPECT_EQ(src.seg, s->seg);
            }
        }
    }
}

// Directions, leans and stretches nothing sensible gives: no size at all,
// or sizes no bitmap can have.
TEST_F(Refusal, SizesNoBitmapCanHave) {
    Enter(test::kTandy);
    Bitmap src, dst;
    Make(&src, Grid(9, 9, 3));
    const uint16_t free_before = MEMAVAIL();
    const Fix16 turns[][2] = {{0, 0},
                              {INT32_MIN, INT32_MIN},
                              {INT32_MAX, 0},
                              {0x7FFF0000, 0x7FFF0000},
                              {0x1000000, 0x1000000}};
    for (const auto& sc : turns) EXPECT_EQ(BMRot(&src, &dst, sc[0], sc[1]), 0) << sc[0] << ", " << sc[1];
    EXPECT_EQ(BMShearX(&src, &dst, 0, 3), 0);
    EXPECT_EQ(BMShearX(&src, &dst, 9, INT16_MIN), 0);
    EXPECT_EQ(BMShearX(&src, &dst, 9, INT16_MAX), 0);
    EXPECT_EQ(BMStrXY(&src, &dst, INT16_MIN, 9), 0);
    EXPECT_EQ(BMStrXY(&src, &dst, 9, INT16_MAX), 0);
    EXPECT_EQ(dst.seg, 0);
    EXPECT_EQ(MEMAVAIL(), free_before);
}

}  // namespace
}  // namespace kalido
