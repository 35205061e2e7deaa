/*
 * Collects the settings of one program run, performs it, and hands back its results and shots. The
 * setters only store values and return the object, so they chain, and they must come before Script
 * or ScriptFile, which both start the process at once through Go. Frame then reads shots on demand
 * and remembers them until the next run.
 */
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace headless {

Run::Run(std::initializer_list<std::string> program_args) : binary_(KALIDO_BIN), program_args_(program_args) {}

Run& Run::Binary(const std::string& path) {
    binary_ = path;
    return *this;
}

Run& Run::ProgramArgs(std::vector<std::string> args) {
    program_args_ = std::move(args);
    return *this;
}

Run& Run::HostOptions(std::vector<std::string> options) {
    host_options_ = std::move(options);
    return *this;
}

Run& Run::Root(const std::string& dir) {
    root_ = dir;
    return *this;
}

Run& Run::TimeLimit(int seconds) {
    time_limit_s_ = seconds;
    return *this;
}

Run& Run::Script(const std::string& text) {
    dir_.Write("script.ks", text);
    return Go(dir_.File("script.ks"));
}

Run& Run::ScriptFile(const std::string& path) { return Go(path); }

Run& Run::Go(const std::string& script_path) {
    std::string root = root_;
    // The default drive lies inside the run's folder; on a second run mkdir finds it there and its
    // contents stay.
    if (root.empty()) {
        root = dir_.File("c");
        mkdir(root.c_str(), 0755);
    }
    testsupport::Launch launch;
    launch.argv = {binary_, "--headless", "--script", script_path, "--root", root};
    launch.argv.insert(launch.argv.end(), host_options_.begin(), host_options_.end());
    launch.argv.insert(launch.argv.end(), program_args_.begin(), program_args_.end());
    launch.cwd = dir_.path();
    launch.time_limit_s = time_limit_s_;
    // A new run may overwrite shots of the same name. This also ends the life of references that
    // Frame returned earlier.
    frames_.clear();
    result_ = testsupport::RunProcess(launch);
    EXPECT_FALSE(result_.timed_out) << binary_ << " did not end within " << time_limit_s_ << " s";
    return *this;
}

const testsupport::PngImage& Run::Frame(const std::string& name) {
    const std::string file = name.find('.') == std::string::npos ? name + ".png" : name;
    auto it = frames_.find(file);
    if (it != frames_.end()) return it->second;
    // The entry exists before the read, so a missing shot fails the test once and later calls get
    // the same empty image. Map references survive later insertions, so several frames can be held
    // together.
    testsupport::PngImage& image = frames_[file];
    std::string error;
    const std::string path = file[0] == '/' ? file : dir_.File(file);
    if (!testsupport::ReadPng(path, image, error)) {
        ADD_FAILURE() << "no shot " << name << ": " << error << "\nstderr: " << result_.err;
        image = {};
    }
    return image;
}

}  // namespace headless
