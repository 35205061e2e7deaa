#include "pendfile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace kalsetup {
namespace {

// The temporary names live in fixed storage so that a signal handler can
// remove them without touching the heap.
struct Slot {
    char path[64] = {};
    volatile sig_atomic_t used = 0;
};
constexpr int kSlots = 2;  // the batch file and the shell script
Slot slots[kSlots];

// Keeps signal handlers out while a temporary file and its slot change
// together, so that no file is left unlisted and no listed name is stale.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &old_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_{};
};

}  // namespace

PendingFile::~PendingFile() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    Remove();
}

bool PendingFile::Create(const char* name, mode_t mode) {
    int free_slot = 0;
    while (free_slot < kSlots && slots[free_slot].used) {
        ++free_slot;
    }
    if (free_slot == kSlots) {
        errno = EMFILE;
        return false;
    }
    Slot& slot = slots[free_slot];
    const int length = std::snprintf(slot.path, sizeof slot.path, ".%s.XXXXXX", name);
    if (length < 0 || size_t(length) >= sizeof slot.path) {
        errno = ENAMETOOLONG;
        return false;
    }
    int fd = -1;
    {
        SignalsHeld held;
        fd = mkstemp(slot.path);
        if (fd < 0) {
            return false;
        }
        slot.used = 1;
    }
    name_ = name;
    slot_ = free_slot;
    if (fchmod(fd, mode) == 0) {
        stream_ = fdopen(fd, "w");
    }
    if (!stream_) {
        const int failure = errno;
        close(fd);
        Remove();
        errno = failure;
        return false;
    }
    return true;
}

bool PendingFile::Close() {
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
    int failure = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (written && closed) {
        return true;
    }
    if (written) {
        failure = errno;
    }
    Remove();
    errno = failure;
    return false;
}

bool PendingFile::Publish() {
    if (slot_ < 0) {
        errno = EBADF;
        return false;
    }
    SignalsHeld held;
    if (std::rename(slots[slot_].path, name_) != 0) {
        const int failure = errno;
        Remove();
        errno = failure;
        return false;
    }
    slots[slot_].used = 0;
    slot_ = -1;
    return true;
}

void PendingFile::Remove() {
    if (slot_ < 0) {
        return;
    }
    SignalsHeld held;
    unlink(slots[slot_].path);
    slots[slot_].used = 0;
    slot_ = -1;
}

void RemovePendingFiles() {
    for (Slot& slot : slots) {
        if (slot.used) {
            unlink(slot.path);
        }
    }
}

}  // namespace kalsetup
