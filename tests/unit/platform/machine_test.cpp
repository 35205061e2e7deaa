// The machine's core: the vector table, code at far addresses, hardware
// interrupt delivery, the near heap, quit requests and the host's polling points.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gameport.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace platform {
namespace {

TEST(Vectors, StoredLowByteFirstAtFourTimesNumber) {
    Machine m(Config{}, nullptr);
    m.SetVector(0x1C, FarAddr{0x1234, 0x5678});
    EXPECT_EQ(Peek(0, 0x70), 0x78);
    EXPECT_EQ(Peek(0, 0x71), 0x56);
    EXPECT_EQ(Peek(0, 0x72), 0x34);
    EXPECT_EQ(Peek(0, 0x73), 0x12);
    EXPECT_EQ(m.GetVector(0x1C), (FarAddr{0x1234, 0x5678}));
}

TEST(Vectors, SoftwareInterruptRunsTheCodeTheVectorNames) {
    Machine m(Config{}, nullptr);
    int calls = 0;
    const FarAddr code = MakeFarProc([&](Regs& r) {
        ++calls;
        r.bx = uint16_t(r.ax + 1);
    });
    m.SetVector(0x60, code);
    Regs r;
    r.ax = 41;
    Int86(0x60, r);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.bx, 42);
}

TEST(Vectors, AddressWithoutCodeActsAsBareReturn) {
    Machine m(Config{}, nullptr);
    m.SetVector(0x61, FarAddr{0x9000, 0x0000});
    Regs r;
    r.ax = 7;
    Int86(0x61, r);
    EXPECT_EQ(r.ax, 7);
}

TEST(Vectors, HandlerChainsToTheOneItFound) {
    Machine m(Config{}, nullptr);
    std::vector<int> order;
    m.SetVector(0x62, MakeFarProc([&](Regs&) { order.push_back(1); }));
    const FarAddr old = m.GetVector(0x62);
    m.SetVector(0x62, MakeFarProc([&, old](Regs& r) {
        order.push_back(2);
        CallFar(old, r);
    }));
    Regs r;
    Int86(0x62, r);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(TimerInterrupt, OneCallOfVector8PerTick) {
    Machine m(Config{}, nullptr);
    int ticks = 0;
    m.SetVector(8, MakeFarProc([&](Regs&) { ++ticks; }));
    m.RunTicks(5);
    EXPECT_EQ(ticks, 5);
}

TEST(TimerInterrupt, HeldWhileInterruptsAreOffThenDelivered) {
    Machine m(Config{}, nullptr);
    int ticks = 0;
    m.SetVector(8, MakeFarProc([&](Regs&) { ++ticks; }));
    Cli();
    m.RunTicks(3);
    EXPECT_EQ(ticks, 0);
    Sti();
    EXPECT_EQ(ticks, 3);
}

TEST(TimerInterrupt, NotReenteredFromInsideItsHandler) {
    Machine m(Config{}, nullptr);
    int depth = 0, max_depth = 0, ticks = 0;
    m.SetVector(8, MakeFarProc([&](Regs&) {
        ++ticks;
        max_depth = std::max(max_depth, ++depth);
        Sti();            // a handler may turn interrupts on, as the colour mouse's does
        m.RunTicks(1);    // and time passes while it works
        In(0x201);
        --depth;
    }));
    m.RunTicks(1);
    Regs r;
    Int86(0x60, r);  // the ticks that fell due inside come at the next call
    EXPECT_EQ(max_depth, 1);
    EXPECT_GE(ticks, 2);
}

TEST(NearHeap, FirstFitReusesFreedBlocks) {
    Machine m(Config{}, nullptr);
    const uint16_t a = NearAlloc(100);
    const uint16_t b = NearAlloc(100);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(a, kNearHeapStart);
    EXPECT_GT(b, a);
    NearFree(a);
    EXPECT_EQ(NearAlloc(40), a);      // fits in the hole
    EXPECT_GT(NearAlloc(200), b);     // does not
}

TEST(NearHeap, GrowingHeapLeavesLessStackAndStopsShortOfIt) {
    Machine m(Config{}, nullptr);
    const uint16_t before = StackAvail();
    ASSERT_NE(NearAlloc(0x4000), 0);
    EXPECT_EQ(StackAvail(), before - 0x4000);
    EXPECT_EQ(NearAlloc(0xF000), 0);  // would run into the stack
    EXPECT_GT(StackAvail(), 0);
}

TEST(QuitRequest, FirstAsksSecondEndsTheRun) {
    Machine m(Config{}, nullptr);
    EXPECT_FALSE(TakeQuitRequest());
    m.RequestQuit();
    EXPECT_TRUE(TakeQuitRequest());
    EXPECT_FALSE(TakeQuitRequest());
    m.RequestQuit();
    EXPECT_THROW(m.RequestQuit(), RunEnd);
}

// A host that records what the machine asks of it.
class RecordingHost : public Host {
public:
    uint64_t NowClocks() override {
        ++clock_reads;
        return clock += 10;
    }
    void Present(const VideoState&) override { ++presents; }
    void Poll(InputQueue& input, PollKind kind) override {
        polls.push_back(kind);
        if (quit_next) {
            input.quit = true;
            quit_next = false;
        }
    }
    void Idle(uint64_t until) override {
        ++idles;
        idle_until = until;
    }
    void Delay(uint64_t clocks) override { clock += clocks; }
    void Label(const std::string& text) override { labels.push_back({text, presents}); }

    uint64_t clock = 0;
    int clock_reads = 0;
    int presents = 0;
    int idles = 0;
    uint64_t idle_until = 0;
    bool quit_next = false;
    std::vector<PollKind> polls;
    std::vector<std::pair<std::string, int>> labels;  // text, presents before it
};

TEST(PollingPoints, OnlyPollingCallsReachTheHost) {
    RecordingHost host;
    Machine m(Config{}, &host);
    Regs r;
    r.ax = 0x0100;
    Int86(0x16, r);
    In(0x3DA);
    Out(0x201, 0);   // fires the game port's one-shots
    In(0x201);       // the measurement's reads are not polls
    In(0x60);        // not a polling point
    r.ax = 0x3000;
    Int86(0x21, r);  // nor is DOS
    r.ax = 3;
    Int86(0x33, r);
    EXPECT_EQ(host.polls, (std::vector<PollKind>{PollKind::Keyboard, PollKind::Retrace,
                                                 PollKind::GamePort, PollKind::Pointer}));
    EXPECT_EQ(host.presents, 4);
}

// From the write to the game port until its one-shots are over the host is
// neither asked the time nor polled; each call costs one clock. The write's
// poll and the time spent reach the host once interrupts are on again.
TEST(PollingPoints, HostStaysOutOfAGamePortMeasurement) {
    Config c;
    c.game_port_feed = GamePortFeed::Stick;
    RecordingHost host;
    Machine m(c, &host);
    Cli();
    const int reads = host.clock_reads;
    const uint64_t fired = m.Now() + 1;
    Out(0x201, 0);
    int polls = 0;
    while (In(0x201) & 1) ++polls;
    EXPECT_EQ(m.Now() - fired, m.game_port().AxisClocks(0));
    EXPECT_EQ(polls, int(m.game_port().AxisClocks(0)) - 1);
    EXPECT_EQ(host.clock_reads, reads);
    EXPECT_TRUE(host.polls.empty());
    EXPECT_EQ(host.presents, 0);
    const uint64_t before = host.clock;
    Sti();
    EXPECT_EQ(host.polls, std::vector<PollKind>{PollKind::GamePort});
    EXPECT_EQ(host.presents, 1);
    EXPECT_GE(host.clock - before, m.game_port().AxisClocks(0));
    EXPECT_GE(m.Now(), host.clock - 10);
}

// With interrupts on, a program that goes on to poll something else while
// the one-shots still run has ended its measurement: the write's poll comes
// first, then that one.
TEST(PollingPoints, APollOfSomethingElseEndsAMeasurement) {
    RecordingHost host;
    Machine m(Config{}, &host);
    Out(0x201, 0);
    EXPECT_EQ(In(0x201) & 1, 1);
    EXPECT_TRUE(host.polls.empty());
    Regs r;
    r.ax = 0x0100;
    Int86(0x16, r);
    EXPECT_EQ(host.polls, (std::vector<PollKind>{PollKind::GamePort, PollKind::Keyboard}));
}

TEST(PollingPoints, RepeatedUnchangedPollsLetTheHostSleepUntilTheNextTick) {
    RecordingHost host;
    Machine m(Config{}, &host);
    for (int i = 0; i < 20; ++i) {
        Regs r;
        r.ax = 3;
        Int86(0x33, r);
    }
    EXPECT_GT(host.idles, 0);
    EXPECT_EQ(host.idle_until % 65536, 0u);
    EXPECT_GT(host.idle_until, m.Now());
}

TEST(PollingPoints, HostQuitBecomesARequest) {
    RecordingHost host;
    Machine m(Config{}, &host);
    host.quit_next = true;
    Regs r;
    r.ax = 0x0100;
    Int86(0x16, r);
    EXPECT_TRUE(TakeQuitRequest());
}

TEST(Delay, LetsTheTimeOfTheLoopPass) {
    RecordingHost host;
    Machine m(Config{}, &host);
    const uint64_t before = host.clock;
    Delay(1000);  // about 4 ms
    EXPECT_GE(host.clock - before, 4700u);
    EXPECT_LT(host.clock - before, 4900u);
}

// The program's label reaches the host at the next polling point, before
// the picture, once for each change.
TEST(Label, HandedOnAtTheNextPollOncePerChange) {
    RecordingHost host;
    Machine m(Config{}, &host);
    Regs key;
    const auto poll = [&] {
        key.ax = 0x0100;
        Int86(0x16, key);
    };
    SetLabel("LORES\\PAINTCAN");
    EXPECT_TRUE(host.labels.empty());
    poll();
    SetLabel("LORES\\PAINTCAN");
    poll();
    SetLabel("B");
    SetLabel("C");
    In(0x60);  // not a polling point
    EXPECT_EQ(host.labels.size(), 1u);
    poll();
    SetLabel(nullptr);
    poll();
    using Seen = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(host.labels, (Seen{{"LORES\\PAINTCAN", 0}, {"C", 2}, {"", 3}}));
    EXPECT_EQ(m.label(), "");
}

}  // namespace
}  // namespace platform
