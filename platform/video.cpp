// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/video.h"

namespace platform {
Video::Video(Machine& m) : m_(m) {}
void Video::Install() {}
uint8_t Video::In(uint16_t) { return 0; }
void Video::Out(uint16_t, uint8_t) {}
bool Video::OwnsPort(uint16_t) const { return false; }
void Video::Teletype(uint8_t) {}
DisplayGeometry GeometryOf(const VideoState&) { return {}; }
}  // namespace platform
