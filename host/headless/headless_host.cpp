/*
 * Plays a parsed script into the machine's input queue, driven by the program's own polls. Each
 * counted poll uses up part of a hold, passes one tick of a wait, or runs steps until one asks for
 * a hold or a wait. The clock is a counter moved by clock reads, delays and waited ticks, so real
 * time plays no part. When the script runs out, Poll throws RunEnd; Finish turns the outcome into
 * the exit status.
 */
#include "host/headless/headless_host.h"

#include <cstdio>

#include "host/headless/png.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace host {

namespace {

// About the time an I/O instruction takes, so that timing loops on the game
// port measure nearly what the device gives.
constexpr uint64_t kClocksPerCall = 1;
constexpr uint64_t kClocksPerTick = 65536;
// A wait lets its ticks pass one at a time, with the program polling between
// them, as time passes for a program that waits on a real machine.
constexpr uint32_t kPollsPerTick = 2;

bool CountedPoll(platform::PollKind kind) {
    return kind == platform::PollKind::Keyboard || kind == platform::PollKind::Pointer ||
           kind == platform::PollKind::GamePort;
}

}  // namespace

HeadlessHost::HeadlessHost(Script script, platform::Phosphor phosphor, std::string name)
    : script_(std::move(script)), phosphor_(phosphor), name_(std::move(name)) {}

uint64_t HeadlessHost::NowClocks() { return clock_ += kClocksPerCall; }

// Keeps only the address, so a later shot shows the state as it is by then, and the state must
// outlive its use here.
void HeadlessHost::Present(const platform::VideoState& video) { video_ = &video; }

void HeadlessHost::Idle(uint64_t) {}

void HeadlessHost::Delay(uint64_t clocks) { clock_ += clocks; }

void HeadlessHost::Poll(platform::InputQueue& input, platform::PollKind kind) {
    if (!CountedPoll(kind)) return;
    if (holding_ > 0) {
        --holding_;
        return;
    }
    if (ticks_left_ > 0) {
        NextTick();
        return;
    }
    // A step with neither a wait nor a hold, such as a shot, lets the next step run within the
    // same poll.
    while (next_ < script_.steps.size()) {
        const ScriptStep& s = script_.steps[next_++];
        for (const platform::KeyEvent& k : s.keys) input.keys.push_back(k);
        if (s.pointer_x) {
            input.pointer_x = s.pointer_x;
            input.pointer_y = s.pointer_y;
        }
        if (s.buttons) input.buttons = s.buttons;
        if (s.stick_x) {
            input.stick_x = s.stick_x;
            input.stick_y = s.stick_y;
            input.stick_buttons = s.stick_buttons;
        }
        input.stick_unplugged |= s.unplug;
        input.quit |= s.quit;
        if (!s.shot.empty() && !Shot(s.shot)) {
            failed_ = true;
            throw platform::RunEnd{2};
        }
        if (s.wait_ticks > 0) {
            ticks_left_ = s.wait_ticks;
            hold_after_wait_ = s.hold_polls;
            NextTick();
            return;
        }
        if (s.hold_polls > 0) {
            // This poll counts as the first of the hold: with hold_polls 4, three more polls
            // return early and the fourth runs the next step.
            holding_ = s.hold_polls - 1;
            return;
        }
    }
    // The script has run out: so has the run.
    finals_done_ = true;
    // The flag is already set, so a later Finish does not write these shots again.
    for (const std::string& f : script_.final_shots) {
        if (!Shot(f)) {
            failed_ = true;
            throw platform::RunEnd{2};
        }
    }
    throw platform::RunEnd{0};
}

// The poll that passes a tick counts towards the hold after it, so a wait of 3 passes its ticks at
// polls 1, 3 and 5. After the last tick the step's own hold applies.
void HeadlessHost::NextTick() {
    clock_ += kClocksPerTick;
    --ticks_left_;
    const uint32_t hold = ticks_left_ > 0 ? kPollsPerTick : hold_after_wait_;
    holding_ = hold > 0 ? hold - 1 : 0;
}

bool HeadlessHost::Shot(const std::string& path) {
    const platform::VideoState& video = video_ ? *video_ : platform::Machine::Current().video().state();
    platform::RenderFrame(video, frame_, phosphor_);
    std::string error;
    if (WritePng(path, frame_, error)) return true;
    std::fprintf(stderr, "%s: cannot write shot %s: %s\n", name_.c_str(), path.c_str(), error.c_str());
    return false;
}

int HeadlessHost::Finish(int status) {
    if (failed_) return 2;
    if (!finals_done_) {
        finals_done_ = true;
        for (const std::string& f : script_.final_shots) {
            if (!Shot(f)) return 2;
        }
    }
    size_t left = 0;
    int next_line = 0;
    for (size_t i = next_; i < script_.steps.size(); ++i) {
        // Counts commands, not steps: one that was cut off partway has already started and is not
        // reported.
        if (!script_.steps[i].starts_command) continue;
        if (left++ == 0) next_line = script_.steps[i].line;
    }
    if (left > 0) {
        std::fprintf(stderr, "%s: the program ended with %zu script command%s not run, the first at %s:%d\n",
                     name_.c_str(), left, left == 1 ? "" : "s", script_.file.c_str(), next_line);
        return 3;
    }
    return status;
}

}  // namespace host
