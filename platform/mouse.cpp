/*
 * Keeps a pointer position and button state in the mouse driver's own units and serves them to the
 * program through interrupt 0x33. Host input arrives by SetPointer, Motion and SetButtons; each
 * turns its change into event bits for Raise, which may call the program's event routine. Service
 * answers from the same state and sets the range, ratio and routine the input side obeys. Install
 * needs the video device when a driver is configured, since Reset takes the ranges from the
 * display.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <utility>

#include "platform/video.h"

namespace platform {

namespace {

// Not at offset 0: the program takes a vector offset of 0 for "no driver".
constexpr FarAddr kDriverEntry{kMouseDriverSeg, 0x0010};

constexpr uint16_t kMoved = 1, kLeftDown = 2, kLeftUp = 4, kRightDown = 8, kRightUp = 16;

}  // namespace

Mouse::Mouse(Machine& m) : m_(m) {}

void Mouse::Install() {
    if (!m_.config().mouse_driver) {
        m_.SetVector(0x33, FarAddr{});
        return;
    }
    m_.PlaceCode(kDriverEntry, [this](Regs& r) { Service(r); });
    m_.SetVector(0x33, kDriverEntry);
    // Reset leaves the buttons alone, so one held down during function 0 stays reported as held.
    buttons_ = 0;
    Reset();
}

int Mouse::x() const { return x_; }
int Mouse::y() const { return y_; }

// The pointer starts in the middle, at 320, 100 in the 640 x 200 range. The event routine goes
// too, so a program has to set it again after function 0.
void Mouse::Reset() {
    const bool hercules = m_.video().Geometry().kind == DisplayKind::Hercules;
    min_x_ = 0;
    max_x_ = hercules ? 719 : 639;
    min_y_ = 0;
    max_y_ = hercules ? 347 : 199;
    x_ = (max_x_ + 1) / 2;
    y_ = (max_y_ + 1) / 2;
    mickeys_per_8_x_ = 8;
    mickeys_per_8_y_ = 16;
    remainder_x_ = remainder_y_ = 0;
    mickey_count_x_ = mickey_count_y_ = 0;
    event_mask_ = 0;
    event_routine_ = FarAddr{};
}

uint16_t Mouse::MoveTo(int x, int y) {
    x = std::clamp(x, min_x_, max_x_);
    y = std::clamp(y, min_y_, max_y_);
    const bool moved = x != x_ || y != y_;
    x_ = x;
    y_ = y;
    return moved ? kMoved : 0;
}

void Mouse::Raise(uint16_t events) {
    // AX carries just the events asked for: both buttons pressed at once make 10, and a mask of 2
    // passes on 2.
    const uint16_t wanted = events & event_mask_;
    if (!wanted || event_routine_.IsNull()) return;
    Regs r;
    r.ax = wanted;
    r.bx = buttons_;
    r.cx = uint16_t(x_);
    r.dx = uint16_t(y_);
    r.si = uint16_t(mickey_count_x_);
    r.di = uint16_t(mickey_count_y_);
    CallFar(event_routine_, r);
}

void Mouse::SetPointer(int x, int y) {
    // The program counts x in 1/bits-per-pixel of a pixel; text is 1 unit a pixel.
    const DisplayGeometry g = m_.video().Geometry();
    const int units = g.kind == DisplayKind::Text ? 1 : g.bits_per_pixel;
    Raise(MoveTo(x * units, y));
}

void Mouse::Motion(int dx, int dy) {
    mickey_count_x_ = int16_t(mickey_count_x_ + dx);
    mickey_count_y_ = int16_t(mickey_count_y_ + dy);
    // Units = mickeys * 8 / ratio; what does not make a whole unit waits for the next motion.
    remainder_x_ += dx * 8;
    remainder_y_ += dy * 8;
    // With 16 mickeys per 8 units, 3 mickeys make 24: one unit, and 8 is left over. Division
    // rounds towards zero, so the remainder keeps its sign.
    const int ux = remainder_x_ / mickeys_per_8_x_;
    const int uy = remainder_y_ / mickeys_per_8_y_;
    remainder_x_ -= ux * mickeys_per_8_x_;
    remainder_y_ -= uy * mickeys_per_8_y_;
    Raise(MoveTo(x_ + ux, y_ + uy));
}

void Mouse::SetButtons(uint8_t buttons) {
    const uint8_t changed = (buttons ^ buttons_) & 3;
    buttons_ = buttons & 3;
    uint16_t events = 0;
    if (changed & 1) events |= (buttons_ & 1) ? kLeftDown : kLeftUp;
    if (changed & 2) events |= (buttons_ & 2) ? kRightDown : kRightUp;
    Raise(events);
}

void Mouse::Service(Regs& r) {
    switch (r.ax) {
    case 0x00:
        Reset();
        r.ax = 0xFFFF;
        r.bx = 2;
        break;
    case 0x03:
        r.bx = buttons_;
        r.cx = uint16_t(x_);
        r.dx = uint16_t(y_);
        break;
    case 0x04:
        // The result is dropped: a move the program makes itself does not call its event routine.
        MoveTo(int16_t(r.cx), int16_t(r.dx));
        break;
    case 0x07:
    case 0x08: {
        int lo = int16_t(r.cx), hi = int16_t(r.dx);
        // MoveTo uses std::clamp, which needs the lower bound first.
        if (lo > hi) std::swap(lo, hi);
        (r.ax == 0x07 ? min_x_ : min_y_) = lo;
        (r.ax == 0x07 ? max_x_ : max_y_) = hi;
        MoveTo(x_, y_);
        break;
    }
    case 0x0C:
        event_mask_ = r.cx;
        event_routine_ = FarAddr{r.es, r.dx};
        break;
    case 0x0F:
        // A ratio of 0 would divide by zero; the slowest sensible ratio is 1.
        mickeys_per_8_x_ = std::max<int>(1, int16_t(r.cx));
        mickeys_per_8_y_ = std::max<int>(1, int16_t(r.dx));
        break;
    default:  // 1 and 2 (show, hide): the program draws its own cursor
        break;
    }
}

}  // namespace platform
