// Input that a host receives as events (a browser's) rather than by reading
// devices, handed to the machine in the order it came. Keys, moves and the
// stick go at the next poll; a change of the buttons stays in place for a
// few polls before the next one, so that a click that arrived in one piece
// still reaches a polling loop as a press and then a release, and what came
// after it waits behind it.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/host.h"

namespace host {

struct HostEvent {
    enum class Kind : uint8_t { Key, Pointer, Buttons, Stick, Unplugged, Quit } kind = Kind::Key;
    platform::KeyEvent key;
    double fx = 0, fy = 0;  // Pointer: where on the screen, 0 ... 1 across and down
    int x = 0, y = 0;       // Stick: axes -100 ... 100
    uint8_t buttons = 0;    // Buttons, Stick: bit 0 and bit 1

    static HostEvent Of(Kind kind) {
        HostEvent e;
        e.kind = kind;
        return e;
    }
    static HostEvent OfKey(platform::KeyEvent key) {
        HostEvent e = Of(Kind::Key);
        e.key = key;
        return e;
    }
    static HostEvent OfPointer(double fx, double fy) {
        HostEvent e = Of(Kind::Pointer);
        e.fx = fx;
        e.fy = fy;
        return e;
    }
    static HostEvent OfButtons(uint8_t buttons) {
        HostEvent e = Of(Kind::Buttons);
        e.buttons = buttons;
        return e;
    }
    static HostEvent OfStick(int x, int y, uint8_t buttons) {
        HostEvent e = Of(Kind::Stick);
        e.x = x;
        e.y = y;
        e.buttons = buttons;
        return e;
    }
};

// Polls of the keyboard, the pointer or the game port a change of the
// buttons stays in place before the next one.
constexpr int kButtonHoldPolls = 4;

class InputOrder {
public:
    void Add(const HostEvent& e) { events_.push_back(e); }
    // Nothing waits to be delivered.
    bool Empty() const { return events_.empty(); }
    // At a poll of `kind`: moves what is due into `input`, pointer positions
    // in pixels of a screen `width` x `height`.
    void Deliver(platform::InputQueue& input, platform::PollKind kind, int width, int height);

private:
    std::deque<HostEvent> events_;
    int hold_polls_ = 0;
};

}  // namespace host
