// The shell script "kd" that the setup program writes beside kd.bat: what it
// holds and which kalido it starts with which arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/unit/setup/run_setup.h"

namespace {

using kalsetup_test::ReadText;
using kalsetup_test::RunResult;
using kalsetup_test::RunOptions;
using kalsetup_test::TempDir;
using kalsetup_test::WriteFile;

// A kalido that only writes down how it was called, NUL after each word.
const char kStub[] = "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > kalido-args\n";

// Takes each word up to its NUL, empty ones included: "a", NUL, NUL gives "a" and "". Bytes after
// the last NUL are dropped, since a word counts only once it is ended.
std::vector<std::string> SplitAtNul(const std::string& bytes) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        words.push_back(bytes.substr(start, end - start));
    }
    return words;
}

// The field command is shell text, quoted where the path needs it, while started is the plain path
// that the stub reports as its $0.
struct ScriptCase {
    const char* what = nullptr;
    std::string setup_dir;    // where the copy of kalsetup sits, under the temporary root
    mode_t kalido_beside = 0;  // 0: none there
    std::string command;      // how the script names kalido; @ stands for the root
    std::string started;      // the kalido that must run; @ stands for the root
};

// Replaces the first @ only and leaves text without one alone, so a bare "kalido" passes through
// unchanged.
std::string WithRoot(std::string text, const std::string& root) {
    const size_t at = text.find('@');
    return at == std::string::npos ? text : text.replace(at, 1, root);
}

TEST(KdScript, StartsTheKalidoBesideKalsetupWithTheBatchOptions) {
    const std::vector<ScriptCase> cases = {
        {"kalido beside kalsetup wins over the PATH", "bin", 0755, "@/bin/kalido",
         "@/bin/kalido"},
        {"a folder name that needs quoting", "it's here", 0755, "'@/it'\\''s here/kalido'",
         "@/it's here/kalido"},
        {"no kalido beside: the one on the PATH", "lone", 0, "kalido", "@/path/kalido"},
        {"a kalido beside that cannot run: the one on the PATH", "stale", 0644, "kalido",
         "@/path/kalido"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        // Resolves symbolic links in the temporary path, because the script text is compared with
        // this root byte for byte.
        const std::string root = std::filesystem::canonical(temp.path()).string();
        const std::string bin = root + "/" + c.setup_dir;
        std::filesystem::create_directory(bin);
        std::filesystem::create_directory(root + "/path");
        std::filesystem::create_directory(root + "/work");
        // kalsetup is copied so that the test decides what lies beside it.
        std::filesystem::copy_file(KALSETUP_BIN, bin + "/kalsetup");
        chmod((bin + "/kalsetup").c_str(), 0755);
        // Mode 0 leaves the place empty, while 0644 puts a file there that cannot be executed.
        if (c.kalido_beside) {
            WriteFile(bin + "/kalido", kStub, c.kalido_beside);
        }
        // This one exists in all cases, so a wrong choice still starts a stub and shows up in the
        // recorded path.
        WriteFile(root + "/path/kalido", kStub, 0755);

        RunOptions setup;
        setup.cwd = root + "/work";
        setup.input = "11";
        setup.path_env = root + "/path:/usr/bin:/bin";
        ASSERT_EQ(kalsetup_test::Run(bin + "/kalsetup", setup).status, 0);

        const std::string kd = root + "/work/kd";
        // In the folder "it's here" the apostrophe is written as '\'': close the quotes, an
        // escaped apostrophe, open them again. The quotes around lores\paintcan keep the shell
        // from taking the backslash away.
        EXPECT_EQ(ReadText(kd),
                  "#!/bin/sh\n"
                  "# Written by kalsetup: starts kalido as kd.bat does. Arguments given\n"
                  "# to kd (host options such as --headless) are passed on.\n"
                  "exec " + WithRoot(c.command, root) +
                      " /T /m /f 'lores\\paintcan' /z /p 5 \"$@\"\n");
        struct stat info{};
        ASSERT_EQ(stat(kd.c_str(), &info), 0);
        // The mask drops the file type but keeps the set-id and sticky bits, so these must be
        // clear as well.
        EXPECT_EQ(info.st_mode & 07777, 0755u);

        RunOptions start = setup;
        start.input = "";
        // A word with a space, one with an apostrophe and an empty one arrive unchanged only if
        // the script passes them on as a quoted "$@".
        start.args = {"--headless", "two words", "it's", ""};
        const RunResult run = kalsetup_test::Run(kd, start);
        EXPECT_EQ(run.status, 0) << run.err;
        // The stub writes its own path first, so the first word tells which kalido ran. The batch
        // options follow, and the caller's arguments come last.
        EXPECT_EQ(SplitAtNul(ReadText(root + "/work/kalido-args")),
                  (std::vector<std::string>{WithRoot(c.started, root), "/T", "/m", "/f",
                                            "lores\\paintcan", "/z", "/p", "5", "--headless",
                                            "two words", "it's", ""}));
    }
}

}  // namespace
