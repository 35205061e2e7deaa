// What the painting-engine tests share: a fresh machine taken through the
// program's own start-up into a display mode (the views, pen 0, continuous
// freehand), events sent to the paint view's mouse procedure the way the
// window manager sends them, and the screen and the picture read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "input/mmouse.h"
#include "paint/magops.h"
#include "paint/magwin.h"
#include "paint/modes.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "tests/unit/paint/paint_boot.h"
#include "ui/window.h"

namespace kalido::painttest {

class PaintTest : public ::testing::Test {
protected:
    ~PaintTest() override {
        if (machine_) EndPaint();
    }

    // The program's start-up in display mode `mode`, as far as it reaches
    // the paint views: pen 0, continuous freehand, colour 1 on 0, the
    // pointer in the main view at (x, y).
    void Boot(const PaintMode& mode = kTandy, int16_t x = 160, int16_t y = 100) {
        mode_ = mode;
        // What the objects hold belongs to the machine that goes.
        if (machine_) EndPaint();
        machine_ = std::make_unique<platform::Machine>(platform::Config{}, nullptr);
        ASSERT_TRUE(BootPaint(mode)) << mode.name;
        msW = &mainW;
        mouseX = x;
        mouseY = y;
        Send(evEnter, 0, x, y);
        // The pointer's image stays off the screen: the tests read it.
        CursOff();
    }

    // One event to the main view (or the view given) at screen (x, y).
    void Send(int16_t ev, int16_t but, int16_t x, int16_t y, MagW* w = &mainW) {
        msW = w;
        mouseX = x;
        mouseY = y;
        // The mouse driver agrees, for the procedures that read it again.
        MSSETCURSOR(x, y);
        machine_->mouse().SetButtons(uint8_t(but));
        mainMproc(w, ev, but, int16_t(x - w->box.x), int16_t(y - w->box.y));
    }
    void Move(int16_t x, int16_t y, int16_t but = 0) { Send(evMove, but, x, y); }
    void Press(int16_t x, int16_t y, int16_t but = 1) {
        Move(x, y);
        Send(evDown, but, x, y);
    }
    void Release(int16_t x, int16_t y) { Send(evUp, 0, x, y); }
    void Drag(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t but = 1) {
        Press(x0, y0, but);
        Move(x1, y1, but);
        Release(x1, y1);
    }
    // A key typed over the main view.
    void Key(int16_t ch) { mainCproc(&mainW, ch, 0); }

    int Screen(int16_t x, int16_t y) const { return BMReadPix(&pcbm, x, y); }
    int Picture(int16_t x, int16_t y) const { return BMReadPix(&hidbm, x, y); }
    // Pixels of colour c on screen row y from x0 to x1.
    int CountOnRow(int16_t y, int16_t x0, int16_t x1, int c) const {
        int n = 0;
        for (int16_t x = x0; x <= x1; ++x) n += Screen(x, y) == c;
        return n;
    }

    std::unique_ptr<platform::Machine> machine_;
    PaintMode mode_ = kTandy;
};

}  // namespace kalido::painttest
