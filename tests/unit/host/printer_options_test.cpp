// The host's printer options: sheets as PNG files and faults a user can
// bring about, from the command line through a whole hosted run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/pages.h"
#include "host/run.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

bool Parse(std::vector<std::string> args, HostOptions& o, std::string& error) {
    args.insert(args.begin(), "kalido");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::vector<char*> rest;
    return ParseHostOptions(int(argv.size()), argv.data(), o, rest, error);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

TEST(PrinterOptions, PagesAndFaultsOfEachPrinter) {
    testsupport::TempDir dir;
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--lpt1-png", dir.File("page"), "--lpt2-png=" + dir.path() + "/", "--lpt1-fault", "paper",
                       "--lpt2-fault=off@100"},
                      o, error))
        << error;
    EXPECT_EQ(o.lpt[0].png_prefix, dir.File("page"));
    EXPECT_EQ(o.lpt[1].png_prefix, dir.path() + "/");
    EXPECT_EQ(o.lpt[0].fault, platform::PrinterFault::OutOfPaper);
    EXPECT_EQ(o.lpt[0].fault_after, 0u);
    EXPECT_EQ(o.lpt[1].fault, platform::PrinterFault::NotSelected);
    EXPECT_EQ(o.lpt[1].fault_after, 100u);
    HostOptions e;
    ASSERT_TRUE(Parse({"--lpt1-fault", "error", "--lpt2-fault", "timeout"}, e, error));
    EXPECT_EQ(e.lpt[0].fault, platform::PrinterFault::IoError);
    EXPECT_EQ(e.lpt[1].fault, platform::PrinterFault::Timeout);
}

TEST(PrinterOptions, BadValuesAreOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--lpt1-png", "/no/such/folder/page"},
         "--lpt1-png: expected a prefix in an existing folder, not '/no/such/folder/page'"},
        {{"--lpt2-png", ""}, "--lpt2-png: expected a prefix in an existing folder, not ''"},
        {{"--lpt1-fault", "jam"},
         "--lpt1-fault: expected off, paper, error or timeout, with @BYTES if it comes later, not 'jam'"},
        {{"--lpt2-fault", "paper@soon"},
         "--lpt2-fault: expected off, paper, error or timeout, with @BYTES if it comes later, not 'paper@soon'"},
        {{"--lpt1-fault"}, "--lpt1-fault needs a value"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PrinterOptions, FileNamesSkipSheetsPrintedBefore) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.Write("page-001.png", "kept"));
    PageFiles files(dir.File("page"), "lpt1", "kalido");
    EXPECT_EQ(files.NextPath(), dir.File("page-002.png"));
    PageFiles in_folder(dir.path(), "lpt2", "kalido");
    EXPECT_EQ(in_folder.NextPath(), dir.File("lpt2-001.png"));
}

TEST(PrinterOptions, SheetThatCannotBeWrittenIsToldOnce) {
    std::string prefix;
    {
        testsupport::TempDir gone;
        prefix = gone.File("sheet");
    }
    PageFiles files(prefix, "lpt1", "kalido");
    platform::PrintedPage page;
    page.dpi = 1;
    page.width = page.height = 2;
    page.rows.resize(2);
    ::testing::internal::CaptureStderr();
    files.Write(page);
    files.Write(page);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "kalido: cannot write printed page " + prefix + "-001.png: No such file or directory\n");
}

// --- a whole hosted run whose program prints

// One column of 72-dpi graphics at the top of a sheet, then a form feed,
// then a column on the next sheet that stays in the printer until the end.
int PrintTwoSheets(int, char**) {
    const uint8_t bytes[] = {27, '*', 5, 1, 0, 0x80, 12, 27, '*', 5, 1, 0, 0x01};
    int refused = 0;
    for (uint8_t b : bytes) {
        platform::Regs r;
        r.set_al(b);
        platform::Int86(0x17, r);
        refused += r.ah() != 0x90;
    }
    return refused;
}

int RunPrinting(const std::vector<std::string>& options) {
    std::vector<std::string> args{"kalido", "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return RunHosted(int(argv.size()), argv.data(), PrintTwoSheets);
}

TEST(PrinterOptions, HostedRunWritesEachSheetAsItComesOut) {
    testsupport::TempDir dir;
    ASSERT_EQ(RunPrinting({"--root", dir.path(), "--lpt1-png", dir.File("sheet")}), 0);
    testsupport::PngImage first, second;
    std::string error;
    ASSERT_TRUE(testsupport::ReadPng(dir.File("sheet-001.png"), first, error)) << error;
    ASSERT_TRUE(testsupport::ReadPng(dir.File("sheet-002.png"), second, error)) << error;
    EXPECT_FALSE(Exists(dir.File("sheet-003.png")));
    // 216 dots per inch, the dot a quarter inch in: the top pin, then the bottom one.
    EXPECT_EQ(first.width, 1836);
    EXPECT_EQ(first.At(55, 1), platform::kInkBlack);
    EXPECT_EQ(first.Rgb(55, 1), 0x000000u);
    EXPECT_EQ(first.Rgb(55, 4), 0xFFFFFFu);
    EXPECT_EQ(second.At(55, 1), 0);
    EXPECT_EQ(second.At(55, 22), platform::kInkBlack);
    // The byte stream still goes to its file.
    EXPECT_EQ(testsupport::ReadText(dir.File("LPT1.PRN")).size(), 13u);
}

TEST(PrinterOptions, HostedRunWithAFaultyPrinter) {
    testsupport::TempDir dir;
    // Out of paper after eight bytes: the last five are refused, and never printed.
    EXPECT_EQ(RunPrinting({"--root", dir.path(), "--lpt1-fault", "paper@8", "--lpt1-png", dir.File("sheet")}), 5);
    EXPECT_EQ(testsupport::ReadText(dir.File("LPT1.PRN")).size(), 8u);
    EXPECT_TRUE(Exists(dir.File("sheet-001.png")));
    EXPECT_TRUE(Exists(dir.File("sheet-002.png")));  // the form feed was the seventh byte
    EXPECT_EQ(RunPrinting({"--root", dir.path(), "--lpt1-fault", "off"}), 13);
}

}  // namespace
}  // namespace host
