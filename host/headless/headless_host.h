// The headless front-end: virtual time, input from an event script, the
// screen written as PNG on request. Runs depend only on their script.
#pragma once

#include <cstdint>
#include <string>

#include "host/headless/script.h"
#include "platform/host.h"
#include "platform/render.h"

namespace host {

class HeadlessHost : public platform::Host {
public:
    // `name` starts the host's own messages ("kalido: ...").
    HeadlessHost(Script script, platform::Phosphor phosphor, std::string name = "kalido");

    // Every call costs a few clocks, so time moves even in a tight loop.
    uint64_t NowClocks() override;
    void Present(const platform::VideoState& video) override;
    // Runs the script at the program's keyboard, pointer and game-port polls.
    // Throws platform::RunEnd when the script has run out (status 0) or a
    // shot cannot be written (status 2).
    void Poll(platform::InputQueue& input, platform::PollKind kind) override;
    void Idle(uint64_t until_clocks) override;
    void Delay(uint64_t clocks) override;

    // After the program has ended with `status`: writes the final shots and
    // returns the process status (3 when script commands were never run).
    int Finish(int status);

    // Steps not yet started (tests).
    size_t StepsLeft() const { return script_.steps.size() - next_; }

private:
    void NextTick();
    bool Shot(const std::string& path);

    Script script_;
    platform::Phosphor phosphor_;
    std::string name_;
    uint64_t clock_ = 0;
    const platform::VideoState* video_ = nullptr;  // the machine's, as last presented
    size_t next_ = 0;        // next step to run
    uint32_t holding_ = 0;   // polls left before it runs
    uint32_t ticks_left_ = 0;     // of a wait: ticks still to pass
    uint32_t hold_after_wait_ = 0;  // polls to hold once they have
    bool finals_done_ = false;
    bool failed_ = false;
    platform::Frame frame_;
};

}  // namespace host
