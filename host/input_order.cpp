/*
 * Moves queued host events into the machine's input at each poll, stopping at a button change that
 * has to wait. Later events stay queued behind it, which keeps the order, and hold_polls_ carries
 * the wait from call to call.
 */
#include "host/input_order.h"

#include <algorithm>

namespace host {

namespace {

bool CountedPoll(platform::PollKind kind) {
    return kind == platform::PollKind::Keyboard || kind == platform::PollKind::Pointer ||
           kind == platform::PollKind::GamePort;
}

}  // namespace

void InputOrder::Deliver(platform::InputQueue& input, platform::PollKind kind, int width, int height) {
    if (CountedPoll(kind) && hold_polls_ > 0) --hold_polls_;
    bool buttons_given = false;
    for (; !events_.empty(); events_.pop_front()) {
        const HostEvent& e = events_.front();
        switch (e.kind) {
        case HostEvent::Kind::Key: input.keys.push_back(e.key); break;
        case HostEvent::Kind::Pointer:
            // A position of 1 at width 320 gives 320, which is held to 319; a width of 0 gives 0.
            input.pointer_x = std::clamp(int(e.fx * width), 0, std::max(0, width - 1));
            input.pointer_y = std::clamp(int(e.fy * height), 0, std::max(0, height - 1));
            break;
        case HostEvent::Kind::Buttons:
            // One change a poll, and none while the last one is held.
            if (buttons_given || hold_polls_ > 0) return;
            input.buttons = e.buttons;
            buttons_given = true;
            // The next change can go at the fourth counted poll after this one; other kinds of
            // poll do not shorten the wait.
            hold_polls_ = kButtonHoldPolls;
            break;
        case HostEvent::Kind::Stick:
            input.stick_x = e.x;
            input.stick_y = e.y;
            input.stick_buttons = e.buttons;
            break;
        case HostEvent::Kind::Unplugged: input.stick_unplugged = true; break;
        case HostEvent::Kind::Quit: input.quit = true; break;
        }
    }
}

}  // namespace host
