// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/pit.h"

namespace platform {
Pit::Pit(Machine& m) : m_(m) {}
void Pit::Install() {}
uint8_t Pit::In(uint16_t) { return 0; }
void Pit::Out(uint16_t, uint8_t) {}
uint32_t Pit::PeriodClocks() const { return 65536; }
uint16_t Pit::Count() const { return 0; }
}  // namespace platform
