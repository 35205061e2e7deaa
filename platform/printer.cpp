#include "platform/printer.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr FarAddr kPrinterEntry{kRomSeg, 0xEFD2};

// Status bytes as the printer service reports them.
constexpr uint8_t kReady = kPrnNotBusy | kPrnSelected;
constexpr uint8_t kNotSelected = kPrnNotBusy;
constexpr uint8_t kOutOfPaper = kPrnNotBusy | kPrnOutOfPaper | kPrnSelected;
constexpr uint8_t kIoError = kPrnNotBusy | kPrnSelected | kPrnIoError;
constexpr uint8_t kTimedOut = kPrnNotBusy | kPrnSelected | kPrnTimeout;

}  // namespace

Printers::Printers(Machine& m) : m_(m) {}

Printers::~Printers() {
    for (std::FILE*& f : files_) {
        if (f) std::fclose(f);
        f = nullptr;
    }
}

void Printers::Install() {
    m_.PlaceCode(kPrinterEntry, [this](Regs& r) { Service(r); });
    m_.SetVector(0x17, kPrinterEntry);
}

void Printers::SetFault(int port, PrinterFault fault) {
    if (port == 0 || port == 1) faults_[port] = fault;
}

std::string Printers::OutputPath(int port) const {
    if (port != 0 && port != 1) return {};
    if (!m_.config().lpt_path[port].empty()) return m_.config().lpt_path[port];
    std::string dir = m_.config().root_dir.empty() ? "." : m_.config().root_dir;
    if (dir.back() != '/') dir += '/';
    return dir + (port == 0 ? "LPT1.PRN" : "LPT2.PRN");
}

uint8_t Printers::Status(int port) const {
    switch (faults_[port]) {
    case PrinterFault::NotSelected: return kNotSelected;
    case PrinterFault::OutOfPaper: return kOutOfPaper;
    case PrinterFault::IoError: return kIoError;
    case PrinterFault::Timeout: return kTimedOut;
    case PrinterFault::None: break;
    }
    return failed_[port] ? kIoError : kReady;
}

uint8_t Printers::Print(int port, uint8_t byte) {
    if (faults_[port] != PrinterFault::None) return Status(port);
    int error = 0;
    if (!files_[port]) {
        // Append: paper printed in an earlier run is never lost.
        files_[port] = std::fopen(OutputPath(port).c_str(), "ab");
        failed_[port] = files_[port] == nullptr;
        if (failed_[port]) error = errno;
    }
    // Each byte goes out at once, so that what was printed survives whatever happens next.
    if (files_[port] && (std::fputc(byte, files_[port]) == EOF || std::fflush(files_[port]) != 0)) {
        failed_[port] = true;
        error = errno;
    }
    if (failed_[port] && !warned_[port]) {
        warned_[port] = true;
        std::fprintf(stderr, "Printer LPT%d: cannot write \"%s\": %s\n", port + 1, OutputPath(port).c_str(),
                     std::strerror(error));
    }
    return Status(port);
}

void Printers::Service(Regs& r) {
    if (r.dx > 1) return;  // no such printer
    const int port = r.dx;
    switch (r.ah()) {
    case 0: r.set_ah(Print(port, r.al())); break;
    case 1:
    case 2: r.set_ah(Status(port)); break;
    default: break;
    }
}

}  // namespace platform
