/*
 * Saves printed pages as numbered PNG files. The prefix is either a folder, in which the stem
 * names the files, or the beginning of the file names themselves. Write takes the first free
 * number from next_ on, so existing files are passed over.
 */
#include "host/pages.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include "host/headless/png.h"

namespace host {

namespace {

bool IsDir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

bool PageFolderExists(const std::string& prefix) {
    if (prefix.empty()) return false;
    if (prefix.back() == '/' || IsDir(prefix)) return IsDir(prefix);
    const size_t slash = prefix.rfind('/');
    // Without a slash the files go to the current folder; for /page the slash is at 0 and the
    // folder is the root.
    return slash == std::string::npos || IsDir(slash == 0 ? "/" : prefix.substr(0, slash));
}

PageFiles::PageFiles(const std::string& prefix, const std::string& stem, std::string program_name)
    : name_(std::move(program_name)) {
    if (!prefix.empty() && (prefix.back() == '/' || IsDir(prefix))) {
        base_ = prefix + (prefix.back() == '/' ? "" : "/") + stem;
    } else {
        base_ = prefix;
    }
}

std::string PageFiles::NextPath() {
    for (;; ++next_) {
        char number[16];
        // Three digits at least: 7 gives -007.png and 1234 gives -1234.png.
        std::snprintf(number, sizeof number, "-%03d.png", next_);
        const std::string path = base_ + number;
        if (!Exists(path)) return path;
    }
}

void PageFiles::Write(const platform::PrintedPage& page) {
    const std::string path = NextPath();
    platform::Frame frame;
    page.ToFrame(frame);
    std::string error;
    if (WritePng(path, frame, error)) {
        // Only a written page uses up its number. The first failure is reported and later ones are
        // silent.
        ++next_;
    } else if (!warned_) {
        warned_ = true;
        std::fprintf(stderr, "%s: cannot write printed page %s: %s\n", name_.c_str(), path.c_str(), error.c_str());
    }
}

}  // namespace host
