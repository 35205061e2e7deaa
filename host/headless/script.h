// Event scripts of the headless host: parsed whole before the program
// starts into a list of steps, each one change of input (or a shot) and
// the number of polls it is held for.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"

namespace host {

// Polls a change of input stays in place before the next one, so that a
// loop polling the keyboard and the pointer once a pass sees it twice.
constexpr uint32_t kHoldPolls = 4;

struct ScriptStep {
    int line = 0;                 // where the command stands in the script
    bool starts_command = false;  // first step of its command
    std::vector<platform::KeyEvent> keys;
    std::optional<int> pointer_x, pointer_y;
    std::optional<uint8_t> buttons;
    std::optional<int> stick_x, stick_y;
    std::optional<uint8_t> stick_buttons;
    bool unplug = false;
    bool quit = false;
    uint32_t wait_ticks = 0;      // timer ticks that pass, one at a time while the program polls
    std::string shot;             // write the screen to this PNG
    uint32_t hold_polls = 0;      // polls, this one included, before the next step
};

struct Script {
    std::string file;                       // for messages
    std::vector<ScriptStep> steps;
    std::vector<std::string> final_shots;   // written when the program ends
};

// A malformed script; what() is "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the text of a whole script; throws ScriptError at the first bad line.
Script ParseScript(const std::string& text, const std::string& file);

}  // namespace host
