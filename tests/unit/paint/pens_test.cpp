// The bitmaps of the built-in pens in every display mode, and what building
// a pen does when memory is short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "objects/bmob.h"
#include "paint/curbrush.h"
#include "platform/machine.h"
#include "render/patfill.h"
#include "shell/dosfuns.h"
#include "tests/unit/render/render_fixture.h"

namespace kalido {
namespace {

using Grid = std::vector<std::string>;

// Builds the built-in pens into the global curpenbm and compares them, as text grids, with the
// expected shapes. A test calls a pen builder, which returns 1 on success and 0 without memory,
// and reads the result through PenGrid.
class Pens : public test::RenderTest {
protected:
    // The pen and brush globals outlive a test. Their memory goes back before they are blanked,
    // since blanking first would lose track of it, and a derived destructor runs ahead of its
    // base's, so the base fixture is still whole here.
    ~Pens() override {
        FreeBMOB(&curpenob);
        FreeBMOB(&curbr);
        curbr = BMOB{};
        curpenob = BMOB{};
        curpenbm = Bitmap{};
    }

    // The pen as built: its grid, and nothing set in the spare pixels of its rows.
    Grid PenGrid() {
        // Rows are whole 16-bit words, so they can hold more pixels than the pen is wide: 2 words
        // at 4 bits a pixel give 32 / 4 = 8, which leaves 3 spare beside a pen 5 wide.
        const int across = curpenbm.wpl * 16 / Res();
        for (int y = 0; y < curpenbm.h; ++y)
            for (int x = curpenbm.w; x < across; ++x)
                EXPECT_EQ(Pix(curpenbm, x, y), 0) << "spare pixel " << x << "," << y;
        return Picture(curpenbm, 0, 0, curpenbm.w, curpenbm.h);
    }
};

const Grid kRound1 = {".#.", "###", ".#."};
const Grid kRound3Square = {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."};
const Grid kRound3Wide = {"...#######...", ".###########.", "#############", "#############",
                          "#############", ".###########.", "...#######..."};
// The bitmap is 13 x 13, but the shape fills only the middle 9 rows, with two clear rows above and
// below.
const Grid kRound3Herc = {".............", ".............", "....#####....", "..#########..",
                          ".###########.", "#############", "#############", "#############",
                          ".###########.", "..#########..", "....#####....", ".............",
                          "............."};
const Grid kDots1 = {"#....", ".....", "....#", ".....", ".#..."};
// The side is 4 * 6 + 1 = 25, as it is 4 * 1 + 1 = 5 for size 1.
const Grid kDots6 = {
    "...........#.............", ".........................", ".........................",
    "...#.....................", "....................#....", "........#................",
    ".............#...........", ".........................", "..................#......",
    ".........................", "#........................", "........#................",
    "........................#", ".........................", "....#..........#.........",
    ".........................", ".........................", ".........................",
    "...........#.............", ".........................", "....#...............#....",
    ".........................", ".........................", ".........................",
    "...........#.............",
};
Grid Solid(int w, int h) { return Grid(size_t(h), std::string(size_t(w), '#')); }

TEST_F(Pens, ShapesPerDisplay) {
    struct Case {
        const test::Display* d;
        const char* pen;
        int16_t (*make)(int16_t);
        int16_t arg;
        Grid want;
    };
    // Sizes are passed doubled. SquarePen(10) is 10 x 10 on Herc, halved in height on Cga2 and in
    // both directions on Tandy. RoundPen(6) is 2 * 6 + 1 = 13 wide on Cga2 and 2 * 3 + 1 = 7 on
    // Tandy, but round 1 stays 3 x 3 in each display listed.
    const Case cases[] = {
        {&test::kDispTandy, "round 1", RoundPen, 2, kRound1},
        {&test::kDispCga2, "round 1", RoundPen, 2, kRound1},
        {&test::kDispHerc, "round 1", RoundPen, 2, kRound1},
        {&test::kDispCga4, "round 1", RoundPen, 2, kRound1},
        {&test::kDispTandy, "round 3", RoundPen, 6, kRound3Square},
        {&test::kDispCga4, "round 3", RoundPen, 6, kRound3Square},
        {&test::kDispCga2, "round 3", RoundPen, 6, kRound3Wide},
        {&test::kDispHerc, "round 3", RoundPen, 6, kRound3Herc},
        {&test::kDispTandy, "square 5", SquarePen, 10, Solid(5, 5)},
        {&test::kDispCga2, "square 5", SquarePen, 10, Solid(10, 5)},
        {&test::kDispHerc, "square 5", SquarePen, 10, Solid(10, 10)},
        {&test::kDispTec640, "square 5", SquarePen, 10, Solid(10, 5)},
        {&test::kDispTandy, "dots 1", DotsPen, 1, kDots1},
        {&test::kDispCga2, "dots 1", DotsPen, 1, kDots1},
        {&test::kDispCga4, "dots 1", DotsPen, 1, kDots1},
        {&test::kDispTandy, "dots 6", DotsPen, 6, kDots6},
        {&test::kDispHerc, "dots 6", DotsPen, 6, kDots6},
        {&test::kDispCga4, "dots 6", DotsPen, 6, kDots6},
        {&test::kDispCga4, "dots 9 (as 6)", DotsPen, 9, kDots6},
        {&test::kDispCga4, "dots 0 (as 1)", DotsPen, 0, kDots1},
    };
    for (const Case& c : cases) {
        Show(*c.d);
        ASSERT_EQ(c.make(c.arg), 1) << c.pen;
        EXPECT_EQ(PenGrid(), c.want) << c.d->mode->name << ", " << c.pen;
        // The division drops the half: a width of 13 gives -6, and 10 gives -5.
        EXPECT_EQ(curpenbm.x, -(curpenbm.w / 2));
        EXPECT_EQ(curpenbm.y, -(curpenbm.h / 2));
        EXPECT_EQ(curpenbm.xpcol, 0);
        EXPECT_EQ(curpenob.op, 6);
        EXPECT_EQ(curpenob.image, &curpenbm);
    }
}

TEST_F(Pens, OneBitPenIsOnePixel) {
    for (const test::Display& d : test::kDisplays) {
        Show(d);
        ASSERT_EQ(OneBitPen(), 1);
        EXPECT_EQ(PenGrid(), Solid(1, 1)) << d.mode->name;
        EXPECT_EQ(curpenbm.x, 0);
    }
    EXPECT_EQ(FixPenSz(7), 14);
}

// Largest sizes the pen commands ask for fit and are as large as they should be.
TEST_F(Pens, LargestPens) {
    struct Case {
        const test::Display* d;
        int16_t (*make)(int16_t);
        int16_t arg, w, h;
    };
    // A round pen adds a middle pixel to twice its radius, so 100 gives 201, or 2 * 50 + 1 = 101
    // where the display halves it; a square of 200 is exactly 200 or 100.
    const Case cases[] = {{&test::kDispHerc, RoundPen, 100, 201, 201},
                          {&test::kDispTandy, RoundPen, 100, 101, 101},
                          {&test::kDispCga2, RoundPen, 100, 201, 101},
                          {&test::kDispHerc, SquarePen, 200, 200, 200},
                          {&test::kDispTandy, SquarePen, 200, 100, 100}};
    for (const Case& c : cases) {
        Show(*c.d);
        ASSERT_EQ(c.make(c.arg), 1);
        EXPECT_EQ(curpenbm.w, c.w);
        EXPECT_EQ(curpenbm.h, c.h);
        // The middle row is set from edge to edge.
        EXPECT_EQ(Pix(curpenbm, 0, c.h / 2), PixMask());
        EXPECT_EQ(Pix(curpenbm, c.w - 1, c.h / 2), PixMask());
    }
}

// Whatever fill type is chosen, a pen is solid.
TEST_F(Pens, FillTypeDoesNotShapeThePen) {
    // Static, so that the lambda can count without a capture; with one it would not convert to the
    // plain function pointer gHLine holds.
    static int spans = 0;
    gHLine = [](int16_t, int16_t, int16_t) { ++spans; };
    fillType = 3;
    ASSERT_EQ(RoundPen(20), 1);
    ASSERT_EQ(SquarePen(10), 1);
    EXPECT_EQ(PenGrid(), Solid(5, 5));
    EXPECT_EQ(spans, 0);
    ASSERT_EQ(RoundPen(6), 1);
    EXPECT_EQ(PenGrid(), kRound3Square);
}

class PensShortOfMemory : public Pens {
protected:
    // Takes every DOS block there is.
    void Hog() {
        // Zero means that no block of that size is left. Going from large to small fills the gaps
        // the bigger blocks cannot use, down to size 1.
        for (uint16_t size : {0x1000, 0x100, 0x10, 0x1})
            while (uint16_t seg = ALLOCDOS(size)) hogs_.push_back(seg);
    }
    void Unhog() {
        for (uint16_t seg : hogs_) freedos(seg);
        hogs_.clear();
    }
    // A 40 x 30 custom brush picked from the screen.
    void MakeBrush() {
        // The object only points at its image, so a Bitmap has to be supplied; the test looks at
        // this one afterwards to see whether its memory is gone.
        curbr.image = &brImage_;
        curbr.mask = nullptr;
        ASSERT_EQ(CreateBMOB(&curbr, 3, &pcbm, 0, 0, 40, 30, 20, 15), 1);
    }

    std::vector<uint16_t> hogs_;
    Bitmap brImage_;
};

TEST_F(PensShortOfMemory, CustomBrushMakesWayForThePen) {
    MakeBrush();
    Hog();
    // With the other blocks taken, the pen can only succeed on memory the brush gives up, which is
    // why the brush is made before Hog.
    ASSERT_EQ(RoundPen(6), 1);
    EXPECT_EQ(PenGrid(), kRound3Square);
    EXPECT_EQ(brImage_.seg, 0) << "the brush was not freed";
    Unhog();
}

TEST_F(PensShortOfMemory, NoPenWithoutMemory) {
    Hog();
    EXPECT_EQ(RoundPen(6), 0);
    EXPECT_EQ(SquarePen(10), 0);
    EXPECT_EQ(DotsPen(3), 0);
    // A failed build leaves no pen behind; segment 0 stands for no memory.
    EXPECT_EQ(curpenbm.seg, 0);
    Unhog();
    EXPECT_EQ(OneBitPen(), 1);
}

TEST_F(PensShortOfMemory, OldPenMakesWayForTheNew) {
    // Built before Hog, so that its block is what the next pen can reclaim; this test makes no
    // custom brush that could give way instead.
    ASSERT_EQ(SquarePen(200), 1);
    Hog();
    // The 100 x 100 pen's memory is enough for the round pen of size 3.
    ASSERT_EQ(RoundPen(6), 1);
    EXPECT_EQ(PenGrid(), kRound3Square);
    Unhog();
}

}  // namespace
}  // namespace kalido
