// Input that arrives as events reaches the machine's polls in order, a
// change of the buttons at a time.
#include <gtest/gtest.h>

#include "host/input_order.h"

namespace host {
namespace {

using platform::InputQueue;
using platform::PollKind;

// What one poll of `kind` gets.
InputQueue PollOnce(InputOrder& order, PollKind kind = PollKind::Pointer) {
    InputQueue in;
    order.Deliver(in, kind, 320, 200);
    return in;
}

TEST(InputOrder, AClickInOnePieceIsPressedThenReleasedLater) {
    InputOrder order;
    order.Add(HostEvent::OfPointer(0.5, 0.25));
    order.Add(HostEvent::OfButtons(1));
    order.Add(HostEvent::OfButtons(0));
    order.Add(HostEvent::OfKey({0x1E, true, false}));

    InputQueue first = PollOnce(order);
    EXPECT_EQ(first.pointer_x, 160);  // the move before the press comes with it
    EXPECT_EQ(first.pointer_y, 50);
    EXPECT_EQ(first.buttons, 1);
    EXPECT_TRUE(first.keys.empty());  // what came after the release waits behind it

    // Polls of the clock do not count; those of the keyboard and the pointer do.
    for (PollKind kind : {PollKind::Ticks, PollKind::Keyboard, PollKind::Ticks, PollKind::Pointer, PollKind::Keyboard}) {
        InputQueue held = PollOnce(order, kind);
        EXPECT_FALSE(held.buttons.has_value());
        EXPECT_TRUE(held.keys.empty());
    }
    InputQueue later = PollOnce(order);
    EXPECT_EQ(later.buttons, 0);
    ASSERT_EQ(later.keys.size(), 1u);
    EXPECT_EQ(later.keys[0].scan, 0x1E);
    EXPECT_TRUE(order.Empty());
}

TEST(InputOrder, KeysAndMovesWithoutButtonsGoAtOnceAndStayOnTheScreen) {
    InputOrder order;
    order.Add(HostEvent::OfKey({0x2A, true, false}));
    order.Add(HostEvent::OfKey({0x1E, true, false}));
    order.Add(HostEvent::OfPointer(0.1, 0.1));
    order.Add(HostEvent::OfPointer(1.0, 1.0));  // the page's far edge
    InputQueue in = PollOnce(order, PollKind::Keyboard);
    EXPECT_EQ(in.keys.size(), 2u);
    EXPECT_EQ(in.pointer_x, 319);
    EXPECT_EQ(in.pointer_y, 199);
    EXPECT_TRUE(order.Empty());
}

}  // namespace
}  // namespace host
