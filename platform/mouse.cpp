// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/mouse.h"

namespace platform {
Mouse::Mouse(Machine& m) : m_(m) {}
void Mouse::Install() {}
void Mouse::SetPointer(int, int) {}
void Mouse::Motion(int, int) {}
void Mouse::SetButtons(uint8_t) {}
int Mouse::x() const { return 0; }
int Mouse::y() const { return 0; }
}  // namespace platform
