#include "platform/gameport.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The pointer feed stands in for the colour mouse, whose driver calibrates
// 160 ... 3400 counts of the timer in mode 3, which counts 2 per clock: so
// the axis time spans 80 ... 1700 clocks across the screen.
constexpr double kPointerMinClocks = 80;
constexpr double kPointerMaxClocks = 1700;
// A centred stick reads as the centre of the pointer feed, (80 + 1700) / 2,
// and full deflection twice that, the full scale the joystick driver
// assumes after calibrating on the rest position.
constexpr uint32_t kStickRestClocks = 890;
// Even hard over to the other side the one-shot takes a moment.
constexpr uint32_t kStickMinClocks = 8;

constexpr uint8_t kAxisBits = 0x0F;
constexpr uint8_t kStickBAxes = 0x0C;  // nothing is plugged into the second stick's axes
constexpr uint8_t kButtonBits = 0xF0;  // 1 = released

}  // namespace

GamePort::GamePort(Machine& m) : m_(m) {}

void GamePort::Install() {
    fired_at_.reset();
    unplugged_ = false;
}

bool GamePort::UsesStick() const {
    switch (m_.config().game_port_feed) {
    case GamePortFeed::Pointer: return false;
    case GamePortFeed::Stick: return true;
    case GamePortFeed::Auto: break;
    }
    return stick_seen_;
}

uint8_t GamePort::ButtonsPressed() const { return (UsesStick() ? stick_buttons_ : pointer_buttons_) & 3; }

uint32_t GamePort::AxisClocks(int axis) const {
    if (axis < 0 || axis > 1) return 0;
    if (UsesStick()) {
        const int p = std::clamp(stick_[axis], -100, 100);
        return std::max<uint32_t>(kStickMinClocks, kStickRestClocks * uint32_t(100 + p) / 100);
    }
    return uint32_t(std::lround(kPointerMinClocks + pointer_frac_[axis] * (kPointerMaxClocks - kPointerMinClocks)));
}

bool GamePort::OneShotsRunning() const {
    if (!fired_at_ || unplugged_) return false;
    return m_.Now() - *fired_at_ < std::max(AxisClocks(0), AxisClocks(1));
}

uint8_t GamePort::In(uint16_t) {
    if (!m_.config().game_port) return 0xFF;  // nothing on the bus
    uint8_t axes = 0;
    if (fired_at_) {
        const uint64_t since = m_.Now() - *fired_at_;
        axes = kStickBAxes;
        for (int axis = 0; axis < 2; ++axis) {
            if (unplugged_ || since < AxisClocks(axis)) axes |= uint8_t(1 << axis);
        }
    }
    return uint8_t((kButtonBits & ~(ButtonsPressed() << 4)) | (axes & kAxisBits));
}

void GamePort::Out(uint16_t, uint8_t) {
    if (m_.config().game_port) fired_at_ = m_.Now();
}

void GamePort::SetStick(int x, int y, uint8_t buttons) {
    stick_[0] = x;
    stick_[1] = y;
    stick_buttons_ = buttons;
    stick_seen_ = true;
}

void GamePort::SetPointer(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    pointer_frac_[0] = std::clamp((x + 0.5) / width, 0.0, 1.0);
    pointer_frac_[1] = std::clamp((y + 0.5) / height, 0.0, 1.0);
}

void GamePort::SetPointerButtons(uint8_t buttons) { pointer_buttons_ = buttons; }

void GamePort::SetUnplugged(bool unplugged) { unplugged_ = unplugged; }

}  // namespace platform
