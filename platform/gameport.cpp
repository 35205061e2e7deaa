// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/gameport.h"

namespace platform {
GamePort::GamePort(Machine& m) : m_(m) {}
void GamePort::Install() {}
uint8_t GamePort::In(uint16_t) { return 0xFF; }
void GamePort::Out(uint16_t, uint8_t) {}
void GamePort::SetStick(int, int, uint8_t) {}
void GamePort::SetPointer(int, int, int, int) {}
void GamePort::SetPointerButtons(uint8_t) {}
void GamePort::SetUnplugged(bool) {}
uint32_t GamePort::AxisClocks(int) const { return 0; }
}  // namespace platform
