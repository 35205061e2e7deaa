// Turns adapter memory and registers into a picture: one image pixel per
// screen pixel, as palette indices plus the colours they are displayed in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace platform {

enum class Phosphor : uint8_t { White, Amber, Green };

struct Frame {
    int width = 0;
    int height = 0;
    int colours = 0;                       // entries of `palette` in use
    std::vector<uint8_t> index;            // width * height pixel values
    std::array<uint32_t, 16> palette{};    // 0xRRGGBB of each pixel value as displayed
};

// The standard 16 IRGB colours of the colour adapters (colour 6 is brown).
uint32_t IrgbColour(uint8_t irgb);

// What the adapters show now; the Hercules picture in the phosphor's colour,
// a disabled display all black.
void RenderFrame(const VideoState& video, Frame& out, Phosphor phosphor = Phosphor::White);

// The adapter memory the current display shows (linear address and size),
// so that a host can tell whether the picture changed.
void DisplayedMemory(const VideoState& video, uint32_t& linear, uint32_t& bytes);

// RGB pixels (0xRRGGBB) of a rendered frame.
void FrameToRgb(const Frame& frame, std::vector<uint32_t>& rgb);

}  // namespace platform
