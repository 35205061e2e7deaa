// Timer channel 0: the counts the game-port drivers read in modes 2 and 3,
// latching, the access modes and the period of the timer interrupt.
#include <gtest/gtest.h>

#include "platform/pit.h"

namespace platform {
namespace {

class PitTest : public ::testing::Test {
protected:
    // Latches and reads the count as the drivers do: command 0, low byte, high byte.
    uint16_t LatchedCount() {
        Out(0x43, 0x00);
        latched_at = m.Now();
        const uint8_t lo = In(0x40);
        const uint8_t hi = In(0x40);
        return uint16_t(lo | hi << 8);
    }
    void Program(uint8_t control, uint16_t reload) {
        Out(0x43, control);
        Out(0x40, uint8_t(reload));
        Out(0x40, uint8_t(reload >> 8));
        loaded_at = m.Now();
    }

    Machine m{Config{}, nullptr};
    uint64_t latched_at = 0;
    uint64_t loaded_at = 0;
};

TEST_F(PitTest, AfterPowerOnSquareWaveOf65536) {
    EXPECT_EQ(m.pit().PeriodClocks(), 65536u);
    m.DelayClocks(1000);
    const uint16_t count = LatchedCount();
    EXPECT_EQ(count, uint16_t(65536 - 2 * (latched_at % 32768)));
}

TEST_F(PitTest, SquareWaveCountsTwoPerClock) {
    const uint16_t first = LatchedCount();
    const uint64_t t0 = latched_at;
    m.DelayClocks(700);
    const uint16_t second = LatchedCount();
    EXPECT_EQ(uint16_t(first - second), 2 * (latched_at - t0));
}

TEST_F(PitTest, CountsOfProgrammedModes) {
    struct Case {
        uint8_t control;  // channel 0, low then high byte
        uint16_t reload;
        bool square;
    };
    const Case cases[] = {
        {0x34, 1000, false}, {0x36, 1000, true}, {0x34, 0x8000, false},
        {0x36, 0, true},     {0x3E, 600, true},  {0x30, 500, false},  // mode 7 is 3; mode 0 acts as 2
    };
    for (const Case& c : cases) {
        Program(c.control, c.reload);
        const uint32_t n = c.reload ? c.reload : 65536;
        EXPECT_EQ(m.pit().PeriodClocks(), n);
        for (uint64_t wait : {0u, 3u, 250u, 499u, 1234u}) {
            m.DelayClocks(wait);
            const uint16_t count = LatchedCount();
            const uint64_t t = latched_at - loaded_at;
            const uint16_t expected = c.square ? uint16_t(n - 2 * (t % (n / 2))) : uint16_t(n - t % n);
            EXPECT_EQ(count, expected) << std::hex << int(c.control) << " " << std::dec << c.reload << " t " << t;
        }
    }
}

TEST_F(PitTest, LatchHoldsUntilBothBytesAreRead) {
    Out(0x43, 0x00);
    const uint16_t held = m.pit().Count();
    m.DelayClocks(100);
    Out(0x43, 0x00);  // a second latch before reading changes nothing
    const uint8_t lo = In(0x40);
    m.DelayClocks(100);
    const uint8_t hi = In(0x40);
    EXPECT_EQ(uint16_t(lo | hi << 8), held);
    m.DelayClocks(100);
    const uint8_t live_lo = In(0x40);  // released: live again
    EXPECT_EQ(live_lo, uint8_t(m.pit().Count()));
}

TEST_F(PitTest, UnlatchedReadsAlternateLowAndHighOfTheLiveCount) {
    const uint8_t lo = In(0x40);
    EXPECT_EQ(lo, uint8_t(m.pit().Count()));
    const uint8_t hi = In(0x40);
    EXPECT_EQ(hi, uint8_t(m.pit().Count() >> 8));
}

TEST_F(PitTest, SingleByteAccessModes) {
    Out(0x43, 0x14);  // low byte only, mode 2
    Out(0x40, 200);
    EXPECT_EQ(m.pit().PeriodClocks(), 200u);
    for (int i = 0; i < 3; ++i) {
        const uint8_t read = In(0x40);
        EXPECT_EQ(read, uint8_t(m.pit().Count()));
    }
    Out(0x43, 0x24);  // high byte only
    Out(0x40, 0x02);
    EXPECT_EQ(m.pit().PeriodClocks(), 0x200u);
    Out(0x43, 0x00);
    const uint16_t held = m.pit().Count();
    EXPECT_EQ(In(0x40), uint8_t(held >> 8));
}

TEST_F(PitTest, OtherChannelsLeaveChannel0Alone) {
    Out(0x43, 0xB6);  // channel 2, the speaker
    Out(0x42, 0x34);
    Out(0x42, 0x12);
    EXPECT_EQ(m.pit().PeriodClocks(), 65536u);
}

TEST_F(PitTest, TimerInterruptFollowsTheCounter) {
    // The count wraps exactly when a tick is delivered.
    int ticks = 0;
    m.SetVector(8, MakeFarProc([&](Regs&) { ++ticks; }));
    m.DelayClocks(65535 - 4 - m.Now());  // a delay costs its clocks and one platform call
    EXPECT_EQ(m.Now(), 65535u);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(m.pit().Count(), 2);  // the last count before 65536 (written as 0) comes back
    m.DelayClocks(0);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace platform
