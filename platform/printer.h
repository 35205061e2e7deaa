// Two parallel printers behind the BIOS printer service (interrupt 0x17),
// each writing its byte stream to a host file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/machine.h"

namespace platform {

// BIOS printer status bits (AH after interrupt 0x17).
constexpr uint8_t kPrnTimeout = 0x01, kPrnIoError = 0x08, kPrnSelected = 0x10,
                  kPrnOutOfPaper = 0x20, kPrnAck = 0x40, kPrnNotBusy = 0x80;

enum class PrinterFault : uint8_t { None, NotSelected, OutOfPaper, IoError, Timeout };

class Printers {
public:
    explicit Printers(Machine& m);
    ~Printers();
    void Install();

    void SetFault(int port, PrinterFault fault);
    // The host file printer `port` (0 or 1) writes to.
    std::string OutputPath(int port) const;

private:
    void Service(Regs& r);
    uint8_t Status(int port) const;
    uint8_t Print(int port, uint8_t byte);

    Machine& m_;
    std::FILE* files_[2] = {nullptr, nullptr};  // opened at the first byte
    PrinterFault faults_[2] = {PrinterFault::None, PrinterFault::None};
    bool failed_[2] = {false, false};   // the host file could not be opened or written
    bool warned_[2] = {false, false};   // and the user has been told so
};

}  // namespace platform
