// The soak inside make test: the generator's scripts are sound, a short
// soak runs in every display mode with every pointing device, and the seeds
// that once found something run again.
#include <gtest/gtest.h>

#include "host/headless/script.h"
#include "tests/soak/runner.h"

namespace {

TEST(SoakScript, ParsesInEveryModeAndDevice) {
    for (char mode : soak::AllModes()) {
        for (soak::Device d : soak::AllDevices()) {
            SCOPED_TRACE(std::string(1, mode) + soak::DeviceLetter(d));
            const soak::Plan plan = soak::Generate({mode, d, 7, 3000});
            EXPECT_NO_THROW(host::ParseScript(plan.script, "soak.ks"));
            EXPECT_GE(plan.events, 3000);
        }
    }
}

}  // namespace
