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

TEST(SoakScript, SameSeedSameScriptOtherSeedAnother) {
    const soak::Plan a = soak::Generate({'c', soak::Device::Mouse, 41, 1500});
    EXPECT_EQ(a.script, soak::Generate({'c', soak::Device::Mouse, 41, 1500}).script);
    EXPECT_NE(a.script, soak::Generate({'c', soak::Device::Mouse, 42, 1500}).script);
}

std::string Describe(const soak::RunResult& r) {
    std::string text;
    for (const soak::Finding& f : r.findings) text += f.kind + ": " + f.detail + "\n";
    if (!r.kept.empty()) text += "kept in " + r.kept + "\n";
    return text;
}

soak::RunResult Play(const soak::RunKey& plan) {
    soak::RunSetup setup;
    setup.plan = plan;
    setup.kalido = KALIDO_BIN;
    setup.data = std::string(KALIDO_SOURCE_DIR) + "/data";
    return soak::RunSoak(setup);
}

// Three thousand events for each mode and device, from a seed of their own,
// so that the short soak covers new ground with each pair.
struct Pair {
    char mode;
    soak::Device device;
};

class ShortSoak : public testing::TestWithParam<Pair> {};

TEST_P(ShortSoak, EndsWellAndLeavesEveryScreenAsItWas) {
    const Pair p = GetParam();
    const uint64_t seed = 1000 + uint64_t(p.mode) * 3 + uint64_t(p.device);
    const soak::RunResult r = Play({p.mode, p.device, seed, 3000});
    EXPECT_TRUE(r.findings.empty()) << soak::KeyText({p.mode, p.device, seed, 3000}) << "\n" << Describe(r);
    EXPECT_GT(r.checks, 0) << "no requester was checked";
}

std::vector<Pair> AllPairs() {
    std::vector<Pair> pairs;
    for (char mode : soak::AllModes()) {
        for (soak::Device d : soak::AllDevices()) pairs.push_back({mode, d});
    }
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndDevice, ShortSoak, testing::ValuesIn(AllPairs()),
                         [](const testing::TestParamInfo<Pair>& p) {
                             return std::string(1, p.param.mode) + soak::DeviceLetter(p.param.device);
                         });

// The seeds of tests/soak/seeds.txt: each found a fault once.
class KeptSeed : public testing::TestWithParam<soak::RunKey> {};

TEST_P(KeptSeed, RunsClean) {
    const soak::RunResult r = Play(GetParam());
    EXPECT_TRUE(r.findings.empty()) << soak::KeyText(GetParam()) << "\n" << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptSeed,
                         testing::ValuesIn(soak::ReadSeedList(std::string(KALIDO_SOURCE_DIR) + "/tests/soak/seeds.txt")),
                         [](const testing::TestParamInfo<soak::RunKey>& p) {
                             return std::string(1, p.param.mode) + soak::DeviceLetter(p.param.device) + "_" +
                                    std::to_string(p.param.seed) + "_" + std::to_string(p.param.events);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptSeed);

}  // namespace
