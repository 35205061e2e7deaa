// Boxes and points: intersection, containment, enclosing and moving inside.
#include <gtest/gtest.h>

#include "graphics/box.h"

namespace kalido {
namespace {

// Compares a box with plain numbers for the tests below, which fix the edge rules of the box
// functions. A box covers x up to but not including x + w, and likewise for y. Several functions
// judge emptiness by width alone.
bool Same(const Box& b, int x, int y, int w, int h) {
    return b.x == x && b.y == y && b.w == w && b.h == h;
}

TEST(BoxAnd, OverlapIsTheCommonPart) {
    const Box a{0, 0, 10, 10}, c{5, 3, 10, 4};
    Box r;
    EXPECT_EQ(BoxAnd(&r, &a, &c), 1);
    // x runs from 5 to the smaller right edge, 10, and y from 3 to 7.
    EXPECT_TRUE(Same(r, 5, 3, 5, 4));
}

TEST(BoxAnd, TouchingBoxesAreEmptyAndCleared) {
    const Box a{0, 0, 10, 10}, c{10, 0, 5, 5};
    // Starts with other values, so that the clearing shows.
    Box r{1, 2, 3, 4};
    EXPECT_EQ(BoxAnd(&r, &a, &c), 0);
    EXPECT_TRUE(Same(r, 0, 0, 0, 0));
}

TEST(BoxAnd, NullClipCopiesAndLooksOnlyAtWidth) {
    const Box a{5, 5, 3, 0};
    Box r;
    EXPECT_EQ(BoxAnd(&r, &a, nullptr), 1);
    EXPECT_TRUE(Same(r, 5, 5, 3, 0));
    const Box thin{5, 5, 0, 3};
    EXPECT_EQ(BoxAnd(&r, &thin, nullptr), 0);
}

// The edges must be worked out before the result is written, since it may overwrite either source.
TEST(BoxAnd, ResultMayBeEitherInput) {
    Box a{0, 0, 10, 10};
    const Box c{2, 2, 20, 3};
    EXPECT_EQ(BoxAnd(&a, &a, &c), 1);
    EXPECT_TRUE(Same(a, 2, 2, 8, 3));
    const Box d{0, 0, 4, 4};
    Box e{1, 1, 10, 10};
    EXPECT_EQ(BoxAnd(&e, &d, &e), 1);
    EXPECT_TRUE(Same(e, 1, 1, 3, 3));
}

TEST(BoxContains, RightAndBottomEdgeExcluded) {
    const Box b{0, 0, 10, 10};
    EXPECT_EQ(BoxContains(&b, 0, 0), 1);
    EXPECT_EQ(BoxContains(&b, 9, 9), 1);
    EXPECT_EQ(BoxContains(&b, 10, 0), 0);
    EXPECT_EQ(BoxContains(&b, 0, 10), 0);
    EXPECT_EQ(BoxContains(&b, -1, 5), 0);
}

TEST(BoxTwoPts, CoversBothPointsInEitherOrder) {
    Box b;
    BoxTwoPts(&b, Point{7, 2}, Point{3, 9});
    // Both points are inside: 3 to 7 is 5 wide, 2 to 9 is 8 high.
    EXPECT_TRUE(Same(b, 3, 2, 5, 8));
    BoxTwoPts(&b, Point{3, 9}, Point{7, 2});
    EXPECT_TRUE(Same(b, 3, 2, 5, 8));
}

TEST(BoxPoints, SmallestBoxOfAllPoints) {
    const Point pts[] = {{5, 5}, {2, 8}, {9, 1}, {4, 4}};
    Box b;
    EXPECT_EQ(BoxPoints(&b, pts, 4), &b);
    EXPECT_TRUE(Same(b, 2, 1, 8, 8));
    // The first point is read even for a count of 0, so the array may not be empty.
    BoxPoints(&b, pts, 0);
    EXPECT_TRUE(Same(b, 5, 5, 1, 1));
}

TEST(BoxBeInside, MovesKeepingSize) {
    const Box c{0, 0, 100, 50};
    Box a{90, -5, 20, 10};
    BoxBeInside(&a, &c);
    // x becomes 100 - 20 = 80, and y is raised to 0.
    EXPECT_TRUE(Same(a, 80, 0, 20, 10));
    // Larger than c: right edge on c's, starting before it.
    Box big{10, 10, 120, 10};
    BoxBeInside(&big, &c);
    EXPECT_TRUE(Same(big, -20, 10, 120, 10));
}

TEST(EncloseBox, GrowsToHoldBoth) {
    Box a{0, 0, 4, 4};
    const Box c{10, 2, 5, 10};
    EncloseBox(&a, &c);
    // The right edge is 10 + 5 = 15, the bottom 2 + 10 = 12.
    EXPECT_TRUE(Same(a, 0, 0, 15, 12));
}

// The height of 9 doesn't count: with width 0 the old box is dropped, not enclosed.
TEST(EncloseBox, EmptyWidthCopiesEvenAnEmptyBox) {
    Box a{3, 3, 0, 9};
    const Box c{7, 7, 0, 0};
    EncloseBox(&a, &c);
    EXPECT_TRUE(Same(a, 7, 7, 0, 0));
}

}  // namespace
}  // namespace kalido
