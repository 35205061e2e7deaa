/*
 * Serves the BIOS printer interrupt 0x17 for two ports and can draw the printed graphics as page
 * images. Service passes a byte to Print, which reports a set fault or appends the byte to the
 * port's file; a byte that went out also goes to the port's PageRenderer, if it has one. There
 * Receive runs a state machine: Command and Execute decode escape sequences, DataByte turns
 * graphics data into dots, and Ink sets them on a sheet. Paper feeds push full sheets out to the
 * sink, and FinishPages brings out the rest at the end.
 */
#include "platform/printer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr FarAddr kPrinterEntry{kRomSeg, 0xEFD2};

// Status bytes as the printer service reports them.
constexpr uint8_t kReady = kPrnNotBusy | kPrnSelected;
constexpr uint8_t kNotSelected = kPrnNotBusy;
constexpr uint8_t kOutOfPaper = kPrnNotBusy | kPrnOutOfPaper | kPrnSelected;
constexpr uint8_t kIoError = kPrnNotBusy | kPrnSelected | kPrnIoError;
constexpr uint8_t kTimedOut = kPrnNotBusy | kPrnSelected | kPrnTimeout;

// Positions on the paper are kept in units every pitch divides:
// 1/720 inch across (60 ... 360 dots per inch), 1/1080 inch down
// (1/216, 1/180, 1/72 and 1/60 inch).
constexpr int64_t kFineX = 720, kFineY = 1080;
// US letter fan-fold; the head's first column is a quarter inch in.
constexpr int64_t kSheetInchesX2 = 17, kSheetInchesY = 11;
constexpr int64_t kSheetFineY = kSheetInchesY * kFineY;
constexpr int64_t kMarginX = kFineX / 4;
constexpr uint8_t kEsc = 27;

// Ribbon colours of ESC r: black, magenta, cyan, violet, yellow, orange, green.
constexpr uint8_t kRibbon[7] = {kInkBlack,  kInkMagenta, kInkCyan,           kInkMagenta | kInkCyan,
                                kInkYellow, kInkYellow | kInkMagenta, kInkYellow | kInkCyan};
// Raster colours: black, magenta, yellow, cyan.
constexpr uint8_t kRasterInk[4] = {kInkBlack, kInkMagenta, kInkYellow, kInkCyan};

// Dots per inch of the 8-pin (m < 32) and 24-pin graphics modes of ESC *; 0 = none.
int32_t StarDensity(uint8_t m) {
    // Each density divides 720, so a column is a whole number of fine units wide: 80 gives 9, 144
    // gives 5. Execute puts a default in place of 0.
    switch (m) {
    case 0: return 60;
    case 1:
    case 2: return 120;
    case 3: return 240;
    case 4: return 80;
    case 5: return 72;
    case 6: return 90;
    case 7: return 144;
    case 32: return 60;
    case 33: return 120;
    case 38: return 90;
    case 39: return 180;
    case 40: return 360;
    default: return 0;
    }
}

}  // namespace

uint32_t InkColour(uint8_t inks) {
    // Black hides the other inks. Without it the low three bits pick the mix, and 0 is bare white
    // paper.
    if (inks & kInkBlack) return 0x000000;
    static constexpr uint32_t kMix[8] = {0xFFFFFF, 0xFFF200, 0xEC008C, 0xED1C24,
                                         0x00AEEF, 0x00A651, 0x2E3192, 0x231F20};
    return kMix[inks & 7];
}

uint8_t PrintedPage::At(int x, int y) const {
    // A row has no storage until a dot lands on it, so an empty one reads as blank paper.
    if (x < 0 || y < 0 || x >= width || y >= height || rows[size_t(y)].empty()) return 0;
    return rows[size_t(y)][size_t(x)];
}

void PrintedPage::ToFrame(Frame& frame) const {
    frame.width = width;
    frame.height = height;
    frame.colours = 16;
    // A dot's ink bits serve directly as its palette index, so the rows can be copied unchanged.
    for (int i = 0; i < 16; ++i) frame.palette[size_t(i)] = InkColour(uint8_t(i));
    frame.index.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::vector<uint8_t>& row = rows[size_t(y)];
        if (!row.empty()) std::copy(row.begin(), row.end(), frame.index.begin() + ptrdiff_t(y) * width);
    }
}

// --- the paper side ----------------------------------------------------------

PageRenderer::PageRenderer(Sink sink) : sink_(std::move(sink)) { Reset(); }

// The paper stays where it is: the sheets, y_ and the printer kind survive, so ESC @ in mid-page
// goes on at the same height.
void PageRenderer::Reset() {
    ink_ = kInkBlack;
    spacing_ = int32_t(kFineY / 6);
    spacing_in_units_ = false;
    x_ = 0;
    state_ = State::Text;
}

void PageRenderer::Lay(PrintedPage& page, int dpi) {
    page.dpi = dpi;
    // At 216 dots per inch a sheet is 1836 x 2376, at 180 it is 1530 x 1980. The rows are left
    // empty until Ink needs them.
    page.width = int(kSheetInchesX2 * dpi / 2);
    page.height = int(kSheetInchesY * dpi);
    page.rows.resize(size_t(page.height));
}

// Chosen so that one pin pitch is a whole number of pixels: 1/72 inch is 3 at 216, 1/180 inch is 1
// at 180.
int PageRenderer::SheetDpi() const { return kind_ == Kind::Pin24 || kind_ == Kind::Inkjet ? 180 : 216; }

PageRenderer::Sheet& PageRenderer::SheetAt(size_t index) {
    while (sheets_.size() <= index) sheets_.emplace_back();
    return sheets_[index];
}

void PageRenderer::Receive(uint8_t byte) {
    // Any byte marks the front sheet as used, so even a lone form feed brings out a blank page.
    SheetAt(0).touched = true;
    switch (state_) {
    // Printable characters leave no dots and do not move x_; ink comes from the graphics commands
    // alone.
    case State::Text:
        if (byte == kEsc) {
            state_ = State::Escape;
        } else if (byte == 13) {
            x_ = 0;
        } else if (byte == 10) {
            // ESC 3 and ESC A give the spacing in units whose size depends on the printer kind,
            // ESC 0 and ESC 2 in fixed fractions of an inch.
            if (spacing_in_units_) {
                FeedUnits(spacing_);
            } else {
                FeedFine(spacing_);
            }
        } else if (byte == 12) {
            FormFeed();
        }
        break;
    case State::Escape: Command(byte); break;
    case State::Params:
        params_[nparams_++] = byte;
        if (nparams_ == want_params_) Execute();
        break;
    case State::Data: DataByte(byte); break;
    }
}

void PageRenderer::Command(uint8_t letter) {
    letter_ = letter;
    nparams_ = 0;
    want_params_ = 0;
    // Commands without parameters and unknown letters end here, and the byte after them is read as
    // text again.
    state_ = State::Text;
    switch (letter) {
    case '@': Reset(); return;
    case '0': spacing_ = int32_t(kFineY / 8), spacing_in_units_ = false; return;
    case '2': spacing_ = int32_t(kFineY / 6), spacing_in_units_ = false; return;
    case 'J':
    case '3':
    case 'A':
    case 'r':
    case 'U': want_params_ = 1; break;
    case '$':
    case 'K':
    case 'L':
    case 'Y':
    case 'Z': want_params_ = 2; break;
    case '*': want_params_ = 3; break;
    case 'g': want_params_ = 5; break;
    default: return;  // not a command this printer knows
    }
    state_ = State::Params;
}

void PageRenderer::Execute() {
    state_ = State::Text;
    const uint8_t* p = params_;
    int32_t density = 0, count = 0;
    bool pin24 = false;
    switch (letter_) {
    case 'J': FeedUnits(p[0]); return;
    case '3': spacing_ = p[0], spacing_in_units_ = true; return;
    // For n = 8 this is 24 units: 120 fine units on a 9-pin printer, 144 on the others.
    case 'A': spacing_ = 3 * p[0], spacing_in_units_ = true; return;  // n/72 or n/60 inch
    case 'r': ink_ = p[0] < 7 ? kRibbon[p[0]] : kInkBlack; return;
    // The parameter is taken in and dropped, so that it is not read as text.
    case 'U': return;
    // The position counts 1/60 inch from the first column, low byte first: 60 gives 720, one inch.
    case '$': x_ = int64_t(p[0] | (p[1] << 8)) * (kFineX / 60); return;
    case 'K': density = 60; break;
    case 'L':
    case 'Y': density = 120; break;
    case 'Z': density = 240; break;
    case '*':
        pin24 = p[0] >= 32;
        density = StarDensity(p[0]);
        // An unknown mode still has its data bytes consumed, and the column width below needs a
        // density other than 0.
        if (!density) density = pin24 ? 180 : 60;
        count = p[1] | (p[2] << 8);
        break;
    case 'g': {
        for (int i = 1; i <= 3; ++i) {
            if (p[i] < '0' || p[i] > '9') return;  // no count: not a raster row
        }
        // The low two bits choose one of four dot rows, the next two the colour: '6' is row 2 in
        // magenta. Beyond 15 the ink is 0, and the data passes without leaving dots.
        const int d = p[0] - '0';
        Classify(Kind::Inkjet);
        raster_ = true;
        raster_row_ = d & 3;
        raster_ink_ = d >= 0 && d < 16 ? kRasterInk[d >> 2] : 0;
        raster_x_ = 0;
        data_left_ = (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
        if (data_left_ > 0) state_ = State::Data;
        return;
    }
    default: return;
    }
    if (letter_ != '*') count = p[0] | (p[1] << 8);
    // This comes before the data because it carries out feeds still waiting for the printer kind,
    // which fixes the height of the first dot.
    Classify(pin24 ? Kind::Pin24 : Kind::Pin9);
    raster_ = false;
    column_bytes_ = pin24 ? 3 : 1;
    column_fill_ = 0;
    column_width_ = int32_t(kFineX / density);
    pin_pitch_ = int32_t(pin24 ? kFineY / 180 : kFineY / 72);
    // The count is in columns: 100 columns of 24 pins are 300 bytes.
    data_left_ = count * column_bytes_;
    if (data_left_ > 0) state_ = State::Data;
}

void PageRenderer::DataByte(uint8_t byte) {
    // Execute enters this state with at least one byte to come. The last one switches back to text
    // but is still drawn below.
    if (--data_left_ == 0) state_ = State::Text;
    if (raster_) {
        // Eight dots at 1/180 inch, the leftmost in the top bit.
        constexpr int64_t kDot = kFineX / 180;
        for (int i = 0; i < 8; ++i) {
            if (byte & (0x80 >> i)) Ink(raster_x_ + i * kDot, raster_row_ * (kFineY / 180), kDot, kFineY / 180, raster_ink_);
        }
        raster_x_ += 8 * kDot;
        return;
    }
    column_[column_fill_++] = byte;
    if (column_fill_ < column_bytes_) return;
    column_fill_ = 0;
    // The top pin is the top bit of the first byte.
    for (int pin = 0; pin < 8 * column_bytes_; ++pin) {
        // Pin 9, for example, is bit 0x40 of the second byte.
        if (column_[pin >> 3] & (0x80 >> (pin & 7))) Ink(x_, int64_t(pin) * pin_pitch_, column_width_, pin_pitch_, ink_);
    }
    x_ += column_width_;
}

void PageRenderer::Classify(Kind kind) {
    // The first graphics command settles the kind, and later ones of another kind do not change
    // it.
    if (kind_ != Kind::Unknown) return;
    kind_ = kind;
    const int64_t units = pending_units_;
    pending_units_ = 0;
    FeedUnits(units);
}

void PageRenderer::FeedUnits(int64_t n) {
    if (kind_ == Kind::Unknown) {
        // The length of a unit is not known yet. If 36 units are waiting, they become 180 fine
        // units on a 9-pin printer and 216 on the others.
        pending_units_ += n;
        return;
    }
    FeedFine(n * (kind_ == Kind::Pin9 ? kFineY / 216 : kFineY / 180));
}

void PageRenderer::FeedFine(int64_t fine) {
    y_ += fine;
    // y_ counts from the top of the front sheet, so each sheet ejected takes one sheet length off
    // it: 11800 plus 180 leaves 100 on the next.
    while (y_ >= kSheetFineY && !sheets_.empty()) {
        EjectFront();
        y_ -= kSheetFineY;
    }
    // Blank paper that nothing reached goes by without coming out as sheets.
    y_ %= kSheetFineY;
}

void PageRenderer::FormFeed() {
    x_ = 0;
    EjectFront();
    y_ = 0;
    // Feeds still waiting belonged to the sheet that has just left.
    pending_units_ = 0;
}

void PageRenderer::EjectFront() {
    if (sheets_.empty()) return;
    Sheet sheet = std::move(sheets_.front());
    sheets_.erase(sheets_.begin());
    // A sheet below that already has dots keeps the kind that printed them.
    kind_ = sheets_.empty() ? Kind::Unknown : sheets_.front().kind;
    // A sheet below the perforation may have dots without being touched, so either mark is enough
    // to bring it out.
    if (!sheet.touched && !sheet.page.dpi) return;
    PrintedPage& page = sheet.page;
    // A sheet that got bytes but no dots has no size yet; it comes out blank.
    if (!page.dpi) Lay(page, 216);
    page.number = next_number_++;
    if (sink_) sink_(page);
}

void PageRenderer::Finish() {
    while (!sheets_.empty()) EjectFront();
    y_ = 0;
    pending_units_ = 0;
    kind_ = Kind::Unknown;
}

void PageRenderer::Ink(int64_t x, int64_t y, int64_t w, int64_t h, uint8_t inks) {
    if (!inks) return;
    const int64_t at = y_ + y;
    const size_t index = size_t(at / kSheetFineY);
    if (index > 1) return;  // only a pass across the perforation reaches below
    Sheet& sheet = SheetAt(index);
    PrintedPage& page = sheet.page;
    // The first dot fixes the sheet's resolution and kind. Later dots use page.dpi, whatever kind_
    // says by then.
    if (!page.dpi) {
        Lay(page, SheetDpi());
        sheet.kind = kind_;
    }
    const int64_t dpi = page.dpi;
    const int64_t ly = at - int64_t(index) * kSheetFineY;
    const int64_t x0 = (x + kMarginX) * dpi / kFineX, y0 = ly * dpi / kFineY;
    // A dot finer than a pixel still gets one: 1/360 inch at x = 0 and 180 dpi would run from 45
    // to 45, so the end is raised to 46. Dots past the right edge are cut off.
    const int64_t x1 = std::min<int64_t>(std::max((x + w + kMarginX) * dpi / kFineX, x0 + 1), page.width);
    const int64_t y1 = std::min<int64_t>(std::max((ly + h) * dpi / kFineY, y0 + 1), page.height);
    for (int64_t py = y0; py < y1; ++py) {
        std::vector<uint8_t>& row = page.rows[size_t(py)];
        if (x0 >= x1) break;
        if (row.empty()) row.resize(size_t(page.width), 0);
        // Inks are bits, so overprinting in a second pass mixes colours instead of replacing them.
        for (int64_t px = x0; px < x1; ++px) row[size_t(px)] |= inks;
    }
}

// --- the printers --------------------------------------------------------------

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

// With after_bytes = 3, three bytes go out and the fourth meets the fault; with 0 it holds at
// once.
void Printers::SetFault(int port, PrinterFault fault, uint64_t after_bytes) {
    if (port != 0 && port != 1) return;
    faults_[port] = fault;
    fault_after_[port] = after_bytes;
}

void Printers::RenderPages(int port, PageRenderer::Sink sink) {
    if (port == 0 || port == 1) pages_[port] = std::make_unique<PageRenderer>(std::move(sink));
}

// The destructor of Printers makes no such call, so the owner has to ask for the last sheets.
void Printers::FinishPages() {
    for (std::unique_ptr<PageRenderer>& p : pages_) {
        if (p) p->Finish();
    }
}

std::string Printers::OutputPath(int port) const {
    if (port != 0 && port != 1) return {};
    if (!m_.config().lpt_path[port].empty()) return m_.config().lpt_path[port];
    std::string dir = m_.config().root_dir.empty() ? "." : m_.config().root_dir;
    if (dir.back() != '/') dir += '/';
    return dir + (port == 0 ? "LPT1.PRN" : "LPT2.PRN");
}

uint8_t Printers::Status(int port) const {
    // A fault still counting down is not shown yet, but a failure of the output file is.
    if (fault_after_[port] > 0) return failed_[port] ? kIoError : kReady;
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
    // The byte is lost while a fault holds: it reaches neither the file nor the page.
    if (faults_[port] != PrinterFault::None && fault_after_[port] == 0) return Status(port);
    int error = 0;
    if (!files_[port]) {
        // Append: paper printed in an earlier run is never lost.
        files_[port] = std::fopen(OutputPath(port).c_str(), "ab");
        // A failed open leaves the pointer null, so the next byte tries again, and a success
        // clears the failure.
        failed_[port] = files_[port] == nullptr;
        // Saved at once, because later library calls may change errno before the message is
        // written.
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
    // Taken before the countdown below, or the last good byte would already report the fault.
    const uint8_t status = Status(port);
    if (!failed_[port]) {
        if (pages_[port]) pages_[port]->Receive(byte);
        // The fault comes with the next byte; this one went out.
        if (fault_after_[port] > 0) --fault_after_[port];
    }
    return status;
}

void Printers::Service(Regs& r) {
    if (r.dx > 1) return;  // no such printer
    const int port = r.dx;
    switch (r.ah()) {
    case 0: r.set_ah(Print(port, r.al())); break;
    case 1:
    // Initialising resets nothing here and answers just as the status call does.
    case 2: r.set_ah(Status(port)); break;
    default: break;
    }
}

}  // namespace platform
