// The window front-end: the emulated screen in a resizable SDL2 window at
// the 4:3 shape of a monitor of the time, host keys, pointer and game
// controllers as the PC's input devices, real time as the machine's clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/render.h"
#include "platform/video.h"

namespace host {

struct WindowOptions {
    std::string title = "kalido";  // the program's name, first in the window's title
    int scale = 3;               // initial size: scale * 320 by scale * 240
    bool integer_scale = false;  // whole-number factors per axis, close to 4:3
    bool fullscreen = false;
    bool crt = false;            // alternate lines of the scaled picture darkened
    platform::Phosphor phosphor = platform::Phosphor::White;
};

// Opens the window; null with the reason in `error` when there is no display.
std::unique_ptr<platform::Host> MakeWindowHost(const WindowOptions& options, std::string& error);

// The window's title: the program's name, what the adapters show (nothing
// for a text mode) and the program's label, joined by " - ", e.g.
// "kalido - Tandy 320x200 16 colours - LORES\PAINTCAN". Characters of the
// label that are not printable ASCII show as '?'.
std::string WindowTitle(const std::string& program, const platform::VideoState& video, const std::string& label);

// The picture of `frame` as the window draws it into an output of
// out_w x out_h pixels (0xRRGGBB, row by row); false when it cannot be
// drawn. For tests: the same drawing as the window's, without a window.
bool DrawWindowPicture(const platform::Frame& frame, const WindowOptions& options, int out_w, int out_h,
                       std::vector<uint32_t>& rgb);

}  // namespace host
