// rdmouse on top of the devices: the keyboard nudges, the Shift and Caps
// Lock button substitutes, clamping to the picture, and the device told
// where a nudge left the pointer.
#include <gtest/gtest.h>

#include "graphics/cgraph.h"
#include "input/inpdev.h"
#include "input/joystick.h"
#include "input/mmouse.h"
#include "platform/bios.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "shell/main.h"

namespace kalido {
namespace {

// The mouse on a 320 x 200 picture of 4 bits a pixel: the driver counts
// x in quarter pixels.
class RdMouse : public ::testing::Test {
protected:
    RdMouse() : m(platform::Config{}, nullptr), saved_box_(mainBox) {
        saved_[0] = NWIDE;
        saved_[1] = NHIGH;
        saved_[2] = LGRES;
        saved_[3] = RES;
        NWIDE = 320;
        NHIGH = 200;
        LGRES = 2;
        RES = 4;
        // Off the screen's corner, so that the edges of the paint area show.
        mainBox = Box{10, 20, 200, 100};
        SetInDev(3);
        ismouse();
        FixMouse();
    }
    ~RdMouse() override {
        SetInDev(0);
        NWIDE = saved_[0];
        NHIGH = saved_[1];
        LGRES = saved_[2];
        RES = saved_[3];
        mainBox = saved_box_;
    }

    static void ShiftFlags(uint8_t flags) { platform::Poke(platform::kBiosDataSeg, platform::kBdaShiftFlags, flags); }
    void Buttons(uint8_t b) { m.mouse().SetButtons(b); }
    int16_t Read() { return rdmouse(&x, &y); }
    void PlaceAt(int16_t px, int16_t py) {
        MSSETCURSOR(px, py);
        x = px;
        y = py;
    }

    platform::Machine m;
    int16_t x = 0, y = 0;

private:
    int16_t saved_[4] = {};
    Box saved_box_;
};

TEST_F(RdMouse, ShiftAndCapsLockStandForTheRightButton) {
    using namespace platform;
    struct Case {
        uint8_t flags;
        uint8_t pressed;
        int16_t buttons;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 1, 1},
        {0, 2, 2},
        {0, 3, 3},
        {kLeftShift, 0, 0},  // Shift alone is no button
        {kLeftShift, 1, 2},
        {kRightShift, 1, 2},
        {kLeftShift | kRightShift, 1, 2},
        {kLeftShift, 2, 2},
        {kLeftShift, 3, 3},  // both buttons stay both
        {kCtrl, 1, 1},
        {kCapsLock, 0, 2},  // pressed or not
        {kCapsLock, 1, 2},
        {kCapsLock, 3, 2},
        {kCapsLock | kLeftShift, 3, 2},
    };
    for (const Case& c : cases) {
        ShiftFlags(c.flags);
        Buttons(c.pressed);
        EXPECT_EQ(Read(), c.buttons) << "flags " << int(c.flags) << " pressed " << int(c.pressed);
    }
}

TEST_F(RdMouse, ShiftFlagsFromTheKeyboard) {
    Buttons(1);
    m.keyboard().HostKey({platform::scan::LShift, true, false});
    EXPECT_EQ(Read(), 2);
    m.keyboard().HostKey({platform::scan::LShift, false, false});
    EXPECT_EQ(Read(), 1);
    m.keyboard().HostKey({platform::scan::CapsLock, true, false});
    m.keyboard().HostKey({platform::scan::CapsLock, false, false});
    Buttons(0);
    EXPECT_EQ(Read(), 2);
}

TEST_F(RdMouse, NudgesMoveByAPixelOrToAnEdgeOfThePaintArea) {
    struct Case {
        int16_t* flag;
        const char* name;
        int16_t x, y;
    };
    const Case cases[] = {
        {&mouseLeft, "left", 99, 50},      {&mouseRight, "right", 101, 50},
        {&mouseUp, "up", 100, 49},         {&mouseDown, "down", 100, 51},
        {&mousePgLeft, "pgleft", 10, 50},  {&mousePgRight, "pgright", 209, 50},  // its last column
        {&mousePgUp, "pgup", 100, 20},     {&mousePgDown, "pgdown", 100, 110},   // 10 rows above the bottom
    };
    for (const Case& c : cases) {
        PlaceAt(100, 50);
        Buttons(1);
        *c.flag = 1;
        EXPECT_EQ(Read(), 0) << c.name;  // a nudge is no click
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(*c.flag, 0) << c.name;
        // The mouse goes on from there.
        EXPECT_EQ(m.mouse().x(), c.x << 2) << c.name;
        EXPECT_EQ(m.mouse().y(), c.y) << c.name;
        x = y = 0;
        EXPECT_EQ(Read(), 1) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

TEST_F(RdMouse, NudgesAddUpInOneRead) {
    PlaceAt(100, 50);
    mouseLeft = mouseUp = mousePgDown = 1;
    Read();
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 110);
    EXPECT_EQ(mouseLeft | mouseRight | mouseUp | mouseDown | mousePgLeft | mousePgRight | mousePgUp | mousePgDown, 0);
}

TEST_F(RdMouse, NudgesPastTheEdgeAreClamped) {
    struct Case {
        int16_t* flag;
        int16_t from_x, from_y, x, y;
    };
    const Case cases[] = {
        {&mouseLeft, 0, 50, 0, 50},
        {&mouseUp, 100, 0, 100, 0},
        {&mouseRight, 319, 50, 319, 50},
        {&mouseDown, 100, 199, 100, 199},
    };
    for (const Case& c : cases) {
        PlaceAt(c.from_x, c.from_y);
        *c.flag = 1;
        Read();
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(RdMouse, DeviceBeyondThePictureIsClamped) {
    // The driver's range ends at 1280 quarter pixels: pixel 320, one too far.
    MSSETCURSOR(400, 300);
    Read();
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 199);
}

TEST_F(RdMouse, CapsLockMakesANudgeTheRightButton) {
    ShiftFlags(platform::kCapsLock);
    mouseRight = 1;
    EXPECT_EQ(Read(), 2);
}

TEST_F(RdMouse, JoystickContinuesFromTheNudgedPosition) {
    SetInDev(1);
    JSETCURSOR(100, 50);
    x = 100;
    y = 50;
    mouseDown = 1;
    Read();
    EXPECT_EQ(JOYVX, 100);
    EXPECT_EQ(JOYVY, 4 * 51);
}

}  // namespace
}  // namespace kalido
