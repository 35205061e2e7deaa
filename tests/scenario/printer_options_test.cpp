// kalido with the host's printer options, as a user starts it: sheets as
// images and a faulty printer are accepted, a folder that is not there is
// refused with one line before the program starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/headless_run.h"

namespace {

TEST(PrinterOptions, AcceptedByTheProgramAndQuietUntilSomethingIsPrinted) {
    headless::Run run{"/t", "/m"};
    const std::string prefix = run.folder() + "/sheet";
    run.HostOptions({"--lpt1-png", prefix, "--lpt2-png", run.folder() + "/", "--lpt1-fault", "paper@100"})
        .Script("idle 4\nshot screen\n");
    EXPECT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(run.err(), "");
    EXPECT_EQ(run.Frame("screen").width, 320);
    struct stat st {};
    EXPECT_NE(stat((prefix + "-001.png").c_str(), &st), 0);  // no sheet: nothing reached the printer
}

TEST(PrinterOptions, MissingFolderIsRefusedAtStart) {
    headless::Run run{"/t", "/m"};
    run.HostOptions({"--lpt1-png", "/no/such/folder/sheet"}).Script("");
    EXPECT_EQ(run.status(), 2);
    EXPECT_EQ(run.err(), "kalido: --lpt1-png: expected a prefix in an existing folder, not '/no/such/folder/sheet'\n");
}

}  // namespace
