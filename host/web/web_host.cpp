#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "host/headless/png.h"
#include "host/shown_screen.h"
#include "platform/printer.h"
#include "platform/video.h"

namespace host {

namespace {

using platform::InputQueue;
using platform::KeyEvent;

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
// A change of the buttons stays in place for this many polls before the
// next one, so that a click the browser delivered in one piece still
// reaches a polling loop as a press and then a release.
constexpr int kButtonHoldPolls = 4;

EM_ASYNC_JS(void, PageSleep, (double ms, int wake_on_input), {
    await new Promise((done) => Module.kalidoSleep(ms, wake_on_input != 0, done));
});

EM_JS(void, PageShow, (const uint8_t* rgba, int width, int height), {
    Module.kalidoShow(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, PageEnded, (), { Module.kalidoEnded(); });

// One thing the page reported, kept in the order it happened.
struct PageEvent {
    enum class Kind : uint8_t { Key, Pointer, Buttons, Stick, Unplugged, Quit } kind = Kind::Key;
    KeyEvent key;
    double fx = 0, fy = 0;
    int x = 0, y = 0;
    uint8_t buttons = 0;
};

bool CountedPoll(platform::PollKind kind) {
    return kind == platform::PollKind::Keyboard || kind == platform::PollKind::Pointer ||
           kind == platform::PollKind::GamePort;
}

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
        if (CountedPoll(kind) && hold_polls_ > 0) --hold_polls_;
        bool buttons_given = false;
        while (!events_.empty()) {
            const PageEvent& e = events_.front();
            if (e.kind == PageEvent::Kind::Buttons) {
                // What follows a held change waits with it, so that keys and
                // moves stay in order with the buttons.
                if (buttons_given || hold_polls_ > 0) break;
                input.buttons = e.buttons;
                buttons_given = true;
                hold_polls_ = kButtonHoldPolls;
            } else {
                Apply(e, input);
            }
            events_.pop_front();
        }
    }

    void Idle(uint64_t until_clocks) override {
        const double now = emscripten_get_now();
        CheckScreen(now);
        const uint64_t clocks = NowClocks();
        if (until_clocks <= clocks || !events_.empty()) return;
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

    void Add(const PageEvent& e) { events_.push_back(e); }
    platform::Phosphor phosphor() const { return options_.phosphor; }

private:
    void Sleep(double ms, bool wake_on_input) {
        PageSleep(ms, wake_on_input ? 1 : 0);
        last_yield_ms_ = emscripten_get_now();
    }

    void Apply(const PageEvent& e, InputQueue& input) {
        switch (e.kind) {
        case PageEvent::Kind::Key: input.keys.push_back(e.key); break;
        case PageEvent::Kind::Pointer: {
            if (!video_) break;
            const platform::DisplayGeometry g = platform::GeometryOf(*video_);
            input.pointer_x = std::clamp(int(e.fx * g.width), 0, g.width - 1);
            input.pointer_y = std::clamp(int(e.fy * g.height), 0, g.height - 1);
            break;
        }
        case PageEvent::Kind::Stick:
            input.stick_x = e.x;
            input.stick_y = e.y;
            input.stick_buttons = e.buttons;
            break;
        case PageEvent::Kind::Unplugged: input.stick_unplugged = true; break;
        case PageEvent::Kind::Quit: input.quit = true; break;
        case PageEvent::Kind::Buttons: input.buttons = e.buttons; break;
        }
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

    std::deque<PageEvent> events_;
    int hold_polls_ = 0;
};

void AddEvent(const PageEvent& e) {
    if (page_host) page_host->Add(e);
}

}  // namespace

std::unique_ptr<platform::Host> MakeWindowHost(const WindowOptions& options, std::string&) {
    return std::make_unique<WebHost>(options);
}

}  // namespace host

extern "C" {

using host::AddEvent;
using Kind = host::PageEvent::Kind;

EMSCRIPTEN_KEEPALIVE void kalido_key(int scan, int down, int extended) {
    AddEvent({.kind = Kind::Key, .key = platform::KeyEvent{uint8_t(scan), down != 0, extended != 0}});
}

EMSCRIPTEN_KEEPALIVE void kalido_pointer(double fx, double fy) { AddEvent({.kind = Kind::Pointer, .fx = fx, .fy = fy}); }

EMSCRIPTEN_KEEPALIVE void kalido_buttons(int buttons) {
    AddEvent({.kind = Kind::Buttons, .buttons = uint8_t(buttons & 3)});
}

EMSCRIPTEN_KEEPALIVE void kalido_stick(int x, int y, int buttons) {
    AddEvent({.kind = Kind::Stick, .x = std::clamp(x, -100, 100), .y = std::clamp(y, -100, 100),
              .buttons = uint8_t(buttons & 3)});
}

EMSCRIPTEN_KEEPALIVE void kalido_stick_unplugged() { AddEvent({.kind = Kind::Unplugged}); }

EMSCRIPTEN_KEEPALIVE void kalido_quit() { AddEvent({.kind = Kind::Quit}); }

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
