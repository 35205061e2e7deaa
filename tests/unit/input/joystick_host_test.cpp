// The joystick driver on hosts that do work at their polls: the headless
// host passing a wait's ticks, and hosts whose redraw or event pumping takes
// time. Whatever the host does, a centred stick reads deflection 0 and a
// deflected one moves the pointer by exactly its speed per read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "input/joystick.h"
#include "platform/gameport.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "tests/unit/input/joystick_fixture.h"

namespace kalido {
namespace {

// A host whose every redraw and every event pump costs time, as a window's do.
class BusyHost : public platform::Host {
public:
    BusyHost(uint64_t present_clocks, uint64_t poll_clocks)
        : present_clocks_(present_clocks), poll_clocks_(poll_clocks) {}
    uint64_t NowClocks() override { return clock_ += 1; }
    void Present(const platform::VideoState&) override { clock_ += present_clocks_; }
    void Poll(platform::InputQueue&, platform::PollKind) override { clock_ += poll_clocks_; }
    void Idle(uint64_t) override {}
    void Delay(uint64_t clocks) override { clock_ += clocks; }

private:
    uint64_t present_clocks_, poll_clocks_;
    uint64_t clock_ = 0;
};

platform::Config StickFed() {
    platform::Config c;
    c.game_port_feed = platform::GamePortFeed::Stick;
    return c;
}

struct Reads {
    std::vector<int> dx, dy;  // the velocity of each read
    int16_t x = 0, y = 0;     // where the pointer ended
};

// Reads of a centred stick: never a move, the pointer where it started.
void ExpectAtRest(const Reads& r) {
    EXPECT_EQ(JOYCALIB, 1);
    EXPECT_EQ(r.dx, std::vector<int>(r.dx.size(), 0));
    EXPECT_EQ(r.dy, std::vector<int>(r.dy.size(), 0));
    EXPECT_EQ(r.x, 160);
    EXPECT_EQ(r.y, 100);
}

Reads ReadStick(int n) {
    Reads r;
    for (int i = 0; i < n; ++i) {
        JRDMOUSE(&r.x, &r.y);
        r.dx.push_back(JOYX);
        r.dy.push_back(JOYY);
    }
    return r;
}

struct BusyCase {
    const char* what;
    uint64_t present_clocks, poll_clocks;
};

// Longer than any one-shot: drawn inside a measurement they would swamp it.
const BusyCase kBusyHosts[] = {
    {"no host work", 0, 0},
    {"a slow redraw", 6000, 0},
    {"a slow event pump", 0, 3000},
    {"a timer tick at every poll", 0, 65536},
};

TEST(JoystickOnHosts, CentredStickHoldsThePointerStill) {
    for (const BusyCase& c : kBusyHosts) {
        SCOPED_TRACE(c.what);
        BusyHost host(c.present_clocks, c.poll_clocks);
        platform::Machine m(StickFed(), &host);
        test::FreshJoystick fresh;
        ExpectAtRest(ReadStick(30));
    }
}

// Deflection 7 of 20 on one axis: 8 pixels, or 8 quarter rows, per read.
TEST(JoystickOnHosts, DeflectedStickMovesByItsSpeedEveryRead) {
    struct Axis {
        const char* what;
        int stick_x, stick_y;
        int dx, dy;
        int16_t x, y;  // after ten reads
    };
    const Axis axes[] = {
        {"right", 40, 0, 8, 0, 240, 100},
        {"left", -40, 0, -8, 0, 80, 100},
        {"down", 0, 40, 0, 8, 160, 120},
    };
    for (const BusyCase& c : kBusyHosts) {
        for (const Axis& a : axes) {
            SCOPED_TRACE(std::string(c.what) + ", " + a.what);
            BusyHost host(c.present_clocks, c.poll_clocks);
            platform::Machine m(StickFed(), &host);
            test::FreshJoystick fresh;
            ReadStick(1);  // calibrates on the centred stick
            m.game_port().SetStick(a.stick_x, a.stick_y, 0);
            const Reads r = ReadStick(10);
            EXPECT_EQ(r.dx, std::vector<int>(10, a.dx));
            EXPECT_EQ(r.dy, std::vector<int>(10, a.dy));
            EXPECT_EQ(r.x, a.x);
            EXPECT_EQ(r.y, a.y);
        }
    }
}

// The headless host passes the ticks of a wait one at a time at its counted
// polls, and the game port's write is one of them.
TEST(JoystickOnHosts, HeadlessStickAtRestStaysPutThroughIdleAndWait) {
    for (const char* script : {"stick 0 0\nidle 100000\n", "stick 0 0\nwait 100000\n",
                               "stick 0 0\nidle 8\nwait 100000\n"}) {
        SCOPED_TRACE(script);
        host::HeadlessHost host(host::ParseScript(script, "t.ks"), platform::Phosphor::White, "test");
        platform::Machine m(StickFed(), &host);
        test::FreshJoystick fresh;
        ExpectAtRest(ReadStick(40));
    }
}

TEST(JoystickOnHosts, HeadlessStickMovedDuringAWaitGoesAtItsSpeed) {
    host::HeadlessHost host(host::ParseScript("stick 0 0\nidle 8\nstick 40 0\nwait 100000\n", "t.ks"),
                            platform::Phosphor::White, "test");
    platform::Machine m(StickFed(), &host);
    test::FreshJoystick fresh;
    const Reads r = ReadStick(40);
    // Still at first, then 8 pixels a read from the read that sees the stick move.
    size_t first = 0;
    while (first < r.dx.size() && r.dx[first] == 0) ++first;
    ASSERT_GT(first, 0u);
    ASSERT_LT(first, 20u);
    for (size_t i = first; i < r.dx.size(); ++i) EXPECT_EQ(r.dx[i], 8) << "read " << i;
    EXPECT_EQ(r.dy, std::vector<int>(40, 0));
    EXPECT_EQ(r.x, std::min(319, 160 + 8 * int(r.dx.size() - first)));
}

}  // namespace
}  // namespace kalido
