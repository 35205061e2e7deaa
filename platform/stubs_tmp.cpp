// TEMPORARY: empty devices so that the skeleton links; each is replaced by its module.
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/gameport.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pit.h"
#include "platform/printer.h"
#include "platform/render.h"
#include "platform/video.h"

namespace platform {
Bios::Bios(Machine& m) : m_(m) {}
// Claims no interrupt vector and places no code, as with the other Install bodies here.
void Bios::Install() {}
uint32_t Bios::ticks() const { return 0; }
Video::Video(Machine& m) : m_(m) {}
void Video::Install() {}
uint8_t Video::In(uint16_t) { return 0; }
void Video::Out(uint16_t, uint8_t) {}
// Disowns each port, so the In and Out above have no port to answer for.
bool Video::OwnsPort(uint16_t) const { return false; }
void Video::Teletype(uint8_t) {}
// Gives the same default geometry whatever the state holds.
DisplayGeometry GeometryOf(const VideoState&) { return {}; }
Keyboard::Keyboard(Machine& m) : m_(m) {}
void Keyboard::Install() {}
void Keyboard::HostKey(const KeyEvent&) {}
void Keyboard::DeliverNext() {}
uint8_t Keyboard::In(uint16_t) { return 0; }
void Keyboard::Out(uint16_t, uint8_t) {}
int Keyboard::Waiting() const { return 0; }
Pit::Pit(Machine& m) : m_(m) {}
void Pit::Install() {}
uint8_t Pit::In(uint16_t) { return 0; }
void Pit::Out(uint16_t, uint8_t) {}
// A PIT counter loaded with 0 counts 65536 clocks, which agrees with the zero from Count.
uint32_t Pit::PeriodClocks() const { return 65536; }
uint16_t Pit::Count() const { return 0; }
GamePort::GamePort(Machine& m) : m_(m) {}
void GamePort::Install() {}
// All bits set, unlike the zeros of the other In bodies here: game port buttons read low when
// pressed, so this means none is down.
uint8_t GamePort::In(uint16_t) { return 0xFF; }
void GamePort::Out(uint16_t, uint8_t) {}
void GamePort::SetStick(int, int, uint8_t) {}
void GamePort::SetPointer(int, int, int, int) {}
void GamePort::SetPointerButtons(uint8_t) {}
void GamePort::SetUnplugged(bool) {}
uint32_t GamePort::AxisClocks(int) const { return 0; }
Mouse::Mouse(Machine& m) : m_(m) {}
void Mouse::Install() {}
void Mouse::SetPointer(int, int) {}
void Mouse::Motion(int, int) {}
void Mouse::SetButtons(uint8_t) {}
int Mouse::x() const { return 0; }
int Mouse::y() const { return 0; }
Printers::Printers(Machine& m) : m_(m) {}
// The default destructor closes no host file; with these empty bodies none is opened and the file
// pointers stay null.
Printers::~Printers() = default;
void Printers::Install() {}
void Printers::SetFault(int, PrinterFault) {}
// An empty path for either printer.
std::string Printers::OutputPath(int) const { return {}; }
Dos::Dos(Machine& m) : m_(m) {}
Dos::~Dos() = default;
void Dos::Install() {}
uint16_t Dos::LargestFree() const { return 0; }
uint32_t IrgbColour(uint8_t) { return 0; }
// Leaves the caller's frame as it was, neither sized nor cleared.
void RenderFrame(const VideoState&, Frame&, Phosphor) {}
void FrameToRgb(const Frame&, std::vector<uint32_t>&) {}
}  // namespace platform
