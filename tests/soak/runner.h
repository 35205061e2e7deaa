// One soak run: a generated script played by the real kalido, headless, on
// a drive C: of its own holding copies of the shipped pictures, brushes
// and printer descriptions; then what went wrong, if anything.
//
// A run finds: a crash or an exit other than the program's own Quit; a run
// still going at its time limit (a hang); any report of the address,
// leak or undefined-behaviour sanitizers; a program that quits too early
// or not at all; a checkpoint whose two shots differ (a requester that left
// the screen beneath damaged); and a last screen that is not the text
// screen the program must leave behind.
#pragma once

#include <string>
#include <vector>

#include "tests/soak/generator.h"

namespace soak {

struct RunSetup {
    RunKey plan;
    std::string kalido;        // the binary
    std::string data;          // the folder whose lores, brushes and printer folders are copied
    int time_limit_s = 0;      // 0: by the number of events
    std::string keep;          // where the folders of failed runs are kept ("" = nowhere)
};

struct Finding {
    std::string kind;    // crash, hang, sanitizer, early end, no end, screen, text mode
    std::string detail;
};

struct RunResult {
    std::vector<Finding> findings;
    long events = 0;
    int checks = 0;         // checkpoints compared
    int unsettled = 0;      // checkpoints not compared: the program was still busy
    double seconds = 0;
    std::string kept;       // the failed run's folder, when kept
};

RunResult RunSoak(const RunSetup& setup);

// "t m 1234 2000": the mode, device, seed and events of a run, as the seed
// list and the tool's messages write them.
std::string KeyText(const RunKey& key);
bool ParseKeyText(const std::string& text, RunKey& out);

// The seeds kept because they once found something: lines "t m SEED EVENTS",
// each with a # comment saying what.
std::vector<RunKey> ReadSeedList(const std::string& path);

}  // namespace soak
