#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "host/headless/png.h"
#include "host/input_order.h"
#include "host/shown_screen.h"
#include "platform/printer.h"
#include "platform/video.h"

namespace host {

namespace {

using platform::InputQueue;

constexpr uint64_t kPitHz = 1193182;
constexpr double kFrameMs = 1000.0 / 60;  // look for changes at most 60 times a second
// A busy program gives the browser the thread this often, so that the page
// stays alive and what was drawn reaches the screen.
constexpr double kYieldMs = 1000.0 / 60;
// While the picture changed this recently, idle sleeps stay short so that
// work done between polls (an airbrush, cycling) keeps its pace.
constexpr double kBusyScreenMs = 100;
constexpr double kBusySleepMs = 2;
constexpr double kMaxIdleMs = 100;
// The browser's timers are no finer than this: shorter busy-waits are added
// up until they make that much.
constexpr double kDelaySliceMs = 4;
// A program whose polls see nothing new is idling, unless it made more
// platform calls than this since the machine last said so: then it works
// between its polls (a print going out looks at the keyboard once a pass)
// and gets no sleep. Waiting for input takes a few dozen calls at most.
constexpr uint64_t kWorkingCalls = 64;

EM_ASYNC_JS(void, PageSleep, (double ms, int wake_on_input), {
    await new Promise((done) => Module.kalidoSleep(ms, wake_on_input != 0, done));
});

EM_JS(void, PageShow, (const uint8_t* rgba, int width, int height), {
    Module.kalidoShow(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, PageEnded, (), { Module.kalidoEnded(); });

class WebHost;
WebHost* page_host = nullptr;  // the one the page's calls reach

class WebHost : public platform::Host {
public:
    explicit WebHost(const WindowOptions& options) : options_(options), start_ms_(emscripten_get_now()) {
        page_host = this;
    }

    ~WebHost() override {
        if (page_host == this) page_host = nullptr;
        PageEnded();
    }

    uint64_t NowClocks() override {
        ++calls_;  // the machine reads the clock once a platform call
        const double ms = std::max(0.0, emscripten_get_now() - start_ms_);
        return uint64_t(ms * (double(kPitHz) / 1000.0));
    }

    void Present(const platform::VideoState& video) override {
        video_ = &video;
        CheckScreen(emscripten_get_now());
    }

    void Poll(InputQueue& input, platform::PollKind kind) override {
        const double now = emscripten_get_now();
        if (now - last_yield_ms_ >= kYieldMs) {
            CheckScreen(now);
            Sleep(0, false);
        }
        const platform::DisplayGeometry g = video_ ? platform::GeometryOf(*video_) : platform::DisplayGeometry{};
        events_.Deliver(input, kind, g.width, g.height);
    }

    void Idle(uint64_t until_clocks) override {
        const double now = emscripten_get_now();
        CheckScreen(now);
        const uint64_t clocks = NowClocks();
        if (std::exchange(calls_, 0) > kWorkingCalls) return;
        if (until_clocks <= clocks || !events_.Empty()) return;
        double ms = std::min(std::ceil(double(until_clocks - clocks) * 1000.0 / double(kPitHz)), kMaxIdleMs);
        if (now - last_change_ms_ < kBusyScreenMs) ms = std::min(ms, kBusySleepMs);
        Sleep(ms, true);
    }

    void Delay(uint64_t clocks) override {
        const double now = emscripten_get_now();
        delay_until_ms_ = std::max(delay_until_ms_, now) + double(clocks) * 1000.0 / double(kPitHz);
        if (delay_until_ms_ - now >= kDelaySliceMs) {
            CheckScreen(now);
            Sleep(delay_until_ms_ - now, false);
        }
    }

    void Add(const HostEvent& e) { events_.Add(e); }
    platform::Phosphor phosphor() const { return options_.phosphor; }

private:
    void Sleep(double ms, bool wake_on_input) {
        PageSleep(ms, wake_on_input ? 1 : 0);
        last_yield_ms_ = emscripten_get_now();
    }

    // Draws when what the adapter shows changed since the last look.
    void CheckScreen(double now) {
        if (!video_ || now - last_check_ms_ < kFrameMs) return;
        last_check_ms_ = now;
        if (!shown_.Take(*video_)) return;
        last_change_ms_ = now;
        Draw();
    }

    void Draw() {
        platform::RenderFrame(*video_, frame_, options_.phosphor);
        // Canvas pixels are bytes R, G, B, A in that order.
        uint32_t rgba[16];
        for (int i = 0; i < 16; ++i) {
            const uint32_t c = frame_.palette[size_t(i)];
            rgba[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
        pixels_.resize(frame_.index.size());
        for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[frame_.index[i] & 15];
        PageShow(reinterpret_cast<const uint8_t*>(pixels_.data()), frame_.width, frame_.height);
    }

    WindowOptions options_;
    double start_ms_ = 0;
    const platform::VideoState* video_ = nullptr;
    platform::Frame frame_;
    std::vector<uint32_t> pixels_;
    ShownScreen shown_;
    double last_check_ms_ = -1e9, last_change_ms_ = -1e9, last_yield_ms_ = 0, delay_until_ms_ = 0;

    InputOrder events_;  // what the page reported, not yet delivered
    uint64_t calls_ = 0;  // platform calls since the last Idle
};

void AddEvent(const HostEvent& e) {
    if (page_host) page_host->Add(e);
}

}  // namespace

std::unique_ptr<platform::Host> MakeWindowHost(const WindowOptions& options, std::string&) {
    return std::make_unique<WebHost>(options);
}

}  // namespace host

extern "C" {

using host::AddEvent;
using host::HostEvent;

EMSCRIPTEN_KEEPALIVE void kalido_key(int scan, int down, int extended) {
    AddEvent(HostEvent::OfKey({uint8_t(scan), down != 0, extended != 0}));
}

EMSCRIPTEN_KEEPALIVE void kalido_pointer(double fx, double fy) { AddEvent(HostEvent::OfPointer(fx, fy)); }

EMSCRIPTEN_KEEPALIVE void kalido_buttons(int buttons) { AddEvent(HostEvent::OfButtons(uint8_t(buttons & 3))); }

EMSCRIPTEN_KEEPALIVE void kalido_stick(int x, int y, int buttons) {
    AddEvent(HostEvent::OfStick(std::clamp(x, -100, 100), std::clamp(y, -100, 100), uint8_t(buttons & 3)));
}

EMSCRIPTEN_KEEPALIVE void kalido_stick_unplugged() { AddEvent(HostEvent::Of(HostEvent::Kind::Unplugged)); }

EMSCRIPTEN_KEEPALIVE void kalido_quit() { AddEvent(HostEvent::Of(HostEvent::Kind::Quit)); }

// The screen as shown, written as /tmp/screen.png; 0 when it cannot be.
EMSCRIPTEN_KEEPALIVE int kalido_save_screen() {
    if (!host::page_host) return 0;
    platform::Frame frame;
    platform::RenderFrame(platform::Machine::Current().video().state(), frame, host::page_host->phosphor());
    std::string error;
    return host::WritePng("/tmp/screen.png", frame, error) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void kalido_eject_sheets() {
    if (host::page_host) platform::Machine::Current().printers().FinishPages();
}

}  // extern "C"
