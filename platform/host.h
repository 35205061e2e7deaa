// Where the machine meets a front-end: the host presents video, delivers
// input and owns time. The machine calls the host only at its polling
// points, on the program's own thread.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/machine.h"

namespace platform {

struct VideoState;

// One key transition as the keyboard controller reports it (scan code set 1).
// `extended` marks the grey keys of the enhanced keyboard (arrows, Home, ...
// beside the keypad): they act as cursor keys whatever Num Lock says.
struct KeyEvent {
    uint8_t scan = 0;
    bool down = true;
    bool extended = false;
};

// What the host collected since the previous poll. The machine drains it
// after every `Host::Poll`.
struct InputQueue {
    std::deque<KeyEvent> keys;
    // Absolute pointer position in pixels of the screen as displayed now.
    std::optional<int> pointer_x, pointer_y;
    // Relative pointer motion in mickeys (for hosts that capture the pointer).
    int motion_x = 0, motion_y = 0;
    // Pointer buttons: bit 0 left, bit 1 right.
    std::optional<uint8_t> buttons;
    // A joystick or gamepad: axes -100 ... 100, buttons bit 0 and 1.
    std::optional<int> stick_x, stick_y;
    std::optional<uint8_t> stick_buttons;
    // The stick was unplugged (axes never time out).
    bool stick_unplugged = false;
    bool quit = false;

    void Clear() { *this = InputQueue{}; }
};

class Host {
public:
    virtual ~Host() = default;
    // The machine's clock: PIT input clocks since the machine started.
    virtual uint64_t NowClocks() = 0;
    // Adapter memory and registers at a polling point; the host decides
    // whether and when to draw them.
    virtual void Present(const VideoState& video) = 0;
    // A polling point of the given kind: put new input into `input`.
    virtual void Poll(InputQueue& input, PollKind kind) = 0;
    // The program has polled repeatedly and nothing changed: the host may
    // sleep until new input arrives or the clock reaches `until_clocks`.
    virtual void Idle(uint64_t until_clocks) = 0;
    // A busy-wait of the program, or the time it spent while the host was
    // kept out of a measurement: let `clocks` pass.
    virtual void Delay(uint64_t clocks) = 0;
    // The program's label changed (see SetLabel); a host without a place
    // to show it lets it go.
    virtual void Label(const std::string& text) { (void)text; }
};

}  // namespace platform
