// The colour-mouse driver: its mapping and smoothing of the port's timings,
// the button events, sampling from the timer tick, and its place on the
// vectors 8 and 0x33.
#include <gtest/gtest.h>

#include <vector>

#include "input/cmouse.h"
#include "platform/bios.h"
#include "platform/gameport.h"
#include "platform/machine.h"

namespace kalido {
namespace {

using platform::FarAddr;
using platform::Regs;

// Runs the colour-mouse driver on an emulated machine whose game port is fed from a pointer, and
// checks what programs get from it through interrupt 0x33. CMouse(0) installs the driver and
// CMouse(1) removes it, so a test installs before it expects answers. A read with function 3
// reports the last sample and asks for another, which the next timer tick takes; with an event
// routine installed, each tick samples. The driver's state, such as VIRTUAL_X and XLIMITS, lives
// outside the fixture. TRANSLATE and SMOOTHSAMPLE are also tested alone, without a machine.
Regs Call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0) {
    Regs r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    r.es = es;
    platform::Int86(0x33, r);
    return r;
}

// The defaulted comparison allows a whole report to be checked at once, and the stream operator
// below makes a failure readable instead of a dump of bytes.
struct Report {
    uint16_t buttons, x, y;
    friend bool operator==(const Report&, const Report&) = default;
};
std::ostream& operator<<(std::ostream& os, const Report& p) {
    return os << "buttons " << p.buttons << " at " << p.x << "," << p.y;
}

// This is not a passive look: function 3 also requests a sample, so calling it changes what the
// next tick does.
Report Position() {
    const Regs r = Call(3);
    return {r.bx, r.cx, r.dx};
}

// The registers as the event routine receives them: ax holds the event bits, bx the buttons, cx
// and dx the position.
struct Event {
    uint16_t ax, bx, cx, dx;
    friend bool operator==(const Event&, const Event&) = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << "events " << e.ax << " buttons " << e.bx << " at " << e.cx << "," << e.dx;
}

platform::Config PointerFeed(bool port = true) {
    platform::Config c;
    c.game_port = port;
    c.game_port_feed = platform::GamePortFeed::Pointer;
    return c;
}

class ColourMouse : public ::testing::Test {
protected:
    explicit ColourMouse(bool port = true) : m(PointerFeed(port), nullptr) {}
    // Runs before the members are destroyed, so the machine still exists when the vectors are put
    // back. Removing a driver that is not installed does nothing, so tests that never install it
    // are fine too.
    ~ColourMouse() override { CMouse(1); }

    void Pointer(int x, int y) { m.game_port().SetPointer(x, y, 640, 200); }
    void Buttons(uint8_t b) { m.game_port().SetPointerButtons(b); }
    // As the program polls: each read asks for the sample the next one gets.
    Report PollAfterTick() {
        // The request has to come before the tick. Without it, and with no event routine, the tick
        // would take no sample and the result would be the old position.
        Call(3);
        m.RunTicks(1);
        return Position();
    }
    // Smoothing takes a large move in quarters, so one poll is not enough; thirty give it time to
    // come to rest. The closing read leaves a request open, which the next tick in a test will
    // answer.
    Report Settle() {
        for (int i = 0; i < 30; ++i) PollAfterTick();
        return Position();
    }
    void CatchEvents(uint16_t mask) {
        // The routine's address goes in es:dx and the mask in cx, so the offset comes before the
        // segment in the arguments of Call.
        const FarAddr routine = platform::MakeFarProc([this](Regs& r) { events.push_back({r.ax, r.bx, r.cx, r.dx}); });
        Call(12, mask, routine.off, routine.seg);
    }

    platform::Machine m;
    std::vector<Event> events;
};

// The calibration holds the lowest timing, the highest and the output range; the limits then clamp
// the result. 1780 gives (1780 - 160) * 640 / 3240 = 320, while 165 gives 3200 / 3240, cut to 0.
// With the narrow limits the ends 0 and 640 become 10 and 600.
TEST(ColourMouseMapping, TimingsMapOntoTheOutputRange) {
    const int16_t x_cal[3] = {160, 3400, 640};
    const int16_t y_cal[3] = {160, 3400, 200};
    const int16_t wide_cal[3] = {160, 3400, 1280};
    const int16_t x_lim[2] = {0, 640}, y_lim[2] = {0, 200}, wide_lim[2] = {0, 1280}, narrow_lim[2] = {10, 600};
    struct Case {
        int16_t raw;
        const int16_t* cal;
        const int16_t* lim;
        int16_t pos;
    };
    const Case cases[] = {
        {160, x_cal, x_lim, 0},       {100, x_cal, x_lim, 0},       {-5, x_cal, x_lim, 0},
        {3400, x_cal, x_lim, 640},    {4000, x_cal, x_lim, 640},    {0x7FFF, x_cal, x_lim, 640},
        {1780, x_cal, x_lim, 320},    {165, x_cal, x_lim, 0},       {166, x_cal, x_lim, 1},  // 6 * 640 / 3240
        {3400, y_cal, y_lim, 200},    {1780, y_cal, y_lim, 100},    {160, y_cal, y_lim, 0},
        {3400, wide_cal, wide_lim, 1280}, {1780, wide_cal, wide_lim, 640}, {160, wide_cal, wide_lim, 0},
        // The 32-bit product: 3239 * 1280 is far beyond a word.
        {3399, wide_cal, wide_lim, 1279},
        {160, x_cal, narrow_lim, 10}, {3400, x_cal, narrow_lim, 600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRANSLATE(c.raw, c.cal, c.lim), c.pos) << c.raw << " onto " << c.cal[2];
    }
}

// Within fifteen counts of the average of 2000 the average itself is returned.
TEST(ColourMouseSmoothing, JitterBelowSixteenCountsIsSuppressed) {
    int16_t buffer[5] = {2000, 2000, 2000, 2000, 2000};
    for (int16_t s : {2015, 1985, 2010, 1990, 2015, 2015, 2015}) {
        EXPECT_EQ(SMOOTHSAMPLE(s, buffer), 2000) << s;
    }
    // The jitter before has not moved the average, so a difference of 16 is the first to count and
    // adds a quarter of itself: 2000 + 16 / 4 = 2004.
    EXPECT_EQ(SMOOTHSAMPLE(2016, buffer), 2004);
}

TEST(ColourMouseSmoothing, AJumpMovesAQuarterAtOnceAndCatchesUp) {
    int16_t buffer[5] = {2000, 2000, 2000, 2000, 2000};
    // The difference is 400 and a quarter of it is 100. The result is the average plus this
    // quarter; the buffer gets the sample plus the same quarter.
    EXPECT_EQ(SMOOTHSAMPLE(2400, buffer), 2100);
    EXPECT_EQ(buffer[4], 2500);  // overshoots so that the average follows
    int16_t smoothed = 0;
    for (int i = 0; i < 6; ++i) smoothed = SMOOTHSAMPLE(2400, buffer);
    // An exact 2400 is not required, since a remaining difference below sixteen is treated as
    // jitter.
    EXPECT_NEAR(smoothed, 2400, 15);
}

TEST(ColourMouseSmoothing, DivisionsTruncateTowardsZero) {
    int16_t buffer[5] = {2000, 2000, 2000, 2000, 2000};
    // Rounding down would give 2000 - 101 = 1899 here, so a shift in place of the division would
    // change the result.
    EXPECT_EQ(SMOOTHSAMPLE(1598, buffer), 1900);  // -402 / 4 = -100, not -101
    EXPECT_EQ(buffer[4], 1498);
    int16_t uneven[5] = {0, 1, 1, 1, 2};  // sum 5: average 1
    EXPECT_EQ(SMOOTHSAMPLE(1, uneven), 1);
}

TEST_F(ColourMouse, InstallationHooksBothVectorsAndRemovalPutsThemBack) {
    const FarAddr timer = m.GetVector(8), mouse = m.GetVector(0x33);
    CMouse(0);
    EXPECT_EQ(CMouseInstalled(), 1);
    EXPECT_FALSE(m.GetVector(8) == timer);
    EXPECT_FALSE(m.GetVector(0x33) == mouse);
    // The two variables keep the addresses found at installation, which removal has to put back.
    EXPECT_EQ(CLOCK_VECTOR, timer);
    EXPECT_EQ(INT33_VECTOR, mouse);
    CMouse(1);
    EXPECT_EQ(CMouseInstalled(), 0);
    EXPECT_EQ(m.GetVector(8), timer);
    EXPECT_EQ(m.GetVector(0x33), mouse);
}

// If the second installation were not ignored, it would save the driver's own routines as the ones
// found, and the single removal would put those back instead of the originals.
TEST_F(ColourMouse, SecondInstallationIsIgnoredAndRemovalWithoutOneTouchesNothing) {
    const FarAddr timer = m.GetVector(8), mouse = m.GetVector(0x33);
    CMouse(1);
    EXPECT_EQ(m.GetVector(8), timer);
    EXPECT_EQ(m.GetVector(0x33), mouse);
    CMouse(0);
    CMouse(0);  // as /k /k does
    CMouse(1);
    EXPECT_EQ(m.GetVector(8), timer);
    EXPECT_EQ(m.GetVector(0x33), mouse);
}

TEST_F(ColourMouse, TheTimerRoutineFoundStillRuns) {
    CMouse(0);
    const uint16_t before = platform::PeekW(platform::kBiosDataSeg, platform::kBdaTicks);
    m.RunTicks(5);
    // The cast makes the comparison hold when the 16-bit tick word wraps round to 0.
    EXPECT_EQ(platform::PeekW(platform::kBiosDataSeg, platform::kBdaTicks), uint16_t(before + 5));
}

TEST_F(ColourMouse, CallsWithAhSetGoToTheDriverFound) {
    std::vector<uint16_t> seen;
    m.SetVector(0x33, platform::MakeFarProc([&](Regs& r) {
        seen.push_back(r.ax);
        r.bx = 0x5A5A;
    }));
    CMouse(0);
    EXPECT_EQ(Call(0x1234).bx, 0x5A5A);
    EXPECT_EQ(Call(0x0003).ax, 0x0003);  // answered here
    EXPECT_EQ(Call(0x0000).ax, 0xFFFF);
    EXPECT_EQ(seen, (std::vector<uint16_t>{0x1234}));
}

// The vector is cleared in the constructor, ahead of any installation, so the driver finds a null
// address and has nothing to pass calls on to.
class ColourMouseAlone : public ColourMouse {
protected:
    ColourMouseAlone() {
        m.SetVector(0x33, FarAddr{});  // no driver before ours
    }
};

TEST_F(ColourMouseAlone, CallsWithAhSetReturnUnanswered) {
    CMouse(0);
    Regs r;
    r.ax = 0x0105;
    r.bx = 7;
    platform::Int86(0x33, r);
    EXPECT_EQ(r.ax, 0x0105);
    EXPECT_EQ(r.bx, 7);
}

TEST_F(ColourMouse, ResetAnswersPresentAndRestoresTheRanges) {
    CMouse(0);
    // Functions 7 and 8 take the lowest value in cx and the highest in dx. Changing both first
    // makes the reset show that it restores the limits and also the output range in the third
    // calibration entry.
    Call(7, 0, 1280);
    Call(8, 0, 100);
    EXPECT_EQ(Call(0).ax, 0xFFFF);
    EXPECT_EQ(XLIMITS[0], 0);
    EXPECT_EQ(XLIMITS[1], 640);
    EXPECT_EQ(JOY_X[2], 640);
    EXPECT_EQ(YLIMITS[1], 200);
    EXPECT_EQ(JOY_Y[2], 200);
    EXPECT_EQ(Position(), (Report{0, 0, 0}));
}

TEST_F(ColourMouse, PositionFollowsThePointerAcrossTheRange) {
    CMouse(0);
    Pointer(639, 199);
    EXPECT_EQ(Settle(), (Report{0, 640, 200}));
    Pointer(320, 100);
    const Report middle = Settle();
    // Each measurement adds a few platform calls to the one-shot's time.
    EXPECT_NEAR(middle.x, 320, 8);
    EXPECT_NEAR(middle.y, 100, 4);
    // The wider range changes the mapping and not just the clamp: the same far edge that gave 640
    // now gives 1280.
    Call(7, 0, 1280);
    Pointer(639, 0);
    const Report wide = Settle();
    EXPECT_EQ(wide.x, 1280);
    EXPECT_LT(wide.y, 4);
}

// Calls 4 and 15 are accepted without effect, because the position comes from the port. The second
// check polls again, in case a change were to appear only with the next sample.
TEST_F(ColourMouse, SetPositionAndSpeedDoNothing) {
    CMouse(0);
    Pointer(639, 199);
    const Report settled = Settle();
    Call(4, 100, 50);
    Call(15, 1, 1);
    EXPECT_EQ(Position(), settled);
    EXPECT_EQ(PollAfterTick(), settled);
}

TEST_F(ColourMouse, EachReadReportsTheSampleThePreviousOneAskedFor) {
    CMouse(0);
    Pointer(639, 199);
    Settle();
    Pointer(0, 199);
    // The pointer has jumped to 0, but one sample brings just part of the way, which leaves room
    // to see whether later ticks move VIRTUAL_X further.
    m.RunTicks(1);  // answers the request of the last read
    const int16_t first = VIRTUAL_X;
    EXPECT_LT(first, 640);
    m.RunTicks(3);  // nobody asked since
    EXPECT_EQ(VIRTUAL_X, first);
    Call(3);
    m.RunTicks(1);
    EXPECT_LT(VIRTUAL_X, first);
}

TEST_F(ColourMouse, ButtonsAreSampledAtTheTick) {
    CMouse(0);
    Settle();
    Buttons(1);
    // The button is down on the port but no tick has passed, so the read still reports the old
    // sample.
    EXPECT_EQ(Position().buttons, 0);
    EXPECT_EQ(PollAfterTick().buttons, 1);
    Buttons(3);
    EXPECT_EQ(PollAfterTick().buttons, 3);
    Buttons(2);
    EXPECT_EQ(PollAfterTick().buttons, 2);
    Buttons(0);
    EXPECT_EQ(PollAfterTick().buttons, 0);
}

TEST_F(ColourMouse, EventRoutineHearsPressesReleasesAndMoves) {
    CMouse(0);
    Pointer(639, 199);
    Settle();
    // The mask has one bit for each event: 1 move, 2 left pressed, 4 left released, 8 right
    // pressed, 16 right released.
    CatchEvents(0x1F);
    Buttons(1);
    m.RunTicks(1);
    Buttons(3);
    m.RunTicks(1);
    Buttons(0);
    m.RunTicks(1);
    // Letting both buttons go between two ticks gives one call with 4 | 16 and not two calls. The
    // move bit is absent because the pointer had settled.
    const std::vector<Event> presses{{2, 1, 640, 200}, {8, 3, 640, 200}, {4 | 16, 0, 640, 200}};
    EXPECT_EQ(events, presses);
    // With a routine installed every tick samples, asked or not.
    events.clear();
    Pointer(320, 100);
    m.RunTicks(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ax, 1);
    EXPECT_LT(events[0].cx, 640);
}

TEST_F(ColourMouse, EventMaskChoosesWhatTheRoutineHears) {
    CMouse(0);
    Pointer(639, 199);
    Settle();
    // The first tick brings a move and a press, both outside the mask, so the routine is not
    // called at all.
    CatchEvents(4);  // left released only
    Pointer(0, 0);
    Buttons(1);
    m.RunTicks(1);
    EXPECT_TRUE(events.empty());
    Buttons(0);
    m.RunTicks(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ax, 4);  // the move of this sample is masked out
}

// Events come from comparing one sample with the next, so a press that is over before the tick
// leaves no trace.
TEST_F(ColourMouse, PressAndReleaseBetweenSamplesIsNoEvent) {
    CMouse(0);
    Pointer(639, 199);
    Settle();
    CatchEvents(0x1F);
    Buttons(1);
    Position();  // platform calls, no tick
    Buttons(0);
    m.RunTicks(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Position().buttons, 0);
}

class ColourMouseNoPort : public ColourMouse {
protected:
    // The base class needs the choice in its constructor because the machine is built there from
    // the configuration.
    ColourMouseNoPort() : ColourMouse(false) {}
};

TEST_F(ColourMouseNoPort, TicksStillEndAndThePointerSitsAtTheFarEdge) {
    CMouse(0);
    // Settle runs thirty ticks, and it could not return if a measurement waited without limit for
    // a port that is not there. The position is then the top of both ranges, with no button down.
    EXPECT_EQ(Settle(), (Report{0, 640, 200}));
}

}  // namespace
}  // namespace kalido
