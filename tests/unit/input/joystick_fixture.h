// What the joystick tests share: the driver as at program start, on a
// 320 x 200 picture, for as long as one of these lives.
#pragma once

#include "graphics/cgraph.h"
#include "input/joystick.h"
#include "input/keyjoy.h"

namespace kalido::test {

class FreshJoystick {
public:
    FreshJoystick() : saved_wide_(NWIDE), saved_high_(NHIGH) {
        NWIDE = 320;
        NHIGH = 200;
        JOYCALIB = 0;
        JOYTIME = JOY1TIME = JOYMAXT = JOY1MAXT = 0;
        JOYX = JOYY = 0;
        MAXDATA = MAXLOG = 0;
        JOYVX = 160;
        JOYVY = 400;
        JOYMAXX = 319;
        JOYMAXY = 799;
        KeyBeJoy = 0;
    }
    ~FreshJoystick() {
        NWIDE = saved_wide_;
        NHIGH = saved_high_;
    }
    FreshJoystick(const FreshJoystick&) = delete;
    FreshJoystick& operator=(const FreshJoystick&) = delete;

private:
    int16_t saved_wide_, saved_high_;
};

}  // namespace kalido::test
