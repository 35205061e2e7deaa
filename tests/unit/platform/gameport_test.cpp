// The game port, timed the way the program's drivers time it: fire the
// one-shots, latch the timer, poll 0x201 until the axis bit falls, latch again.
#include <gtest/gtest.h>

#include "platform/gameport.h"
#include "platform/pit.h"

namespace platform {
namespace {

uint16_t LatchedCount() {
    Out(0x43, 0x00);
    const uint8_t lo = In(0x40);
    const uint8_t hi = In(0x40);
    return uint16_t(lo | hi << 8);
}

class GamePortTest : public ::testing::Test {
protected:
    explicit GamePortTest(GamePortFeed feed = GamePortFeed::Auto) : m(ConfigWith(feed), nullptr) {}
    static Config ConfigWith(GamePortFeed feed) {
        Config c;
        c.game_port_feed = feed;
        return c;
    }

    // Elapsed timer counts until `bit` of the port falls, or 0 if it never does.
    uint16_t Measure(uint8_t bit) {
        // Keep the measurement inside one half of the square wave, where the count runs down evenly.
        if (m.Now() % 32768 > 28000) m.DelayClocks(32768 - m.Now() % 32768 + 16);
        Out(0x201, 0);
        const uint16_t start = LatchedCount();
        for (int polls = 0; polls < 5000; ++polls) {
            if (!(In(0x201) & bit)) return uint16_t(start - LatchedCount());
        }
        return 0;
    }
    GamePort& port() { return m.game_port(); }

    Machine m;
};

// Three platform calls lie between the fire and the first latch, and a poll
// costs one call: a measurement is off by a few calls of 4 clocks, 2 counts each.
constexpr int kSlackCounts = 40;

TEST_F(GamePortTest, AxisBitsAreLowUntilTheFirstFire) {
    EXPECT_EQ(In(0x201), 0xF0);
    Out(0x201, 0);
    EXPECT_EQ(In(0x201), 0xFF);
}

TEST_F(GamePortTest, PointerSpansTheColourMouseCalibration) {
    struct Case {
        int x, y, width, height;
        uint32_t x_clocks, y_clocks;
    };
    const Case cases[] = {
        {0, 0, 320, 200, 83, 84},          // 80 + 0.5 / n * 1620
        {319, 199, 320, 200, 1697, 1696},
        {160, 100, 320, 200, 893, 894},
        {0, 347, 720, 348, 81, 1698},
        {639, 0, 640, 200, 1699, 84},
    };
    for (const Case& c : cases) {
        port().SetPointer(c.x, c.y, c.width, c.height);
        EXPECT_EQ(port().AxisClocks(0), c.x_clocks) << c.x;
        EXPECT_EQ(port().AxisClocks(1), c.y_clocks) << c.y;
        EXPECT_NEAR(Measure(0x01), 2 * c.x_clocks, kSlackCounts) << c.x;
        EXPECT_NEAR(Measure(0x02), 2 * c.y_clocks, kSlackCounts) << c.y;
    }
}

TEST_F(GamePortTest, StickTimeFollowsDeflectionAroundTheRestTime) {
    struct Case {
        int p;
        uint32_t clocks;
    };
    const Case cases[] = {{0, 890}, {100, 1780}, {-100, 8}, {50, 1335}, {-50, 445}, {-99, 8}, {250, 1780}};
    for (const Case& c : cases) {
        port().SetStick(c.p, 0, 0);
        EXPECT_EQ(port().AxisClocks(0), c.clocks) << c.p;
        EXPECT_EQ(port().AxisClocks(1), 890u) << c.p;
        EXPECT_NEAR(Measure(0x01), 2 * c.clocks, kSlackCounts) << c.p;
    }
    // At rest the stick reads as the middle of the pointer's span.
    port().SetStick(0, 0, 0);
    EXPECT_EQ(port().AxisClocks(0), (80u + 1700u) / 2);
}

TEST_F(GamePortTest, SecondSticksAxesNeverFall) {
    port().SetStick(0, 0, 0);
    Out(0x201, 0);
    m.DelayClocks(5000);
    EXPECT_EQ(In(0x201) & 0x0F, 0x0C);
}

TEST_F(GamePortTest, ButtonsReadZeroWhilePressed) {
    port().SetPointerButtons(1);
    EXPECT_EQ(In(0x201) & 0xF0, 0xE0);
    port().SetPointerButtons(2);
    EXPECT_EQ(In(0x201) & 0xF0, 0xD0);
    port().SetPointerButtons(3);
    EXPECT_EQ(In(0x201) & 0xF0, 0xC0);
    // Auto: the stick takes over once the host reports one.
    port().SetStick(0, 0, 1);
    EXPECT_EQ(In(0x201) & 0xF0, 0xE0);
    port().SetStick(0, 0, 0);
    EXPECT_EQ(In(0x201) & 0xF0, 0xF0);
}

TEST_F(GamePortTest, AutoFeedFollowsThePointerUntilAStickReports) {
    port().SetPointer(0, 0, 320, 200);
    EXPECT_EQ(port().AxisClocks(0), 83u);
    port().SetStick(100, -100, 0);
    EXPECT_EQ(port().AxisClocks(0), 1780u);
    port().SetPointer(319, 0, 320, 200);
    EXPECT_EQ(port().AxisClocks(0), 1780u);
}

class PointerFeedTest : public GamePortTest {
protected:
    PointerFeedTest() : GamePortTest(GamePortFeed::Pointer) {}
};

TEST_F(PointerFeedTest, IgnoresTheStick) {
    port().SetPointer(0, 0, 320, 200);
    port().SetStick(100, 100, 3);
    EXPECT_EQ(port().AxisClocks(0), 83u);
    EXPECT_EQ(In(0x201) & 0xF0, 0xF0);
}

class StickFeedTest : public GamePortTest {
protected:
    StickFeedTest() : GamePortTest(GamePortFeed::Stick) {}
};

TEST_F(StickFeedTest, CentredBeforeTheFirstReportAndIgnoresThePointer) {
    port().SetPointer(0, 0, 320, 200);
    port().SetPointerButtons(1);
    EXPECT_EQ(port().AxisClocks(0), 890u);
    EXPECT_EQ(In(0x201) & 0xF0, 0xF0);
}

TEST_F(GamePortTest, UnpluggedAxesNeverFall) {
    port().SetStick(0, 0, 0);
    port().SetUnplugged(true);
    EXPECT_EQ(Measure(0x01), 0);
    m.DelayClocks(100000);
    EXPECT_EQ(In(0x201) & 0x0F, 0x0F);
}

TEST(GamePortAbsent, ReadsAnEmptyBusAndIgnoresWrites) {
    Config config;
    config.game_port = false;
    Machine m(config, nullptr);
    EXPECT_EQ(In(0x201), 0xFF);
    Out(0x201, 0);
    m.DelayClocks(100000);
    EXPECT_EQ(In(0x201), 0xFF);
}

}  // namespace
}  // namespace platform
