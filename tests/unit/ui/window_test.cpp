// The window manager's event loop: which window gets which event, from a
// scripted pointer.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "input/inpdev.h"
#include "objects/cursor.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "tests/unit/graphics/gfx_fixture.h"
#include "ui/window.h"

namespace kalido {
namespace {

struct Sample {
    int16_t x, y, buttons;
};

// The pointer the loop reads: one sample per poll; the loop stops once the
// script is used up.
std::deque<Sample> samples;
int polls = 0;

int16_t ScriptedRead(int16_t* x, int16_t* y) {
    ++polls;
    if (samples.empty()) {
        WStop();
        return 0;
    }
    const Sample s = samples.front();
    samples.pop_front();
    *x = s.x;
    *y = s.y;
    return s.buttons;
}

struct Event {
    char window;
    int16_t ev, but, x, y;
    bool operator==(const Event& o) const {
        return window == o.window && ev == o.ev && but == o.but && x == o.x && y == o.y;
    }
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
    static const char* names[] = {"?", "Idle", "Move", "Down", "Up", "Enter", "Leave"};
    return os << e.window << ":" << names[e.ev] << "(" << e.but << " @" << e.x << "," << e.y << ")";
}

std::vector<Event> events;
std::vector<std::pair<char, int16_t>> keys;

int16_t Record(Window* w, int16_t ev, int16_t but, int16_t x, int16_t y) {
    events.push_back({char('A' + w->data), ev, but, x, y});
    return 0;
}

void RecordKey(Window* w, int16_t ch, int16_t) { keys.push_back({char('A' + w->data), ch}); }

class Events : public test::GfxTest {
protected:
    Events() {
        Enter(test::kTandy);
        NWIDE = 320;
        NHIGH = 200;
        inDevice = 3;
        rdInDev = ScriptedRead;
        samples.clear();
        events.clear();
        keys.clear();
        polls = 0;
        CursInit();
        WInit();
        stopFlag = 0;
        mouseX = mouseY = lastx = lasty = 0;
        // A at the left, B at the right; B has no idle events.
        CreateWindow(&a_, 0, 0, 100, 100, wfGrab | wfIdle, RecordKey, Record, nullptr, 0);
        CreateWindow(&b_, 100, 0, 100, 100, 0, RecordKey, Record, nullptr, 1);
        WInstall(&b_);
        WInstall(&a_);
    }

    void Run(std::initializer_list<Sample> s) {
        stopFlag = 0;
        samples = s;
        WListen();
    }

    // The events without the idle ticks.
    static std::vector<Event> Busy() {
        std::vector<Event> out;
        for (const Event& e : events) {
            if (e.ev != evIdle) out.push_back(e);
        }
        return out;
    }

    Window a_, b_;
};

TEST_F(Events, GrabbingWindowKeepsThePointerUntilAfterTheRelease) {
    Run({{50, 50, 0}, {50, 50, 1}, {150, 60, 1}, {160, 60, 0}, {160, 60, 0}});
    const std::vector<Event> want = {
        {'A', evEnter, 0, 50, 50}, {'A', evDown, 1, 50, 50},  {'A', evMove, 1, 150, 60},
        {'A', evUp, 0, 160, 60},   {'A', evLeave, 0, 160, 60}, {'B', evEnter, 0, 60, 60},
    };
    EXPECT_EQ(Busy(), want);
}

TEST_F(Events, LeavingAWindowThatDoesNotGrabCarriesTheButtonsAcross) {
    Run({{150, 50, 0}, {150, 50, 1}, {50, 50, 1}, {50, 50, 0}});
    const std::vector<Event> want = {
        {'B', evEnter, 0, 50, 50}, {'B', evDown, 1, 50, 50},
        {'B', evLeave, 1, -50, 50}, {'A', evEnter, 1, 50, 50},
        {'A', evUp, 0, 50, 50},
    };
    EXPECT_EQ(Busy(), want);
}

TEST_F(Events, SecondButtonWhileTheFirstIsHeldMakesNoEvent) {
    Run({{150, 50, 0}, {150, 50, 1}, {150, 50, 3}, {151, 50, 3}, {151, 50, 1}, {151, 50, 0}});
    const std::vector<Event> want = {
        {'B', evEnter, 0, 50, 50}, {'B', evDown, 1, 50, 50}, {'B', evMove, 1, 51, 50},
        {'B', evUp, 0, 51, 50},
    };
    EXPECT_EQ(events, want);  // B has no idle ticks: exactly these
}

TEST_F(Events, PressInTheEnteringPollIsFoldedIntoTheEnter) {
    Run({{50, 50, 1}, {50, 50, 1}, {50, 50, 0}});
    const std::vector<Event> want = {{'A', evEnter, 1, 50, 50}, {'A', evUp, 0, 50, 50}};
    EXPECT_EQ(Busy(), want);
}

TEST_F(Events, AReleaseInTheEnteringPollFollowsTheEnter) {
    // Pressed in B, which does not grab, and released in the poll that
    // brings the pointer into A.
    Run({{150, 50, 0}, {150, 50, 1}, {50, 50, 0}, {50, 50, 0}});
    const std::vector<Event> want = {
        {'B', evEnter, 0, 50, 50}, {'B', evDown, 1, 50, 50}, {'B', evLeave, 0, -50, 50},
        {'A', evEnter, 0, 50, 50}, {'A', evUp, 0, 50, 50},
    };
    EXPECT_EQ(Busy(), want);
}

TEST_F(Events, IdleWindowGetsIdleTicksAndAFakeMoveGoesToTheOthers) {
    Run({{50, 50, 0}, {50, 50, 0}});
    EXPECT_EQ(events.back(), (Event{'A', evIdle, 0, 50, 50}));

    events.clear();
    stopFlag = 0;
    samples = {{150, 50, 0}, {150, 50, 0}};
    WListen();
    events.clear();
    stopFlag = 0;
    samples = {{150, 50, 0}, {150, 50, 0}};
    WFakeMove();
    WListen();
    const std::vector<Event> want = {{'B', evMove, 0, 50, 50}};
    EXPECT_EQ(events, want);  // once: the flag is cleared by the poll

    events.clear();
    stopFlag = 0;
    samples = {{50, 50, 0}, {50, 50, 0}};
    WListen();
    events.clear();
    stopFlag = 0;
    samples = {{50, 50, 0}};
    WFakeMove();
    WListen();
    ASSERT_FALSE(events.empty());
    for (const Event& e : events) EXPECT_EQ(e.ev, evIdle) << e;  // lost on an idle window
}

TEST_F(Events, OverNoWindowNoEventsAndKeysWait) {
    auto k = platform::KeyForChar('x');
    machine_.keyboard().HostKey({k->scan, true, false});
    machine_.keyboard().HostKey({k->scan, false, false});
    Run({{250, 150, 0}, {250, 150, 1}, {260, 150, 0}});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(machine_.keyboard().Waiting(), 1);
    // Over a window the key goes to it, one per poll.
    Run({{50, 50, 0}, {50, 50, 0}});
    EXPECT_EQ(keys, (std::vector<std::pair<char, int16_t>>{{'A', 'x'}}));
}

TEST_F(Events, KeyOverAWindowWithoutCharacterProcedureIsDropped) {
    a_.cproc = nullptr;
    auto k = platform::KeyForChar('x');
    machine_.keyboard().HostKey({k->scan, true, false});
    machine_.keyboard().HostKey({k->scan, false, false});
    Run({{50, 50, 0}, {50, 50, 0}});
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(machine_.keyboard().Waiting(), 0);
}

TEST_F(Events, InstallingAgainBringsToTheFrontOnce) {
    WInstall(&b_);
    EXPECT_EQ(winList, &b_);
    EXPECT_EQ(winList->next, &a_);
    EXPECT_EQ(a_.next, nullptr);
    b_.box = a_.box;  // now B covers A and is in front
    EXPECT_EQ(WFindPlace(10, 10), &b_);
    WDelete(&b_);
    EXPECT_EQ(WFindPlace(10, 10), &a_);
    WDelete(&b_);  // not in the list: nothing
    EXPECT_EQ(winList, &a_);
}

int16_t DeleteOnDown(Window* w, int16_t ev, int16_t but, int16_t x, int16_t y) {
    Record(w, ev, but, x, y);
    if (ev == evDown) WDelete(w);
    return 0;
}

TEST_F(Events, DeletingThePointersWindowWaitsForTheButtonsToGoUp) {
    b_.mproc = DeleteOnDown;
    Run({{150, 50, 0}, {150, 50, 1}, {150, 51, 1}, {150, 52, 1}, {150, 53, 0}, {150, 53, 0}});
    // The press deletes B; the deletion reads the device until the release,
    // without touching the loop's pointer; then nothing is under the pointer.
    const std::vector<Event> want = {{'B', evEnter, 0, 50, 50}, {'B', evDown, 1, 50, 50}};
    EXPECT_EQ(events, want);
    EXPECT_EQ(msW, nullptr);
    EXPECT_EQ(polls, 7);  // 2 by the loop, 3 by the deletion, 1 more, then the end
}

TEST_F(Events, HostQuitRequestEndsTheLoop) {
    machine_.RequestQuit();
    samples = {{50, 50, 0}, {50, 50, 0}, {50, 50, 0}, {50, 50, 0}};
    WListen();
    EXPECT_EQ(samples.size(), 3u);  // the poll that saw the request finished, no more
    EXPECT_EQ(stopFlag, 1);
}

}  // namespace
}  // namespace kalido
