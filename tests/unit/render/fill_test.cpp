// Flood fill against a pixel-by-pixel model of the region it must find,
// in every depth; what it does at the clip box, with a waiting key, and
// when its stack or span list runs out.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "graphics/cgraph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "render/fill.h"
#include "render/patfill.h"
#include "tests/unit/render/render_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using Grid = std::vector<std::string>;

class Fill : public test::RenderTest {
protected:
    ~Fill() override {
        fillType = 0;
        for (uint16_t b : hogs_) platform::NearFree(b);
    }

    // The 4-connected region of the seed's colour inside `lim`.
    std::vector<std::pair<int, int>> Region(int x, int y, const Box& lim) const {
        std::vector<std::pair<int, int>> out;
        const int seed = Pix(pcbm, x, y);
        std::vector<char> seen(size_t(pcbm.w) * pcbm.h, 0);
        std::deque<std::pair<int, int>> todo{{x, y}};
        seen[size_t(y) * pcbm.w + x] = 1;
        while (!todo.empty()) {
            auto [px, py] = todo.front();
            todo.pop_front();
            out.emplace_back(px, py);
            const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
            for (const auto& n : next) {
                if (!BoxContains(&lim, int16_t(n[0]), int16_t(n[1]))) continue;
                char& s = seen[size_t(n[1]) * pcbm.w + n[0]];
                if (s || Pix(pcbm, n[0], n[1]) != seed) continue;
                s = 1;
                todo.emplace_back(n[0], n[1]);
            }
        }
        return out;
    }

    // Fills from (x, y) and checks the whole screen against the model: the
    // region painted in the current colour or pattern, nothing else touched,
    // and the box returned the region's bounding box.
    void ExpectFill(int x, int y, const char* what) {
        const auto region = Region(x, y, clipBox);
        const uint16_t pat[4] = {curpat[0], curpat[1], curpat[2], curpat[3]};
        Box got{};
        ExpectLikeModel(
            pcbm.seg, 0, ScreenBytes(), [&] { FillArea(int16_t(x), int16_t(y), &got); },
            [&] {
                for (auto [px, py] : region) SetPix(pcbm, px, py, WordPix(pat[py & 3], px));
            },
            what);
        int x0 = x, y0 = y, x1 = x, y1 = y;
        for (auto [px, py] : region) {
            x0 = std::min(x0, px), y0 = std::min(y0, py);
            x1 = std::max(x1, px), y1 = std::max(y1, py);
        }
        EXPECT_EQ(got.x, x0) << what;
        EXPECT_EQ(got.y, y0) << what;
        EXPECT_EQ(got.w, x1 - x0 + 1) << what;
        EXPECT_EQ(got.h, y1 - y0 + 1) << what;
    }

    // Blocks of `bw` x `bh` pixels, each of the background or (one in
    // `odds`) an obstacle colour: corridors and walls of every shape.
    void Maze(test::Rng& rng, int bw, int bh, int odds, int wall) const {
        for (int by = 0; by < pcbm.h; by += bh)
            for (int bx = 0; bx < pcbm.w; bx += bw) {
                const int c = rng.In(0, odds - 1) == 0 ? wall : 0;
                for (int y = by; y < std::min<int>(by + bh, pcbm.h); ++y)
                    for (int x = bx; x < std::min<int>(bx + bw, pcbm.w); ++x) SetPix(pcbm, x, y, c);
            }
    }

    // A random pixel of colour 0 inside `in`.
    std::pair<int, int> SeedIn(test::Rng& rng, const Box& in) const {
        int x, y;
        do {
            x = rng.In(in.x, in.x + in.w - 1);
            y = rng.In(in.y, in.y + in.h - 1);
        } while (Pix(pcbm, x, y) != 0);
        return {x, y};
    }

    // Takes near heap until only `left` (even) bytes lie between it and the stack.
    void LeaveNearHeap(uint16_t left) {
        const uint16_t take = uint16_t(platform::StackAvail() - left);
        const uint16_t b = platform::NearAlloc(take);
        ASSERT_NE(b, 0);
        hogs_.push_back(b);
        ASSERT_EQ(platform::StackAvail(), left);
    }

    std::vector<uint16_t> hogs_;
};

TEST_F(Fill, MazesInEveryDepth) {
    for (const test::Display& d : {test::kDispCga2, test::kDispCga4, test::kDispTandy, test::kDispHerc}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            Show(d);
            test::Rng rng(seed);
            Maze(rng, 1 + int(seed % 3), 2 - int(seed % 2), 3, PixMask());
            SetColor(int16_t(1 + seed % PixMask()));
            const auto [x, y] = SeedIn(rng, pcbm);
            ExpectFill(x, y, (std::string(d.mode->name) + " maze " + std::to_string(seed)).c_str());
        }
    }
}

TEST_F(Fill, WholeScreen) {
    for (const test::Display& d : test::kDisplays) {
        Show(d);
        SetColor(1);
        ExpectFill(pcbm.w / 2, pcbm.h / 3, d.mode->name);
    }
}

// A ring filled from one side is filled on both sides of its hole, and a
// spiral to its middle.
TEST_F(Fill, AroundHoles) {
    const Grid pictures[] = {
        {"################", "#..............#", "#..####..####..#", "#..#..#..#..#..#", "#..####..####..#",
         "#..............#", "#.############.#", "#..............#", "################"},
        {"##############", "#............#", "#.##########.#", "#.#........#.#", "#.#.######.#.#",
         "#.#.#....#.#.#", "#.#.#.##.#.#.#", "#.#.#..#...#.#", "#.#.####.###.#", "#.#......#...#",
         "#.########.#.#", "#..........#.#", "############.#"},
        {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"},
    };
    for (const Grid& g : pictures) {
        Paint(pcbm, 20, 10, g);
        SetColor(1);
        ExpectFill(21, 11, g[1].c_str());
        SetBitmap(&pcbm, 0);
    }
}

TEST_F(Fill, OnePixelRegion) {
    Paint(pcbm, 40, 20, {"###", "#.#", "###"});
    SetColor(2);
    ExpectFill(41, 21, "one pixel");
}

TEST_F(Fill, NothingToDo) {
    SetColor(2);
    Paint(pcbm, 0, 0, {"2222", "2..2"});
    clipBox = {10, 10, 50, 50};
    SetClipBox(&clipBox);
    const auto before = Snap(pcbm.seg, 0, ScreenBytes());
    struct Case {
        int16_t x, y;
        const char* what;
    };
    const Case cases[] = {{1, 0, "seed of the current colour"}, {1, 1, "seed outside the clip box"},
                          {20, 9, "just above the clip box"}, {60, 30, "just right of it"},
                          {-5, 20, "left of the screen"}, {20, 400, "below the screen"}};
    SetClipBox(&pcbm);
    for (const Case& c : cases) {
        if (c.x == 1 && c.y == 1) {
            const Box clip{10, 10, 50, 50};
            SetClipBox(&clip);
        }
        Box got{1, 1, 1, 1};
        FillArea(c.x, c.y, &got);
        EXPECT_EQ(got.w, 0) << c.what;
        EXPECT_EQ(Snap(pcbm.seg, 0, ScreenBytes()), before) << c.what;
    }
}

// Inside a clip box that cuts through words: a region wider than the box
// stops exactly at its edges; and a pattern whose pixels include the seed
// colour 0 colours exactly the region, the search never mistaking pattern
// pixels for it.
TEST_F(Fill, ClippedSolidAndPatternFills) {
    struct Case {
        const char* what;
        Box clip;
        int bw, bh, odds;
        int16_t pattern;  // 0: the highest colour, solid
    };
    const Case cases[] = {{"solid", {13, 7, 101, 61}, 3, 2, 4, 0},
                          {"pattern", {40, 30, 120, 80}, 4, 3, 3, 0x0F30}};
    for (const Case& c : cases) {
        for (const test::Display& d : {test::kDispCga2, test::kDispCga4, test::kDispTandy}) {
            Show(d);
            test::Rng rng(uint32_t(c.bw));
            Maze(rng, c.bw, c.bh, c.odds, 1);
            SetClipBox(&c.clip);
            if (c.pattern) {
                SetWPat(c.pattern);
            } else {
                SetColor(int16_t(PixMask()));
            }
            const auto [x, y] = SeedIn(rng, c.clip);
            ExpectFill(x, y, (std::string(d.mode->name) + " " + c.what).c_str());
            EXPECT_EQ(spanList, 0) << "the span list outlives the fill";
        }
    }
}

// A key waiting stops the search where it is; what was found is coloured.
// The abort check after the search reads the key: only space takes the
// drawing back, any other key is used up.
TEST_F(Fill, WaitingKeyStopsTheSearch) {
    const auto k = platform::KeyForChar('x');
    machine_.keyboard().HostKey({k->scan, true, false});
    machine_.keyboard().HostKey({k->scan, false, false});
    SetColor(3);
    Box got{};
    FillArea(10, 50, &got);
    EXPECT_EQ(got.y, 50);
    EXPECT_EQ(got.h, 1);
    EXPECT_EQ(got.w, pcbm.w);
    EXPECT_EQ(Pix(pcbm, 0, 50), 3);
    EXPECT_EQ(Pix(pcbm, 0, 51), 0);
    EXPECT_EQ(machine_.keyboard().Waiting(), 0);
}

// Many more spans than the span list holds: the fill stops, says so, and
// leaves what it marked (inside the region only) for Undo.
TEST_F(Fill, SpanListRunsOut) {
    for (int x = 0; x < pcbm.w; x += 2)
        for (int y = 1; y < pcbm.h; ++y) SetPix(pcbm, x + 1, y, 1);
    const auto region = Region(0, 0, pcbm);
    SetWPat(0x1234);
    DispErr("");
    Box got{};
    FillArea(0, 0, &got);
    EXPECT_STREQ(DispErrText(), "Fill aborted: out of memory.");
    EXPECT_GT(got.w, 0);
    EXPECT_EQ(spanList, 0);
    std::vector<char> in(size_t(pcbm.w) * pcbm.h, 0);
    for (auto [x, y] : region) in[size_t(y) * pcbm.w + x] = 1;
    int marked = 0;
    for (int y = 0; y < pcbm.h; ++y)
        for (int x = 0; x < pcbm.w; ++x) {
            if (in[size_t(y) * pcbm.w + x]) {
                marked += Pix(pcbm, x, y) != 0;
            } else {
                ASSERT_EQ(Pix(pcbm, x, y), x % 2 && y ? 1 : 0) << x << "," << y;
            }
        }
    EXPECT_GT(marked, 0);
    EXPECT_EQ(fillType, 0);
}

TEST_F(Fill, StackRunsOut) {
    for (int x = 0; x < pcbm.w; x += 2)
        for (int y = 1; y < pcbm.h; ++y) SetPix(pcbm, x + 1, y, 1);
    LeaveNearHeap(2048 + 8 * 40);
    SetColor(2);
    DispErr("");
    Box got{};
    FillArea(0, 0, &got);
    EXPECT_STREQ(DispErrText(), "Fill aborted: out of memory.");
    EXPECT_GT(got.w, 0);
    EXPECT_EQ(platform::StackAvail(), 2048 + 8 * 40) << "the stack was not given back";
}

TEST_F(Fill, NoMemoryNoFill) {
    LeaveNearHeap(2048 + 4);
    const auto before = Snap(pcbm.seg, 0, ScreenBytes());
    Box got{};
    SetColor(1);
    FillArea(5, 5, &got);
    EXPECT_EQ(got.w, 0);
    EXPECT_EQ(Snap(pcbm.seg, 0, ScreenBytes()), before);
}

TEST_F(Fill, ArraysAsBigAsMemoryAllows) {
    struct Case {
        uint16_t left;
        int16_t n, size, got;
    };
    const Case cases[] = {{60000, 4096, 8, 4096}, {2048 + 1000, 4096, 8, 64},
                          {2048 + 6 * 2048, 2048, 6, 2048}, {2048 + 6 * 2047, 2048, 6, 1024},
                          {2048 + 8, 2048, 6, 1},           {2048 + 4, 2048, 6, 0}};
    for (const Case& c : cases) {
        if (c.left < platform::StackAvail()) LeaveNearHeap(c.left);
        int16_t n = c.n;
        const uint16_t b = AllocAsBigAsCan(&n, c.size);
        if (c.got == 0) {
            EXPECT_EQ(b, 0) << c.left;
        } else {
            ASSERT_NE(b, 0) << c.left;
            EXPECT_EQ(n, c.got) << c.left;
            EXPECT_GE(platform::StackAvail(), 2048) << c.left;
            platform::NearFree(b);
        }
        for (uint16_t h : hogs_) platform::NearFree(h);
        hogs_.clear();
    }
}

}  // namespace
}  // namespace kalido
