// Files that appear under their name only once they are complete: the text
// goes into a temporary file beside the name, renamed over it at the end, so
// an old file of that name is replaced whole or left as it was.
#pragma once

#include <cstdio>
#include <sys/types.h>

namespace kalsetup {

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();  // removes the temporary file unless it was published
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the temporary file for `name` (a name in the current directory)
    // with the permission bits `mode`. False, with errno set, when the
    // directory takes no new file.
    bool Create(const char* name, mode_t mode);

    // Where the contents go; valid between Create and Close.
    FILE* Stream() const { return stream_; }

    // Writes out and closes the temporary file. False, with errno set, when
    // anything of it could not be written.
    bool Close();

    // Renames the closed temporary file over the name. False, with errno set,
    // when that failed.
    bool Publish();

private:
    void Remove();

    const char* name_ = nullptr;
    FILE* stream_ = nullptr;
    int slot_ = -1;  // the temporary file's entry for RemovePendingFiles
};

// Removes every temporary file not yet published. Safe in a signal handler.
void RemovePendingFiles();

}  // namespace kalsetup
