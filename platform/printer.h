// Two parallel printers behind the BIOS printer service (interrupt 0x17),
// each writing its byte stream to a host file and, when asked, laying what
// it prints on sheets of paper that a host can save as images.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"

namespace platform {

// BIOS printer status bits (AH after interrupt 0x17).
constexpr uint8_t kPrnTimeout = 0x01, kPrnIoError = 0x08, kPrnSelected = 0x10,
                  kPrnOutOfPaper = 0x20, kPrnAck = 0x40, kPrnNotBusy = 0x80;

enum class PrinterFault : uint8_t { None, NotSelected, OutOfPaper, IoError, Timeout };

// Inks on a printed dot; a dot may carry several.
constexpr uint8_t kInkYellow = 1, kInkMagenta = 2, kInkCyan = 4, kInkBlack = 8;

// The colour (0xRRGGBB) of a mix of inks on white paper.
uint32_t InkColour(uint8_t inks);

// One printed sheet: US letter, 8.5 x 11 inches, at `dpi` pixels per inch
// both ways. A pixel holds the inks on it; rows with no ink are empty.
struct PrintedPage {
    int number = 0;  // 1, 2, ... for each printer
    int dpi = 0;
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> rows;  // height rows, each empty or width pixels

    // The inks at (x, y); none outside the sheet.
    uint8_t At(int x, int y) const;
    // The sheet as an indexed picture: pixel values are the inks, the
    // palette their colours.
    void ToFrame(Frame& frame) const;
};

// The paper side of a printer: the bytes it receives, read as the commands
// of a dot-matrix or ink-jet printer, become dots on sheets.
//
// It understands CR, LF, FF and the ESC sequences @ (reset), J n (paper
// forward), 3 n, A n, 0, 2 (line spacing), $ n1 n2 (head to n/60 inch),
// r n (ribbon colour), U n (ignored), K L Y Z and * m (8-pin graphics at
// 60 ... 240 dots per inch, 24-pin graphics with * 32 ... 40) and
// g d nnn SP (ink-jet raster row: colour d / 4 of black, magenta, yellow,
// cyan; row d mod 4 of a band of four at 1/180 inch; nnn bytes of dots at
// 180 per inch). Text and other bytes put no ink on the paper.
//
// What kind of printer it is follows from the first graphics on each sheet:
// 8-pin graphics make it a 9-pin printer (pins 1/72 inch apart, paper moved
// in 1/216 inch, sheets at 216 dpi), 24-pin graphics a 24-pin printer and
// raster rows the ink-jet (both 1/180 inch, sheets at 180 dpi). Paper moved
// before that waits to be measured until the kind is known.
class PageRenderer {
public:
    using Sink = std::function<void(const PrintedPage&)>;
    explicit PageRenderer(Sink sink);

    void Receive(uint8_t byte);
    // The sheet in the printer comes out if anything reached it.
    void Finish();

private:
    enum class Kind : uint8_t { Unknown, Pin9, Pin24, Inkjet };
    struct Sheet {
        PrintedPage page;
        Kind kind = Kind::Unknown;  // of the printer that put dots on it
        bool touched = false;       // a byte arrived while it was in the printer
    };

    void Reset();
    void Command(uint8_t letter);
    void Execute();
    void DataByte(uint8_t byte);
    void Classify(Kind kind);
    // Moves the paper by n units of the printer's fine line feed (1/216 or
    // 1/180 inch), or keeps them until the kind is known.
    void FeedUnits(int64_t n);
    void FeedFine(int64_t fine);
    void FormFeed();
    void EjectFront();
    // Ink over [x, x + w) x [y, y + h) in fine units, head-relative y.
    void Ink(int64_t x, int64_t y, int64_t w, int64_t h, uint8_t inks);
    Sheet& SheetAt(size_t index);
    static void Lay(PrintedPage& page, int dpi);  // a blank sheet at dpi
    int SheetDpi() const;

    Sink sink_;
    std::vector<Sheet> sheets_;  // [0] is the sheet in the printer, [1] the one below it
    int next_number_ = 1;

    Kind kind_ = Kind::Unknown;  // of the sheet in the printer
    int64_t x_ = 0;              // head, 1/720 inch from the left margin
    int64_t y_ = 0;              // head, 1/1080 inch from the top of the sheet in the printer
    int64_t pending_units_ = 0;  // fine line feeds not yet measured
    int32_t spacing_ = 0;        // line spacing: fine line-feed units, or 1/1080 inch
    bool spacing_in_units_ = false;
    uint8_t ink_ = kInkBlack;

    // The command being read.
    enum class State : uint8_t { Text, Escape, Params, Data };
    State state_ = State::Text;
    uint8_t letter_ = 0;
    uint8_t params_[5] = {};
    int nparams_ = 0, want_params_ = 0;
    // Graphics data being read.
    int32_t data_left_ = 0;
    int column_bytes_ = 1, column_fill_ = 0;
    uint8_t column_[3] = {};
    int32_t column_width_ = 10;  // 1/720 inch
    int32_t pin_pitch_ = 15;     // 1/1080 inch
    bool raster_ = false;
    int raster_row_ = 0;
    uint8_t raster_ink_ = kInkBlack;
    int32_t raster_x_ = 0;
};

class Printers {
public:
    explicit Printers(Machine& m);
    ~Printers();
    void Install();

    // From the next byte on once `after_bytes` more have been printed, the
    // printer reports `fault` and prints nothing.
    void SetFault(int port, PrinterFault fault, uint64_t after_bytes = 0);
    // Lay what printer `port` prints on sheets; `sink` gets each sheet
    // as it comes out.
    void RenderPages(int port, PageRenderer::Sink sink);
    // The sheets still in the printers come out (end of the run).
    void FinishPages();
    // The host file printer `port` (0 or 1) writes to.
    std::string OutputPath(int port) const;

private:
    void Service(Regs& r);
    uint8_t Status(int port) const;
    uint8_t Print(int port, uint8_t byte);

    Machine& m_;
    std::FILE* files_[2] = {nullptr, nullptr};  // opened at the first byte
    PrinterFault faults_[2] = {PrinterFault::None, PrinterFault::None};
    uint64_t fault_after_[2] = {0, 0};  // bytes still printed before the fault
    bool failed_[2] = {false, false};   // the host file could not be opened or written
    bool warned_[2] = {false, false};   // and the user has been told so
    std::unique_ptr<PageRenderer> pages_[2];
};

}  // namespace platform
