// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/keyboard.h"

namespace platform {
Keyboard::Keyboard(Machine& m) : m_(m) {}
void Keyboard::Install() {}
void Keyboard::HostKey(const KeyEvent&) {}
void Keyboard::DeliverNext() {}
uint8_t Keyboard::In(uint16_t) { return 0; }
void Keyboard::Out(uint16_t, uint8_t) {}
int Keyboard::Waiting() const { return 0; }
}  // namespace platform
