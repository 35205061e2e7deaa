// The program's console writer on the text screen and on the host's output.
// The file uses the program's namespace and the C library's stdio together,
// so the writer's name must not collide with the library's printf.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "shell/dosfuns.h"

using namespace kalido;

namespace {

// Row `row` of the 80-column text screen, trailing blanks dropped.
std::string TextRow(int row) {
    std::string s;
    for (int col = 0; col < 80; ++col) s += char(platform::Peek(0xB800, uint16_t((row * 80 + col) * 2)));
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

class Console : public ::testing::Test {
protected:
    platform::Machine m{platform::Config{}, nullptr};
};

TEST_F(Console, LinesStartAtTheLeftEdgeOfTheTextScreen) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(DosPrintf("  first %d\n", 1), 10);
    EXPECT_EQ(DosPrintf("second\n\nfourth"), 14);
    // The host's own output keeps its own line ends.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  first 1\nsecond\n\nfourth");
    EXPECT_EQ(TextRow(0), "  first 1");
    EXPECT_EQ(TextRow(1), "second");
    EXPECT_EQ(TextRow(2), "");
    EXPECT_EQ(TextRow(3), "fourth");
}

TEST_F(Console, LongTextComesOutWhole) {
    std::string long_text;
    for (int i = 0; i < 30; ++i) long_text += "line " + std::to_string(i) + " of a long text\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(DosPrintf("%s", long_text.c_str()), int(long_text.size()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), long_text);
    // The screen scrolled: the last line stands above the cursor's row.
    EXPECT_EQ(TextRow(23), "line 29 of a long text");
}

TEST_F(Console, NothingToWriteWritesNothing) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(DosPrintf("%s", ""), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The library's own printf is still there beside it.
    char buf[8];
    EXPECT_EQ(snprintf(buf, sizeof buf, "%d", 42), 2);
    EXPECT_EQ(&printf, &std::printf);
}

}  // namespace
