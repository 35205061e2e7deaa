/*
 * Shows the emulated screen in an SDL window and turns SDL's keyboard, mouse and controller events
 * into the emulated PC's input. The machine drives it through the Host calls: Present and Idle
 * look for a changed picture and draw it, Poll empties SDL's event queue into an InputQueue, and
 * Idle and Delay pass the time. Drawing goes through Picture, which DrawWindowPicture also uses to
 * make the same image in memory without a window. Open has to succeed before the other calls are
 * made, and MakeWindowHost hands out a host only then. The video state given to Present is kept by
 * address and read again by later calls.
 */
#include "host/sdl/sdl_host.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

#include "host/shown_screen.h"
#include "platform/video.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
using platform::InputQueue;
using platform::KeyEvent;

// The input clock of the PC's timer chip, in Hz. The clock counts that NowClocks, Idle and Delay
// deal in are ticks of this rate.
constexpr uint64_t kPitHz = 1193182;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);  // look for changes at most 60 times a second
// Poll may be called from a tight loop; it reads SDL's events at most once in this time.
constexpr auto kPumpPeriod = std::chrono::milliseconds(2);
// While the picture changed this recently, idle sleeps stay short so that
// work done between polls (an airbrush, cycling) keeps its pace.
constexpr auto kBusyScreen = std::chrono::milliseconds(100);
constexpr uint32_t kBusySleepMs = 2;

// A PC key as its scan code and whether the E0 prefix goes with it. A scan of 0 stands for a host
// key without a PC counterpart.
struct PcKey {
    uint8_t scan = 0;
    bool extended = false;
};

// Host key positions on the US layout to PC scan codes (set 1); the grey
// keys beside the keypad are the extended twins of the keypad's.
PcKey PcKeyOf(SDL_Scancode sc) {
    // SDL numbers the letters alphabetically, while PC scan codes follow the rows of the keyboard,
    // so a table indexed by the distance from A is needed.
    static const uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {kLetters[sc - SDL_SCANCODE_A], false};
    // SDL puts 0 after 9, as the PC's top row does, so one offset serves all ten keys: 1 gives
    // 0x02 and 0 gives 0x02 + 9 = 0x0B.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return {uint8_t(0x02 + (sc - SDL_SCANCODE_1)), false};
    // Only F1 to F10 have consecutive codes, 0x3B to 0x44. F12 has its own case below, and Key
    // takes F11 for the host before it gets here.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return {uint8_t(0x3B + (sc - SDL_SCANCODE_F1)), false};
    switch (sc) {
    case SDL_SCANCODE_RETURN: return {0x1C, false};
    case SDL_SCANCODE_ESCAPE: return {0x01, false};
    case SDL_SCANCODE_BACKSPACE: return {0x0E, false};
    case SDL_SCANCODE_TAB: return {0x0F, false};
    case SDL_SCANCODE_SPACE: return {0x39, false};
    case SDL_SCANCODE_MINUS: return {0x0C, false};
    case SDL_SCANCODE_EQUALS: return {0x0D, false};
    case SDL_SCANCODE_LEFTBRACKET: return {0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET: return {0x1B, false};
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return {0x2B, false};
    case SDL_SCANCODE_SEMICOLON: return {0x27, false};
    case SDL_SCANCODE_APOSTROPHE: return {0x28, false};
    case SDL_SCANCODE_GRAVE: return {0x29, false};
    case SDL_SCANCODE_COMMA: return {0x33, false};
    case SDL_SCANCODE_PERIOD: return {0x34, false};
    case SDL_SCANCODE_SLASH: return {0x35, false};
    case SDL_SCANCODE_NONUSBACKSLASH: return {0x56, false};
    case SDL_SCANCODE_CAPSLOCK: return {0x3A, false};
    case SDL_SCANCODE_F12: return {0x58, false};
    case SDL_SCANCODE_SCROLLLOCK: return {0x46, false};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45, false};
    case SDL_SCANCODE_INSERT: return {0x52, true};
    case SDL_SCANCODE_HOME: return {0x47, true};
    case SDL_SCANCODE_PAGEUP: return {0x49, true};
    case SDL_SCANCODE_DELETE: return {0x53, true};
    case SDL_SCANCODE_END: return {0x4F, true};
    case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
    case SDL_SCANCODE_RIGHT: return {0x4D, true};
    case SDL_SCANCODE_LEFT: return {0x4B, true};
    case SDL_SCANCODE_DOWN: return {0x50, true};
    case SDL_SCANCODE_UP: return {0x48, true};
    case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
    case SDL_SCANCODE_KP_MULTIPLY: return {0x37, false};
    case SDL_SCANCODE_KP_MINUS: return {0x4A, false};
    case SDL_SCANCODE_KP_PLUS: return {0x4E, false};
    case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
    case SDL_SCANCODE_KP_7: return {0x47, false};
    case SDL_SCANCODE_KP_8: return {0x48, false};
    case SDL_SCANCODE_KP_9: return {0x49, false};
    case SDL_SCANCODE_KP_4: return {0x4B, false};
    case SDL_SCANCODE_KP_5: return {0x4C, false};
    case SDL_SCANCODE_KP_6: return {0x4D, false};
    case SDL_SCANCODE_KP_1: return {0x4F, false};
    case SDL_SCANCODE_KP_2: return {0x50, false};
    case SDL_SCANCODE_KP_3: return {0x51, false};
    case SDL_SCANCODE_KP_0: return {0x52, false};
    case SDL_SCANCODE_KP_PERIOD: return {0x53, false};
    case SDL_SCANCODE_LCTRL: return {0x1D, false};
    case SDL_SCANCODE_RCTRL: return {0x1D, true};
    case SDL_SCANCODE_LSHIFT: return {0x2A, false};
    case SDL_SCANCODE_RSHIFT: return {0x36, false};
    case SDL_SCANCODE_LALT: return {0x38, false};
    case SDL_SCANCODE_RALT: return {0x38, true};
    default: return {};
    }
}

// Scales SDL's axis range of -32768 to 32767 to -100 to 100, rounding toward zero: 16384 gives 50
// and -32768 gives -100. The product is formed as int because it would not fit in 16 bits.
int AxisPercent(int16_t value) { return std::clamp(int(value) * 100 / 32767, -100, 100); }

// Where the screen goes in an output of `out_w` x `out_h` pixels: the 4:3
// shape of the monitor whatever the mode's pixel count, centred, the rest
// black. With `integer` each axis gets a whole-number factor, the pair
// chosen as close to 4:3 as the size allows.
SDL_Rect ScreenRect(int out_w, int out_h, int w, int h, bool integer) {
    if (integer) {
        const double ratio = 3.0 * w / (4.0 * h);  // y factor per x factor for 4:3
        // Tries the widest factor first and takes the first pair that fits in height. For 320x200
        // in 960x720 the ratio is 1.2: sx = 3 asks for sy = 4, which is 800 lines and too tall; sx
        // = 2 gives sy = 2, so the picture is 640x400 at (160, 160). If not even sx = 1 fits, the
        // code falls through to the fractional sizes below.
        for (int sx = out_w / w; sx >= 1; --sx) {
            const int sy = std::max(1, int(std::lround(sx * ratio)));
            if (sy * h <= out_h) return {(out_w - sx * w) / 2, (out_h - sy * h) / 2, sx * w, sy * h};
        }
    }
    // Fills the width first and goes by the height if that is too tall: 1920x1080 would need 1440
    // lines, so the picture becomes 1440x1080 with 240 black pixels on each side.
    int dw = out_w, dh = out_w * 3 / 4;
    if (dh > out_h) {
        dh = out_h;
        dw = out_h * 4 / 3;
    }
    // Width and height are kept at 1 or more even for a tiny output, because Pointer divides by
    // them.
    return {(out_w - dw) / 2, (out_h - dh) / 2, std::max(1, dw), std::max(1, dh)};
}

// How dark the scan-line look makes every second line: the share of black
// blended over it, out of 255.
constexpr uint8_t kScanLineShade = 112;

// The emulated screen as the window shows it: one streaming texture of the
// mode's pixels, scaled into the 4:3 shape, the scan-line look on top.
class Picture {
public:
    Picture() = default;
    // A copy would own the same texture, and it would be destroyed twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // Has to run while the renderer still exists, since destroying a renderer frees its textures
    // too. SdlHost and DrawWindowPicture both arrange their clean-up for this.
    ~Picture() {
        if (texture_) SDL_DestroyTexture(texture_);
    }

    // Leaves the finished picture in the renderer without showing it; the caller presents it. The
    // same renderer must be passed each time, because the texture belongs to the one it was
    // created with.
    void Draw(SDL_Renderer* renderer, const platform::Frame& frame, bool integer_scale, bool crt) {
        // A change of display mode changes the frame's size and so needs a new texture. If
        // creating it failed, texture_ is null and the next call tries again.
        if (!texture_ || frame.width != texture_w_ || frame.height != texture_h_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                         frame.height);
            texture_w_ = frame.width;
            texture_h_ = frame.height;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Without a texture the output is left black, having been cleared already.
        if (!texture_) return;
        platform::FrameToRgb(frame, rgb_);
        // The last argument is the length of a row in bytes, four per pixel: 1280 for a frame 320
        // wide.
        SDL_UpdateTexture(texture_, nullptr, rgb_.data(), frame.width * 4);
        int out_w = 0, out_h = 0;
        // Asked anew for each picture, so a resize needs no bookkeeping. On high-density displays
        // this is larger than the window's size in window units.
        SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
        const SDL_Rect dst = ScreenRect(out_w, out_h, frame.width, frame.height, integer_scale);
        SDL_RenderCopy(renderer, texture_, nullptr, &dst);
        if (crt) ScanLines(renderer, dst);
    }

private:
    // Every second line of the picture as it stands scaled in the window.
    void ScanLines(SDL_Renderer* renderer, const SDL_Rect& dst) {
        lines_.clear();
        for (int y = dst.y + 1; y < dst.y + dst.h; y += 2) lines_.push_back(SDL_Rect{dst.x, y, dst.w, 1});
        if (lines_.empty()) return;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // Black blended at 112 of 255 leaves 143/255 of the light, so a value of 200 becomes about
        // 112.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, kScanLineShade);
        SDL_RenderFillRects(renderer, lines_.data(), int(lines_.size()));
        // The blend mode belongs to the renderer and would otherwise carry over to later fills.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    }

    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    std::vector<uint32_t> rgb_;
    std::vector<SDL_Rect> lines_;
};

// Names the mode for the window title. Text modes give "", which WindowTitle leaves out along with
// its separator.
const char* DisplayName(const platform::DisplayGeometry& g) {
    switch (g.kind) {
    case platform::DisplayKind::Cga320: return "CGA 320x200 4 colours";
    case platform::DisplayKind::Cga640: return "CGA 640x200 2 colours";
    case platform::DisplayKind::Tandy320: return "Tandy 320x200 16 colours";
    case platform::DisplayKind::Tecmar:
        return g.width > 320 ? "colour board 640x200 16 colours" : "colour board 320x200 16 colours";
    case platform::DisplayKind::Hercules: return "Hercules 720x348 monochrome";
    case platform::DisplayKind::Text: break;
    }
    return "";
}

// Owns the window, its renderer and at most one open controller or joystick. The constructor does
// not touch SDL, so that Open can report a failure; the destructor tests each handle and therefore
// copes with an Open that stopped halfway. SDL_Quit comes last, after everything made through SDL
// is gone.
class SdlHost : public platform::Host {
public:
    explicit SdlHost(const WindowOptions& options) : options_(options), start_(Clock::now()) {}

    ~SdlHost() override {
        CloseStick();
        picture_.reset();  // its texture goes before the renderer
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_up_) SDL_Quit();
    }

    // On failure it returns with SDL's message and leaves what was already made to the destructor.
    bool Open(std::string& error) {
        // SDL reads this hint when a texture is created, so it has to be set before the first
        // Draw. "nearest" keeps the edges of the emulated pixels sharp when they are enlarged.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // The click that brings the window to the front is also delivered as a mouse button event,
        // instead of being used up by the change of focus.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        sdl_up_ = true;
        // Without controllers the window still works; the stick is simply absent.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fullscreen_ = options_.fullscreen;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.scale * 320, options_.scale * 240, flags);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        return true;
    }

    uint64_t NowClocks() override {
        const uint64_t ns = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count());
        // Whole seconds and the remainder are converted separately, because ns * kPitHz would
        // overflow 64 bits after a little over four hours. For 1.5 seconds this gives 1193182 +
        // 596591 = 1789773 clocks.
        return ns / 1000000000 * kPitHz + ns % 1000000000 * kPitHz / 1000000000;
    }

    // Keeps only the address, so the video state must stay alive and in place while this host is
    // in use. CheckScreen may decline to draw because the last look was too recent; a later
    // Present or Idle then picks the change up.
    void Present(const platform::VideoState& video) override {
        video_ = &video;
        CheckScreen(Clock::now());
    }

    void Label(const std::string& text) override {
        label_ = text;
        UpdateTitle();
    }

    // Within 2 ms of the last reading this returns at once and the events wait in SDL's queue;
    // otherwise the queue is emptied completely.
    void Poll(InputQueue& input, platform::PollKind) override {
        const Clock::time_point now = Clock::now();
        if (now - last_pump_ < kPumpPeriod) return;
        last_pump_ = now;
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, input);
    }

    // May return well before until_clocks: after 100 ms at the latest, earlier while the screen is
    // busy or when an event arrives, so a caller that needs the full time has to call again. An
    // arriving event also clears last_pump_, which lets the next Poll read it without waiting out
    // the 2 ms.
    void Idle(uint64_t until_clocks) override {
        const Clock::time_point now = Clock::now();
        CheckScreen(now);
        // Read after CheckScreen, because drawing takes time that must come off the sleep.
        const uint64_t clocks = NowClocks();
        // This also keeps the unsigned subtraction below from wrapping around. With 1194 clocks to
        // go, slightly more than 1 ms, the rounding gives a sleep of 2 ms.
        if (until_clocks <= clocks) return;
        // Rounded up: waking before the tick would only spin until it comes.
        uint32_t ms = uint32_t(std::min<uint64_t>(((until_clocks - clocks) * 1000 + kPitHz - 1) / kPitHz, 100));
        if (now - last_change_ < kBusyScreen) ms = std::min(ms, kBusySleepMs);
        // Waits without taking the event off the queue; the next poll reads it.
        if (SDL_WaitEventTimeout(nullptr, int(ms))) last_pump_ = {};
    }

    // Short waits are added up and slept once they make a millisecond: a
    // sleep of a few microseconds would last fifty, and slow such loops down.
    void Delay(uint64_t clocks) override {
        const Clock::time_point now = Clock::now();
        // delay_until_ runs ahead of the clock by the waits not yet slept. 1193 clocks are just
        // under 1 ms and return at once; a second such call soon after brings the total to nearly
        // 2 ms and sleeps it off. Taking the later of the two times means that time spent
        // elsewhere uses up the debt but never builds up credit. The division is split as in
        // NowClocks to avoid overflow.
        delay_until_ = std::max(delay_until_, now) +
                       std::chrono::nanoseconds(clocks / kPitHz * 1000000000 + clocks % kPitHz * 1000000000 / kPitHz);
        if (delay_until_ - now >= std::chrono::milliseconds(1)) std::this_thread::sleep_until(delay_until_);
    }

private:
    // Draws when what the adapter shows changed since the last look.
    void CheckScreen(Clock::time_point now) {
        // Nothing can be drawn before the first Present. The time of the look is noted even if
        // nothing has changed, so comparing the screen is limited to the frame rate as well as
        // drawing it.
        if (!video_ || now - last_check_ < kFramePeriod) return;
        last_check_ = now;
        // Take stands first so that it runs even when a redraw is already due; the other way
        // round, && would skip it and shown_ would miss this look.
        if (!shown_.Take(*video_) && !redraw_) return;
        // A redraw asked for by the window, after a resize for instance, is not activity of the
        // program, so it does not put Idle into its short sleeps.
        if (!redraw_) last_change_ = now;
        redraw_ = false;
        UpdateTitle();
        Draw();
    }

    void Draw() {
        platform::RenderFrame(*video_, frame_, options_.phosphor);
        picture_->Draw(renderer_, frame_, options_.integer_scale, options_.crt);
        SDL_RenderPresent(renderer_);
    }

    // The title follows the display mode and the program's label.
    void UpdateTitle() {
        // A label set before the first Present stays in label_ and reaches the title when
        // CheckScreen calls this again.
        if (!video_) return;
        const std::string title = WindowTitle(options_.title, *video_, label_);
        // This runs for every picture drawn, so the window system is only troubled when the text
        // differs.
        if (title == shown_title_) return;
        shown_title_ = title;
        SDL_SetWindowTitle(window_, title.c_str());
    }

    // Must give the same rectangle that Picture::Draw uses, or the pointer would not match the
    // picture. It reads video_ and so needs a Present to have happened.
    SDL_Rect OutputRect() const {
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
        const platform::DisplayGeometry g = platform::GeometryOf(*video_);
        return ScreenRect(out_w, out_h, g.width, g.height, options_.integer_scale);
    }

    // Window coordinates to a screen pixel; hides the host's cursor over the
    // screen, where the program draws its own.
    void Pointer(int wx, int wy, InputQueue& input) {
        if (!video_) return;
        int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
        SDL_GetWindowSize(window_, &win_w, &win_h);
        SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
        // Mouse events come in window units, the picture is placed in output pixels. In a window
        // 960 units wide with 1920 output pixels, wx = 480 becomes ox = 960.
        const int ox = wx * out_w / std::max(1, win_w), oy = wy * out_h / std::max(1, win_h);
        const SDL_Rect r = OutputRect();
        const platform::DisplayGeometry g = platform::GeometryOf(*video_);
        const bool inside = ox >= r.x && ox < r.x + r.w && oy >= r.y && oy < r.y + r.h;
        // The host's cursor is switched only when the pointer crosses the edge of the picture, not
        // at each movement.
        if (inside != cursor_hidden_) {
            SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
            cursor_hidden_ = inside;
        }
        // Positions in the black borders are clamped to the nearest edge pixel. With a 320-pixel
        // mode shown 960 wide from r.x = 0, ox = 479 gives pixel 159.
        input.pointer_x = std::clamp(int(int64_t(ox - r.x) * g.width / r.w), 0, g.width - 1);
        input.pointer_y = std::clamp(int(int64_t(oy - r.y) * g.height / r.h), 0, g.height - 1);
    }

    void ToggleFullscreen() {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redraw_ = true;
    }

    void Key(const SDL_KeyboardEvent& k, InputQueue& input) {
        const bool down = k.type == SDL_KEYDOWN;
        const SDL_Scancode sc = k.keysym.scancode;
        // The host's own keys are not the program's.
        if (sc == SDL_SCANCODE_F11 || (sc == SDL_SCANCODE_RETURN && down && (k.keysym.mod & KMOD_ALT))) {
            // Key repeats are ignored here, since holding the key would otherwise flip the window
            // back and forth.
            if (down && !k.repeat) ToggleFullscreen();
            // Alt may be let go before Return, so the release cannot be recognised by its
            // modifier. This flag makes the next release of Return disappear, and the program
            // never sees a release without its press.
            if (sc == SDL_SCANCODE_RETURN) swallow_return_up_ = true;
            return;
        }
        if (sc == SDL_SCANCODE_RETURN && !down && swallow_return_up_) {
            swallow_return_up_ = false;
            return;
        }
        const PcKey pc = PcKeyOf(sc);
        if (!pc.scan) return;
        // A held key repeats as further presses, as the keyboard's typematic does.
        input.keys.push_back(KeyEvent{pc.scan, down, pc.extended});
        // Remembers the key under its scan code with bit 7 for the extended twin: left Ctrl is
        // 0x1D and right Ctrl 0x9D. The codes from PcKeyOf all lie below 0x80, so the bit is free.
        held_[pc.scan | (pc.extended ? 0x80 : 0)] = down;
    }

    // Keys held when the window loses the focus would otherwise stay down.
    void ReleaseHeldKeys(InputQueue& input) {
        // Takes the index apart again as Key built it: entry 0x9D becomes a release of scan 0x1D
        // with the extended flag. Clearing the entry first means that a second loss of focus sends
        // nothing more.
        for (int i = 0; i < 256; ++i) {
            if (!held_[i]) continue;
            held_[i] = false;
            input.keys.push_back(KeyEvent{uint8_t(i & 0x7F), false, (i & 0x80) != 0});
        }
    }

    // The first device to open is the one used, and others are ignored while it is open. At most
    // one of pad_ and stick_ is set. The argument is SDL's device index, good only for opening;
    // later events name the device by its instance id, which is why that is stored.
    void OpenStick(int device) {
        if (pad_ || stick_) return;
        if (SDL_IsGameController(device)) {
            pad_ = SDL_GameControllerOpen(device);
            if (pad_) stick_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
        } else {
            stick_ = SDL_JoystickOpen(device);
            if (stick_) stick_id_ = SDL_JoystickInstanceID(stick_);
        }
    }

    void CloseStick() {
        if (pad_) SDL_GameControllerClose(pad_);
        if (stick_) SDL_JoystickClose(stick_);
        pad_ = nullptr;
        stick_ = nullptr;
        stick_id_ = -1;
    }

    void StickChanged(InputQueue& input) {
        input.stick_x = stick_x_;
        input.stick_y = stick_y_;
        input.stick_buttons = stick_buttons_;
    }

    void StickButton(int button, bool down, InputQueue& input) {
        // Only buttons 0 and 1 are passed on, as bits 0 and 1: with button 0 held (1), pressing
        // button 1 gives 3, and releasing button 0 then leaves 2.
        if (button > 1) return;
        const uint8_t bit = uint8_t(1 << button);
        stick_buttons_ = uint8_t(down ? stick_buttons_ | bit : stick_buttons_ & ~bit);
        StickChanged(input);
    }

    // Device events carry an instance id that is compared with stick_id_, so a second controller
    // cannot disturb the one in use.
    void Translate(const SDL_Event& e, InputQueue& input) {
        switch (e.type) {
        case SDL_QUIT: input.quit = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: Key(e.key, input); break;
        case SDL_MOUSEMOTION: Pointer(e.motion.x, e.motion.y, input); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The left button is bit 0 and the right one bit 1, collected in buttons_ so that
            // releasing one leaves the other held. Other buttons are dropped.
            const uint8_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (!bit) break;
            buttons_ = uint8_t(e.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit);
            // The position is brought up to date before the button state, so a click counts at the
            // place where it happened.
            Pointer(e.button.x, e.button.y, input);
            input.buttons = buttons_;
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseHeldKeys(input);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw_ = true;
                // Lifts the frame limit, so the next Present or Idle redraws the window at once.
                last_check_ = {};
            }
            break;
        // On this event which is a device index, on the removal below it is an instance id.
        case SDL_JOYDEVICEADDED: OpenStick(e.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED:
            if (e.jdevice.which == stick_id_) {
                CloseStick();
                input.stick_unplugged = true;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != stick_id_) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_x_ = AxisPercent(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_y_ = AxisPercent(e.caxis.value);
            StickChanged(input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which == stick_id_) StickButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, input);
            break;
        case SDL_JOYAXISMOTION:
            // SDL reports a game controller's movements as joystick events too. Requiring stick_
            // keeps a device opened as a controller from being handled twice.
            if (!stick_ || e.jaxis.which != stick_id_) break;
            if (e.jaxis.axis == 0) stick_x_ = AxisPercent(e.jaxis.value);
            if (e.jaxis.axis == 1) stick_y_ = AxisPercent(e.jaxis.value);
            StickChanged(input);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (stick_ && e.jbutton.which == stick_id_) StickButton(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN, input);
            break;
        default: break;
        }
    }

    WindowOptions options_;
    Clock::time_point start_;
    bool sdl_up_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Wrapped in an optional so that the destructor can end it before the renderer; as a plain
    // member it would be destroyed only after the destructor's body.
    std::optional<Picture> picture_{std::in_place};
    bool fullscreen_ = false;
    std::string label_, shown_title_;

    // Not owned; null until the first Present, which is why the methods reached from events or
    // Label test it.
    const platform::VideoState* video_ = nullptr;
    platform::Frame frame_;
    ShownScreen shown_;
    // Starts true, so the first look at the screen draws even if shown_ reports no change.
    bool redraw_ = true;
    Clock::time_point last_check_{}, last_change_{}, last_pump_{}, delay_until_{};

    bool held_[256] = {};
    bool swallow_return_up_ = false;
    bool cursor_hidden_ = false;
    uint8_t buttons_ = 0;

    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* stick_ = nullptr;
    SDL_JoystickID stick_id_ = -1;
    int stick_x_ = 0, stick_y_ = 0;
    uint8_t stick_buttons_ = 0;
};

}  // namespace

// If Open fails, the half-opened host is destroyed on return and error holds SDL's reason.
std::unique_ptr<platform::Host> MakeWindowHost(const WindowOptions& options, std::string& error) {
    auto host = std::make_unique<SdlHost>(options);
    if (!host->Open(error)) return nullptr;
    return host;
}

std::string WindowTitle(const std::string& program, const platform::VideoState& video, const std::string& label) {
    // Long enough for any DOS path the program keeps; the rest of a longer label is left off.
    constexpr size_t kLabelMax = 80;
    std::string title = program;
    // Puts " - " between the parts that have text, for example "kalido - CGA 320x200 4 colours -
    // A.PIC". An empty part adds nothing, so in a text mode without a label the title is the
    // program's name alone.
    const auto add = [&title](const std::string& part) {
        if (part.empty()) return;
        if (!title.empty()) title += " - ";
        title += part;
    };
    add(DisplayName(platform::GeometryOf(video)));
    std::string shown;
    for (size_t i = 0; i < label.size() && i < kLabelMax; ++i) {
        // SDL takes titles as UTF-8, and label bytes above 0x7E may not form valid UTF-8, so
        // whatever is not printable ASCII becomes '?'. The unsigned type keeps such bytes from
        // comparing as negative numbers.
        const unsigned char c = uint8_t(label[i]);
        shown += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    add(shown);
    return title;
}

// Draws one frame as the window would show it at out_w x out_h into rgb, one 0xRRGGBB value per
// pixel, row by row. It returns false if SDL cannot make the surface or the renderer, and rgb is
// then left as it was.
bool DrawWindowPicture(const platform::Frame& frame, const WindowOptions& options, int out_w, int out_h,
                       std::vector<uint32_t>& rgb) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    bool ok = renderer != nullptr;
    if (ok) {
        {
            // The picture lives in a block of its own so that its texture is destroyed before the
            // renderer is.
            Picture picture;
            picture.Draw(renderer, frame, options.integer_scale, options.crt);
        }
        // SDL may queue drawing commands; presenting carries them out, so the surface holds the
        // picture before it is read.
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
        rgb.resize(size_t(out_w) * size_t(out_h));
        for (int y = 0; y < out_h; ++y) {
            // Rows are found through the surface's pitch, which is in bytes and may include
            // padding, while rgb is packed without gaps.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                size_t(y) * size_t(surface->pitch));
            // The top byte of this pixel format is unused and its content undefined, so it is
            // masked off to make values comparable.
            for (int x = 0; x < out_w; ++x) rgb[size_t(y) * size_t(out_w) + size_t(x)] = row[x] & 0xFFFFFF;
        }
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace host
