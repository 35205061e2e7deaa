#include "tests/soak/generator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace soak {

namespace {

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Rng::Rng(uint64_t seed) : state_(Mix(seed + 0x2545F4914F6CDD1Dull)) {}

uint64_t Rng::Next() {
    // splitmix64
    return Mix(state_ += 0x9E3779B97F4A7C15ull);
}

int Rng::Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }

int Rng::Weighted(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += std::max(w, 0);
    int r = Below(total);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        if (r < weights[i]) return int(i);
        r -= weights[i];
    }
    return 0;
}

char DeviceLetter(Device d) {
    switch (d) {
    case Device::Mouse: return 'm';
    case Device::Joystick: return 'j';
    case Device::ColourMouse: return 'k';
    }
    return 'm';
}

bool DeviceOf(char letter, Device& out) {
    for (Device d : AllDevices()) {
        if (DeviceLetter(d) == letter) {
            out = d;
            return true;
        }
    }
    return false;
}

const std::vector<Device>& AllDevices() {
    static const std::vector<Device> all = {Device::Mouse, Device::Joystick, Device::ColourMouse};
    return all;
}

namespace {

// Keys of the command table a chaos segment presses, by weight. Q is never
// among them (it ends the run), nor Esc, F9 and F10, whose effects the
// generator keeps track of and so presses only where it knows the state.
struct KeyWeight {
    const char* key;
    int weight;
};
const KeyWeight kChaosKeys[] = {
    {"a", 3}, {"b", 3}, {"c", 3}, {"d", 4}, {"e", 3}, {"f", 3}, {"g", 2}, {"h", 2}, {"j", 2},
    {"m", 3}, {"n", 2}, {"p", 2}, {"q", 3}, {"r", 3}, {"s", 3}, {"t", 3}, {"u", 4}, {"v", 3},
    {"w", 1}, {"x", 2}, {"y", 2}, {"z", 2}, {"A", 1}, {"B", 2}, {"C", 3}, {"D", 2}, {"E", 3},
    {"F", 2}, {"G", 2}, {"H", 2}, {"K", 2}, {"R", 3}, {"S", 1}, {"Z", 2}, {"+", 2}, {"-", 2},
    {"=", 1}, {"_", 1}, {",", 2}, {".", 2}, {"/", 2}, {"<", 2}, {">", 2}, {"[", 2}, {"]", 2},
    {"{", 2}, {"}", 2}, {"`", 1}, {"Tab", 2}, {"Space", 2}, {"Enter", 2}, {"Delete", 2},
    {"Backspace", 1}, {"F1", 2}, {"F2", 2}, {"F3", 2}, {"F4", 2}, {"F5", 2}, {"F6", 2},
    {"F7", 2}, {"F8", 2}, {"Up", 2}, {"Down", 2}, {"Left", 2}, {"Right", 2}, {"PgUp", 1},
    {"PgDn", 1}, {"Home", 1}, {"End", 1}, {"Insert", 1}, {"1", 1}, {"5", 1}, {"9", 1},
    {"k", 1}, {"i", 1}, {"l", 1}, {"o", 1}, {"Alt+D", 1}, {"Ctrl+A", 1}, {"Alt+X", 1},
    {"Shift+Up", 1}, {"Ctrl+Left", 1}, {"Shift+F1", 1}, {"Alt+F5", 1}, {"Ctrl+F8", 1},
};

// Names typed into the file and printer requesters: pictures and brushes
// that exist, new ones, and names no file should get.
const char* const kFileNames[] = {
    "PAINTCAN", "CAN",       "BIRD",     "PALM",     "TITLE",    "SOAK1",   "SOAK2",   "SOAK3",
    "X",        "A.B",       "LONGNAME9", "..",       "\\",       "*",       "?",       "PAINTCAN.LBM",
    "CON",      "NUL",       "A:X",      "LORES\\",  "C:\\",     "",        "12345678", "S.LBM",
};
const char* const kFolders[] = {"lores\\", "brushes\\", "printer\\", "", "nothere\\", "..\\",
                                "lores",   "\\",        "C:\\lores\\", "A:\\",   "B:"};
const char* const kDrives[] = {"", "C:", "A:", "B:", "D:", "c:", ":", "C:\\"};
const char* const kPrinters[] = {"DOT9", "DOT24", "INKJET", "COLOUR9", "NONE", "MY", ""};

struct Hold {
    const char* name;
    bool down = false;
};

class Gen {
public:
    Gen(const RunKey& key, const Layout& layout) : key_(key), l_(layout), rng_(key.seed) {}

    Plan Make() {
        Options();
        plan_.final_shot = "final.png";
        Raw("final " + plan_.final_shot);
        Raw("# kalido " + Join(plan_.program_args) + " soak, seed " + std::to_string(key_.seed));
        // The program starts with the bar and the panel up, painting.
        FullResync();
        while (events_ < key_.events) {
            switch (rng_.Weighted({8, 6, 3})) {
            case 0: Chaos(); break;
            case 1:
                Resync();
                Recipe();
                break;
            default: CheckSegment(); break;
            }
        }
        End();
        std::string text;
        for (const std::string& line : lines_) text += line + "\n";
        plan_.script = std::move(text);
        plan_.events = events_;
        return plan_;
    }

private:
    using Step = std::function<void()>;

    bool Mouse() const { return key_.device == Device::Mouse; }
    bool Stick() const { return key_.device == Device::Joystick; }
    bool Colour() const { return key_.device == Device::ColourMouse; }
    // Devices that put the pointer where the script says.
    bool Aims() const { return !Stick(); }

    // --- the run's options --------------------------------------------------------

    void Options() {
        plan_.program_args = {std::string("/") + l_.mode, std::string("/") + DeviceLetter(key_.device)};
        if (rng_.Percent(25)) plan_.program_args.push_back("/e");
        if (l_.mode == 'x' && rng_.Percent(30)) plan_.program_args.push_back("/u");
        if (rng_.Percent(40)) {
            plan_.program_args.push_back("/f");
            plan_.program_args.push_back("lores\\paintcan");
        }
        if (Stick() && rng_.Percent(30)) plan_.host_options.push_back("--keyjoy");
    }

    static std::string Join(const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& a : v) s += (s.empty() ? "" : " ") + a;
        return s;
    }

    // --- writing the script ------------------------------------------------------------

    void Raw(const std::string& line) { lines_.push_back(line); }
    void Cmd(const std::string& line, long events = 1) {
        lines_.push_back(line);
        events_ += events;
    }
    int Line() const { return int(lines_.size()); }

    static std::string N(int v) { return std::to_string(v); }

    int ClampX(int x) const { return std::clamp(x, 0, l_.width - 1); }
    int ClampY(int y) const { return std::clamp(y, 0, l_.height - 1); }

    static const char* ButtonName(int b) { return b == 2 ? "right" : b == 3 ? "both" : "left"; }

    // The colour mouse is read at the timer ticks and follows smoothly: each
    // change needs ticks to arrive.
    void Settle(int ticks) {
        if (Colour()) Cmd("wait " + N(ticks));
    }

    void Move(int x, int y) {
        x = ClampX(x);
        y = ClampY(y);
        Cmd("move " + N(x) + " " + N(y));
        px_ = x;
        py_ = y;
        Settle(6);
    }

    void Press(int button) {
        Cmd(std::string("press ") + ButtonName(button));
        pressed_at_bar_ = py_ < kBarH;
        Settle(2);
    }

    // A release where the File menu's Quit would take it ends the run: a
    // press that began on the bar lets go a little lower instead.
    void Release() {
        if (pressed_at_bar_ && l_.QuitEntry().Holds(px_, py_)) Move(px_, l_.QuitEntry().y + 20);
        Cmd("release");
        pressed_at_bar_ = false;
        Settle(2);
    }

    void Click(int x, int y, int button = 1) {
        x = ClampX(x);
        y = ClampY(y);
        if (Mouse()) {
            Cmd("click " + N(x) + " " + N(y) + (button == 1 ? "" : std::string(" ") + ButtonName(button)));
            px_ = x;
            py_ = y;
            return;
        }
        Move(x, y);
        Press(button);
        Release();
    }

    // Inside r by a whole column of the box on each side: on the wide
    // screens a number field's last column is its arrows'.
    void ClickIn(const Rect& r, int button = 1) {
        const int mx = std::max(1, l_.sx);
        Click(r.x + mx + rng_.Below(std::max(1, r.w - 2 * mx)), r.y + rng_.Below(std::max(1, r.h - 2)) + 1, button);
    }
    void ClickMid(const Rect& r, int button = 1) { Click(r.cx(), r.cy(), button); }

    void Drag(int x1, int y1, int x2, int y2, int moves, int button = 1) {
        x1 = ClampX(x1);
        y1 = ClampY(y1);
        x2 = ClampX(x2);
        y2 = ClampY(y2);
        const bool to_quit = y1 < kBarH && l_.QuitEntry().Holds(x2, y2);
        if (to_quit) y2 = l_.QuitEntry().y + 20;
        if (Mouse() && button == 1) {
            Cmd("drag " + N(x1) + " " + N(y1) + " " + N(x2) + " " + N(y2) + " " + N(moves));
            px_ = x2;
            py_ = y2;
            return;
        }
        Move(x1, y1);
        Press(button);
        for (int i = 1; i <= moves; ++i) Move(x1 + (x2 - x1) * i / (moves + 1), y1 + (y2 - y1) * i / (moves + 1));
        Move(x2, y2);
        Release();
    }

    // A point of the paint area, away from the edges.
    void PaintPoint(int& x, int& y) {
        const Rect a = l_.PaintArea(bar_, panel_);
        x = a.x + 2 + rng_.Below(std::max(1, a.w - 4));
        y = a.y + 2 + rng_.Below(std::max(1, a.h - 4));
        // Never on the magnifier's divider, nor 5 pixels left of it, where
        // a checkpoint comes from: there no window has the pointer, and the
        // keys typed wait unread until it moves into one. The generator
        // does not know whether the magnifier is on, nor always whether the
        // control panel is up, so it keeps away from both places anyway.
        const Rect up = l_.Divider(bar_, true), hidden = l_.Divider(bar_, false);
        const int lo = std::min(up.x, hidden.x) - 5 - kDividerMargin;
        const int hi = std::max(up.x + up.w, hidden.x + hidden.w) + kDividerMargin;
        if (x >= lo && x < hi) x = lo - 1;
    }
    static constexpr int kDividerMargin = 4;

    // The joystick: held over for a number of reads, buttons as given.
    void StickFor(int dx, int dy, int buttons, int polls) {
        Cmd("stick " + N(dx) + " " + N(dy) + " " + N(buttons));
        Cmd("idle " + N(polls));
    }
    void StickRest(int buttons = 0) { Cmd("stick 0 0 " + N(buttons)); }
    void StickWander(int buttons) {
        const int moves = rng_.Between(1, 4);
        for (int i = 0; i < moves; ++i) StickFor(rng_.Between(-100, 100), rng_.Between(-100, 100), buttons, rng_.Between(1, 12));
        StickRest(buttons);
        if (buttons) StickRest(0);
    }

    const char* Pick(std::initializer_list<const char*> among) {
        return among.begin()[rng_.Below(int(among.size()))];
    }

    // --- keys ------------------------------------------------------------------------

    void Key(const std::string& name) { Cmd("key " + name); }

    // The key that gives character c with Caps Lock as it stands.
    std::string CharKey(char c) const {
        if (caps_ && std::isalpha(static_cast<unsigned char>(c))) {
            return std::string(1, std::islower(static_cast<unsigned char>(c)) ? char(std::toupper(c)) : char(std::tolower(c)));
        }
        return std::string(1, c);
    }
    void Char(char c) { Key(CharKey(c)); }

    // A key of the command table, by its character; letters follow Caps Lock.
    void CommandKey(const std::string& k) {
        if (k.size() == 1) {
            Char(k[0]);
        } else {
            Key(k);
        }
    }

    void Type(const std::string& text) {
        std::string quoted;
        for (char c : text) {
            std::string k = CharKey(c);
            if (k == "\"" || k == "\\") quoted += '\\';
            quoted += k;
        }
        if (!quoted.empty()) Cmd("type \"" + quoted + "\"", long(text.size()));
    }

    void Toggle(const char* lock, bool& state) {
        Cmd(std::string("toggle ") + lock);
        state = !state;
    }

    // --- getting back to the paint loop ------------------------------------------------

    // Keys that bring the program back to its paint loop from wherever it
    // is: Delete cancels a requester and clears a text field, Esc ends the
    // field (or the text tool) and over the picture opens the menus from the
    // keyboard, where Enter then runs About, whose box the last Delete
    // closes. From a requester or a field the same keys end in the paint
    // loop too. Twice, from two places, in case the first place takes no keys.
    void Resync() {
        Raw("# resync");
        for (Hold& h : holds_) {
            if (h.down) Cmd(std::string("unhold ") + h.name);
            h.down = false;
        }
        if (Stick()) {
            StickRest();
        } else {
            Cmd("release");
            Settle(2);
        }
        if (caps_) Toggle("CapsLock", caps_);
        if (scroll_) Toggle("ScrollLock", scroll_);
        if (num_) Toggle("NumLock", num_);
        for (int pass = 0; pass < 2; ++pass) {
            if (Stick()) {
                Key(pass == 0 ? "PgDn" : "Home");
            } else {
                Move(l_.width * (pass == 0 ? 40 : 28) / 100, l_.height * (pass == 0 ? 55 : 72) / 100);
            }
            Key("Delete");
            Key("Esc");
            Key("Enter");
            Key("Delete");
        }
    }

    // The paint loop with the bar up, no side panel open and the
    // single-pixel pen drawing freehand in the Color mode (in the Cycle
    // modes even the pen shown at the pointer steps through the colours).
    void FullResync() {
        Resync();
        EndNoticeChain();
        // Esc opens the menus from the keyboard, showing the bar; Esc again
        // closes them and leaves the bar up.
        Key("Esc");
        Key("Esc");
        bar_ = true;
        Char('D');
        Key("F2");
        if (Aims()) {
            // The list panels' Done! buttons overlap here, and the palette
            // panels' Cancel and Done there; where no panel is open the
            // click paints a dot, which is before the checkpoint's shot.
            const Rect list = l_.ItemOn(l_.Side(FileRequester(), true), Rect{40, 82, 24, 11});
            ClickMid(list);
            if (l_.palette != PaletteKind::None) {
                ClickMid(l_.ItemOn(l_.Side(RegisterPalette(), true), Rect{34, 170, 20, 11}));
            }
            // Anything those clicks said is answered.
            Key("Delete");
        }
        SettleNotices();
    }

    // A flood fill with symmetry on that runs out of memory says so once for
    // each of its images, up to 48 (24 turns, mirrored), each after a short
    // fill: a notice up would swallow the keys the generator counts on (Esc
    // to show the bar, F10), so as many are answered. Settling, not chaos:
    // the keys are not counted as events.
    void EndNoticeChain() {
        for (int i = 0; i < kMostNotices; ++i) {
            Cmd("idle 50", 0);
            Cmd("key Delete", 0);
        }
    }
    static constexpr int kMostNotices = 48;

    // A long fill from the chaos reads and drops the keys typed while it
    // runs, and may end in a notice - with symmetry on, one notice for each
    // of its images: polls for each to end (an idle program makes them in a
    // few milliseconds), and each notice answered.
    void SettleNotices() {
        for (int i = 0; i < 4; ++i) {
            Cmd("idle 3000", 0);
            Key("Delete");
        }
    }

    // --- chaos -------------------------------------------------------------------------

    void Chaos() {
        Raw("# chaos");
        const long until = events_ + rng_.Between(8, 60);
        while (events_ < until) Stick() ? ChaosStickAction() : ChaosAction();
        // Nothing is left held down.
        if (Stick()) {
            StickRest();
        } else {
            Release();
        }
    }

    void ChaosKey() {
        std::vector<int> weights;
        for (const KeyWeight& k : kChaosKeys) weights.push_back(k.weight);
        std::string k = kChaosKeys[rng_.Weighted(weights)].key;
        // With Caps Lock or Shift, q is the Quit command's Q.
        if (k == "q" && (caps_ || HeldShift())) k = "w";
        if (Stick() && (k == "Space" || k == "Alt+D" || (k.size() == 1 && QuitsUnasked(k[0])))) k = "w";
        CommandKey(k);
    }

    // The joystick's wandering with a button held reaches File > Quit now
    // and then, and the quit question is answered No by these keys: the
    // run would end as the user asked, long before its end.
    static bool QuitsUnasked(char c) { return c == 'n' || c == 'N' || c == ' '; }

    bool HeldShift() const { return holds_[0].down; }

    void ChaosLock() {
        switch (rng_.Below(3)) {
        case 0: Toggle("CapsLock", caps_); break;
        case 1: Toggle("ScrollLock", scroll_); break;
        default: Toggle("NumLock", num_); break;
        }
    }

    void ChaosHold() {
        Hold& h = holds_[rng_.Below(3)];
        Cmd(std::string(h.down ? "unhold " : "hold ") + h.name);
        h.down = !h.down;
    }

    void ChaosText() {
        // No q: with Caps Lock or Shift it would be the Quit command's Q.
        static const char kChars[] = "abcdefghijklmnoprstuvwxyz0123456789 .,-+=[]{}/\\;:'\"<>?!@#$%^&*()ABCDEFGHIJKLMNOPRSTUVWXYZ";
        std::string s;
        const int n = rng_.Between(1, 12);
        for (int i = 0; i < n; ++i) {
            const char c = kChars[rng_.Below(int(sizeof kChars) - 1)];
            s += Stick() && QuitsUnasked(c) ? 'w' : c;
        }
        Type(s);
    }

    void ChaosAction() {
        const Rect paint = l_.PaintArea(bar_, panel_);
        int x = 0, y = 0;
        switch (rng_.Weighted({24, 12, 12, 4, 3, 3, 10, 7, 8, 5, 5, 3, 2, 1, 2, 2, 3})) {
        case 0: ChaosKey(); break;
        case 1:
            PaintPoint(x, y);
            Click(x, y, rng_.Percent(75) ? 1 : rng_.Percent(80) ? 2 : 3);
            break;
        case 2: {
            int x2 = 0, y2 = 0;
            PaintPoint(x, y);
            PaintPoint(x2, y2);
            Drag(x, y, x2, y2, rng_.Between(0, 12), rng_.Percent(80) ? 1 : 2);
            break;
        }
        case 3: {
            // Held still for a while: the airbrush sprays, long drawings run.
            PaintPoint(x, y);
            Move(x, y);
            Press(rng_.Percent(80) ? 1 : 2);
            Cmd("wait " + N(rng_.Between(1, 20)));
            if (rng_.Percent(50)) Move(x + rng_.Between(-20, 20), y + rng_.Between(-20, 20));
            Release();
            break;
        }
        case 4: {
            // Clicks one after another: a polygon's corners, a curve's stages.
            const int n = rng_.Between(2, 7);
            int x0 = 0, y0 = 0;
            PaintPoint(x0, y0);
            Click(x0, y0);
            for (int i = 1; i < n; ++i) {
                PaintPoint(x, y);
                Click(x, y);
            }
            Click(x0 + rng_.Between(-1, 1), y0 + rng_.Between(-1, 1), rng_.Percent(80) ? 1 : 2);
            break;
        }
        case 5: {
            // A drag, then a move with the button up, then a click: a curve.
            int x2 = 0, y2 = 0;
            PaintPoint(x, y);
            PaintPoint(x2, y2);
            Drag(x, y, x2, y2, rng_.Between(1, 6));
            PaintPoint(x, y);
            Move(x, y);
            Click(x, y);
            break;
        }
        case 6: ChaosPanelClick(); break;
        case 7: ChaosMenu(); break;
        case 8: {
            // Anywhere at all.
            x = rng_.Below(l_.width);
            y = rng_.Below(l_.height);
            if (rng_.Percent(60)) {
                Click(x, y, rng_.Percent(80) ? 1 : 2);
            } else {
                Drag(x, y, rng_.Below(l_.width), rng_.Below(l_.height), rng_.Between(0, 10), rng_.Percent(80) ? 1 : 2);
            }
            break;
        }
        case 9: ChaosBoxClick(SidePanels()); break;
        case 10: ChaosBoxClick(ModalBoxes()); break;
        case 11: ChaosText(); break;
        case 12: ChaosLock(); break;
        case 13: ChaosHold(); break;
        case 14: Cmd(rng_.Percent(50) ? "wait " + N(rng_.Between(1, 30)) : "idle " + N(rng_.Between(1, 40))); break;
        case 15: {
            // Over the magnified view's side of the screen.
            x = paint.x + paint.w / 2 + rng_.Below(std::max(1, paint.w / 2));
            y = paint.y + rng_.Below(paint.h);
            Drag(x, y, x + rng_.Between(-30, 30), y + rng_.Between(-30, 30), rng_.Between(0, 6));
            break;
        }
        default:
            // A key with a button held: painting while commands change things.
            PaintPoint(x, y);
            Move(x, y);
            Press(1);
            ChaosKey();
            PaintPoint(x, y);
            Move(x, y);
            Release();
            break;
        }
    }

    void ChaosStickAction() {
        switch (rng_.Weighted({30, 20, 10, 6, 6, 3, 2, 3, 1})) {
        case 0: ChaosKey(); break;
        case 1: StickWander(0); break;
        case 2: StickWander(rng_.Percent(80) ? 1 : rng_.Percent(70) ? 2 : 3); break;
        case 3: {
            // A click where the pointer stands.
            const int b = rng_.Percent(80) ? 1 : 2;
            StickFor(0, 0, b, rng_.Between(2, 10));
            StickRest();
            break;
        }
        case 4: Key(rng_.Percent(50) ? (rng_.Percent(50) ? "PgUp" : "PgDn") : (rng_.Percent(50) ? "Home" : "End")); break;
        case 5: ChaosText(); break;
        case 6: ChaosLock(); break;
        case 7: Cmd(rng_.Percent(50) ? "wait " + N(rng_.Between(1, 30)) : "idle " + N(rng_.Between(1, 40))); break;
        default:
            // The stick pulled out, late in the run: the pointer stays where it is.
            if (events_ > key_.events * 9 / 10 && !unplugged_ && rng_.Percent(30)) {
                Cmd("unplug");
                unplugged_ = true;
            } else {
                ChaosKey();
            }
            break;
        }
    }

    void ChaosPanelClick() {
        const int button = rng_.Percent(70) ? 1 : 2;
        switch (rng_.Weighted({10, 3, 2, 4})) {
        case 0: {
            const Rect c = l_.Cell(rng_.Below(kNumCells), bar_);
            // Upper left or lower right half: the hollow or the filled shape.
            if (rng_.Percent(50)) {
                Click(c.x + 2, c.y + 2, button);
            } else {
                Click(c.x + c.w - 2, c.y + c.h - 2, button);
            }
            break;
        }
        case 1: ClickIn(l_.Pens(bar_), button); break;
        case 2: ClickIn(l_.ColourDisplay(bar_), button); break;
        default: ClickIn(l_.Swatches(bar_), button); break;
        }
    }

    std::vector<const Panel*> SidePanels() const {
        std::vector<const Panel*> v = {&FileRequester(), &PrinterPanel()};
        if (l_.palette == PaletteKind::Registers) v.push_back(&RegisterPalette());
        if (l_.palette == PaletteKind::Cga) v.push_back(&CgaPalette());
        return v;
    }
    static std::vector<const Panel*> ModalBoxes() {
        return {&FillBox(), &SymmetryBox(), &GridBox(), &PageSetupBox(), &ConfirmBox(), &NoticeBox(), &AboutBox(), &MemoryBox()};
    }

    Rect BoxOn(const Panel& p) const {
        return p.box.y == 0 && p.box.x == 0 ? l_.Side(p, bar_) : l_.On(p.box);
    }

    // A click or a drag on an item of a box that may be open - or on
    // whatever lies there if it is not.
    void ChaosBoxClick(const std::vector<const Panel*>& boxes) {
        const Panel& p = *boxes[rng_.Below(int(boxes.size()))];
        const Rect box = BoxOn(p);
        const Item& it = p.items[rng_.Below(int(p.items.size()))];
        const Rect r = l_.ItemOn(box, it.at);
        if (rng_.Percent(70)) {
            ClickIn(r, rng_.Percent(85) ? 1 : 2);
        } else {
            Drag(r.x + rng_.Below(std::max(1, r.w)), r.cy(), r.x + rng_.Below(std::max(1, r.w)), r.cy() + rng_.Between(-8, 8),
                 rng_.Between(1, 8));
        }
        if (it.does == Does::Field && rng_.Percent(70)) {
            Type(FileName());
            if (rng_.Percent(80)) Key(rng_.Percent(50) ? "Enter" : "Esc");
        }
    }

    // A menu entry picked with the mouse: pressed on a title, slid along the
    // bar, down into the menu and let go over an entry (never File's Quit).
    void ChaosMenu() {
        int menu = rng_.Below(kNumMenus);
        const Rect t = l_.Title(menu);
        Move(t.cx(), t.cy());
        Press(1);
        if (rng_.Percent(30)) {
            menu = rng_.Below(kNumMenus);
            Move(l_.Title(menu).cx(), l_.Title(menu).cy());
        }
        int entry = rng_.Below(l_.MenuEntries(menu));
        if (menu == 0 && entry == 8) entry = rng_.Below(8);
        const Rect e = l_.Entry(menu, entry);
        Move(e.x + 4 + rng_.Below(std::max(1, e.w - 8)), e.cy());
        if (rng_.Percent(10)) Move(e.cx(), kBarH / 2);  // back onto the bar: no action
        Release();
    }

    std::string FileName() {
        switch (rng_.Weighted({10, 2, 2, 2})) {
        case 0: return kFileNames[rng_.Below(int(std::size(kFileNames)))];
        case 1: return kFolders[rng_.Below(int(std::size(kFolders)))];
        case 2: return kDrives[rng_.Below(int(std::size(kDrives)))];
        default: return kPrinters[rng_.Below(int(std::size(kPrinters)))];
        }
    }

    // --- recipes: the deep places, reached on purpose ---------------------------------

    void Recipe() {
        std::vector<std::pair<const char*, Step>> all;
        const auto add = [&](const char* name, int weight, Step s) {
            for (int i = 0; i < weight; ++i) all.emplace_back(name, s);
        };
        add("shapes", 6, [this] { Shapes(); });
        add("brush", 5, [this] { BrushWork(); });
        add("keyboard menu", 4, [this] { KeyboardMenu(); });
        add("colours", 3, [this] { Colours(); });
        add("undo", 2, [this] { UndoRedo(); });
        add("spare page", 2, [this] { SparePage(); });
        add("modes", 2, [this] { PaintModes(); });
        add("text", 3, [this] { TextTool(); });
        add("bar and panel", 2, [this] { BarAndPanel(); });
        add("fill type", 2, [this] { FillTypes(); });
        if (l_.palette != PaletteKind::None) add("palette", 3, [this] { PaletteWork(); });
        if (Aims()) {
            add("files", 6, [this] { Files(); });
            add("printer", 2, [this] { Printer(); });
            add("magnifier", 3, [this] { Magnifier(); });
            add("symmetry and grid", 3, [this] { SymmetryAndGrid(); });
            add("quit question", 1, [this] { QuitQuestion(); });
        }
        const auto& r = all[rng_.Below(int(all.size()))];
        Raw(std::string("# recipe: ") + r.first);
        r.second();
    }

    // A press and a drag in the paint area, by the device's means.
    void Stroke(int button = 1) {
        if (Stick()) {
            StickWander(button);
            return;
        }
        int x = 0, y = 0, x2 = 0, y2 = 0;
        PaintPoint(x, y);
        PaintPoint(x2, y2);
        Drag(x, y, x2, y2, rng_.Between(1, 8), button);
    }
    void Tap(int button = 1) {
        if (Stick()) {
            StickFor(rng_.Between(-30, 30), rng_.Between(-30, 30), 0, rng_.Between(1, 6));
            StickFor(0, 0, button, 2);
            StickRest();
            return;
        }
        int x = 0, y = 0;
        PaintPoint(x, y);
        Click(x, y, button);
    }
    void Hover() {
        if (Stick()) {
            StickFor(rng_.Between(-50, 50), rng_.Between(-50, 50), 0, rng_.Between(1, 8));
            StickRest();
            return;
        }
        int x = 0, y = 0;
        PaintPoint(x, y);
        Move(x, y);
    }

    void Shapes() {
        const int kind = rng_.Below(9);
        const int button = rng_.Percent(75) ? 1 : 2;
        switch (kind) {
        case 0:
            Char(rng_.Percent(50) ? 'v' : 's');
            Stroke(button);
            break;
        case 1:
            // The curve: the chord, then a bend and a click.
            Char('q');
            Stroke(button);
            Hover();
            Tap(button);
            break;
        case 2:
        case 3:
            Char(kind == 2 ? (rng_.Percent(50) ? 'r' : 'R') : (rng_.Percent(50) ? 'c' : 'C'));
            Stroke(button);
            break;
        case 4:
            // The rotatable oval: its box, then a turn, then a click.
            Char(rng_.Percent(50) ? 'e' : 'E');
            Stroke(button);
            Hover();
            Tap(button);
            break;
        case 5: {
            // A polygon from the panel, corner by corner, closed where it began.
            if (Aims() && panel_) {
                const Rect c = l_.Cell(cell::Polygon, bar_);
                Click(rng_.Percent(50) ? c.x + 2 : c.x + c.w - 2, rng_.Percent(50) ? c.y + 2 : c.y + c.h - 2);
                int x0 = 0, y0 = 0, x = 0, y = 0;
                PaintPoint(x0, y0);
                Click(x0, y0, button);
                for (int i = rng_.Between(2, 8); i > 0; --i) {
                    PaintPoint(x, y);
                    if (rng_.Percent(30)) {
                        Drag(px_, py_, x, y, 3, button);
                    } else {
                        Click(x, y, button);
                    }
                }
                Click(x0, y0, button);
            } else {
                for (int i = 0; i < 4; ++i) Tap(button);
            }
            break;
        }
        case 6:
            Char('f');
            Tap(button);
            break;
        case 7:
            Char('a');
            if (Stick()) {
                StickFor(0, 0, button, rng_.Between(5, 40));
                StickWander(button);
            } else {
                int x = 0, y = 0;
                PaintPoint(x, y);
                Move(x, y);
                Press(button);
                Cmd("wait " + N(rng_.Between(2, 30)));
                Release();
            }
            if (rng_.Percent(50)) Char(rng_.Percent(50) ? '+' : '-');
            break;
        default:
            // A pen of the panel, a size, then a line with it.
            for (int i = rng_.Between(1, 4); i > 0; --i) Char(rng_.Percent(50) ? '+' : (rng_.Percent(50) ? 'H' : 'h'));
            Char('v');
            Stroke(button);
            break;
        }
    }

    void BrushWork() {
        // Pick up (the right button cuts the box out), then stamp and turn.
        Char('b');
        Stroke(rng_.Percent(70) ? 1 : 2);
        for (int i = rng_.Between(1, 6); i > 0; --i) {
            switch (rng_.Below(12)) {
            case 0: Char('x'); break;
            case 1: Char('y'); break;
            case 2: Char('z'); break;
            case 3: Char('h'); break;
            case 4: Char('H'); break;
            case 5: Char(rng_.Percent(50) ? '+' : '-'); break;
            case 6: Char('B'); break;
            case 7:
                // Stretch, rotate, shear and bend take a drag.
                Char('Z');
                Stroke();
                break;
            case 8:
                BrushMenuEntry(rng_.Between(6, 9));
                Stroke();
                Tap();
                break;
            case 9: BrushMenuEntry(rng_.Below(10)); break;
            case 10: Key("F5"); break;
            default: Tap(rng_.Percent(80) ? 1 : 2); break;
            }
        }
        Stroke();
        if (rng_.Percent(50)) Key(rng_.Percent(50) ? "F1" : "F3");
    }

    // An entry of a menu by the keyboard: Esc, across, down, Enter.
    void MenuByKeys(int menu, int entry) {
        Key("Esc");
        for (int i = 0; i < menu; ++i) Key("Right");
        for (int i = 0; i < entry; ++i) Key("Down");
        Key("Enter");
    }
    void BrushMenuEntry(int entry) { MenuByKeys(3, entry); }

    void KeyboardMenu() {
        // A wander through the menus by the keyboard, then an entry run or
        // the menus closed; what opens is answered.
        Key("Esc");
        int menu = 0, entry = 0;
        for (int i = rng_.Between(0, 10); i > 0; --i) {
            switch (rng_.Below(4)) {
            case 0:
                if (menu > 0) {
                    --menu;
                    entry = 0;
                }
                Key("Left");
                break;
            case 1:
                if (menu < kNumMenus - 1) {
                    ++menu;
                    entry = 0;
                }
                Key("Right");
                break;
            case 2:
                if (entry > 0) --entry;
                Key("Up");
                break;
            default:
                if (entry < l_.MenuEntries(menu) - 1) ++entry;
                Key("Down");
                break;
            }
        }
        if ((menu == 0 && entry == 8) || rng_.Percent(20)) {
            Key("Esc");
            return;
        }
        Key("Enter");
        AnswerAnything();
    }

    // Whatever may have opened: a box of its own answered by a key, a
    // confirmation taken or left.
    void AnswerAnything() {
        if (rng_.Percent(50)) {
            if (Aims() && rng_.Percent(50)) {
                const std::vector<const Panel*> boxes = ModalBoxes();
                const Panel& p = *boxes[rng_.Below(int(boxes.size()))];
                const Item& it = p.items[rng_.Below(int(p.items.size()))];
                if (it.does != Does::Field) ClickIn(l_.ItemOn(l_.On(p.box), it.at));
            } else {
                CommandKey(rng_.Percent(50) ? "y" : "Enter");
            }
        }
        Key("Delete");
    }

    void Colours() {
        for (int i = rng_.Between(2, 8); i > 0; --i) {
            switch (rng_.Below(8)) {
            case 0: Char(rng_.Percent(50) ? '[' : ']'); break;
            case 1: Char(rng_.Percent(50) ? '{' : '}'); break;
            case 2:
                Char(',');
                Tap(rng_.Percent(70) ? 1 : 2);
                break;
            case 3: MenuByKeys(4, rng_.Percent(50) ? 3 : 4); break;
            case 4: MenuByKeys(4, rng_.Percent(50) ? 6 : 7); break;
            case 5: Key("F7"); break;
            case 6:
                if (l_.cycling) {
                    Key("Tab");
                    Cmd("wait " + N(rng_.Between(2, 40)));
                } else if (Aims() && panel_) {
                    ClickIn(l_.Swatches(bar_), rng_.Percent(70) ? 1 : 2);
                }
                break;
            default: Stroke(rng_.Percent(70) ? 1 : 2); break;
            }
        }
    }

    void UndoRedo() {
        Stroke();
        Char('u');
        if (rng_.Percent(50)) Char('u');
        if (rng_.Percent(40)) {
            Char('K');
            Char('u');
        }
        Stroke(2);
        Char('u');
    }

    void SparePage() {
        Stroke();
        switch (rng_.Below(4)) {
        case 0: Char('j'); break;
        case 1: MenuByKeys(1, 0); break;
        case 2: MenuByKeys(1, 1); break;
        default:
            MenuByKeys(1, 2);
            // Delete this page? Yes or No.
            Char(rng_.Percent(50) ? 'y' : 'n');
            Key("Delete");
            break;
        }
        Stroke();
        Char('j');
    }

    void PaintModes() {
        for (int i = rng_.Between(1, 3); i > 0; --i) {
            if (rng_.Percent(60)) {
                Key("F" + N(rng_.Between(1, 5)));
            } else {
                MenuByKeys(2, rng_.Below(5));
            }
            Stroke(rng_.Percent(70) ? 1 : 2);
        }
    }

    void TextTool() {
        Char('t');
        Tap();
        static const char* const kTexts[] = {"Hello", "kalido 1.0", "SUNSET", "a b c", "x", "The quick brown fox jumps over"};
        for (int i = rng_.Between(1, 4); i > 0; --i) {
            Type(kTexts[rng_.Below(int(std::size(kTexts)))]);
            switch (rng_.Below(5)) {
            case 0: Key("Backspace"); break;
            case 1: Key("Enter"); break;
            case 2: Key("Tab"); break;
            case 3: Tap(); break;
            default: break;
            }
        }
        if (rng_.Percent(50)) Key("Esc");
    }

    void ToggleBar() {
        Key("F9");
        bar_ = !bar_;
    }
    void TogglePanel() {
        Key("F10");
        panel_ = !panel_;
    }

    // A notice up would swallow a toggle's key and leave the generator
    // wrong about the bar or the panel: both start from a full resync, and
    // the stroke between the toggles is freehand, whose notices are none.
    void BarAndPanel() {
        FullResync();
        const bool bar = rng_.Percent(50);
        bar ? ToggleBar() : TogglePanel();
        Char('D');
        Stroke();
        SettleNotices();
        if (rng_.Percent(60)) rng_.Percent(50) ? ToggleBar() : TogglePanel();
    }

    void FillTypes() {
        Char('F');
        if (Aims()) {
            const Rect box = l_.On(FillBox().box);
            for (int i = rng_.Between(1, 4); i > 0; --i) {
                const Item& it = FillBox().items[rng_.Below(6)];
                const Rect r = l_.ItemOn(box, it.at);
                if (std::string(it.name) == "dither") {
                    Drag(r.x + 2, r.cy(), r.x + rng_.Below(r.w), r.cy(), rng_.Between(1, 6));
                } else {
                    ClickIn(r);
                }
            }
            ClickMid(l_.ItemOn(box, FillBox().items[rng_.Percent(70) ? 6 : 7].at));
        } else {
            Key(rng_.Percent(50) ? "Enter" : "Delete");
        }
        // A filled shape or a flood fill with what was chosen.
        Char(rng_.Percent(50) ? 'f' : (rng_.Percent(50) ? 'R' : 'C'));
        Stroke();
        Tap();
    }

    void PaletteWork() {
        Char('p');
        if (Aims()) {
            const Panel& p = l_.palette == PaletteKind::Cga ? CgaPalette() : RegisterPalette();
            const Rect box = l_.Side(p, bar_);
            for (int i = rng_.Between(2, 10); i > 0; --i) {
                const Item& it = p.items[rng_.Below(int(p.items.size()))];
                if (it.does == Does::Close) continue;
                const Rect r = l_.ItemOn(box, it.at);
                if (rng_.Percent(40)) {
                    // The sliders and the column of colours are dragged.
                    Drag(r.x + rng_.Below(r.w), r.y + rng_.Below(r.h), r.x + rng_.Below(r.w), r.y + rng_.Below(r.h),
                         rng_.Between(1, 8));
                } else {
                    ClickIn(r, rng_.Percent(85) ? 1 : 2);
                }
                if (l_.cycling && rng_.Percent(20)) {
                    Key("Tab");
                    Cmd("wait " + N(rng_.Between(1, 20)));
                }
            }
            for (const Item& it : p.items) {
                if (it.does == Does::Close && rng_.Percent(60)) {
                    ClickMid(l_.ItemOn(box, it.at));
                    break;
                }
            }
        } else {
            for (int i = rng_.Between(0, 3); i > 0; --i) Key(l_.cycling ? "Tab" : "Enter");
        }
        Stroke();
    }

    // The file requester: a kind, a name typed, then Load, Save or Del, and
    // the questions that follow answered.
    void Files() {
        const Panel& p = FileRequester();
        if (rng_.Percent(50)) {
            Key("F6");
        } else {
            const int entry = rng_.Percent(50) ? 1 : 2;
            const Rect t = l_.Title(0), e = l_.Entry(0, entry);
            Move(t.cx(), t.cy());
            Press(1);
            Move(e.cx(), e.cy());
            Release();
        }
        const Rect box = l_.Side(p, bar_);
        const auto item = [&](const char* name) {
            for (const Item& it : p.items) {
                if (std::string(it.name) == name) return l_.ItemOn(box, it.at);
            }
            return Rect{};
        };
        for (int i = rng_.Between(1, 6); i > 0; --i) {
            switch (rng_.Below(7)) {
            case 0: ClickIn(item(rng_.Percent(60) ? "Pict" : "Brush")); break;
            case 1:
            case 2:
                ClickIn(item("name"));
                if (rng_.Percent(70)) Key("Delete");
                Type(kFileNames[rng_.Below(int(std::size(kFileNames)))]);
                Key("Enter");
                break;
            case 3:
                ClickIn(item(rng_.Percent(50) ? "folder" : "drive"));
                if (rng_.Percent(70)) Key("Delete");
                Type(rng_.Percent(60) ? kFolders[rng_.Below(int(std::size(kFolders)))] : kDrives[rng_.Below(int(std::size(kDrives)))]);
                Key(rng_.Percent(80) ? "Enter" : "Esc");
                break;
            case 4: ClickIn(item("list")); break;
            case 5:
                if (rng_.Percent(50)) {
                    ClickIn(item(rng_.Percent(50) ? "scroll up" : "scroll down"));
                } else {
                    // Held on an arrow, the list scrolls on.
                    const Rect r = item(rng_.Percent(50) ? "scroll up" : "scroll down");
                    Move(r.cx(), r.cy());
                    Press(1);
                    Cmd("wait " + N(rng_.Between(1, 10)));
                    Release();
                }
                break;
            default: Stroke(); break;
            }
        }
        const char* action = Pick({"Load", "Save", "Save", "Del"});
        ClickMid(item(action));
        // Over-write, load anyway, delete: yes or no; then what it says.
        switch (rng_.Below(3)) {
        case 0: Char('y'); break;
        case 1: ClickMid(l_.ItemOn(l_.On(ConfirmBox().box), ConfirmBox().items[rng_.Below(2)].at)); break;
        default: Key("Delete"); break;
        }
        Key("Delete");
        if (rng_.Percent(60)) ClickMid(item("Done!"));
        Stroke();
    }

    void Printer() {
        const int what = rng_.Below(3);
        if (what == 0) {
            // Choose a printer from the panel.
            const Rect t = l_.Title(0), e = l_.Entry(0, 4);
            Move(t.cx(), t.cy());
            Press(1);
            Move(e.cx(), e.cy());
            Release();
            const Rect box = l_.Side(PrinterPanel(), bar_);
            const auto item = [&](int i) { return l_.ItemOn(box, PrinterPanel().items[i].at); };
            for (int i = rng_.Between(1, 4); i > 0; --i) {
                switch (rng_.Below(4)) {
                case 0: ClickIn(item(5)); break;
                case 1: ClickIn(item(rng_.Percent(50) ? 6 : 7)); break;
                case 2:
                    ClickIn(item(2));
                    Key("Delete");
                    Type(kPrinters[rng_.Below(int(std::size(kPrinters)))]);
                    Key("Enter");
                    break;
                default: ClickIn(item(rng_.Percent(50) ? 0 : 1)); Key("Delete"); Type(FileName()); Key("Enter"); break;
                }
            }
            ClickMid(item(3));
            Key("Delete");
            if (rng_.Percent(70)) ClickMid(item(4));
        } else if (what == 1) {
            MenuByKeys(0, 5);
            const Rect box = l_.On(PageSetupBox().box);
            for (int i = rng_.Between(1, 5); i > 0; --i) ClickIn(l_.ItemOn(box, PageSetupBox().items[rng_.Below(4)].at));
            ClickMid(l_.ItemOn(box, PageSetupBox().items[rng_.Percent(70) ? 4 : 5].at));
        } else {
            // A print of the whole picture; space may stop it early.
            MenuByKeys(0, 6);
            if (rng_.Percent(30)) {
                Cmd("idle " + N(rng_.Between(5, 200)));
                Key("Space");
            }
            Key("Delete");
        }
    }

    void Magnifier() {
        Hover();
        Char('m');
        for (int i = rng_.Between(2, 8); i > 0; --i) {
            switch (rng_.Below(7)) {
            case 0: Char(rng_.Percent(50) ? '<' : '>'); break;
            case 1: Char('n'); break;
            case 2: Key(Pick({"Up", "Down", "Left", "Right"})); break;
            case 3: {
                // Painting in the magnified view, on the right.
                const Rect a = l_.PaintArea(bar_, panel_);
                const int x = a.x + a.w * 3 / 4 + rng_.Between(-20, 20), y = a.y + rng_.Below(a.h);
                Drag(x, y, x + rng_.Between(-15, 15), y + rng_.Between(-15, 15), rng_.Between(1, 5));
                break;
            }
            case 4:
                if (panel_) {
                    ClickMid(l_.Cell(cell::Zoom, bar_), rng_.Percent(50) ? 1 : 2);
                } else {
                    Char('>');
                }
                break;
            case 5: Stroke(); break;
            default: Hover(); break;
            }
        }
        if (rng_.Percent(70)) Char('m');
    }

    void SymmetryAndGrid() {
        FullResync();
        if (!panel_) {
            Key("F10");
            panel_ = true;
        }
        const bool sym = rng_.Percent(50);
        const Panel& p = sym ? SymmetryBox() : GridBox();
        ClickMid(l_.Cell(sym ? cell::Symmetry : cell::Grid, bar_), 2);
        const Rect box = l_.On(p.box);
        for (int i = rng_.Between(1, 5); i > 0; --i) {
            const Item& it = p.items[rng_.Below(int(p.items.size()) - 2)];
            ClickIn(l_.ItemOn(box, it.at));
            if (it.does == Does::Field) {
                if (rng_.Percent(60)) Key("Delete");
                Type(N(rng_.Between(0, 40)));
                Key("Enter");
            }
        }
        ClickMid(l_.ItemOn(box, p.items[p.items.size() - (rng_.Percent(70) ? 2 : 1)].at));
        Char(sym ? '/' : (rng_.Percent(50) ? 'g' : 'G'));
        Char(rng_.Percent(50) ? 'd' : 'v');
        Stroke();
        if (rng_.Percent(60)) Char(sym ? '/' : 'g');
    }

    // Q with changes unsaved asks first; Cancel goes back to painting and
    // Yes opens the file requester. No would end the run.
    void QuitQuestion() {
        // A long fill still running would take the quit box's answer for
        // its notice, and the question would come up later in the chaos.
        SettleNotices();
        Char('D');
        Stroke();
        if (rng_.Percent(70)) {
            Char('Q');
        } else {
            Cmd("quit");
        }
        const Rect box = l_.On(QuitBox().box);
        switch (rng_.Below(4)) {
        case 0: Key("Delete"); break;
        case 1: Char('c'); break;
        case 2: ClickMid(l_.ItemOn(box, QuitBox().items[0].at)); break;
        default: ClickMid(l_.ItemOn(box, QuitBox().items[2].at)); break;
        }
    }

    // --- checkpoints ---------------------------------------------------------------------

    struct Episode {
        const char* what;
        Step run;
        Step before;  // what must happen before the first shot
    };

    void CheckSegment() {
        FullResync();
        std::vector<Episode> all;
        const auto add = [&](const char* what, int weight, Step s, Step before = nullptr) {
            for (int i = 0; i < weight; ++i) all.push_back({what, s, before});
        };
        add("fill type", 3, [this] { ModalEpisode(FillBox(), [this] { Char('F'); }); });
        add("memory report", 1, [this] { ModalEpisode(MemoryBox(), [this] { Char('A'); }); });
        add("about", 1, [this] { ModalEpisode(AboutBox(), [this] { MenuByKeys(0, 0); }); });
        add("printing options", 2, [this] { ModalEpisode(PageSetupBox(), [this] { MenuByKeys(0, 5); }); });
        // Without a spare page the program says so in a notice instead of
        // asking; two swaps make sure there is one and show the same picture.
        add("delete page question", 2, [this] { ModalEpisode(ConfirmBox(), [this] { MenuByKeys(1, 2); }); },
            [this] {
                Char('j');
                Char('j');
            });
        add("menus by keys", 2, [this] { KeyMenuEpisode(); });
        if (Aims()) {
            add("quit question", 2, [this] { QuitEpisode(); }, [this] { Stroke(); });
        }
        if (Mouse()) {
            add("menus", 3, [this] { MenuEpisode(); });
            add("symmetry", 2, [this] {
                if (panel_) ModalEpisode(SymmetryBox(), [this] { ClickMid(l_.Cell(cell::Symmetry, bar_), 2); });
            });
            add("gridding", 2, [this] {
                if (panel_) ModalEpisode(GridBox(), [this] { ClickMid(l_.Cell(cell::Grid, bar_), 2); });
            });
            add("file requester", 4, [this] { SideEpisode(FileRequester(), [this] { Key("F6"); }); });
            add("printer panel", 2, [this] {
                SideEpisode(PrinterPanel(), [this] {
                    const Rect t = l_.Title(0), e = l_.Entry(0, 4);
                    Move(t.cx(), t.cy());
                    Press(1);
                    Move(e.cx(), e.cy());
                    Release();
                });
            });
            if (l_.palette == PaletteKind::Registers) {
                add("palette editor", 3, [this] { SideEpisode(RegisterPalette(), [this] { Char('p'); }); });
            }
            if (l_.palette == PaletteKind::Cga) {
                add("CGA palette", 3, [this] { SideEpisode(CgaPalette(), [this] { Char('p'); }); });
            }
        }
        const Episode& e = all[rng_.Below(int(all.size()))];
        if (e.before) e.before();
        Checked(e.what, e.run);
    }

    // Shots before and after, with the pointer where it was; the pair must match.
    void Checked(const char* what, const Step& episode) {
        int x = 0, y = 0;
        if (Aims()) {
            PaintPoint(x, y);
            // From the same side before and after, with a pause that lets
            // the program see the way it came.
            if (Mouse()) {
                Move(x + 5, y);
                Cmd("idle 2", 0);
            }
            Move(x, y);
        }
        Cmd(Colour() ? "wait 20" : "idle 2", 0);
        const std::string n = N(++checks_);
        Checkpoint c;
        c.settle = "cp" + n + "s.png";
        Raw("shot " + c.settle);
        Key("Delete");
        Cmd("idle 200", 0);
        c.before = "cp" + n + "a.png";
        c.after = "cp" + n + "b.png";
        c.what = what;
        Raw("# check " + n + ": " + what);
        Raw("shot " + c.before);
        episode();
        // The colour mouse comes to rest near, not always at, a point: its
        // episodes leave the pointer alone.
        if (Mouse()) {
            Move(x + 5, y);
            Cmd("idle 2", 0);
            Move(x, y);
        }
        Cmd(Colour() ? "wait 4" : "idle 2", 0);
        Raw("shot " + c.after);
        c.line = Line();
        plan_.checks.push_back(c);
    }

    // Keys that close a modal box, and what each means.
    void CloseByKey(bool may_discard) {
        static const char* const kCancel[] = {"Delete", "c", "C"};
        static const char* const kOther[] = {"Enter", "y", "n", "Space", "Alt+D"};
        if (!may_discard || rng_.Percent(50)) {
            CommandKey(kCancel[rng_.Below(3)]);
        } else {
            CommandKey(kOther[rng_.Below(5)]);
        }
    }

    // A modal box opened, its items tried (with the mouse), closed without
    // an Accept that changes the picture - nor, for symmetry and the grid,
    // the pen's images and place at the pointer.
    void ModalEpisode(const Panel& p, const Step& open) {
        open();
        const bool notice = p.items.size() == 1;
        const bool shapes_feedback = &p == &SymmetryBox() || &p == &GridBox();
        const bool picture_question = &p == &ConfirmBox();
        if (Mouse() && !notice && !picture_question) {
            const Rect box = l_.On(p.box);
            for (int i = rng_.Between(0, 5); i > 0; --i) {
                const Item& it = p.items[rng_.Below(int(p.items.size()))];
                if (it.does != Does::Nothing && it.does != Does::Field) continue;
                const Rect r = l_.ItemOn(box, it.at);
                if (std::string(it.name) == "dither") {
                    Drag(r.x + 2, r.cy(), r.x + rng_.Below(r.w), r.cy(), rng_.Between(1, 6));
                } else {
                    ClickIn(r);
                }
                if (it.does == Does::Field) {
                    if (rng_.Percent(50)) Key("Delete");
                    Type(N(rng_.Between(0, 99)));
                    Key(rng_.Percent(80) ? "Enter" : "Esc");
                }
            }
        }
        if (Mouse() && rng_.Percent(50)) {
            // Its Cancel, or for a notice its OK, or an Accept that only
            // changes settings.
            const Rect box = l_.On(p.box);
            for (const Item& it : p.items) {
                const bool fine = it.does == Does::Cancel || (notice && it.does == Does::Accept) ||
                                  (!picture_question && !shapes_feedback && it.does == Does::Accept &&
                                   rng_.Percent(40));
                if (fine) {
                    ClickMid(l_.ItemOn(box, it.at));
                    return;
                }
            }
        }
        // Any key that closes it, but no Yes to deleting the page.
        if (picture_question) {
            CommandKey(Pick({"Delete", "c", "n", "Space", "Alt+D"}));
        } else {
            // The settings requesters take a discard key as an Accept.
            CloseByKey(!shapes_feedback);
        }
    }

    // Changes first, so that Q asks; the stroke is before the first shot.
    void QuitEpisode() {
        if (rng_.Percent(70)) {
            Char('Q');
        } else {
            Cmd("quit");
        }
        if (Mouse() && rng_.Percent(50)) {
            ClickMid(l_.ItemOn(l_.On(QuitBox().box), QuitBox().items[0].at));
        } else {
            CloseByKey(false);
        }
    }

    // A menu opened with the mouse, slid through, let go on the bar.
    void MenuEpisode() {
        int menu = rng_.Below(kNumMenus);
        Move(l_.Title(menu).cx(), 5);
        Press(1);
        for (int i = rng_.Between(1, 6); i > 0; --i) {
            if (rng_.Percent(40)) {
                menu = rng_.Below(kNumMenus);
                Move(l_.Title(menu).cx(), 5);
            } else {
                const Rect e = l_.Entry(menu, rng_.Below(l_.MenuEntries(menu)));
                Move(e.x + 3 + rng_.Below(std::max(1, e.w - 6)), e.cy());
            }
        }
        Move(l_.Title(menu).cx(), 5);
        Release();
    }

    void KeyMenuEpisode() {
        Key("Esc");
        for (int i = rng_.Between(1, 12); i > 0; --i) Key(Pick({"Left", "Right", "Up", "Down"}));
        Key("Esc");
    }

    // A side panel opened, played with (nothing loaded, saved or deleted),
    // and closed by its own button or the key that opened it.
    //
    // Opening it, a new folder in its fields or the other kind of file lists
    // the files, and a listing may fail with a notice: a Delete after each
    // action closes the notice and does nothing where there is none.
    void SideEpisode(const Panel& p, const Step& open) {
        open();
        Key("Delete");
        const Rect box = l_.Side(p, bar_);
        for (int i = rng_.Between(1, 8); i > 0; --i) {
            const Item& it = p.items[rng_.Below(int(p.items.size()))];
            if (it.does == Does::Close || it.does == Does::Acts) continue;
            const Rect r = l_.ItemOn(box, it.at);
            if (it.does == Does::Field) {
                ClickIn(r);
                if (rng_.Percent(60)) Key("Delete");
                Type(FileName());
                Key(rng_.Percent(80) ? "Enter" : "Esc");
                Key("Delete");
            } else if (rng_.Percent(30)) {
                Drag(r.x + rng_.Below(r.w), r.y + rng_.Below(r.h), r.x + rng_.Below(r.w), r.y + rng_.Below(r.h),
                     rng_.Between(1, 6));
                Key("Delete");
            } else {
                ClickIn(r, rng_.Percent(85) ? 1 : 2);
                Key("Delete");
            }
        }
        std::vector<const Item*> closers;
        for (const Item& it : p.items) {
            if (it.does == Does::Close) closers.push_back(&it);
        }
        if (rng_.Percent(25) && &p != &PrinterPanel()) {
            // The key that opened it closes it too, over the panel or the picture.
            Move(box.x + box.w / 2, box.y + 60);
            if (&p == &FileRequester()) {
                Key("F6");
            } else {
                Char('p');
            }
        } else {
            ClickMid(l_.ItemOn(box, closers[rng_.Below(int(closers.size()))]->at));
        }
    }

    // --- the end ----------------------------------------------------------------------

    // Back to the paint loop, then the window closed, and No if it asks
    // about the changes (n or N, whatever the locks): the program must end
    // there.
    void End() {
        Raw("# the end");
        Resync();
        Resync();
        Cmd("quit");
        plan_.quit_line = Line();
        Key("n");
        Cmd("idle 4", 0);
    }

    const RunKey& key_;
    const Layout& l_;
    Rng rng_;
    Plan plan_;
    std::vector<std::string> lines_;
    long events_ = 0;
    int checks_ = 0;

    bool bar_ = true, panel_ = true;
    bool caps_ = false, scroll_ = false, num_ = false;
    Hold holds_[3] = {{"Shift"}, {"Ctrl"}, {"Alt"}};
    int px_ = 0, py_ = 0;
    bool pressed_at_bar_ = false;
    bool unplugged_ = false;
};

}  // namespace

Plan Generate(const RunKey& key) {
    const Layout* layout = LayoutOf(key.mode);
    if (!layout) return Plan{};
    return Gen(key, *layout).Make();
}

}  // namespace soak
