// The polygon tools as the pointer drives them: the hollow polygon painted
// edge by edge, closed near its start or by an abort, with undo between
// edges; the filled polygon's exclusive-or outline, its fill by the
// even-odd rule and in every symmetric copy, and its vertex array when
// memory is short.
#include <gtest/gtest.h>

#include <vector>

#include "paint/mainmag.h"
#include "paint/sym.h"
#include "platform/machine.h"
#include "render/polyf.h"
#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

// Plays presses, moves, releases and keys to the two polygon tools and checks the resulting mode,
// vertex globals and pixels. The hollow tool waits in mode 24 and collects edges in 25; the filled
// one uses 26 and 27 in the same way. Helpers bring a polygon to the state between clicks, and the
// test then closes, aborts or undoes it. Leave comes before counts of painted pixels so that the
// preview is not counted. Blocks taken from the near heap stay in hogs_ until they are freed, at
// the latest in TearDown.
class Polygons : public PaintTest {
protected:
    void SetUp() override { Boot(); }
    void TearDown() override {
        for (uint16_t b : hogs_) platform::NearFree(b);
    }

    void Click(int16_t x, int16_t y) {
        Press(x, y);
        Release(x, y);
    }
    void Leave() { Send(evLeave, 0, 0, 0); }
    int Count(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int c) const {
        int n = 0;
        for (int16_t y = y0; y <= y1; ++y) n += CountOnRow(y, x0, x1, c);
        return n;
    }
    // The hollow polygon's first edge.
    void FirstEdge(Point a, Point b) {
        NewIMode(24);
        Drag(a.x, a.y, b.x, b.y);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(curIMode, 25);
    }
    // The filled polygon through pts: the first edge dragged, a click at
    // every further vertex.
    void FilledPolygon(const std::vector<Point>& pts) {
        // Needs at least two points. The press records the first vertex, the release the second
        // and each click one more; closing is left to the test.
        StartFPoly();
        Press(pts[0].x, pts[0].y);
        Move(pts[1].x, pts[1].y, 1);
        Release(pts[1].x, pts[1].y);
        for (size_t i = 2; i < pts.size(); ++i) Click(pts[i].x, pts[i].y);
    }
    // Takes the near heap, leaving `left` blocks of 1024 bytes.
    void HogNearHeap(int left) {
        while (uint16_t b = platform::NearAlloc(1024)) hogs_.push_back(b);
        while (uint16_t b = platform::NearAlloc(16)) hogs_.push_back(b);
        while (uint16_t b = platform::NearAlloc(2)) hogs_.push_back(b);
        for (int i = 0; i < left; ++i) {
            for (size_t k = 0; k < hogs_.size(); ++k) {
                // A distance of more than 16 to the next block marks a large one. The last block
                // has no neighbour to measure against and is passed over.
                if (k + 1 < hogs_.size() && hogs_[k + 1] - hogs_[k] > 16) {
                    platform::NearFree(hogs_[k]);
                    // Forgotten here so that it is not freed a second time later.
                    hogs_.erase(hogs_.begin() + long(k));
                    break;
                }
            }
        }
    }

    std::vector<uint16_t> hogs_;
};

TEST_F(Polygons, TheHollowPolygonPaintsEachEdgeAndClosesNearItsStart) {
    FirstEdge({50, 50}, {100, 50});
    Leave();
    EXPECT_EQ(CountOnRow(50, 50, 100, 1), 51);
    Click(100, 100);
    EXPECT_EQ(curIMode, 25);
    Move(200, 180);
    Click(52, 52);  // two and two from the first vertex: it closes there
    EXPECT_EQ(curIMode, 24) << "ready for a new polygon";
    Leave();
    EXPECT_EQ(Count(100, 51, 100, 100, 1), 50);
    // The edge ends at the first vertex (50, 50), not at the click on (52, 52).
    for (int16_t i = 51; i < 100; ++i) EXPECT_EQ(Screen(i, i), 1) << "the closing edge at " << i;
    // The closing diagonal has 51 points, but its two ends already belong to the other edges,
    // which leaves 49.
    EXPECT_EQ(Count(0, 0, 319, 199, 1), 51 + 50 + 49) << "no preview left behind";
}

TEST_F(Polygons, OnlyAReleaseWithinTwoOfTheStartCloses) {
    // The limit applies to each axis separately: (2, 2) closes, while (3, 0) and (0, -3) do not.
    const struct {
        int16_t dx, dy;
        bool closes;
    } cases[] = {{2, 2, true}, {0, 0, true}, {-2, 1, true}, {3, 0, false}, {2, 3, false}, {0, -3, false}};
    for (const auto& c : cases) {
        Boot();
        FirstEdge({50, 50}, {100, 50});
        Click(100, 100);
        Click(int16_t(50 + c.dx), int16_t(50 + c.dy));
        EXPECT_EQ(curIMode, c.closes ? 24 : 25) << c.dx << "," << c.dy;
    }
}

TEST_F(Polygons, UndoBetweenEdgesTakesTheLastBackAndTheNextStartsWhereItDid) {
    FirstEdge({50, 50}, {100, 50});
    Click(100, 100);
    Leave();
    ASSERT_EQ(Count(100, 51, 100, 100, 1), 50);
    Key('u');
    Leave();
    EXPECT_EQ(Count(100, 51, 100, 100, 1), 0) << "the last edge is gone";
    EXPECT_EQ(CountOnRow(50, 50, 100, 1), 51) << "the one before stays";
    Key('u');
    Leave();
    EXPECT_EQ(Count(100, 51, 100, 100, 1), 50) << "a second undo brings it back";
    // The third undo removes the edge again, so the next one starts at (100, 50); halfway to (150,
    // 60) lies (125, 55).
    Key('u');
    Click(150, 60);
    Leave();
    EXPECT_EQ(Screen(150, 60), 1);
    EXPECT_EQ(Screen(125, 55), 1) << "the next edge runs from where the undone one began";
    EXPECT_EQ(Count(100, 61, 100, 100, 1), 0);
}

TEST_F(Polygons, AnAbortBetweenClicksClosesTheHollowPolygon) {
    FirstEdge({50, 50}, {100, 50});
    Click(100, 100);
    Key(' ');
    EXPECT_EQ(curIMode, 24);
    Leave();
    for (int16_t i = 51; i < 100; ++i) EXPECT_EQ(Screen(i, i), 1) << "the closing edge at " << i;
}

TEST_F(Polygons, TheFilledPolygonsOutlineNeverEntersThePicture) {
    FilledPolygon({{50, 50}, {100, 50}, {100, 100}});
    Move(120, 60);
    EXPECT_EQ(nPolPnts, 3);
    EXPECT_NE(Screen(75, 50), 0) << "the outline is shown";
    EXPECT_NE(Screen(100, 75), 0);
    // (110, 80) is the middle of the band from the last vertex (100, 100) to the pointer at (120,
    // 60).
    EXPECT_NE(Screen(110, 80), 0) << "and the rubber band to the pointer";
    EXPECT_EQ(Picture(75, 50), 0);
    Key('v');  // another tool: nothing is painted
    Leave();
    EXPECT_EQ(Count(0, 0, 319, 199, 0), 320 * 200);
    EXPECT_EQ(polPnts, nullptr);
}

TEST_F(Polygons, TheFilledPolygonIsFilledOnceWhenClosed) {
    FilledPolygon({{50, 50}, {100, 50}, {100, 100}});
    Click(51, 51);
    EXPECT_EQ(curIMode, 26) << "ready for the next";
    Leave();
    EXPECT_EQ(Screen(90, 70), 1);
    EXPECT_EQ(Screen(98, 95), 1);
    // On row 99 the edge is at 99.5, which rounds to 100 and leaves an empty span. On row 95 it
    // rounds to 96, so (98, 95) is filled.
    EXPECT_EQ(Screen(99, 99), 0) << "the slanted edge is sampled in the middle of each row";
    EXPECT_EQ(Screen(60, 80), 0);
    EXPECT_EQ(Count(100, 50, 100, 100, 1), 0) << "the right column is not filled, nor left as outline";
    EXPECT_EQ(nPolPnts, 0);
    ASSERT_NE(polPnts, nullptr) << "a new array for the next";
    Key('u');
    Leave();
    EXPECT_EQ(Count(0, 0, 319, 199, 0), 320 * 200) << "undone in one step";
}

TEST_F(Polygons, TheSecondVertexIsRecordedEvenNearTheFirst) {
    StartFPoly();
    Click(50, 50);
    // Both vertices are the same point; if closeness counted already here, the polygon would close
    // at once.
    EXPECT_EQ(nPolPnts, 2) << "the press and the release";
    EXPECT_EQ(curIMode, 27);
    Click(100, 100);
    Click(50, 100);
    Click(50, 51);
    EXPECT_EQ(curIMode, 26);
    Leave();
    EXPECT_EQ(Screen(55, 90), 1);
}

TEST_F(Polygons, APentagramInOneStrokeLeavesItsCentreEmpty) {
    FilledPolygon({{160, 40}, {195, 149}, {103, 81}, {217, 81}, {125, 149}});
    Click(160, 41);
    Leave();
    // Row 100 is crossed at about 129, 141, 179 and 191. The pairs fill 129 ... 140 and 179 ...
    // 190, and 160 lies between them.
    EXPECT_EQ(Screen(160, 100), 0) << "covered twice";
    EXPECT_EQ(Screen(160, 60), 1) << "a point";
    EXPECT_EQ(Screen(200, 84), 1);
    EXPECT_EQ(Screen(132, 140), 1);
}

TEST_F(Polygons, AnAbortBetweenClicksFillsWhatWasCollected) {
    FilledPolygon({{50, 50}, {100, 50}, {100, 100}});
    Key(' ');
    EXPECT_EQ(curIMode, 26);
    Leave();
    EXPECT_EQ(Screen(90, 70), 1);
    EXPECT_EQ(Count(100, 50, 100, 100, 1), 0);
}

TEST_F(Polygons, AnAbortWhileTheButtonIsHeldPaintsNothing) {
    StartFPoly();
    Press(50, 50);
    Move(100, 50, 1);
    Release(100, 50);
    Press(100, 100);
    Key(' ');
    // The release that follows the abort must not add a vertex or bring the polygon back.
    Release(100, 100);
    Leave();
    EXPECT_EQ(Count(0, 0, 319, 199, 0), 320 * 200);
    EXPECT_EQ(curIMode, 26);
}

TEST_F(Polygons, EverySymmetricCopyIsFilledButOnlyThePlacedOutlineShown) {
    SymSet(2, 0, 160, 100);
    SymState(1);
    FilledPolygon({{50, 50}, {100, 50}, {100, 100}});
    Move(40, 120);
    EXPECT_NE(Screen(75, 50), 0);
    // The half turn about (160, 100) takes (x, y) to (320 - x, 200 - y): (75, 50) lands here and
    // (90, 70) on (230, 130).
    EXPECT_EQ(Screen(245, 150), 0) << "no outline of the copy";
    Click(50, 50);
    Leave();
    EXPECT_EQ(Screen(90, 70), 1);
    EXPECT_EQ(Screen(230, 130), 1) << "the copy turned half round";
}

TEST_F(Polygons, AFullVertexArrayTakesNoMoreAndTheOutlineStopsWithIt) {
    StartFPoly();
    // Lowered after the tool has started, so that the third vertex fills the array.
    polCap = 3;
    Press(50, 50);
    Move(100, 50, 1);
    Release(100, 50);
    Click(100, 100);
    Click(150, 150);  // not recorded
    EXPECT_EQ(nPolPnts, 3);
    // With the pointer there the band has no length and cannot cover (125, 125), the middle of the
    // segment being checked.
    Move(100, 100);  // the rubber band onto the last recorded vertex
    EXPECT_EQ(Screen(125, 125), 0) << "the unrecorded segment is not shown";
    Key(' ');
    Leave();
    EXPECT_EQ(Screen(90, 70), 1) << "filled with the vertices recorded";
    EXPECT_EQ(Count(101, 101, 160, 160, 0), 60 * 60);
}

TEST_F(Polygons, TheVertexArrayShrinksToTheMemoryThereIs) {
    for (const int left : {3, 1, 0}) {  // free blocks of 1024 bytes
        Boot();
        StartFPoly();
        // The array from StartFPoly goes first, so that AllocPoly has to find its room in the
        // hogged heap.
        FreePoly();
        HogNearHeap(left);
        AllocPoly();
        if (left == 3) {
            EXPECT_EQ(polCap, 512);
        } else if (left == 1) {
            EXPECT_GT(polCap, 0);
            EXPECT_LT(polCap, 512);
        } else {
            EXPECT_EQ(polCap, 0);
            EXPECT_EQ(polPnts, nullptr);
        }
        // Whatever the room, the gesture goes through; without any, nothing
        // is recorded and nothing is painted.
        Press(50, 50);
        Release(100, 50);
        Click(100, 100);
        Key(' ');
        Leave();
        EXPECT_EQ(curIMode, 26) << left;
        if (left == 0) {
            EXPECT_EQ(Count(0, 0, 319, 199, 0), 320 * 200);
        }
        for (uint16_t b : hogs_) platform::NearFree(b);
        // Emptied so that neither the next round nor TearDown frees these blocks again.
        hogs_.clear();
    }
}

}  // namespace
}  // namespace kalido
