// Temporary folders for tests: made fresh, removed with what they hold.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();   // a new folder under $TMPDIR (or /tmp)
    ~TempDir();  // removes it and everything in it
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // `name` inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes `text` to the file `name` inside the folder.
    bool Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace testsupport
