#include "input/joystick.h"

#include "graphics/cgraph.h"
#include "input/keyjoy.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"

namespace kalido {

int8_t JOYCALIB = 0;
uint16_t JOYTIME = 0, JOY1TIME = 0;
uint16_t JOYMAXT = 0, JOY1MAXT = 0;
int16_t JOYX = 0, JOYY = 0;
uint8_t MAXDATA = 0;
uint8_t MAXLOG = 0;
const uint8_t JOYLOG[21] = {0, 0, 1, 1, 1, 1, 4, 8, 8, 16, 16, 32, 48, 64, 64, 64, 64, 64, 64, 96, 96};
uint16_t JOYSCALE = 10240;
int16_t JOYVX = 160, JOYVY = 400, JOYMAXX = 319, JOYMAXY = 799;

namespace {

constexpr uint16_t kGamePort = 0x201;
constexpr uint8_t kAxisX = 0x01, kAxisY = 0x02;
// Settling time before a measurement: the one-shots of the last one must be
// over.
constexpr uint32_t kSettlePasses = 0xAF1;
// An axis whose bit has not fallen after this many timer counts is taken as
// full scale: a stick unplugged after calibration must not hang the read.
// More than twice the full scale of a stick that rests at 1780 counts.
constexpr uint16_t kMaxStickCounts = 0x2000;
// Checking the timer costs a latch and two reads: done every so many polls.
constexpr int kPollsPerCheck = 16;

}  // namespace

uint16_t TimerCount() {
    platform::Out(0x43, 0x00);  // latch channel 0
    const uint8_t lo = platform::In(0x40);
    const uint8_t hi = platform::In(0x40);
    return uint16_t(lo | hi << 8);
}

uint8_t WaitGamePort(uint8_t bits, bool any, uint16_t start, uint16_t limit) {
    for (;;) {
        uint8_t v = 0;
        for (int i = 0; i < kPollsPerCheck; ++i) {
            v = platform::In(kGamePort);
            if (any ? (v & bits) != bits : (v & bits) == 0) return v;
        }
        if (uint16_t(start - TimerCount()) > limit) return v;
    }
}

void ISGAMEPORT() {
    WAITVERT();
    JOYCALIB = -1;
    // Between measurements the axis bits read 0; a floating bus reads 1.
    if (platform::In(kGamePort) & kAxisX) return;
    platform::Out(kGamePort, 0);
    if (!(platform::In(kGamePort) & kAxisX)) return;
    // A frame is far longer than any one-shot: the bit must have fallen.
    WAITVERT();
    if (platform::In(kGamePort) & kAxisX) return;
    JOYCALIB = 1;
}

void READSTICK() {
    platform::Delay(kSettlePasses);
    WaitGamePort(kAxisX | kAxisY, false, TimerCount(), kMaxStickCounts);

    platform::Cli();
    const uint16_t start = TimerCount();
    platform::Out(kGamePort, 0);
    // Elapsed counts per axis, as end - start: negative, the timer counts down.
    uint16_t elapsed[2] = {0, 0};
    uint8_t up = kAxisX | kAxisY;
    while (up) {
        const uint8_t v = WaitGamePort(up, true, start, kMaxStickCounts);
        const uint16_t end = TimerCount();
        uint8_t fallen = uint8_t(up & ~v);
        uint16_t time = uint16_t(end - start);
        if (!fallen) {
            fallen = up;
            time = 1;  // negated below to 0xFFFF: full scale whatever the calibration
        }
        if (fallen & kAxisX) elapsed[0] = time;
        if (fallen & kAxisY) elapsed[1] = time;
        up = uint8_t(up & ~fallen);
    }
    platform::Sti();
    JOYTIME = uint16_t(-elapsed[0]);
    JOY1TIME = uint16_t(-elapsed[1]);
}

void INITJOY() {
    ISGAMEPORT();
    if (JOYCALIB == 1) {
        READSTICK();
        JOYMAXT = uint16_t(2 * JOYTIME);
        JOY1MAXT = uint16_t(2 * JOY1TIME);
        if (JOYMAXT == 0) JOYMAXT = 1;
        if (JOY1MAXT == 0) JOY1MAXT = 1;
    }
    // The keyboard joystick moves the pointer over the whole picture even
    // without a port.
    JOYMAXX = int16_t(NWIDE - 1);
    JOYMAXY = int16_t(4 * NHIGH - 1);
}

int16_t EVALUATE(uint16_t t, uint16_t maxt) {
    if (t > maxt) t = maxt;
    const int16_t v = int16_t(uint32_t(t) * JOYSCALE / maxt - JOYSCALE / 2);
    // Negative values round to the nearer deflection, positive ones down.
    int8_t d = int8_t(uint16_t(v >= 0 ? v : v + 128) >> 8);
    if (d >= -1 && d <= 1) d = 0;  // a stick never rests exactly where it was calibrated
    const uint8_t size = uint8_t(d < 0 ? -d : d);
    if (size > MAXDATA) MAXDATA = size;
    return int16_t(uint16_t(uint8_t(d)) << 8);
}

void SCALEJOY() {
    MAXLOG = JOYLOG[MAXDATA];
    // Signed bytes: the products stay within a word, the quotients within a byte.
    if (int8_t(JOYX)) JOYX = int8_t(int16_t(int8_t(JOYX) * MAXLOG) / MAXDATA);
    if (int8_t(JOYY)) JOYY = int8_t(int16_t(int8_t(JOYY) * MAXLOG) / MAXDATA);
}

int16_t LIMITVAL(int16_t v, int16_t lo, int16_t max) {
    if (v < lo) return lo;
    if (v > max) return max;
    return v;
}

int16_t READBTNS() {
    if (JOYCALIB != 1) return 0;
    return int16_t(uint8_t(~platform::In(kGamePort)) >> 4);
}

void JOYSTICK() {
    JOYX = JOYY = 0;
    if (JOYCALIB == 0) {
        // The keys join the stick only when asked for: they take letters
        // that the commands and the text tool want.
        if (KeyBeJoy && KeyJoyWanted()) INSTALLK();
        INITJOY();
    }
    // Without a port READSTICK would wait on a floating bus and divide by a
    // full scale that was never measured.
    if (JOYCALIB == 1) {
        READSTICK();
        MAXDATA = 0;
        JOYX = int8_t(uint16_t(EVALUATE(JOYTIME, JOYMAXT)) >> 8);
        JOYY = int8_t(uint16_t(EVALUATE(JOY1TIME, JOY1MAXT)) >> 8);
        SCALEJOY();
    }
    KEYJOY();
    JOYX = int8_t(JOYX);
    JOYY = int8_t(JOYY);
}

int16_t JRDMOUSE(int16_t* x, int16_t* y) {
    JOYSTICK();
    JOYVX = LIMITVAL(int16_t(JOYVX + JOYX), 0, JOYMAXX);
    *x = JOYVX;
    JOYVY = LIMITVAL(int16_t(JOYVY + JOYY), 0, JOYMAXY);
    *y = int16_t(JOYVY >> 2);
    return int16_t(READBTNS() | KEYBTNS());
}

void JSETCURSOR(int16_t x, int16_t y) {
    JOYVX = x;
    JOYVY = int16_t(4 * y);
}

}  // namespace kalido
