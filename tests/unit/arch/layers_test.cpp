// The program reaches the machine only through the platform: no program
// folder includes the window library, the host clock or threads, or touches
// host files, the environment, the clock or randomness of the C library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kProgramFolders[] = {"shell", "graphics", "objects", "input", "paint", "render",
                                       "ui",    "palette",  "files",   "brushes", "print"};

TEST(Layers, ProgramCodeUsesOnlyThePlatform) {
    const std::regex forbidden(
        R"(#\s*include\s*[<"](SDL[^>"]*|chrono|thread|fstream|ctime|time\.h|host/[^>"]*)[>"])"
        R"(|\b(getenv|fopen|freopen|std::rand|srand|rand\s*\(|time\s*\(|clock\s*\(|system\s*\())");
    std::vector<std::string> found;
    int files = 0;
    for (const char* folder : kProgramFolders) {
        const fs::path dir = fs::path(KALIDO_SOURCE_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string code = line.substr(0, line.find("//"));
                if (std::regex_search(code, forbidden)) {
                    found.push_back(entry.path().string() + ":" + std::to_string(n) + ": " + line);
                }
            }
        }
    }
    EXPECT_GT(files, 0);
    std::ostringstream all;
    for (const std::string& f : found) all << f << "\n";
    EXPECT_TRUE(found.empty()) << all.str();
}

}  // namespace
