// The window front-end: the emulated screen in a resizable SDL2 window at
// the 4:3 shape of a monitor of the time, host keys, pointer and game
// controllers as the PC's input devices, real time as the machine's clock.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/render.h"

namespace host {

struct WindowOptions {
    std::string title = "kalido";
    int scale = 3;               // initial size: scale * 320 by scale * 240
    bool integer_scale = false;  // whole-number factors per axis, close to 4:3
    bool fullscreen = false;
    platform::Phosphor phosphor = platform::Phosphor::White;
};

// Opens the window; null with the reason in `error` when there is no display.
std::unique_ptr<platform::Host> MakeWindowHost(const WindowOptions& options, std::string& error);

}  // namespace host
