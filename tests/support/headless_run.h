// One headless run of a program on the platform, for scenario tests: an
// event script in, the exit status, output and PNG shots out.
//
//   headless::Run run{"/t", "/m"};          // kalido with its own options
//   run.Script("move 100 80\nshot after");
//   EXPECT_EQ(run.status(), 0);
//   EXPECT_EQ(run.Frame("after").At(100, 80), 1);
//
// The run takes place in a fresh folder, which is also where shots with a
// plain name land; drive C: is an empty folder of its own unless Root() says
// otherwise.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tests/support/png_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace headless {

class Run {
public:
    Run(std::initializer_list<std::string> program_args = {});

    Run& Binary(const std::string& path);                 // default: kalido
    Run& ProgramArgs(std::vector<std::string> args);      // instead of the constructor's
    Run& HostOptions(std::vector<std::string> options);   // e.g. {"--memory", "256"}
    Run& Root(const std::string& dir);                    // drive C:
    Run& TimeLimit(int seconds);

    // Runs the program with the text of an event script.
    Run& Script(const std::string& text);
    // Runs the program with a script file (its shots land in folder()).
    Run& ScriptFile(const std::string& path);

    int status() const { return result_.status; }
    bool timed_out() const { return result_.timed_out; }
    const std::string& out() const { return result_.out; }
    const std::string& err() const { return result_.err; }

    // The shot a script wrote as `shot NAME` (".png" may be left off); an
    // empty image, and a test failure, if there is none.
    const testsupport::PngImage& Frame(const std::string& name);
    // Where the run took place.
    const std::string& folder() const { return dir_.path(); }

private:
    Run& Go(const std::string& script_path);

    testsupport::TempDir dir_;
    std::string binary_;
    std::vector<std::string> program_args_;
    std::vector<std::string> host_options_;
    std::string root_;
    int time_limit_s_ = 60;
    testsupport::ProcessResult result_;
    std::map<std::string, testsupport::PngImage> frames_;
};

}  // namespace headless
