// The window host, without a real display: SDL's dummy video driver. The
// client opens its window, draws, and ends on a quit request (SDL turns
// SIGTERM into the same quit event a closed window gives).
#include <gtest/gtest.h>

#include <signal.h>

#include "tests/support/process.h"

namespace {

TEST(WindowHost, OpensRunsAndEndsOnAQuitRequest) {
    testsupport::Launch launch;
    launch.argv = {PLATFORM_CLIENT_BIN, "--scale", "1", "--integer-scale", "tandy"};
    launch.set_env = {{"SDL_VIDEODRIVER", "dummy"}};
    launch.time_limit_s = 30;
    testsupport::Child child(launch);
    std::string error;
    ASSERT_TRUE(child.Start(error)) << error;
    ASSERT_TRUE(child.WaitForOutput("ready", 20));
    child.Signal(SIGTERM);
    const testsupport::ProcessResult r = child.Wait();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(WindowHost, NoDisplaySaysSoAndSuggestsHeadless) {
    testsupport::Launch launch;
    launch.argv = {PLATFORM_CLIENT_BIN, "cga320"};
    launch.set_env = {{"SDL_VIDEODRIVER", "x11"}};
    launch.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    launch.time_limit_s = 30;
    const testsupport::ProcessResult r = testsupport::RunProcess(launch);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("platform_client: cannot open a window: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(try --headless)"), std::string::npos) << r.err;
}

}  // namespace
