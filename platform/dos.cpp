// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/dos.h"

namespace platform {
Dos::Dos(Machine& m) : m_(m) {}
Dos::~Dos() = default;
void Dos::Install() {}
uint16_t Dos::LargestFree() const { return 0; }
}  // namespace platform
