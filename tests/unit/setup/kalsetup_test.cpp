// The setup program run as a whole: its questions, the batch file it writes,
// and what it leaves behind when it cannot finish.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/unit/setup/run_setup.h"

namespace {

using kalsetup_test::BatchLine;
using kalsetup_test::kClosing;
using kalsetup_test::kDeviceQuestion;
using kalsetup_test::kDisplayQuestion;
using kalsetup_test::Names;
using kalsetup_test::ReadText;
using kalsetup_test::RunResult;
using kalsetup_test::RunOptions;
using kalsetup_test::TempDir;
using kalsetup_test::WriteFile;

const std::string D = kDisplayQuestion;
const std::string P = kDeviceQuestion;

// Passes keys as the whole of standard input, so the program reads end of file right after the
// last one. The remaining options keep their defaults: no arguments, no file-size limit.
RunResult RunIn(const std::string& dir, const std::string& keys) {
    RunOptions options;
    options.cwd = dir;
    options.input = keys;
    return kalsetup_test::Run(KALSETUP_BIN, options);
}

// One run: the keys fed in, and the exact bytes expected on the console and in kd.bat. The field
// what only labels a failure.
struct KeysCase {
    const char* what = nullptr;
    std::string keys;
    std::string console;
    std::string batch;
};

// The batch lines are spelled out here instead of coming from BatchLine, so this test does not
// depend on that helper being right.
TEST(Kalsetup, KeysGiveConsoleAndBatchFile) {
    // A refused key is printed as it is and the same question follows at once. For "242", 2 picks
    // CGA, 4 is no device key although it is a display key, so P comes again, and 2 then picks the
    // joystick. The case with control bytes needs the explicit length 5 for its first literal, and
    // its "3 1" stays in a literal of its own because a hex escape takes in all hex digits after
    // it: "\xff3" would be one escape.
    const std::vector<KeysCase> cases = {
        {"Tandy with a mouse", "11",
         D + "1 -> Tandy 16-color.\n" + P + "1 -> MS Mouse.\n" + kClosing,
         "Kalido /T /m  /f lores\\paintcan /z /p 5\r\n"},
        {"Hercules with the colour mouse", "43",
         D + "4 -> Herc.\n" + P + "3 -> Color Mouse.\n" + kClosing,
         "Kalido /h /k  /f lores\\paintcan /z /p 5\r\n"},
        {"wrong key at the display question", "511",
         D + "5" + D + "1 -> Tandy 16-color.\n" + P + "1 -> MS Mouse.\n" + kClosing,
         "Kalido /T /m  /f lores\\paintcan /z /p 5\r\n"},
        {"wrong key at the device question asks only that again", "242",
         D + "2 -> CGA 4-color.\n" + P + "4" + P + "2 -> Joystick.\n" + kClosing,
         "Kalido /c /j  /f lores\\paintcan /z /p 5\r\n"},
        {"every kind of wrong key is echoed as it is", std::string("0a\n\x1b\xff", 5) + "3 1",
         D + "0" + D + "a" + D + "\n" + D + "\x1b" + D + "\xff" + D + "3 -> CGA black & white.\n" +
             P + " " + P + "1 -> MS Mouse.\n" + kClosing,
         "Kalido /b /m  /f lores\\paintcan /z /p 5\r\n"},
        {"keys after the answers are left unread", "1299",
         D + "1 -> Tandy 16-color.\n" + P + "2 -> Joystick.\n" + kClosing,
         "Kalido /T /j  /f lores\\paintcan /z /p 5\r\n"},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that the list of names below shows what this run alone
        // left there.
        TempDir dir;
        const RunResult run = RunIn(dir.path(), c.keys);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.console);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadText(dir.File("kd.bat")), c.batch);
        // Names lists hidden entries too, so a temporary file left behind would fail here.
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"kd", "kd.bat"}));
    }
}

// Runs the 4 displays against the 3 devices, 12 runs in all, each in its own folder. The expected
// console and batch line are put together from the two table rows.
TEST(Kalsetup, EveryAdapterAndDevicePair) {
    // What one key stands for: the option it puts into the batch line and the words echoed after
    // the arrow.
    struct Choice {
        char key = 0;
        const char* option = nullptr;
        const char* echo = nullptr;
    };
    const Choice displays[] = {{'1', "/T", "Tandy 16-color."},
                               {'2', "/c", "CGA 4-color."},
                               {'3', "/b", "CGA black & white."},
                               {'4', "/h", "Herc."}};
    const Choice devices[] = {
        {'1', "/m", "MS Mouse."}, {'2', "/j", "Joystick."}, {'3', "/k", "Color Mouse."}};
    for (const Choice& display : displays) {
        for (const Choice& device : devices) {
            // The first key is made a string so that + joins the two. Adding two chars would give
            // a number: '1' + '2' is 49 + 50 = 99.
            SCOPED_TRACE(std::string(1, display.key) + device.key);
            TempDir dir;
            const RunResult run = RunIn(dir.path(), {display.key, device.key});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, D + display.key + " -> " + display.echo + "\n" + P + device.key +
                                   " -> " + device.echo + "\n" + kClosing);
            EXPECT_EQ(ReadText(dir.File("kd.bat")), BatchLine(display.option, device.option));
        }
    }
}

// Both old files are longer than their replacements, so writing over them without cutting them off
// would leave a tail of the old bytes behind.
TEST(Kalsetup, ExistingFilesAreReplacedWhole) {
    TempDir dir;
    // Two batch lines and a rest, against the single line that the keys 23 must leave.
    const std::string longer_old = BatchLine("/T", "/m") + BatchLine("/T", "/m") + "rest\r\n";
    WriteFile(dir.File("kd.bat"), longer_old);
    WriteFile(dir.File("kd"), "#!/bin/sh\necho an old script that is much longer than any new one\n");
    const RunResult run = RunIn(dir.path(), "23");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadText(dir.File("kd.bat")), BatchLine("/c", "/k"));
    // The word "old" stands only in the script planted above, so finding it would mean that some
    // of that script survived.
    EXPECT_EQ(ReadText(dir.File("kd")).find("old"), std::string::npos);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"kd", "kd.bat"}));
}

TEST(Kalsetup, DirectoryWithoutRoomForFilesIsReportedBeforeAsking) {
    // Permission bits do not stop root, but nobody can create files in /proc.
    const RunResult run = RunIn("/proc", "11");
    // The keys 11 would answer both questions, yet nothing may be printed: the folder has to be
    // tried before the first question. This failure has status 1, apart from the 2 for ended input
    // and the 255 for a failed write.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("kalsetup: cannot create 'kd.bat' in /proc"), std::string::npos)
        << run.err;
}

// Input that stops short of two accepted keys, with the console up to the point where it ends.
struct EndCase {
    const char* what = nullptr;
    std::string keys;
    std::string console;
};

// A wrong key does not count as an answer. With "40", 4 picks Herc, 0 is refused and the device
// question is printed again, and there the input ends.
TEST(Kalsetup, InputEndingBeforeBothAnswersWritesNothing) {
    const std::vector<EndCase> cases = {
        {"no key at all", "", D},
        {"after a wrong display key", "9", D + "9" + D},
        {"at the device question", "1", D + "1 -> Tandy 16-color.\n" + P},
        {"after a wrong device key", "40", D + "4 -> Herc.\n" + P + "0" + P},
    };
    const std::string old_batch = BatchLine("/h", "/j");
    const std::string old_script = "#!/bin/sh\necho old\n";
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Both files are put there beforehand with known contents, so the checks below can tell an
        // untouched file from one written anew.
        WriteFile(dir.File("kd.bat"), old_batch);
        WriteFile(dir.File("kd"), old_script, 0755);
        const RunResult run = RunIn(dir.path(), c.keys);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, c.console);
        EXPECT_NE(run.err.find("input ended"), std::string::npos) << run.err;
        EXPECT_EQ(ReadText(dir.File("kd.bat")), old_batch);
        EXPECT_EQ(ReadText(dir.File("kd")), old_script);
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"kd", "kd.bat"}));

        // The same keys again in an empty folder: here nothing may be created at all, which the
        // run over existing files cannot show.
        TempDir empty;
        EXPECT_EQ(RunIn(empty.path(), c.keys).status, 2);
        EXPECT_TRUE(Names(empty.path()).empty());
    }
}

// Two ways to make the write fail after both answers were accepted: a file-size limit, and a
// folder standing where kd.bat should go.
TEST(Kalsetup, FailureToWriteOutGivesStatus255AndKeepsOldFile) {
    const std::string old_batch = BatchLine("/b", "/k");
    // A file-size limit (ulimit -f) stops the write as a full disk would,
    // whether or not the shell left the signal of such a write ignored.
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "the file-size limit, its signal ignored" : "the file-size limit");
        TempDir dir;
        WriteFile(dir.File("kd.bat"), old_batch);
        RunOptions options;
        options.cwd = dir.path();
        options.input = "11";
        // The batch line is 41 bytes long, so a limit of 10 is reached right after "Kalido /T ".
        // The limit counts for regular files and not for pipes, so the console output still
        // arrives whole.
        options.file_size_limit = 10;
        options.file_too_large_ignored = ignored;
        const RunResult run = kalsetup_test::Run(KALSETUP_BIN, options);
        // By default SIGXFSZ ends the process. No signal together with status 255 means that the
        // program met the failed write as an ordinary error, in both passes of the loop.
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 255);
        // The closing lines come before the file is closed, as they always have.
        EXPECT_EQ(run.out, D + "1 -> Tandy 16-color.\n" + P + "1 -> MS Mouse.\n" + kClosing);
        EXPECT_NE(run.err.find("could not write"), std::string::npos) << run.err;
        EXPECT_EQ(ReadText(dir.File("kd.bat")), old_batch);
        // No kd may appear beside the old kd.bat, nor any temporary file.
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"kd.bat"}));
    }
    {
        SCOPED_TRACE("kd.bat is a folder");
        TempDir dir;
        WriteFile(dir.File("kd"), "old\n");
        // A folder cannot be opened for writing or replaced by a plain file, so kd.bat cannot be
        // put in place, whatever the permissions are.
        ASSERT_EQ(mkdir(dir.File("kd.bat").c_str(), 0755), 0);
        const RunResult run = RunIn(dir.path(), "11");
        EXPECT_EQ(run.status, 255);
        EXPECT_NE(run.err.find("could not write"), std::string::npos) << run.err;
        // The script must stay as it was when the batch file fails, so the two never come from
        // different runs.
        EXPECT_EQ(ReadText(dir.File("kd")), "old\n");
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"kd", "kd.bat"}));
    }
}

}  // namespace
