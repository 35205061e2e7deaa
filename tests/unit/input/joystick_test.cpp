// The joystick driver against stick positions set in the game port:
// calibration at the first read, the dead zone, the speed table, the
// quarter-row y, and the ways a port can be missing.
#include <gtest/gtest.h>

#include "graphics/cgraph.h"
#include "input/joystick.h"
#include "input/keyjoy.h"
#include "platform/gameport.h"
#include "platform/machine.h"
#include "tests/unit/input/joystick_fixture.h"

namespace kalido {
namespace {

platform::Config WithPort(bool port) {
    platform::Config c;
    c.game_port = port;
    c.game_port_feed = platform::GamePortFeed::Stick;
    return c;
}

// A fresh driver, as at program start, on a 320 x 200 picture.
class JoystickTest : public ::testing::Test {
protected:
    explicit JoystickTest(bool port = true) : m(WithPort(port), nullptr) {}

    void Stick(int px, int py, uint8_t buttons = 0) { m.game_port().SetStick(px, py, buttons); }
    int16_t Read() { return JRDMOUSE(&x, &y); }

    platform::Machine m;
    test::FreshJoystick fresh_;
    int16_t x = 0, y = 0;
};

TEST_F(JoystickTest, FirstReadCalibratesOnTheStickAsItIs) {
    Stick(30, 0);
    Read();
    EXPECT_EQ(JOYCALIB, 1);
    EXPECT_EQ(JOYMAXT, 2 * JOYTIME);
    EXPECT_EQ(JOY1MAXT, 2 * JOY1TIME);
    EXPECT_EQ(JOYMAXX, 319);
    EXPECT_EQ(JOYMAXY, 799);
    // Where it stood is rest: it does not move the pointer ...
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
    Read();
    EXPECT_EQ(x, 160);
    // ... and the true centre now lies to the left of it.
    Stick(0, 0);
    Read();
    EXPECT_LT(JOYX, 0);
    EXPECT_LT(x, 160);
}

TEST_F(JoystickTest, CalibrationSetsTheRangeOfTheMode) {
    NWIDE = 640;
    NHIGH = 200;
    Stick(0, 0);
    Read();
    EXPECT_EQ(JOYMAXX, 639);
    EXPECT_EQ(JOYMAXY, 799);
}

TEST_F(JoystickTest, SpeedFollowsTheDeflectionTable) {
    struct Case {
        int p;           // stick position, -100 ... 100
        int16_t speed;   // pixels per read
    };
    // Each position lies inside its band of deflections.
    const Case cases[] = {
        {0, 0},    {5, 0},    {-5, 0},   {12, 1},   {-20, -1},   {33, 4},   {38, 8},
        {-45, -16}, {59, 32}, {63, 48},  {75, 64},  {-80, -64},  {100, 96}, {-100, -96},
    };
    Stick(0, 0);
    Read();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        Stick(c.p, 0);
        JOYSTICK();
        EXPECT_EQ(JOYX, c.speed);
        EXPECT_EQ(JOYY, 0);
        Stick(0, c.p);
        JOYSTICK();
        EXPECT_EQ(JOYX, 0);
        EXPECT_EQ(JOYY, c.speed);
    }
}

TEST_F(JoystickTest, FullDeflectionOnOneAxisMovesNinetySixPerRead) {
    Stick(0, 0);
    Read();
    Stick(100, 0);
    Read();
    EXPECT_EQ(MAXLOG, 96);
    EXPECT_EQ(x, 160 + 96);
    EXPECT_EQ(y, 100);
    Read();
    EXPECT_EQ(x, 319);  // held at the edge
}

TEST_F(JoystickTest, TheLessDeflectedAxisMovesInProportion) {
    Stick(0, 0);
    Read();
    Stick(100, 50);
    JOYSTICK();
    EXPECT_EQ(MAXDATA, 19);
    EXPECT_EQ(JOYX, 96);
    EXPECT_EQ(JOYY, 9 * 96 / 19);
    // Signed byte division truncates towards zero.
    Stick(-100, -50);
    JOYSTICK();
    EXPECT_EQ(JOYX, -96);
    EXPECT_EQ(JOYY, -50);  // -10 * 96 / 19 = -50.5
}

TEST_F(JoystickTest, YCountsQuarterRows) {
    Stick(0, 0);
    Read();
    Stick(0, 12);  // one quarter row per read
    for (int read = 1; read <= 8; ++read) {
        Read();
        EXPECT_EQ(y, 100 + read / 4) << read;
    }
}

TEST_F(JoystickTest, SetCursorMakesTheNextReadStartThere) {
    Stick(0, 0);
    Read();
    JSETCURSOR(100, 50);
    Read();
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    Stick(100, 100);
    Read();
    EXPECT_EQ(x, 196);
    EXPECT_EQ(y, 50 + 96 / 4);
}

TEST_F(JoystickTest, ButtonsReadFromThePort) {
    Stick(0, 0, 1);
    EXPECT_EQ(Read(), 1);
    Stick(0, 0, 2);
    EXPECT_EQ(Read(), 2);
    Stick(0, 0, 3);
    EXPECT_EQ(Read(), 3);
    Stick(0, 0, 0);
    EXPECT_EQ(Read(), 0);
}

TEST_F(JoystickTest, StickUnpluggedAfterCalibrationReadsFullScale) {
    Stick(0, 0);
    Read();
    m.game_port().SetUnplugged(true);
    Read();  // returns
    EXPECT_EQ(JOYTIME, 0xFFFF);
    EXPECT_EQ(JOY1TIME, 0xFFFF);
    EXPECT_EQ(x, 160 + 96);
    EXPECT_EQ(y, 100 + 96 / 4);
}

TEST_F(JoystickTest, StickUnpluggedAtTheStartIsNoPort) {
    m.game_port().SetUnplugged(true);
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(JOYCALIB, -1);
}

TEST(JoystickEvaluate, DeadZoneAroundRest) {
    // With a full scale of 10240 the centred value v is t - 5120.
    for (int v = -384; v <= 511; ++v) {
        MAXDATA = 0;
        ASSERT_EQ(EVALUATE(uint16_t(v + 5120), 10240), 0) << v;
        ASSERT_EQ(MAXDATA, 0) << v;
    }
    struct Case {
        int v;
        int8_t d;
    };
    const Case cases[] = {{-385, -2}, {512, 2}, {-5120, -20}, {5120, 20}, {767, 2}, {768, 3}, {-640, -2}, {-641, -3}};
    for (const Case& c : cases) {
        MAXDATA = 0;
        EXPECT_EQ(EVALUATE(uint16_t(c.v + 5120), 10240), int16_t(uint16_t(uint8_t(c.d)) << 8)) << c.v;
        EXPECT_EQ(MAXDATA, c.d < 0 ? -c.d : c.d) << c.v;
    }
}

TEST(JoystickEvaluate, TimingsBeyondFullScaleAreFullScale) {
    MAXDATA = 0;
    EXPECT_EQ(EVALUATE(0xFFFF, 3600) >> 8, 20);  // unsigned: not a negative timing
    EXPECT_EQ(MAXDATA, 20);
    // MAXDATA keeps the larger of the two axes.
    EXPECT_EQ(EVALUATE(1800 + 900, 3600) >> 8, 10);
    EXPECT_EQ(MAXDATA, 20);
}

class NoGamePort : public JoystickTest {
protected:
    NoGamePort() : JoystickTest(false) {}
};

TEST_F(NoGamePort, StickNeverMovesAndButtonsReadZero) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Read(), 0);
        EXPECT_EQ(x, 160);
        EXPECT_EQ(y, 100);
    }
    EXPECT_EQ(JOYCALIB, -1);
    EXPECT_EQ(JOYMAXT, 0);  // never measured
}

}  // namespace
}  // namespace kalido
