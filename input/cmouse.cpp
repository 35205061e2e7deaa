#include "input/cmouse.h"

#include <utility>

#include "input/joystick.h"
#include "shell/dosfuns.h"

namespace kalido {

int16_t XLIMITS[2] = {0, 640}, YLIMITS[2] = {0, 200};
int16_t JOY_X[3] = {160, 3400, 640}, JOY_Y[3] = {160, 3400, 200};
int16_t BUTTON_STATE = 0;
int16_t VIRTUAL_X = 0, VIRTUAL_Y = 0;
int16_t JOYXBUFFER[5] = {}, JOYYBUFFER[5] = {};
int16_t SAMPLEREQUEST = 0;
platform::FarAddr INT33_VECTOR, CLOCK_VECTOR;

namespace {

constexpr uint16_t kGamePort = 0x201;
constexpr uint8_t kAxisX = 0x01, kAxisY = 0x02;
constexpr uint8_t kLeftBit = 0x10, kRightBit = 0x20;  // 0 while pressed
// Events, as the mouse driver numbers them.
constexpr uint16_t kMoved = 1, kLeftDown = 2, kLeftUp = 4, kRightDown = 8, kRightUp = 16;
// Smaller changes of the average are jitter of the one-shots.
constexpr int16_t kJitter = 16;
// An axis that has not fallen after this many counts reads as the far edge
// (3400): with nothing on the port the timer interrupt must still end.
constexpr uint16_t kMaxMouseCounts = 0x1000;

int16_t rawX = 0, rawY = 0;        // smoothed timings
uint16_t eventMask = 0;
platform::FarAddr eventRoutine;
uint16_t lastEvents = 0;
uint8_t prevButtons = 0, curButtons = 0;  // port bits 4 and 5 as read
bool busy = false;
bool routineAllowed = true;
bool installed = false;

void Reset() {
    rawX = rawY = 0;
    BUTTON_STATE = 0;
    VIRTUAL_X = VIRTUAL_Y = 0;
    eventMask = 0;
    lastEvents = 0;
    eventRoutine = platform::FarAddr{};
    XLIMITS[0] = 0;
    XLIMITS[1] = JOY_X[2] = 640;
    YLIMITS[0] = 0;
    YLIMITS[1] = JOY_Y[2] = 200;
}

// Everything a fresh copy of the driver holds, reset included: set before
// the vectors are hooked, so that no tick meets an old event mask.
void ClearState() {
    JOY_X[0] = JOY_Y[0] = 160;
    JOY_X[1] = JOY_Y[1] = 3400;
    for (int i = 0; i < 5; ++i) JOYXBUFFER[i] = JOYYBUFFER[i] = 0;
    prevButtons = curButtons = 0;
    SAMPLEREQUEST = 0;
    busy = false;
    routineAllowed = true;
    Reset();
}

void MS_INIT() {
    ClearState();
    INT33_VECTOR = GetVect(0x33);
    SetVect(0x33, platform::MakeFarProc(INT33));
    CLOCK_VECTOR = GetVect(8);
    SetVect(8, platform::MakeFarProc(MOUSEINT));
    SAMPLEREQUEST = 1;
    installed = true;
}

}  // namespace

void CMouse(int16_t flag) {
    if (flag == 0) {
        // A second installation would find itself on the vectors and chain
        // to itself for ever.
        if (!installed) MS_INIT();
    } else if (flag >= 1 && installed) {
        SetVect(0x33, INT33_VECTOR);
        SetVect(8, CLOCK_VECTOR);
        installed = false;
    }
}

int16_t CMouseInstalled() { return installed; }

void INT33(platform::Regs& r) {
    if (r.ah() != 0) {
        if (!INT33_VECTOR.IsNull()) platform::CallFar(INT33_VECTOR, r);
        return;
    }
    SAMPLEREQUEST = 1;  // the next poll reads what this one asked for
    switch (r.al()) {
    case 0:
        Reset();
        r.ax = 0xFFFF;
        break;
    case 3:
        r.bx = uint16_t(BUTTON_STATE);
        r.cx = uint16_t(VIRTUAL_X);
        r.dx = uint16_t(VIRTUAL_Y);
        break;
    // A tick must never see half of a pair.
    case 7:
        platform::Cli();
        XLIMITS[0] = int16_t(r.cx);
        XLIMITS[1] = JOY_X[2] = int16_t(r.dx);
        platform::Sti();
        break;
    case 8:
        platform::Cli();
        YLIMITS[0] = int16_t(r.cx);
        YLIMITS[1] = JOY_Y[2] = int16_t(r.dx);
        platform::Sti();
        break;
    case 12:
        platform::Cli();
        eventMask = r.cx;
        eventRoutine = platform::FarAddr{r.es, r.dx};
        platform::Sti();
        break;
    default:
        break;  // setting the position or the speed means nothing to an absolute device
    }
}

void MOUSEINT(platform::Regs& r) {
    platform::Sti();
    if (!CLOCK_VECTOR.IsNull()) platform::CallFar(CLOCK_VECTOR, r);
    if (SAMPLEREQUEST || eventMask) {
        SAMPLEREQUEST = 0;
        SAMPLEGO();
    }
}

void SAMPLEGO() {
    if (std::exchange(busy, true)) return;
    curButtons = platform::In(kGamePort) & (kLeftBit | kRightBit);
    rawX = ACCUMULATESAMPLES(kAxisX, JOYXBUFFER);
    rawY = ACCUMULATESAMPLES(kAxisY, JOYYBUFFER);
    PROCESS_MOUSE_DATA();
    busy = false;
}

int16_t READJOYSTICK(uint8_t axis) {
    platform::Cli();
    platform::Out(kGamePort, 0);
    const uint16_t start = TimerCount();
    platform::Out(kGamePort, 0);
    WaitGamePort(axis, true, start, kMaxMouseCounts);
    const uint16_t end = TimerCount();
    platform::Sti();
    return int16_t(start - end);  // the timer counts down
}

int16_t ACCUMULATESAMPLES(uint8_t axis, int16_t* buffer) { return SMOOTHSAMPLE(READJOYSTICK(axis), buffer); }

int16_t SMOOTHSAMPLE(int16_t s, int16_t* buffer) {
    int16_t sum = 0;
    for (int i = 0; i < 4; ++i) {
        buffer[i] = buffer[i + 1];
        sum = int16_t(sum + buffer[i]);
    }
    const int16_t a = int16_t(sum / 4);
    const int16_t d = int16_t(s - a);
    if (d > -kJitter && d < kJitter) {
        buffer[4] = a;
        return a;
    }
    // The newest entry overshoots, so that the average catches up with a
    // real move within a few samples.
    buffer[4] = int16_t(s + d / 4);
    return int16_t(a + d / 4);
}

int16_t TRANSLATE(int16_t raw, const int16_t* calibration, const int16_t* limits) {
    int16_t r = int16_t((raw < calibration[1] ? raw : calibration[1]) - calibration[0]);
    if (r < 0) r = 0;
    int16_t pos = int16_t(int32_t(r) * calibration[2] / int16_t(calibration[1] - calibration[0]));
    if (pos < limits[0]) pos = limits[0];
    if (pos > limits[1]) pos = limits[1];
    return pos;
}

void PROCESS_MOUSE_DATA() {
    uint16_t events = 0;
    if (curButtons != prevButtons) {
        BUTTON_STATE = int16_t((curButtons >> 4) ^ 3);
        const uint8_t changed = curButtons ^ prevButtons;
        if (changed & kLeftBit) events |= (curButtons & kLeftBit) ? kLeftUp : kLeftDown;
        if (changed & kRightBit) events |= (curButtons & kRightBit) ? kRightUp : kRightDown;
        prevButtons = curButtons;
    }
    const int16_t x = TRANSLATE(rawX, JOY_X, XLIMITS);
    const int16_t y = TRANSLATE(rawY, JOY_Y, YLIMITS);
    if (x != VIRTUAL_X || y != VIRTUAL_Y) events |= kMoved;
    VIRTUAL_X = x;
    VIRTUAL_Y = y;
    lastEvents = events;

    if (routineAllowed) {
        routineAllowed = false;  // the routine may poll the driver, never re-enter itself
        if ((events & eventMask) && !eventRoutine.IsNull()) {
            platform::Regs r;
            r.ax = events & eventMask;
            r.bx = uint16_t(BUTTON_STATE);
            r.cx = uint16_t(x);
            r.dx = uint16_t(y);
            r.si = uint16_t(rawX);
            r.di = uint16_t(rawY);
            platform::CallFar(eventRoutine, r);
        }
        routineAllowed = true;
    }
}

}  // namespace kalido
