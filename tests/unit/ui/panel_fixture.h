// What the control-panel, menu and coordinate-display tests share: a fresh
// machine taken through the program's start-up with the menu bar and the
// panel on the screen, events sent to a window's mouse procedure the way
// the window manager sends them, keys typed on the machine's keyboard, and
// the screen read back with the pointer off it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "input/mmouse.h"
#include "objects/cursor.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "tests/unit/ui/panel_boot.h"
#include "ui/window.h"

namespace kalido::paneltest {

using painttest::PaintMode;

// A box as four numbers that tests can compare and print.
inline std::tuple<int, int, int, int> Tup(const Box& b) { return {b.x, b.y, b.w, b.h}; }

class PanelTest : public ::testing::Test {
protected:
    PanelTest() { Pristine(); }
    ~PanelTest() override {
        if (machine_) EndPanel();
    }

    void Boot(const PaintMode& mode = painttest::kTandy, bool bar = true, bool panel = true) {
        if (machine_) EndPanel();
        machine_ = std::make_unique<platform::Machine>(platform::Config{}, nullptr);
        ASSERT_TRUE(BootPanel(mode, bar, panel)) << mode.name;
        // The pointer's image stays off the screen: the tests read it.
        CursOff();
    }

    // One event to window w with the pointer at screen (x, y).
    void Send(Window* w, int16_t ev, int16_t but, int16_t x, int16_t y) {
        msW = w;
        mouseX = x;
        mouseY = y;
        MSSETCURSOR(x, y);
        machine_->mouse().SetButtons(uint8_t(but));
        w->mproc(w, ev, but, int16_t(x - w->box.x), int16_t(y - w->box.y));
    }
    // Press at (x, y) and release at (x2, y2), relative to window w.
    void Click(Window* w, int16_t x, int16_t y, int16_t but = 1) { Drag(w, x, y, x, y, but); }
    void Drag(Window* w, int16_t x, int16_t y, int16_t x2, int16_t y2, int16_t but = 1) {
        Send(w, evDown, but, int16_t(w->box.x + x), int16_t(w->box.y + y));
        Send(w, evUp, 0, int16_t(w->box.x + x2), int16_t(w->box.y + y2));
    }

    // A key typed now: a character, a key by its scan code, or an extended
    // key (the arrows) by its scan code.
    void TypeChar(char ch) {
        const auto k = platform::KeyForChar(ch);
        ASSERT_TRUE(k.has_value()) << ch;
        if (k->shift) machine_->keyboard().HostKey({platform::scan::LShift, true, false});
        HostKey(k->scan, false);
        if (k->shift) machine_->keyboard().HostKey({platform::scan::LShift, false, false});
    }
    void Key(uint8_t scan) { HostKey(scan, false); }
    void Special(uint8_t scan) { HostKey(scan, true); }

    static int Screen(int16_t x, int16_t y) { return BMReadPix(&pcbm, x, y); }
    static int White() { return PIXMASK; }
    // The pixels of a screen box, row by row.
    static std::vector<int> Pixels(const Box& b) {
        std::vector<int> v;
        for (int16_t y = b.y; y < b.y + b.h; ++y)
            for (int16_t x = b.x; x < b.x + b.w; ++x) v.push_back(Screen(x, y));
        return v;
    }
    static std::vector<int> AllPixels() { return Pixels(Box{0, 0, NWIDE, NHIGH}); }

    std::unique_ptr<platform::Machine> machine_;

private:
    void HostKey(uint8_t scan, bool extended) {
        machine_->keyboard().HostKey({scan, true, extended});
        machine_->keyboard().HostKey({scan, false, extended});
        platform::Delay(1);
    }
};

}  // namespace kalido::paneltest
