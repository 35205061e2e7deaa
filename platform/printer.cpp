// TEMPORARY: an empty stand-in so that the skeleton links; replaced by the real module.
#include "platform/printer.h"

namespace platform {
Printers::Printers(Machine& m) : m_(m) {}
Printers::~Printers() = default;
void Printers::Install() {}
void Printers::SetFault(int, PrinterFault) {}
std::string Printers::OutputPath(int) const { return {}; }
}  // namespace platform
