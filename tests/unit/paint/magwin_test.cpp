// The paint views: the screen split per display mode, the mappings between
// a view, the screen and the picture, zooming, scrolling and opening the
// magnifier near the picture's edge, and the enlarged copy itself.
#include <gtest/gtest.h>

#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintMode;
using painttest::PaintTest;

// Opens, zooms, scrolls and closes the magnifier, then compares the boxes and scroll positions of
// mainW and magW with each other and with the picture's size. A view shows the picture from its
// scrollX and scrollY on; UnMag turns a length in the magnifier into picture pixels. CurMagW
// selects the view that MagCoords works on, so it has to be called before coordinates are mapped.
// The last test checks the enlarged pixels themselves against the main view in every paint mode.
class Views : public PaintTest {};

TEST_F(Views, TheMagnifierTakesTwoThirdsOfThePictureWordsLessOne) {
    const struct {
        PaintMode mode;
        int16_t mag, main;
    } cases[] = {{painttest::kCga4, 208, 106},
                 {painttest::kTandy, 212, 102},
                 {painttest::kCga2, 416, 218},
                 {painttest::kHerc, 464, 250}};
    // The widths add up to the screen with 6 pixels between the views: 106 + 6 + 208 = 320. On the
    // Hercules screen 720 pixels are 45 words; 2 * 45 - 1 = 89, a third of it is 29 words, or 464
    // pixels.
    for (const auto& c : cases) {
        Boot(c.mode);
        EXPECT_EQ(MagWidth(), c.mag) << c.mode.name;
        ShowMag(40, 40);
        EXPECT_EQ(mainW.box.w, c.main) << c.mode.name;
        EXPECT_EQ(magW.box.x, c.main + 6) << c.mode.name;
        EXPECT_EQ(magW.box.w, c.mag) << c.mode.name;
        RemoveMag();
        EXPECT_EQ(mainW.box.w, NWIDE) << c.mode.name;
    }
}

TEST_F(Views, AClickInTheMagnifierMapsToThePixelUnderIt) {
    Boot();
    ShowMag(130, 100);
    magW.scrollX = 100;
    magW.scrollY = 40;
    CurMagW(&magW);
    const struct {
        int16_t mag, x, y, px, py;
    } cases[] = {{6, 7, 0, 101, 40}, {6, 5, 11, 100, 41}, {3, 7, 2, 102, 40}, {24, 47, 48, 101, 42}};
    // Coordinates are relative to the view and the division drops the remainder: at 6 times, x 7
    // is 7 / 6 = 1, plus scrollX 100 gives 101, and y 11 gives 40 + 1 = 41. The way back through
    // magXCoord and magYCoord yields the top left corner of the pixel's block on the screen.
    for (const auto& c : cases) {
        magW.mag = c.mag;
        CurMagW(&magW);
        int16_t x = c.x, y = c.y;
        MagCoords(&x, &y);
        EXPECT_EQ(x, c.px) << "mag " << c.mag;
        EXPECT_EQ(y, c.py) << "mag " << c.mag;
        EXPECT_EQ(magXCoord(c.px), magW.box.x + (c.px - 100) * c.mag);
        EXPECT_EQ(magYCoord(c.py), magW.box.y + (c.py - 40) * c.mag);
    }
    // The main view is not enlarged, so only its scroll position is added.
    CurMagW(&mainW);
    int16_t x = 7, y = 3;
    MagCoords(&x, &y);
    EXPECT_EQ(x, 7 + mainW.scrollX);
    EXPECT_EQ(y, 3 + mainW.scrollY);
}

TEST_F(Views, ZoomKeepsThePointAtTheCentre) {
    Boot();
    ShowMag(150, 100);
    const auto centre = [] {
        return Point{int16_t(UnMag(magW.box.w) / 2 + magW.scrollX), int16_t(UnMag(magW.box.h) / 2 + magW.scrollY)};
    };
    const Point before = centre();
    // From 6 times the steps lead to 7, 12, 24 and 20; the last would go below zero and is held at
    // 3. The centre may shift by a pixel because half the visible size is rounded.
    for (int16_t step : {1, 5, 12, -4, -20}) {
        Zoom(step);
        const Point now = centre();
        EXPECT_NEAR(now.x, before.x, 1) << "mag " << magW.mag;
        EXPECT_NEAR(now.y, before.y, 1) << "mag " << magW.mag;
    }
    EXPECT_EQ(magW.mag, 3) << "zooming out stops at 3";
    magW.mag = 24;
    Zoom(1);
    EXPECT_EQ(magW.mag, 24) << "beyond 24 nothing happens";
}

TEST_F(Views, TheMagnifiedRegionStaysInsideThePictureAndTheMainView) {
    Boot();
    ShowMag(315, 195);
    EXPECT_EQ(magW.scrollX + UnMag(magW.box.w), 320) << "against the right edge, not beyond";
    EXPECT_EQ(magW.scrollY + UnMag(magW.box.h), 200);
    // Positive amounts move the view towards the left of the picture. The main view has to follow,
    // since the magnified region must always lie inside it.
    MWScroll(&magW, 100, 0);  // the magnifier far left of where the main view is
    EXPECT_GE(magW.scrollX, mainW.scrollX);
    EXPECT_LE(magW.scrollX + UnMag(magW.box.w), mainW.scrollX + mainW.box.w);
    EXPECT_EQ(mainW.scrollX, magW.scrollX) << "the main view scrolled along";
    // Far more than the picture has to offer, so the move ends with the region's right edge at
    // 320.
    MWScroll(&magW, -300, 0);
    EXPECT_LE(magW.scrollX + UnMag(magW.box.w), mainW.scrollX + mainW.box.w);
    EXPECT_EQ(magW.scrollX + UnMag(magW.box.w), 320);
}

TEST_F(Views, ClosingTheMagnifierBringsBackTheMainViewAsItWas) {
    Boot();
    EXPECT_EQ(mainW.box.w, 320);
    ShowMag(250, 100);
    EXPECT_GT(mainW.scrollX, 0);
    RemoveMag();
    EXPECT_EQ(mainW.scrollX, 0);
    EXPECT_EQ(mainW.box.w, 320);
    // With the magnifier closed there is no divider to paint.
    const Box mid{100, 0, 10, 200};
    PaintDivider();
    for (int16_t y = 0; y < 200; y += 7) EXPECT_EQ(CountOnRow(y, mid.x, int16_t(mid.x + mid.w), 0), 11);
}

TEST_F(Views, TheMagnifierShowsEachPixelOfTheMainViewAsABlock) {
    for (const PaintMode& mode : painttest::kPaintModes) {
        Boot(mode);
        for (int16_t mag : {3, 6, 24}) {
            magW.mag = mag;
            ShowMag(60, 60);
            // A few pixels of every colour, then the whole magnifier redrawn.
            for (int16_t i = 0; i < 12; ++i) {
                SetFGCol(int16_t(i % nColors));
                mDrawDot(int16_t(magW.scrollX + i), int16_t(magW.scrollY + i / 2));
            }
            MagPaint();
            const int16_t vw = UnMag(magW.box.w), vh = UnMag(magW.box.h);
            // A step of 3 rows and 2 columns still touches every block, even at the smallest
            // enlargement, where a block is 3 by 3.
            for (int16_t y = 0; y < magW.box.h; y = int16_t(y + 3)) {
                for (int16_t x = 0; x < magW.box.w; x = int16_t(x + 2)) {
                    const int16_t px = int16_t(magW.scrollX + x / mag), py = int16_t(magW.scrollY + y / mag);
                    // A block cut off at the edge counts as well: 208 pixels at 6 times reach
                    // column 206 / 6 = 34, so UnMag has to round up to 35.
                    ASSERT_LT(px, magW.scrollX + vw);
                    ASSERT_LT(py, magW.scrollY + vh);
                    // The same picture pixel in the main view, whose colour the whole block must
                    // have.
                    const int16_t sx = int16_t(px - mainW.scrollX + mainW.box.x), sy = int16_t(py - mainW.scrollY);
                    ASSERT_EQ(Screen(int16_t(magW.box.x + x), y), Screen(sx, sy))
                        << mode.name << " mag " << mag << " at " << x << "," << y;
                }
            }
            RemoveMag();
        }
    }
}

}  // namespace
}  // namespace kalido
