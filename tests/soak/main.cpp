// kalido_soak: long random sessions of kalido in every display mode and with
// every pointing device, several at a time; what they find is printed and
// the failed runs' scripts and shots are kept.
//
//   kalido_soak --events 1000000              a million events per mode
//   kalido_soak --modes th --devices m         some modes, one device
//   kalido_soak --run "t m 1234 2000"          one run again
//   kalido_soak --seeds tests/soak/seeds.txt   the kept seeds
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/soak/runner.h"

namespace {

// The defaults named here are written out again as initial values in main; change both together.
const char kUsage[] =
    "usage: kalido_soak [options]\n"
    "  --modes LETTERS     display modes (default tcbhxw)\n"
    "  --devices LETTERS   pointing devices (default mjk)\n"
    "  --events N          events per mode, shared by the devices (default 1000000)\n"
    "  --run-events N      events of one run (default 50000)\n"
    "  --seed N            the first run's seed (default 1)\n"
    "  --jobs N            runs at a time (default 8)\n"
    "  --run \"M D S E\"     one run: mode, device, seed, events\n"
    "  --seeds FILE        the runs of a seed list\n"
    "  --kalido PATH       the binary (default: the one built beside this tool)\n"
    "  --data DIR          the folder with lores, brushes and printer (default: the source's data)\n"
    "  --keep DIR          where failed runs are kept (default soak-findings)\n"
    "  --time-limit S      seconds a run may take (default: by its events)\n";

// One line of the closing table. The zero initial values matter, since the maps in main create an
// entry the first time a key is used.
struct Totals {
    long events = 0;
    int runs = 0, checks = 0, unsettled = 0, findings = 0;
};

// Accepts a whole decimal number of zero or more: "12x", "-3" and the empty string fail. Zero
// passes, so options that need at least one test for that themselves. The output is written even
// when the result is false.
bool Number(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return *s && *end == '\0' && out >= 0;
}

}  // namespace

// Reads the options, builds the full list of runs, lets a pool of threads work through it, then
// prints the totals. The exit status is 0 when nothing was found, 1 when there were findings and 2
// when the options were unusable.
int main(int argc, char** argv) {
    std::string modes = "tcbhxw", devices = "mjk", keep = "soak-findings", single, seeds;
    long events = 1000000, run_events = 50000, first_seed = 1, jobs = 8, time_limit = 0;
    soak::RunSetup base;
    base.kalido = KALIDO_BIN;
    base.data = std::string(KALIDO_SOURCE_DIR) + "/data";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        // Stops the program with status 2 on a bad value, otherwise steps over the value so that
        // the loop doesn't read it as an option. Text options pass true, so just a missing value
        // stops them.
        const auto need = [&](bool ok) {
            if (!v || !ok) {
                std::fprintf(stderr, "kalido_soak: bad or missing value for %s\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            ++i;
        };
        if (a == "--modes") {
            need(true);
            modes = v;
        } else if (a == "--devices") {
            need(true);
            devices = v;
        } else if (a == "--events") {
            need(Number(v, events) && events > 0);
        } else if (a == "--run-events") {
            need(Number(v, run_events) && run_events > 0);
        } else if (a == "--seed") {
            need(Number(v, first_seed));
        } else if (a == "--jobs") {
            need(Number(v, jobs) && jobs > 0);
        } else if (a == "--run") {
            need(true);
            single = v;
        } else if (a == "--seeds") {
            need(true);
            seeds = v;
        } else if (a == "--kalido") {
            need(true);
            base.kalido = v;
        } else if (a == "--data") {
            need(true);
            base.data = v;
        } else if (a == "--keep") {
            need(true);
            keep = v;
        } else if (a == "--time-limit") {
            need(Number(v, time_limit) && time_limit > 0);
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
        (void)n;
    }
    base.keep = keep;
    // Zero means the option was not given, as the option itself refuses zero.
    base.time_limit_s = int(time_limit);

    // A single run wins over a seed list, and either one makes the mode, device, event and
    // first-seed options irrelevant.
    std::vector<soak::RunKey> runs;
    if (!single.empty()) {
        soak::RunKey s;
        if (!soak::ParseKeyText(single, s)) {
            std::fprintf(stderr, "kalido_soak: --run wants \"MODE DEVICE SEED EVENTS\", e.g. \"t m 1 2000\"\n");
            return 2;
        }
        runs.push_back(s);
    } else if (!seeds.empty()) {
        runs = soak::ReadSeedList(seeds);
        // An empty list has to stop here: with no runs there would be no findings, and the tool
        // would report success.
        if (runs.empty()) {
            std::fprintf(stderr, "kalido_soak: no runs in %s\n", seeds.c_str());
            return 2;
        }
    } else {
        // Letters are checked before any run starts, so a typing mistake shows at once and not
        // after hours of work.
        std::vector<soak::Device> devs;
        for (char d : devices) {
            soak::Device dev;
            if (!soak::DeviceOf(d, dev)) {
                std::fprintf(stderr, "kalido_soak: no device '%c' (m, j or k)\n", d);
                return 2;
            }
            devs.push_back(dev);
        }
        for (char m : modes) {
            if (!soak::LayoutOf(m)) {
                std::fprintf(stderr, "kalido_soak: no display mode '%c' (t c b h x w)\n", m);
                return 2;
            }
        }
        // An empty option text passes the loops above; the number of devices is also the divisor
        // below.
        if (devs.empty() || modes.empty()) return 2;
        // Each mode's events shared among the devices, in runs of run_events.
        long seed = first_seed;
        // Rounded up, so a mode gets at least the events asked for: 1000000 over three devices
        // gives 333334 each, 1000002 together.
        const long per_device = (events + long(devs.size()) - 1) / long(devs.size());
        for (char m : modes) {
            for (soak::Device d : devs) {
                // With the defaults, 333334 events become six runs of 50000 and a last one of
                // 33334.
                for (long left = per_device; left > 0; left -= run_events) {
                    soak::RunKey s;
                    s.mode = m;
                    s.device = d;
                    // The seed goes on counting across modes and devices, so no two runs of a
                    // sweep share one. Which seed a run gets thus depends on the order of the
                    // letters and on the run size.
                    s.seed = uint64_t(seed++);
                    s.events = std::min(left, run_events);
                    runs.push_back(s);
                }
            }
        }
    }

    // Guards the totals, the list of findings, the done counter and the printing. The next index
    // is atomic because workers take it without the lock.
    std::mutex lock;
    std::atomic<size_t> next{0};
    size_t done = 0;
    std::map<std::string, Totals> by_mode, by_device;
    Totals all;
    std::vector<std::string> found;
    const auto worker = [&] {
        // The increment hands each index to one worker, and a worker ends when the list is used
        // up. The list itself must not change while the threads run.
        for (size_t i; (i = next++) < runs.size();) {
            soak::RunSetup setup = base;
            setup.plan = runs[i];
            // Runs without the lock; holding it here would make the runs go one after another.
            const soak::RunResult r = soak::RunSoak(setup);
            // Held to the end of the round, so the lines of one run stay together in the output.
            std::lock_guard<std::mutex> hold(lock);
            ++done;
            const std::string name = soak::KeyText(setup.plan);
            // The first number counts finished runs, so it rises steadily even though runs may
            // finish out of list order.
            std::printf("[%zu/%zu] %s: %ld events, %d checks (%d unsettled), %.1f s, %s\n", done, runs.size(),
                        name.c_str(), r.events, r.checks, r.unsettled, r.seconds, r.findings.empty() ? "ok" : "FOUND");
            for (const soak::Finding& f : r.findings) {
                std::printf("    %s: %s\n", f.kind.c_str(), f.detail.c_str());
                found.push_back(name + ": " + f.kind);
            }
            if (!r.kept.empty()) std::printf("    kept in %s\n", r.kept.c_str());
            std::fflush(stdout);
            // Adds the run to three totals at once: its mode, its device and the grand total.
            // Looking up a key may insert it into the map, so this too needs the lock.
            for (Totals* t : {&by_mode[std::string("/") + setup.plan.mode],
                              &by_device[std::string("/") + soak::DeviceLetter(setup.plan.device)], &all}) {
                t->events += r.events;
                t->runs += 1;
                t->checks += r.checks;
                t->unsettled += r.unsettled;
                t->findings += int(r.findings.size());
            }
        }
    };
    std::vector<std::thread> pool;
    // No more threads than runs, since the extra ones would find nothing to do.
    for (long j = 0; j < std::min<long>(jobs, long(runs.size())); ++j) pool.emplace_back(worker);
    // After the joins no worker is left, so the totals are read below without the lock.
    for (std::thread& t : pool) t.join();

    // The column widths must match those of the heading line below.
    const auto row = [](const std::string& name, const Totals& t) {
        std::printf("%-8s %12ld %6d %8d %9d %9d\n", name.c_str(), t.events, t.runs, t.checks, t.unsettled, t.findings);
    };
    std::printf("\n%-8s %12s %6s %8s %9s %9s\n", "", "events", "runs", "checks", "unsettled", "findings");
    // The maps are sorted by key, so modes and devices appear in alphabetical order and not as
    // given on the command line.
    for (const auto* table : {&by_mode, &by_device}) {
        for (const auto& [name, t] : *table) row(name, t);
    }
    row("all", all);
    // Repeats the findings at the end, where they aren't lost among the progress lines of a long
    // session.
    for (const std::string& f : found) std::printf("found: %s\n", f.c_str());
    // Unsettled checks don't affect the status, as they prove nothing either way.
    return all.findings == 0 ? 0 : 1;
}
