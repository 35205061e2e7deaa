// The headless host: virtual time, when script steps reach the machine,
// shots and how a run ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "host/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

using platform::InputQueue;
using platform::PollKind;

// Runs a HeadlessHost from short script texts and checks what each poll puts in an InputQueue,
// what the clock reads, which PNG files appear and how the run ends. All but the last test call
// the host by hand, which keeps the count of polls exact; the last lets a Machine do the polling
// through BIOS calls. When the script runs out or a shot fails, Poll throws RunEnd, and Finish
// then gives the final status. HostFor names the script t.ks and the program test, names the
// expected messages repeat.
HeadlessHost HostFor(const char* text) {
    return HeadlessHost(ParseScript(text, "t.ks"), platform::Phosphor::White, "test");
}

// Polls until something arrives; the number of polls it took (the first is 1).
int PollsUntilInput(HeadlessHost& host, InputQueue& in, int limit = 100) {
    for (int n = 1; n <= limit; ++n) {
        // Cleared before each poll, so a value left by an earlier one cannot pass for new input.
        in.Clear();
        host.Poll(in, PollKind::Keyboard);
        // buttons is an optional, so a release, whose value is 0, counts as input too.
        if (!in.keys.empty() || in.pointer_x || in.buttons || in.stick_x || in.quit || in.stick_unplugged) return n;
    }
    return -1;
}

// Polls until the host throws RunEnd and gives its status. Pointer polls count as script time, so
// the script moves on; one still going after 1000 of them yields -1.
int EndStatus(HeadlessHost& host) {
    InputQueue in;
    try {
        for (int i = 0; i < 1000; ++i) host.Poll(in, PollKind::Pointer);
    } catch (const platform::RunEnd& end) {
        return end.status;
    }
    return -1;
}

TEST(HeadlessClock, EveryCallCostsOneClockDelaysAndWaitsAddTheirs) {
    HeadlessHost host = HostFor("wait 3");
    EXPECT_EQ(host.NowClocks(), 1u);
    EXPECT_EQ(host.NowClocks(), 2u);
    host.Delay(1000);
    EXPECT_EQ(host.NowClocks(), 1003u);
    host.Idle(99999999);  // idling takes no time of its own
    InputQueue in;
    // The ticks of a wait pass one at a time, two polls apart.
    host.Poll(in, PollKind::Keyboard);
    // The poll itself costs no clock: 1003 and 1 for this call make 1004, and the first tick of
    // the wait adds 65536.
    EXPECT_EQ(host.NowClocks(), 1004u + 65536);
    host.Poll(in, PollKind::Keyboard);
    EXPECT_EQ(host.NowClocks(), 1005u + 65536);
    // The first and third of these polls pass a tick each, so the three ticks fall on polls 1, 3
    // and 5.
    host.Poll(in, PollKind::Keyboard);
    host.Poll(in, PollKind::Keyboard);
    host.Poll(in, PollKind::Keyboard);
    EXPECT_EQ(host.NowClocks(), 1006u + 3 * 65536);
    host.Poll(in, PollKind::Keyboard);
    EXPECT_EQ(host.NowClocks(), 1007u + 3 * 65536);
}

TEST(HeadlessScript, EachChangeHeldForFourCountedPolls) {
    HeadlessHost host = HostFor("move 1 2\nkey a");
    InputQueue in;
    EXPECT_EQ(PollsUntilInput(host, in), 1);
    EXPECT_EQ(in.pointer_x, 1);
    EXPECT_EQ(PollsUntilInput(host, in), 4);  // three polls of nothing, then the press
    ASSERT_EQ(in.keys.size(), 1u);
    EXPECT_TRUE(in.keys[0].down);
    // The press came on poll 5 and the release comes on poll 9: a key command is two changes, each
    // with its own hold.
    EXPECT_EQ(PollsUntilInput(host, in), 4);
    EXPECT_FALSE(in.keys[0].down);
    EXPECT_EQ(EndStatus(host), 0);
}

TEST(HeadlessScript, OnlyKeyboardPointerAndGamePortPollsCount) {
    HeadlessHost host = HostFor("move 1 1\nmove 2 2");
    InputQueue in;
    host.Poll(in, PollKind::Keyboard);
    for (int i = 0; i < 50; ++i) {
        host.Poll(in, PollKind::Ticks);
        host.Poll(in, PollKind::Retrace);
        host.Poll(in, PollKind::None);
    }
    in.Clear();
    // Counted polls 2, 3 and 4 of the first move, one of each kind, so the second move is due on
    // the fifth.
    host.Poll(in, PollKind::GamePort);
    host.Poll(in, PollKind::Pointer);
    host.Poll(in, PollKind::Keyboard);
    EXPECT_FALSE(in.pointer_x);
    host.Poll(in, PollKind::Keyboard);
    EXPECT_EQ(in.pointer_x, 2);
}

TEST(HeadlessScript, IdleHoldsThatManyPolls) {
    HeadlessHost host = HostFor("idle 10\nmove 3 3");
    InputQueue in;
    EXPECT_EQ(PollsUntilInput(host, in), 11);
}

TEST(HeadlessScript, StickQuitAndUnplugReachTheQueue) {
    HeadlessHost host = HostFor("stick 50 -50 2\nquit\nunplug");
    InputQueue in;
    PollsUntilInput(host, in);
    EXPECT_EQ(in.stick_x, 50);
    EXPECT_EQ(in.stick_y, -50);
    EXPECT_EQ(in.stick_buttons, 2);
    PollsUntilInput(host, in);
    EXPECT_TRUE(in.quit);
    PollsUntilInput(host, in);
    EXPECT_TRUE(in.stick_unplugged);
}

class HeadlessShots : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Built without a host, so the tests hand the screen to Present and call Poll themselves.
    platform::Machine machine{platform::Config{}, nullptr};
};

TEST_F(HeadlessShots, ShotWritesTheScreenAsPresentedThenFinalShotsAtTheEnd) {
    const std::string script = "shot " + dir.File("a") + "\nidle 1\nfinal " + dir.File("b.png");
    HeadlessHost host(ParseScript(script, "t.ks"), platform::Phosphor::White, "test");
    platform::Regs r;
    r.ax = 4;
    platform::Int86(0x10, r);
    // Mode 4 packs four pixels in a byte, the leftmost in the high bits: 0x1B is 00 01 10 11, so
    // pixels 0 to 3 hold 0, 1, 2 and 3.
    platform::Poke(0xB800, 0, 0x1B);
    host.Present(machine.video().state());
    InputQueue in;
    host.Poll(in, PollKind::Keyboard);  // the shot, then the idle poll

    testsupport::PngImage a;
    std::string error;
    ASSERT_TRUE(testsupport::ReadPng(dir.File("a.png"), a, error)) << error;
    EXPECT_EQ(a.width, 320);
    EXPECT_EQ(a.height, 200);
    EXPECT_EQ(a.At(3, 0), 3);
    EXPECT_EQ(a.Rgb(3, 0), 0xFFFFFFu);

    // 0xC0 is 11 00 00 00: pixel 0 becomes 3 and pixel 3 becomes 0. Present is not called again,
    // so the final shot must read the screen when it is taken; the machine has to live until then.
    platform::Poke(0xB800, 0, 0xC0);
    EXPECT_EQ(EndStatus(host), 0);
    EXPECT_EQ(host.Finish(0), 0);
    testsupport::PngImage b;
    ASSERT_TRUE(testsupport::ReadPng(dir.File("b.png"), b, error)) << error;
    EXPECT_EQ(b.At(0, 0), 3);
    EXPECT_EQ(b.At(3, 0), 0);
}

TEST_F(HeadlessShots, FinalShotsAlsoWhenTheProgramEndsFirst) {
    HeadlessHost host(ParseScript("final " + dir.File("end"), "t.ks"), platform::Phosphor::White, "test");
    EXPECT_EQ(host.Finish(7), 7);
    struct stat st {};
    EXPECT_EQ(stat(dir.File("end.png").c_str(), &st), 0);
}

TEST_F(HeadlessShots, UnwritableShotEndsTheRunWithStatusTwo) {
    HeadlessHost host = HostFor("shot /no/such/folder/x.png\nmove 1 1");
    host.Present(machine.video().state());
    testing::internal::CaptureStderr();
    EXPECT_EQ(EndStatus(host), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("test: cannot write shot /no/such/folder/x.png:"), std::string::npos) << err;
    // The failed shot outranks the program's 0, and also the status 3 that the move, never begun,
    // would otherwise give.
    EXPECT_EQ(host.Finish(0), 2);
}

TEST(HeadlessFinish, CommandsNeverStartedGiveStatusThree) {
    HeadlessHost host = HostFor("move 1 1\n\nkey a\nidle 5");
    InputQueue in;
    host.Poll(in, PollKind::Keyboard);  // move: started
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.Finish(0), 3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("2 script commands not run, the first at t.ks:3"), std::string::npos) << err;
}

TEST(HeadlessFinish, ALastCommandBegunCountsAsRun) {
    HeadlessHost host = HostFor("key q");
    InputQueue in;
    host.Poll(in, PollKind::Keyboard);  // pressed; the program quits before the release
    // The release is the step left over; its command has begun, so the status stays 0.
    EXPECT_EQ(host.StepsLeft(), 1u);
    EXPECT_EQ(host.Finish(0), 0);
}

TEST(HeadlessMachine, ScriptedKeyReachesTheBiosBuffer) {
    HeadlessHost host = HostFor("key Shift+b");
    platform::Machine m(platform::Config{}, &host);
    platform::Regs r;
    for (int i = 0; i < 3; ++i) {
        // AH=1 looks at the next key without taking it and can overwrite AX, so the request is set
        // anew each time.
        r.ax = 0x0100;
        platform::Int86(0x16, r);
    }
    ASSERT_FALSE(r.zflag);
    EXPECT_EQ(r.ax, 0x3042);  // 'B' on its key
}

}  // namespace
}  // namespace host
