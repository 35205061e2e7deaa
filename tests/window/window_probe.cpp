// A test-only front door: kalido in the window host, with a joystick that
// the probe itself moves at the program's game-port polls, and the screen
// written as PNG at two points, so that tests can see where the pointer went.
//
//   window_probe DIR [host options] PROGRAM_OPTIONS...
//
// After calibration the stick rests for 20 reads (DIR/rest.png), is held at
// (40, 0) for 5 reads, rests for 20 more (DIR/moved.png), and the run ends.
// Exit status: the program's; 77 when no window can be opened here; 2 for
// bad options; 3 when the program ended before the plan did.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/png.h"
#include "host/run.h"
#include "host/sdl/sdl_host.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "shell/main.h"

namespace {

constexpr int kRestReads = 20;
constexpr int kMoveReads = 5;
constexpr int kStickX = 40;

// The window host with a stick of the probe's own; everything else passes through.
class StickProbe : public platform::Host {
public:
    StickProbe(platform::Host& window, std::string dir, platform::Phosphor phosphor)
        : window_(window), dir_(std::move(dir)), phosphor_(phosphor) {}

    uint64_t NowClocks() override { return window_.NowClocks(); }
    void Present(const platform::VideoState& video) override {
        video_ = &video;
        window_.Present(video);
    }
    void Idle(uint64_t until_clocks) override { window_.Idle(until_clocks); }
    void Delay(uint64_t clocks) override { window_.Delay(clocks); }

    // The stick a poll sets is the one the next read measures.
    void Poll(platform::InputQueue& input, platform::PollKind kind) override {
        window_.Poll(input, kind);
        if (kind != platform::PollKind::GamePort) return;
        ++polls_;
        const bool moving = polls_ >= kRestReads && polls_ < kRestReads + kMoveReads;
        input.stick_x = moving ? kStickX : 0;
        input.stick_y = 0;
        input.stick_buttons = 0;
        if (polls_ == kRestReads) Shot("rest.png");
        if (polls_ == 2 * kRestReads + kMoveReads) {
            Shot("moved.png");
            done_ = true;
            throw platform::RunEnd{ok_ ? 0 : 2};
        }
    }

    bool done() const { return done_; }

private:
    void Shot(const char* name) {
        if (!video_) return;
        platform::RenderFrame(*video_, frame_, phosphor_);
        std::string error;
        if (!host::WritePng(dir_ + "/" + name, frame_, error)) {
            std::fprintf(stderr, "window_probe: cannot write %s: %s\n", name, error.c_str());
            ok_ = false;
        }
    }

    platform::Host& window_;
    std::string dir_;
    platform::Phosphor phosphor_;
    const platform::VideoState* video_ = nullptr;
    platform::Frame frame_;
    int polls_ = 0;
    bool done_ = false;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: window_probe DIR [host options] PROGRAM_OPTIONS...\n", stderr);
        return 2;
    }
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    host::HostOptions options;
    std::vector<char*> program_args;
    std::string error;
    if (!host::ParseHostOptions(int(args.size()), args.data(), options, program_args, error) ||
        options.headless) {
        std::fprintf(stderr, "window_probe: %s\n", error.empty() ? "the probe has no headless run" : error.c_str());
        return 2;
    }
    options.config.game_port_feed = platform::GamePortFeed::Stick;
    host::WindowOptions window;
    window.scale = options.scale;
    window.phosphor = options.phosphor;
    std::unique_ptr<platform::Host> inner = host::MakeWindowHost(window, error);
    if (!inner) {
        std::fprintf(stderr, "window_probe: no window: %s\n", error.c_str());
        return 77;
    }
    StickProbe probe(*inner, argv[1], options.phosphor);
    int status = 0;
    try {
        platform::Machine machine(options.config, &probe);
        try {
            status = kalido::main(int(program_args.size()) - 1, program_args.data());
        } catch (const platform::RunEnd& end) {
            status = end.status;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_probe: %s\n", e.what());
        return 1;
    }
    if (!probe.done()) {
        std::fputs("window_probe: the program ended before the stick was moved\n", stderr);
        return 3;
    }
    return status;
}
