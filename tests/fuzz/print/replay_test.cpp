// Every seed of the printing fuzz target, and every input that once broke
// it, run again in the ordinary build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/print/print_fuzz.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const char* folder) {
    std::vector<fs::path> out;
    const fs::path dir = fs::path(KALIDO_SOURCE_DIR) / "tests/fuzz/print" / folder;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
    }
    return out;
}

void Replay(const char* folder) {
    for (const fs::path& p : Inputs(folder)) {
        SCOPED_TRACE(p.string());
        const std::string bytes = testsupport::ReadText(p.string());
        EXPECT_EQ(printfuzz::PrintFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

TEST(PrintFuzzReplay, Seeds) {
    EXPECT_FALSE(Inputs("seeds").empty());
    Replay("seeds");
}

TEST(PrintFuzzReplay, PastCrashes) { Replay("crashes"); }

}  // namespace
