// The user timer tick and the critical-error hook: where the vectors point
// and what a tick or a disk error leaves behind.
#include <gtest/gtest.h>

#include "palette/intr.h"
#include "platform/machine.h"

namespace kalido {
namespace {

TEST(Interrupts, TimerHookIsInPlaceUntilShutDownPutsTheBiosReturnBack) {
    platform::Machine m{platform::Config{}, nullptr};
    const platform::FarAddr bios{platform::kRomSeg, platform::kIretOff};
    StartIntr();
    const platform::FarAddr hook = m.GetVector(0x1C);
    EXPECT_FALSE(hook == bios);
    EXPECT_TRUE(m.HasCode(hook));
    m.RunTicks(20);  // ticks reach the hook; with cycling stopped it returns at once
    EXPECT_TRUE(m.GetVector(0x1C) == hook);
    StopIntr();
    EXPECT_TRUE(m.GetVector(0x1C) == bios);
}

TEST(Interrupts, CriticalErrorIsAnsweredAndKeptUntilRead) {
    platform::Machine m{platform::Config{}, nullptr};
    install_crit();
    GetCritErr();
    platform::Regs r;
    r.di = 2;
    r.ax = 0x3801;
    m.CallVector(0x24, r);
    EXPECT_EQ(r.al(), 0) << "ignore: the call fails back to the program";
    EXPECT_EQ(GetCritErr(), 2);
    EXPECT_EQ(GetCritErr(), 0xFFFF);
}

}  // namespace
}  // namespace kalido
