// Bad input to the hosts: a clear message on stderr and a non-zero status,
// never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the client with these arguments after its own path, and limits it to 30 seconds so that a
// host that hangs cannot hold up the tests.
testsupport::ProcessResult Client(std::vector<std::string> args, const std::string& cwd = "") {
    testsupport::Launch launch;
    launch.argv = {PLATFORM_CLIENT_BIN};
    launch.argv.insert(launch.argv.end(), args.begin(), args.end());
    launch.cwd = cwd;
    launch.time_limit_s = 30;
    return testsupport::RunProcess(launch);
}

TEST(HostErrors, BadScriptsStopBeforeTheProgramStartsWithFileAndLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"idle 2\n\njump 3\n", "script.ks:3: unknown command 'jump'\n"},
        {"move 10\n", "script.ks:1: usage: move X Y\n"},
        {"key Hyper+x\n", "script.ks:1: unknown key 'Hyper+x'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        headless::Run run;
        run.Binary(PLATFORM_CLIENT_BIN).ProgramArgs({"cga320"}).Script(c.script);
        EXPECT_EQ(run.status(), 2);
        // The message is searched for, not compared whole, so that text such as a folder may stand
        // before the script's name.
        EXPECT_NE(run.err().find(c.message), std::string::npos) << run.err();
        EXPECT_EQ(run.out(), "");  // the program never ran
    }
}

TEST(HostErrors, BadOptionsOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // An expected text without a newline at its end leaves the rest of that line open. The case
    // that gives tests as its script needs a working directory with a folder of that name, or the
    // error would be another one.
    const Case cases[] = {
        {{"--frobnicate", "cga320"}, "platform_client: unknown option --frobnicate"},
        {{"--headless", "--root", "/no/such/folder", "cga320"}, "platform_client: --root: no such directory: /no/such/folder\n"},
        {{"--script", "x.ks", "cga320"}, "platform_client: --script needs --headless\n"},
        {{"--headless", "--script", "/no/such/script.ks", "cga320"},
         "platform_client: cannot read script /no/such/script.ks: No such file or directory\n"},
        {{"--headless", "--script", "tests", "cga320"}, "platform_client: cannot read script tests: Is a directory\n"},
        {{"--headless", "--memory"}, "platform_client: --memory needs a value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const testsupport::ProcessResult r = Client(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Exactly one newline means that no usage text or second message follows the error.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// The idle after the shot is still to come when the write fails. Status 2 shows that the failure
// ends the run and is not just reported on the way.
TEST(HostErrors, UnwritableShotStopsTheRun) {
    headless::Run run;
    run.Binary(PLATFORM_CLIENT_BIN).ProgramArgs({"cga320"}).Script("shot no/such/folder/x.png\nidle 100\n");
    EXPECT_EQ(run.status(), 2);
    EXPECT_NE(run.err().find("cannot write shot no/such/folder/x.png: No such file or directory"), std::string::npos)
        << run.err();
}

TEST(HostErrors, ProgramEndingBeforeItsScriptGivesStatusThree) {
    headless::Run run;
    run.Binary(PLATFORM_CLIENT_BIN).ProgramArgs({"nosuchmode"}).Script("idle 5\nshot a\n");
    EXPECT_EQ(run.status(), 3);
    EXPECT_NE(run.err().find("2 script commands not run, the first at"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("script.ks:1"), std::string::npos) << run.err();
}

TEST(HostErrors, HelpListsTheOptions) {
    const testsupport::ProcessResult r = Client({"--help-host"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--script", "--root", "--memory", "--phosphor", "--env", "--tecmar-seg"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

// With an empty script no command can be left over, so this is a normal end and not the status 3
// of the test above.
TEST(HostErrors, ScriptEndingEndsTheRunWithStatusZero) {
    headless::Run run;
    run.Binary(PLATFORM_CLIENT_BIN).ProgramArgs({"cga640"}).Script("");
    EXPECT_EQ(run.status(), 0) << run.err();
}

}  // namespace
