/*
 * Holds the error texts and the file access that IFF reading and writing rest on. IffFileRead and
 * IffFileWrite carry host data to and from DOS in pieces through a Bounce, a block in the data
 * segment that lives only as long as the call. Both work at the handle's current file position,
 * which IffFileSeek moves.
 */
#include "files/iff.h"

#include <algorithm>
#include <cstring>

#include "platform/machine.h"
#include "shell/dosfuns.h"

namespace kalido {

// The order must follow the result codes; the first three are blank because 0, -1 and -2 report no
// failure.
const char* const ILBMsg[kIffCodes] = {
    "",
    "",
    "",
    "Memory allocation error.",
    "Invalid file format.",
    "No such file found.",
    "Unexpected file problem.",
    "Invalid form in file.",
    "Record in file too short.",
    "File damaged.",
    "Disk read error.",
    "Disk write error.",
    "Sorry, your disk is full.",
};

namespace {

// DOS moves data to and from the data segment; host buffers pass through
// a near block of at most this size.
constexpr uint16_t kBounce = 1024;

// A near block for one transfer, released when the transfer is over.
class Bounce {
public:
    explicit Bounce(uint16_t n) : size_(std::min(n, kBounce)) {
        if (size_) off_ = platform::NearAlloc(size_);
    }
    ~Bounce() {
        if (off_) platform::NearFree(off_);
    }
    Bounce(const Bounce&) = delete;
    Bounce& operator=(const Bounce&) = delete;
    // 0 stands for no block, so callers test it before they touch ptr().
    uint16_t off() const { return off_; }
    uint16_t size() const { return size_; }
    uint8_t* ptr() const { return platform::MemPtr(dataseg(), off_); }

private:
    uint16_t size_ = 0;
    uint16_t off_ = 0;
};

}  // namespace

void ByteFlipLong(int32_t* v) {
    const uint32_t u = uint32_t(*v);
    *v = int32_t((u >> 24) | ((u >> 8) & 0xFF00) | ((u << 8) & 0xFF0000) | (u << 24));
}

void ByteFlipShort(uint16_t* v) { *v = uint16_t((*v >> 8) | (*v << 8)); }

int32_t IffFileRead(int16_t file, void* buf, uint16_t n) {
    // A Bounce of size 0 takes no block, and its zero offset would pass for a failed allocation
    // below.
    if (n == 0) return 0;
    Bounce b(n);
    if (!b.off()) return -1;
    uint8_t* out = static_cast<uint8_t*>(buf);
    int32_t got = 0;
    // With n = 2500 the pieces are 1024, 1024 and 452 bytes.
    while (got < n) {
        const uint16_t want = uint16_t(std::min<int32_t>(b.size(), n - got));
        const int32_t r = READDOS(file, dataseg(), b.off(), want);
        if (r < 0) return -1;
        std::memcpy(out + got, b.ptr(), size_t(r));
        got += r;
        if (r < want) break;  // the end of the file
    }
    return got;
}

int32_t IffFileWrite(int16_t file, const void* buf, uint16_t n) {
    if (n == 0) return 0;
    Bounce b(n);
    if (!b.off()) return -1;
    const uint8_t* in = static_cast<const uint8_t*>(buf);
    int32_t put = 0;
    while (put < n) {
        const uint16_t want = uint16_t(std::min<int32_t>(b.size(), n - put));
        std::memcpy(b.ptr(), in + put, want);
        const int32_t w = WRITEDOS(file, dataseg(), b.off(), want);
        // An error in a later piece also gives -1, though earlier pieces are already in the file.
        if (w < 0) return -1;
        put += w;
        if (w < want) break;  // the disk is full
    }
    return put;
}

int32_t IffFileSeek(int16_t file, int32_t offset, int16_t origin) {
    const int32_t at = SEEKDOS(file, offset, origin);
    return at < 0 ? -1 : at;
}

}  // namespace kalido
