/*
 * Makes a uniquely named folder, reads and writes files in binary mode so that their bytes pass
 * unchanged, and deletes the folder with the object.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kalido-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder in " + pattern);
    path_ = buf.data();
}

TempDir::~TempDir() {
    // With an error code, a removal that fails does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool TempDir::Write(const std::string& name, const std::string& text) const {
    std::ofstream f(File(name), std::ios::binary);
    f << text;
    return bool(f);
}

std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace testsupport
