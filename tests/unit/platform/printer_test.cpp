// The two printers: status bits of the printer service, faults, and the
// byte streams in their host files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

uint8_t PrinterCall(uint8_t fn, int port, uint8_t byte = 0) {
    Regs r;
    r.set_ah(fn);
    r.set_al(byte);
    r.dx = uint16_t(port);
    Int86(0x17, r);
    return r.ah();
}

// What the graphics dump makes of a status: 0 means carry on.
uint16_t DumpError(uint8_t status) { return uint16_t(((status ^ 0x10) & 0x39) * 256); }

std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrinterTest : public ::testing::Test {
protected:
    PrinterTest() {
        dir = fs::temp_directory_path() /
              ("kalido_printer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        config.root_dir = dir.string();
    }
    ~PrinterTest() override { fs::remove_all(dir); }

    void Send(int port, const std::string& bytes) {
        for (char c : bytes) ASSERT_EQ(PrinterCall(0, port, uint8_t(c)), 0x90);
    }

    fs::path dir;
    Config config;
};

TEST_F(PrinterTest, ReadyPrintersReportNotBusyAndSelected) {
    Machine m(config, nullptr);
    for (int port : {0, 1}) {
        EXPECT_EQ(PrinterCall(2, port), 0x90);
        EXPECT_EQ(PrinterCall(1, port), 0x90);
        EXPECT_EQ(DumpError(PrinterCall(2, port)), 0);
    }
}

TEST_F(PrinterTest, BytesGoToEachPrintersFileAsSent) {
    Machine m(config, nullptr);
    EXPECT_EQ(m.printers().OutputPath(0), (dir / "LPT1.PRN").string());
    EXPECT_EQ(m.printers().OutputPath(1), (dir / "LPT2.PRN").string());
    Send(0, std::string("\x1bK\x00\xff\r\n", 6));
    Send(1, "two");
    // Written through at once: readable while the machine still runs.
    EXPECT_EQ(Contents(dir / "LPT1.PRN"), std::string("\x1bK\x00\xff\r\n", 6));
    EXPECT_EQ(Contents(dir / "LPT2.PRN"), "two");
}

TEST_F(PrinterTest, OutputIsAppendedToWhatWasPrintedBefore) {
    {
        Machine m(config, nullptr);
        Send(0, "first ");
    }
    Machine m(config, nullptr);
    Send(0, "second");
    EXPECT_EQ(Contents(dir / "LPT1.PRN"), "first second");
}

TEST_F(PrinterTest, ConfiguredPathIsUsed) {
    config.lpt_path[1] = (dir / "out.bin").string();
    Machine m(config, nullptr);
    EXPECT_EQ(m.printers().OutputPath(1), (dir / "out.bin").string());
    Send(1, "x");
    EXPECT_EQ(Contents(dir / "out.bin"), "x");
    EXPECT_FALSE(fs::exists(dir / "LPT2.PRN"));
}

TEST_F(PrinterTest, FaultsReportTheirStatusAndPrintNothing) {
    struct Case {
        PrinterFault fault;
        uint8_t status;
        uint16_t dump_error;
    };
    const Case cases[] = {
        {PrinterFault::NotSelected, 0x80, 0x1000},
        {PrinterFault::OutOfPaper, 0xB0, 0x2000},
        {PrinterFault::IoError, 0x98, 0x0800},
        {PrinterFault::Timeout, 0x91, 0x0100},
    };
    Machine m(config, nullptr);
    for (const Case& c : cases) {
        m.printers().SetFault(0, c.fault);
        EXPECT_EQ(PrinterCall(2, 0), c.status);
        EXPECT_EQ(PrinterCall(0, 0, 'x'), c.status);
        EXPECT_EQ(DumpError(c.status), c.dump_error);
        EXPECT_EQ(PrinterCall(2, 1), 0x90);  // the other printer is fine
    }
    m.printers().SetFault(0, PrinterFault::None);
    Send(0, "ok");
    EXPECT_EQ(Contents(dir / "LPT1.PRN"), "ok");
}

TEST_F(PrinterTest, NoSuchPrinterLeavesTheRegisters) {
    Machine m(config, nullptr);
    for (uint16_t port : {2, 3, 0xFFFF}) {
        Regs r;
        r.ax = 0x0041;
        r.dx = port;
        Int86(0x17, r);
        EXPECT_EQ(r.ax, 0x0041);
    }
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
}

TEST_F(PrinterTest, FileThatCannotBeOpenedIsAnIoErrorToldOnce) {
    config.lpt_path[0] = (dir / "missing" / "out.prn").string();
    Machine m(config, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PrinterCall(0, 0, 'a'), 0x98);
    EXPECT_EQ(PrinterCall(0, 0, 'b'), 0x98);
    EXPECT_EQ(PrinterCall(2, 0), 0x98);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("out.prn"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // one line
    Send(1, "fine");
}

}  // namespace
}  // namespace platform

// --- the paper side ------------------------------------------------------------

namespace platform {
namespace {

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(char(b));
    return s;
}

// The sheets a byte stream prints, once the paper is torn off.
std::vector<PrintedPage> Sheets(const std::string& bytes) {
    std::vector<PrintedPage> pages;
    PageRenderer r([&](const PrintedPage& p) { pages.push_back(p); });
    for (char c : bytes) r.Receive(uint8_t(c));
    r.Finish();
    return pages;
}

// Pixels of a sheet with any ink in a rectangle, and with exactly `inks`.
int Inked(const PrintedPage& p, int x0, int y0, int x1, int y1, uint8_t inks) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += p.At(x, y) == inks;
    return n;
}

TEST(PaperSide, NinePinDotsAreThreePixelsOfA216DpiSheet) {
    // Two columns of 72-dpi graphics: the top pin, then the bottom one.
    const auto pages = Sheets(B({27, '*', 5, 2, 0, 0x80, 0x01}));
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& p = pages[0];
    EXPECT_EQ(p.number, 1);
    EXPECT_EQ(p.dpi, 216);
    EXPECT_EQ(p.width, 1836);  // 8.5 x 11 inches
    EXPECT_EQ(p.height, 2376);
    // A quarter inch of margin; pins 1/72 inch apart.
    EXPECT_EQ(Inked(p, 54, 0, 57, 3, kInkBlack), 9);
    EXPECT_EQ(Inked(p, 57, 21, 60, 24, kInkBlack), 9);
    EXPECT_EQ(Inked(p, 0, 0, p.width, p.height, kInkBlack), 18);
}

TEST(PaperSide, PaperMovesInTheUnitsOfThePrinterItIs) {
    struct Case {
        const char* what;
        std::string graphics;  // one column with the top dot
        int dpi;
        int dot;  // pixels a dot is high
    };
    const Case cases[] = {
        {"9-pin", B({27, '*', 5, 1, 0, 0x80}), 216, 3},
        {"9-pin, 60 dpi", B({27, 'K', 1, 0, 0x80}), 216, 3},
        {"24-pin", B({27, '*', 39, 1, 0, 0x80, 0, 0}), 180, 1},
        {"ink-jet", B({27, 'g', '0', '0', '0', '1', ' ', 0x80}), 180, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 36 units before the printer's kind is known, 24 after: the dots
        // land 36 and 60 units down (1/216 inch on the 9-pin, 1/180 on the others).
        const auto pages = Sheets(B({27, 'J', 36}) + c.graphics + B({13, 27, 'J', 24}) + c.graphics);
        ASSERT_EQ(pages.size(), 1u);
        const PrintedPage& p = pages[0];
        EXPECT_EQ(p.dpi, c.dpi);
        const int x = p.dpi / 4;
        EXPECT_EQ(p.At(x, 36), kInkBlack);
        EXPECT_EQ(p.At(x, 60), kInkBlack);
        EXPECT_EQ(Inked(p, 0, 0, p.width, p.height, kInkBlack) % (2 * c.dot), 0);
        EXPECT_EQ(p.At(x, 35), 0);
        EXPECT_EQ(p.At(x, 60 + c.dot), 0);
    }
}

TEST(PaperSide, RibbonColoursMixOnTheSameDots) {
    const auto pages = Sheets(B({27, 'r', 4, 27, '*', 5, 1, 0, 0x80, 13, 27, 'r', 1, 27, '*', 5, 2, 0, 0x80, 0x80, 13,
                                 27, 'r', 0, 27, '*', 5, 3, 0, 0, 0, 0x80}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].At(55, 1), kInkYellow | kInkMagenta);
    EXPECT_EQ(pages[0].At(58, 1), kInkMagenta);
    EXPECT_EQ(pages[0].At(61, 1), kInkBlack);
    EXPECT_EQ(InkColour(kInkYellow | kInkMagenta), 0xED1C24u);
    EXPECT_EQ(InkColour(kInkYellow | kInkBlack), 0x000000u);
    EXPECT_EQ(InkColour(0), 0xFFFFFFu);
}

TEST(PaperSide, HeadPositionsAndCarriageReturns) {
    // An inch in with ESC $ (1/60 inch), then back to the margin.
    const auto pages = Sheets(B({27, '$', 60, 0, 27, '*', 5, 1, 0, 0x80, 13, 27, '*', 5, 1, 0, 0x40}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].At(54 + 216, 0), kInkBlack);
    EXPECT_EQ(pages[0].At(54, 3), kInkBlack);
}

TEST(PaperSide, RasterRowsOfEachInk) {
    // Colour d / 4 (black, magenta, yellow, cyan), row d mod 4; two bytes of dots.
    const auto pages = Sheets(B({27, 'g', '5', '0', '0', '2', ' ', 0x01, 0x80, 27, 'g', ';', '0', '0', '1', ' ', 0xC0}));
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& p = pages[0];
    EXPECT_EQ(p.At(45 + 7, 1), kInkMagenta);
    EXPECT_EQ(p.At(45 + 8, 1), kInkMagenta);
    EXPECT_EQ(p.At(45, 3), kInkYellow);
    EXPECT_EQ(p.At(46, 3), kInkYellow);
    EXPECT_EQ(Inked(p, 0, 0, p.width, p.height, 0), p.width * p.height - 4);
}

TEST(PaperSide, FormFeedsAndTheEndOfTheRunBringSheetsOut) {
    EXPECT_TRUE(Sheets("").empty());
    auto pages = Sheets(B({27, '*', 5, 1, 0, 0xFF, 12, 12, 27, '*', 5, 1, 0, 0x01}));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].number, 1);
    EXPECT_EQ(Inked(pages[0], 0, 0, pages[0].width, pages[0].height, kInkBlack), 24 * 3);
    EXPECT_EQ(Inked(pages[1], 0, 0, pages[1].width, pages[1].height, 0), pages[1].width * pages[1].height);
    EXPECT_EQ(pages[2].number, 3);
    EXPECT_EQ(pages[2].At(55, 22), kInkBlack);
    // Text reaches the paper but leaves no ink.
    pages = Sheets("Hello\r\n");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Inked(pages[0], 0, 0, pages[0].width, pages[0].height, 0), pages[0].width * pages[0].height);
}

TEST(PaperSide, PassAcrossThePerforationPrintsOnBothSheets) {
    // 2373/216 inch down: three rows above the end of the sheet.
    std::string s = B({27, '*', 5, 0, 0});
    for (int i = 0; i < 9; ++i) s += B({27, 'J', 255});
    s += B({27, 'J', 78, 27, '*', 5, 1, 0, 0xFF, 27, 'J', 24});
    const auto pages = Sheets(s);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Inked(pages[0], 54, 2373, 57, 2376, kInkBlack), 9);
    EXPECT_EQ(Inked(pages[0], 0, 0, pages[0].width, pages[0].height, kInkBlack), 9);
    EXPECT_EQ(Inked(pages[1], 54, 0, 57, 21, kInkBlack), 63);  // the other seven pins
    EXPECT_EQ(pages[1].dpi, 216);
}

TEST(PaperSide, GarbageNeverInksOffTheSheet) {
    // Columns far right of the paper, unknown graphics modes and commands,
    // raster rows without a count.
    const auto pages = Sheets(B({27, '$', 255, 255, 27, '*', 39, 2, 0, 0xFF, 0xFF, 0xFF, 27, 'q', 27, '*', 99, 1, 0,
                                 0xFF, 27, 'g', 'x', 'y', 'z', 'w', ' ', 27, '*', 40, 1, 0, 0xFF}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Inked(pages[0], 0, 0, pages[0].width, pages[0].height, 0), pages[0].width * pages[0].height);
}

TEST_F(PrinterTest, PagesGetWhatThePrinterAccepts) {
    Machine m(config, nullptr);
    std::vector<PrintedPage> pages;
    m.printers().RenderPages(0, [&](const PrintedPage& p) { pages.push_back(p); });
    m.printers().SetFault(0, PrinterFault::OutOfPaper, 6);
    for (char b : B({27, '*', 5, 2, 0, 0x80, 0x80})) PrinterCall(0, 0, uint8_t(b));
    EXPECT_TRUE(pages.empty());
    m.printers().FinishPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Inked(pages[0], 0, 0, pages[0].width, pages[0].height, kInkBlack), 9);  // the second column never came
    EXPECT_EQ(Contents(dir / "LPT1.PRN"), B({27, '*', 5, 2, 0, 0x80}));
}

}  // namespace
}  // namespace platform
