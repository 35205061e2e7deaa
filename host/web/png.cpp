// PNG files in the browser, where there is no compression library: stored
// deflate blocks. The page compresses what it hands to the user; inside
// the browser's file system size hardly matters.
#include "host/headless/png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/stored_png.h"

namespace host {

bool WritePng(const std::string& path, const platform::Frame& frame, std::string& error) {
    const std::vector<uint8_t> png = StoredPng(frame);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const int write_errno = errno;
    if (std::fclose(f) != 0 || !written) {
        error = std::strerror(written ? errno : write_errno);
        return false;
    }
    return true;
}

}  // namespace host
