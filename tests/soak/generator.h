// The soak's generator: from a seed, a long event script that uses kalido
// the way a restless user would - every key of the command table, every
// menu, panel and requester, clicks and drags everywhere, names typed into
// the file requester, the sliders of the palette editor dragged - with
// checkpoints that say what the screen must look like again once a
// requester has closed.
//
// The script is made of segments. Chaos presses and clicks anything, so the
// generator stops knowing what is open; before every other segment a
// resync brings the program back to its paint loop by keys that are safe
// in every state. Recipes then reach the deep places on purpose (a file
// saved under a typed name, a shape drawn in all its stages), and
// checkpoints open a requester, play with it, close it, and compare the
// screen with the one before. The same seed always gives the same script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/soak/layout.h"

namespace soak {

enum class Device { Mouse, Joystick, ColourMouse };

// The program's option letter of a device (m, j, k), and back.
char DeviceLetter(Device d);
bool DeviceOf(char letter, Device& out);
const std::vector<Device>& AllDevices();

// Two shots that must show the same screen.
struct Checkpoint {
    // A shot, then a key that closes any notice still up and does nothing
    // in the paint loop, then the first of the pair: when these two differ
    // the program was still busy (the notices of a fill at every symmetric
    // point, say) and the pair proves nothing.
    std::string settle;
    std::string before, after;  // shot files, relative to the run's folder
    std::string what;           // what opened and closed between them
    int line = 0;               // the script line of the second shot
};

struct Plan {
    std::vector<std::string> program_args;  // kalido's own options
    std::vector<std::string> host_options;  // options of the headless host
    std::string script;
    std::vector<Checkpoint> checks;
    long events = 0;       // input commands, a typed character counting one
    int quit_line = 0;     // the line of the last quit: the program must end after it
    std::string final_shot;
};

struct RunKey {
    char mode = 't';
    Device device = Device::Mouse;
    uint64_t seed = 1;
    long events = 2000;
};

// The script for one run; the same key gives the same plan.
Plan Generate(const RunKey& key);

// The seed's own small generator (the same numbers on every machine and
// library, unlike the standard distributions).
class Rng {
public:
    // Seeds side by side start far apart: their sequences share nothing.
    explicit Rng(uint64_t seed);
    uint64_t Next();
    // 0 ... n-1 (0 when n <= 0).
    int Below(int n);
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Percent(int p) { return Below(100) < p; }
    // An index picked with the given weights.
    int Weighted(const std::vector<int>& weights);

private:
    uint64_t state_;
};

}  // namespace soak
