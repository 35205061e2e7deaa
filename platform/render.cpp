// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/render.h"

namespace platform {
uint32_t IrgbColour(uint8_t) { return 0; }
void RenderFrame(const VideoState&, Frame&, Phosphor) {}
void FrameToRgb(const Frame&, std::vector<uint32_t>&) {}
}  // namespace platform
