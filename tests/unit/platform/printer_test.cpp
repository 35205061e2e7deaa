// The two printers: status bits of the printer service, faults, and the
// byte streams in their host files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
