// What the text, menu-box and notice tests share: a machine booted into a
// display mode the way start-up does it, a host that owns the clock and
// hands over keys at chosen times, and a pointer that reads one scripted
// sample per poll. Modal loops always end: keys answer them, and a pointer
// script that runs out ends the loop (and says so).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "input/inpdev.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/paintw.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pit.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/menbox.h"
#include "ui/text.h"
#include "ui/tmpmen.h"
#include "ui/window.h"

namespace kalido::test {

constexpr uint64_t kTickClocks = 65536;  // PIT input clocks per BIOS tick

// Time passes by a few clocks a call and jumps to the next tick when the
// program idles; keys arrive when the clock reaches them.
class ClockHost : public platform::Host {
public:
    uint64_t NowClocks() override { return now_ += 4; }
    void Present(const platform::VideoState&) override {
        if (on_poll) on_poll(now_);
    }
    void Poll(platform::InputQueue& in, platform::PollKind) override {
        while (!keys_.empty() && keys_.front().first <= now_) {
            in.keys.push_back(keys_.front().second);
            keys_.pop_front();
        }
    }
    void Idle(uint64_t until) override {
        if (until > now_) now_ = until;
    }
    void Delay(uint64_t clocks) override { now_ += clocks; }

    uint64_t now() const { return now_; }
    // The key down and up at clock `at` (0: at once).
    void Key(uint8_t scan, uint64_t at = 0, bool extended = false) {
        keys_.push_back({at, {scan, true, extended}});
        keys_.push_back({at, {scan, false, extended}});
    }
    void Hold(uint8_t scan, bool down, uint64_t at = 0) { keys_.push_back({at, {scan, down, false}}); }
    bool KeysLeft() const { return !keys_.empty(); }

    std::function<void(uint64_t now)> on_poll;  // at every polling point

private:
    uint64_t now_ = 0;
    std::deque<std::pair<uint64_t, platform::KeyEvent>> keys_;
};

struct Sample {
    int16_t x, y, buttons;
};

// The pointer, one sample per read; once they are used up the pointer
// rests with no button down and a modal loop is ended.
inline std::deque<Sample> samples;
inline bool starved = false;
inline Sample restAt{0, 0, 0};

inline int16_t ScriptedRead(int16_t* x, int16_t* y) {
    if (samples.empty()) {
        starved = true;
        MBQuit();
        *x = restAt.x;
        *y = restAt.y;
        return 0;
    }
    const Sample s = samples.front();
    samples.pop_front();
    restAt = s;
    *x = s.x;
    *y = s.y;
    return s.buttons;
}

struct ModeCase {
    const char* name;
    int16_t mode;
};
inline constexpr ModeCase kUiModes[] = {{"Cga4", 0}, {"Cga2", 3}, {"Tec320", 4}, {"Tec640", 5},
                                        {"Herc", 6}, {"Tandy", 9}};

class UiTest : public ::testing::Test {
public:
    UiTest() { Boot(9); }
    ~UiTest() override {
        msgBoxesOn = 0;
        FreeBMOB(&cursob);
        BMOBEnd();
        ForgetCursor();
    }

    static void ForgetCursor() {
        cursob = BMOB{};
        cursbm = Bitmap{};
        cursmbm = Bitmap{};
        actCurs = nullptr;
        cursHide = 0;
    }

    // A fresh machine in display mode `mode`, as start-up leaves it.
    void Boot(int16_t mode, uint16_t memory_kb = 640) {
        if (machine_) {
            msgBoxesOn = 0;
            FreeBMOB(&cursob);
            BMOBEnd();
        }
        ForgetCursor();
        machine_.reset();
        platform::Config c;
        c.memory_kb = memory_kb;
        machine_ = std::make_unique<platform::Machine>(c, &host_);
        MAXSEG = 0xFFFF;
        curGrMode = 10;
        haveTec = mode == 4 || mode == 5;
        highMem = 0;
        LGRES = -1;
        datseg = dataseg();
        EXPECT_EQ(DosMem(mode), 0);
        ChgGrMode(mode);
        EXPECT_EQ(curGrMode, mode);
        SetBitmap(&hidbm, 0);
        SetColor(-1);
        curbgcol = 0;
        erasing = 0;
        BMOBInit();
        CursInit();
        WInit();
        inDevice = 3;
        rdInDev = ScriptedRead;
        samples.clear();
        starved = false;
        restAt = {0, 0, 0};
        mouseX = mouseY = lastx = lasty = 0;
        mouseLeft = mouseRight = mouseUp = mouseDown = 0;
        msgBoxesOn = 1;
    }

    // --- keys
    void Type(const char* s) {
        for (; *s; ++s) TypeChar(*s);
    }
    void TypeChar(char ch) {
        const auto k = platform::KeyForChar(ch);
        ASSERT_TRUE(k.has_value()) << ch;
        if (k->shift) host_.Hold(platform::scan::LShift, true);
        host_.Key(k->scan);
        if (k->shift) host_.Hold(platform::scan::LShift, false);
    }
    void Special(uint8_t scan) { host_.Key(scan, 0, true); }
    void AltKey(uint8_t scan) {
        host_.Hold(platform::scan::Alt, true);
        host_.Key(scan);
        host_.Hold(platform::scan::Alt, false);
    }

    // --- the screen
    uint32_t ScreenBytes() const { return uint32_t(NBANKS) * BANKSZ; }
    std::vector<uint8_t> Screen() const {
        const uint8_t* p = platform::MemPtr(pcbm.seg, 0);
        return std::vector<uint8_t>(p, p + ScreenBytes());
    }
    void SetScreen(const std::vector<uint8_t>& s) const {
        std::memcpy(platform::MemPtr(pcbm.seg, 0), s.data(), s.size());
    }
    void Noise(uint32_t seed) const {
        uint8_t* p = platform::MemPtr(pcbm.seg, 0);
        uint32_t v = seed * 2654435761u + 1;
        for (uint32_t i = 0; i < ScreenBytes(); ++i) {
            v ^= v << 13;
            v ^= v >> 17;
            v ^= v << 5;
            p[i] = uint8_t(v);
        }
    }
    // Pixel (x, y) of the screen, read with the graphics state's own reader.
    static int Pix(int16_t x, int16_t y) {
        PushGrDest(&pcbm, &pcbm);
        const int v = ReadPix(x, y);
        PopGrDest();
        return v;
    }
    static int White() { return PIXMASK; }
    // Every pixel of the screen, row by row.
    static std::vector<int> AllPixels() {
        std::vector<int> v;
        v.reserve(size_t(NWIDE) * NHIGH);
        PushGrDest(&pcbm, &pcbm);
        for (int16_t y = 0; y < NHIGH; ++y)
            for (int16_t x = 0; x < NWIDE; ++x) v.push_back(ReadPix(x, y));
        PopGrDest();
        return v;
    }
    // The two pictures differ only inside box.
    static bool SameOutside(const std::vector<int>& a, const std::vector<int>& b, const Box& box) {
        for (int16_t y = 0; y < NHIGH; ++y)
            for (int16_t x = 0; x < NWIDE; ++x) {
                const size_t i = size_t(y) * NWIDE + x;
                if (!BoxContains(&box, x, y) && a[i] != b[i]) return false;
            }
        return true;
    }

    // Takes all DOS memory there is.
    static void ExhaustDos() {
        uint16_t got = 0;
        while (ALLOCSOME(0xFFFF, &got) != 0) {
        }
    }

    ClockHost host_;
    std::unique_ptr<platform::Machine> machine_;
};

}  // namespace kalido::test
