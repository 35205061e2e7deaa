#include "platform/pit.h"

namespace platform {

namespace {

constexpr uint16_t kCounter0 = 0x40;
constexpr uint16_t kControl = 0x43;

}  // namespace

Pit::Pit(Machine& m) : m_(m) {}

void Pit::Install() {
    mode_ = 3;
    access_ = 3;
    reload_ = 0;
    // The BIOS programmed the counter at power-on, clock 0, so that it wraps
    // exactly when the machine delivers a timer interrupt.
    loaded_at_ = 0;
    read_high_next_ = write_high_next_ = false;
    pending_low_ = 0;
    latched_ = false;
    latch_ = 0;
}

uint32_t Pit::PeriodClocks() const { return Reload(); }

uint16_t Pit::Count() const {
    const uint32_t n = Reload();
    const uint64_t t = m_.Now() - loaded_at_;
    if (mode_ == 3) {
        // Square wave: two halves, each counted down by 2 per clock. An odd
        // count is taken as the even one below it.
        const uint32_t half = n / 2 ? n / 2 : 1;
        return uint16_t((n & ~1u) - 2 * (t % half));
    }
    return uint16_t(n - t % n);  // rate generator: n ... 1
}

uint8_t Pit::NextByte(uint16_t value) {
    bool high = access_ == 2;
    if (access_ == 3) {
        high = read_high_next_;
        read_high_next_ = !read_high_next_;
    }
    // A latch is released once its last byte has been read.
    if (latched_ && (access_ != 3 || !read_high_next_)) latched_ = false;
    return uint8_t(high ? value >> 8 : value);
}

uint8_t Pit::In(uint16_t port) {
    if (port != kCounter0) return 0;  // channels 1 and 2 are not ours to read
    return NextByte(latched_ ? latch_ : Count());
}

void Pit::Out(uint16_t port, uint8_t value) {
    if (port == kControl) {
        if ((value >> 6) != 0) return;  // another channel
        const uint8_t access = (value >> 4) & 3;
        if (access == 0) {
            // Counter latch: the first one holds until it has been read.
            if (!latched_) {
                latch_ = Count();
                latched_ = true;
            }
            return;
        }
        access_ = access;
        const uint8_t mode = (value >> 1) & 7;
        mode_ = (mode & 3) == 3 ? 3 : 2;  // 3 and 7 are the square wave; the rest act as the rate generator
        read_high_next_ = write_high_next_ = false;
        latched_ = false;
        return;
    }
    if (port != kCounter0) return;
    if (access_ == 3 && !write_high_next_) {
        pending_low_ = value;
        write_high_next_ = true;
        return;
    }
    write_high_next_ = false;
    reload_ = access_ == 1 ? value : access_ == 2 ? uint16_t(value << 8) : uint16_t(pending_low_ | value << 8);
    loaded_at_ = m_.Now();
}

}  // namespace platform
