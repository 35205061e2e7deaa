// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/bios.h"
#include "platform/machine.h"

namespace platform {
Bios::Bios(Machine& m) : m_(m) {}
void Bios::Install() {}
uint32_t Bios::ticks() const { return 0; }
}  // namespace platform
