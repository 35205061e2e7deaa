/*
 * Turns a run key into a generated script, plays it through the real binary in a temporary folder,
 * and sorts what is left behind into findings. RunSoak first judges how the process ended, from
 * its exit status and standard error, and only then looks at the PNG shots, because how far the
 * script got decides which shots should exist. The comparing helpers return a problem as text,
 * with an empty string for none, so their results go straight into a finding's detail. Run keys
 * convert to and from one line of text, so a failed run can be named and played again.
 */
#include "tests/soak/runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/png_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScript = "soak.ks";
constexpr int kMaxScreenFindings = 5;

// Lines of a sanitizer's report, from its first line on.
std::string SanitizerReport(const std::string& err) {
    static const char* const kMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                         "AddressSanitizer:DEADLYSIGNAL"};
    // npos is the largest size_t, so a mark that is not found never wins the min, and the earliest
    // one that is found does.
    size_t at = std::string::npos;
    for (const char* m : kMarks) at = std::min(at, err.find(m));
    if (at == std::string::npos) return "";
    // Back up to the start of the mark's line, since a "runtime error:" line begins with the
    // source position it is about. When the mark is on the very first line there is no newline
    // before it and the cut is at 0.
    const size_t line = err.rfind('\n', at);
    std::string report = err.substr(line == std::string::npos ? 0 : line + 1);
    if (report.size() > 4000) report = report.substr(0, 4000) + "\n...";
    return report;
}

std::string Where(int x0, int y0, int x1, int y1) {
    return "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) + "," +
           std::to_string(y1) + ")";
}

// Why two shots of the same screen differ; "" when they do not.
std::string Compare(const std::string& a_path, const std::string& b_path) {
    testsupport::PngImage a, b;
    std::string error;
    if (!testsupport::ReadPng(a_path, a, error)) return "the first shot: " + error;
    if (!testsupport::ReadPng(b_path, b, error)) return "the second shot: " + error;
    if (a.width != b.width || a.height != b.height) {
        return "the screen changed size from " + std::to_string(a.width) + "x" + std::to_string(a.height) + " to " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    }
    // The box starts inside out, so the first differing pixel sets all four sides. With
    // differences at (5,2) and (3,7), the row-by-row scan meets (5,2) first and the box ends as
    // (3,2)-(5,7).
    int n = 0, x0 = a.width, y0 = a.height, x1 = -1, y1 = -1, fx = 0, fy = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // At gives palette indices, so a change in the palette alone does not count as a
            // difference.
            if (a.At(x, y) == b.At(x, y)) continue;
            if (n++ == 0) {
                fx = x;
                fy = y;
            }
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ within " + Where(x0, y0, x1, y1) + ", the first at (" +
           std::to_string(fx) + "," + std::to_string(fy) + "): " + std::to_string(a.At(fx, fy)) + " before, " +
           std::to_string(b.At(fx, fy)) + " after";
}

// The text screen the program leaves: 80 x 25 characters of 8 x 8, blank.
std::string TextScreenProblem(const std::string& path) {
    testsupport::PngImage shot;
    std::string error;
    if (!testsupport::ReadPng(path, shot, error)) return "no last screen: " + error;
    if (shot.width != 640 || shot.height != 200) {
        return "the last screen is " + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
               ", not the 640x200 of the text screen";
    }
    // Blank means palette index 0 everywhere, whatever colour the palette gives it.
    for (uint8_t v : shot.index) {
        if (v != 0) return "the last screen is not the blank text screen";
    }
    return "";
}

void CopyData(const std::string& from, const std::string& to) {
    // Made first so that the drive exists even when none of the three folders does; a folder
    // absent from the source is skipped.
    fs::create_directories(to);
    for (const char* dir : {"lores", "brushes", "printer"}) {
        const fs::path src = fs::path(from) / dir;
        if (fs::is_directory(src)) fs::copy(src, fs::path(to) / dir, fs::copy_options::recursive);
    }
}

// Every run of 1000 events may take this long before it counts as a hang,
// with sanitizers on a slow machine.
int TimeLimit(const RunSetup& setup) {
    if (setup.time_limit_s > 0) return setup.time_limit_s;
    // Multiplying before dividing counts part thousands too: 1500 events give 60 + 180 = 240 s,
    // where dividing first would give 180.
    return int(60 + setup.plan.events * 120 / 1000);
}

}  // namespace

std::string KeyText(const RunKey& key) {
    return std::string(1, key.mode) + " " + DeviceLetter(key.device) + " " + std::to_string(key.seed) + " " +
           std::to_string(key.events);
}

bool ParseKeyText(const std::string& text, RunKey& out) {
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream in(text.substr(0, text.find('#')));
    std::string mode, device;
    // Filled apart from out, which stays untouched when the text is refused.
    RunKey s;
    if (!(in >> mode >> device >> s.seed >> s.events)) return false;
    // A fifth word refuses the text: "t m 1234 2000 x" is no key.
    std::string rest;
    if (in >> rest) return false;
    if (mode.size() != 1 || !LayoutOf(mode[0]) || device.size() != 1 || !DeviceOf(device[0], s.device)) return false;
    if (s.events <= 0) return false;
    s.mode = mode[0];
    out = s;
    return true;
}

std::vector<RunKey> ReadSeedList(const std::string& path) {
    std::vector<RunKey> list;
    // A file that cannot be opened yields no lines, so the list comes back empty.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        RunKey s;
        if (ParseKeyText(line, s)) list.push_back(s);
    }
    return list;
}

RunResult RunSoak(const RunSetup& setup) {
    RunResult result;
    const auto started = std::chrono::steady_clock::now();
    const Plan plan = Generate(setup.plan);
    result.events = plan.events;

    testsupport::TempDir dir;
    const std::string root = dir.File("c");
    CopyData(setup.data, root);
    dir.Write(kScript, plan.script);

    testsupport::Launch launch;
    // The script goes by its bare name because the program starts in the folder that holds it; the
    // message searched for after the run is expected to carry the same name.
    launch.argv = {setup.kalido, "--headless", "--script", kScript, "--root", root, "--lpt1", dir.File("lpt1.prn"),
                   "--lpt2", dir.File("lpt2.prn")};
    for (const std::string& o : plan.host_options) launch.argv.push_back(o);
    for (const std::string& a : plan.program_args) launch.argv.push_back(a);
    launch.cwd = dir.path();
    // A sanitizer stops at its first report, which goes to standard error.
    launch.set_env = {{"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:allocator_may_return_null=0"},
                      {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}};
    launch.unset_env = {"QZLPT"};
    launch.time_limit_s = TimeLimit(setup);
    const testsupport::ProcessResult r = testsupport::RunProcess(launch);
    const auto add = [&](const std::string& kind, const std::string& detail) {
        result.findings.push_back(Finding{kind, detail});
    };

    // How the run ended: the program must end at the last Q, not before,
    // and not fail to.
    int ended_at = 0;  // the first script line not run, when the program ended first
    std::smatch m;
    const std::regex not_run(std::string("not run, the first at ") + kScript + ":([0-9]+)");
    // Without such a message ended_at stays 0, and then no checkpoint is passed over because of
    // its line.
    if (std::regex_search(r.err, m, not_run)) ended_at = std::stoi(m[1]);
    const std::string report = SanitizerReport(r.err);
    bool quit = false;
    // The order of these cases matters: a process killed at the limit would otherwise show up as a
    // crash with status 137, and a sanitizer's exit as a plain crash without its report.
    if (r.timed_out) {
        add("hang", "still running after " + std::to_string(launch.time_limit_s) + " s");
    } else if (!report.empty()) {
        add("sanitizer", report);
    } else if (r.status == 3 && ended_at > plan.quit_line) {
        quit = true;
    } else if (r.status == 3) {
        add("early end", "the program ended with script line " + std::to_string(ended_at) + " not run; its Q is at line " +
                             std::to_string(plan.quit_line) + "\n" + r.err);
    } else if (r.status == 0) {
        add("no end", "the script ran out with the program still running: its Q at line " +
                          std::to_string(plan.quit_line) + " did not end it");
    } else {
        add("crash", "exit status " + std::to_string(r.status) + "\n" + r.err.substr(0, 4000));
    }

    int screen_findings = 0;
    for (const Checkpoint& c : plan.checks) {
        // Lines from ended_at on were not run, so their shots were not taken. Leaving the loop
        // here, not just skipping, relies on plan.checks being in script order.
        if (ended_at > 0 && c.line >= ended_at) break;
        if (!fs::exists(dir.File(c.before)) || !fs::exists(dir.File(c.after))) {
            // Without a proper quit the ending already has a finding of its own, so missing shots
            // add nothing.
            if (quit) add("screen", "check at line " + std::to_string(c.line) + " (" + c.what + "): its shots are missing");
            continue;
        }
        // When the settle and before shots differ, the screen was still changing by itself, and a
        // difference in the after shot would prove nothing. Such a checkpoint is counted apart,
        // and its shots are removed so that they do not reach the kept folder.
        if (!Compare(dir.File(c.settle), dir.File(c.before)).empty()) {
            ++result.unsettled;
            for (const std::string& shot : {c.settle, c.before, c.after}) fs::remove(dir.File(shot));
            continue;
        }
        fs::remove(dir.File(c.settle));
        ++result.checks;
        const std::string why = Compare(dir.File(c.before), dir.File(c.after));
        if (why.empty()) {
            // Only the shots of failed checks are worth keeping.
            fs::remove(dir.File(c.before));
            fs::remove(dir.File(c.after));
            continue;
        }
        // Every difference is counted but only the first five are described: eight give five
        // findings and a sixth saying "3 more checks differ".
        if (++screen_findings <= kMaxScreenFindings) {
            add("screen", c.what + " (" + c.before + ", " + c.after + ", line " + std::to_string(c.line) + "): " + why);
        }
    }
    if (screen_findings > kMaxScreenFindings) {
        add("screen", std::to_string(screen_findings - kMaxScreenFindings) + " more checks differ");
    }
    // The text screen can be expected only after a proper quit.
    if (quit) {
        const std::string problem = TextScreenProblem(dir.File(plan.final_shot));
        if (!problem.empty()) add("text mode", problem);
    }

    // Covers generating, copying and comparing as well as the process itself.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!result.findings.empty() && !setup.keep.empty()) {
        // Named after the key, as in tm-1234-2000, so a repeat of the same run replaces its
        // earlier folder.
        const fs::path keep = fs::path(setup.keep) / (std::string(1, setup.plan.mode) + DeviceLetter(setup.plan.device) +
                                                     "-" + std::to_string(setup.plan.seed) + "-" +
                                                     std::to_string(setup.plan.events));
        // With ec, removing, creating and copying can fail without throwing, so a keep folder that
        // cannot be written does not cost the caller the findings.
        std::error_code ec;
        fs::remove_all(keep, ec);
        fs::create_directories(keep, ec);
        for (const auto& e : fs::directory_iterator(dir.path(), ec)) {
            // Only top-level files are copied, such as the script and the remaining shots, but not
            // the drive folder c, which is why again.txt asks for a copy of data/.
            if (e.is_regular_file()) fs::copy_file(e.path(), keep / e.path().filename(), ec);
        }
        std::ofstream(keep / "stderr.txt") << r.err;
        std::ofstream again(keep / "again.txt");
        again << "kalido_soak --run \"" << KeyText(setup.plan) << "\"\n"
              << "or, with a copy of data/ as c/ beside the script:\n"
              << "kalido --headless --script soak.ks --root c";
        for (const std::string& o : plan.host_options) again << " " << o;
        for (const std::string& a : plan.program_args) again << " '" << a << "'";
        again << "\n";
        result.kept = keep.string();
    }
    return result;
}

}  // namespace soak
