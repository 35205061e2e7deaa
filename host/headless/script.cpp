/*
 * Turns script text into a flat list of input steps. ParseScript cuts the text into lines and
 * passes each to one Parser, which splits it into words, picks the command, checks its arguments
 * and appends steps to the Script. The parser remembers the pointer buttons from line to line, so
 * presses and releases combine across commands. The first bad line throws, so the caller gets a
 * whole script or none.
 */
#include "host/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

#include "platform/keyboard.h"

namespace host {

namespace {

using platform::KeyEvent;

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// A key as the script names it, with the modifiers to hold around it.
struct Stroke {
    // In the order they are pressed; Tap releases them in reverse.
    std::vector<KeyEvent> modifiers;
    KeyEvent key;
};

std::optional<KeyEvent> ModifierNamed(const std::string& name) {
    if (Same(name, "Shift")) return KeyEvent{platform::scan::LShift, true, false};
    if (Same(name, "Ctrl")) return KeyEvent{platform::scan::Ctrl, true, false};
    if (Same(name, "Alt")) return KeyEvent{platform::scan::Alt, true, false};
    return std::nullopt;
}

// Refers to the caller's file name and Script, so both must outlive it. Line replaces the other
// fields on each call; buttons_ alone carries over to the next line.
class Parser {
public:
    Parser(const std::string& file, Script& out) : file_(file), out_(out) {}

    void Line(int number, const std::string& text) {
        line_ = number;
        std::vector<std::string> words = Words(text);
        if (words.empty()) return;
        const std::string cmd = words[0];
        words.erase(words.begin());
        args_ = std::move(words);
        // Step clears this once used, so a command that makes several steps marks only its first.
        first_of_command_ = true;

        if (Same(cmd, "move")) {
            Args(2, 2, "move X Y");
            Move(Coord(0), Coord(1));
        } else if (Same(cmd, "press")) {
            Args(0, 1, "press [left|right|both]");
            // Buttons add up: press left and then press right leaves 3, with both down.
            buttons_ |= args_.empty() ? 1 : Button(0);
            Buttons();
        } else if (Same(cmd, "release")) {
            Args(0, 0, "release");
            buttons_ = 0;
            Buttons();
        } else if (Same(cmd, "click")) {
            Args(2, 3, "click X Y [left|right|both]");
            const uint8_t button = args_.size() > 2 ? Button(2) : 1;
            Move(Coord(0), Coord(1));
            buttons_ |= button;
            Buttons();
            // Only the clicked button comes up: with the right one already down, a left click
            // sends 3 and then 2.
            buttons_ &= uint8_t(~button);
            Buttons();
        } else if (Same(cmd, "drag")) {
            Args(4, 5, "drag X1 Y1 X2 Y2 [N]");
            const int x1 = Coord(0), y1 = Coord(1), x2 = Coord(2), y2 = Coord(3);
            const int n = args_.size() > 4 ? Number(4, 0, 1000) : 8;
            Move(x1, y1);
            buttons_ |= 1;
            Buttons();
            // Visits n points between the ends, with fractions dropped: x from 0 to 90 with n 8
            // goes 10, 20 and so on to 80. The move after the loop lands exactly on the end, and n
            // 0 leaves just that move.
            for (int i = 1; i <= n; ++i) Move(x1 + (x2 - x1) * i / (n + 1), y1 + (y2 - y1) * i / (n + 1));
            Move(x2, y2);
            buttons_ &= uint8_t(~1);
            Buttons();
        } else if (Same(cmd, "key")) {
            Args(1, 1, "key K");
            Tap(Key(args_[0]));
        } else if (Same(cmd, "type")) {
            Args(1, 1, "type \"TEXT\"");
            // Each character makes two steps, down and up, so a text of 3 characters adds 6.
            for (char c : args_[0]) Tap(Key(std::string(1, c), false));
        } else if (Same(cmd, "hold") || Same(cmd, "unhold")) {
            Args(1, 1, Same(cmd, "hold") ? "hold K" : "unhold K");
            std::optional<KeyEvent> k = ModifierNamed(args_[0]);
            // Takes the key alone: a Shift that Key adds for a character is left out, and has to
            // be held by a command of its own.
            KeyEvent e = k ? *k : Key(args_[0], false).key;
            e.down = Same(cmd, "hold");
            Step().keys.push_back(e);
        } else if (Same(cmd, "toggle")) {
            Args(1, 1, "toggle CapsLock|ScrollLock|NumLock");
            if (!Same(args_[0], "CapsLock") && !Same(args_[0], "ScrollLock") &&
                !Same(args_[0], "NumLock")) {
                Fail("toggle takes CapsLock, ScrollLock or NumLock, not '" + args_[0] + "'");
            }
            Tap(Key(args_[0], false));
        } else if (Same(cmd, "stick")) {
            Args(2, 3, "stick X Y [buttons 0-3]");
            ScriptStep& s = Step();
            s.stick_x = Number(0, -100, 100);
            s.stick_y = Number(1, -100, 100);
            s.stick_buttons = uint8_t(args_.size() > 2 ? Number(2, 0, 3) : 0);
        } else if (Same(cmd, "unplug")) {
            Args(0, 0, "unplug");
            Step().unplug = true;
        } else if (Same(cmd, "quit")) {
            Args(0, 0, "quit");
            Step().quit = true;
        } else if (Same(cmd, "wait")) {
            Args(1, 1, "wait N");
            // The default hold follows once the ticks have passed, so wait 0 still holds for
            // kHoldPolls polls.
            Step().wait_ticks = uint32_t(Number(0, 0, 10000000));
        } else if (Same(cmd, "idle")) {
            Args(1, 1, "idle N");
            Step(uint32_t(Number(0, 0, 100000000)));
        } else if (Same(cmd, "shot")) {
            Args(1, 1, "shot FILE.png");
            // A shot changes no input that the program would need time to see, so it is not held.
            Step(0).shot = ShotName(args_[0]);
        } else if (Same(cmd, "final")) {
            Args(1, 1, "final FILE.png");
            // Adds no step, so the command may stand anywhere in the script.
            out_.final_shots.push_back(ShotName(args_[0]));
        } else {
            Fail("unknown command '" + cmd + "'");
        }
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

    // Splits a line into words; "..." is one word (\" and \\ inside), and a
    // word starting with # begins a comment.
    std::vector<std::string> Words(const std::string& text) const {
        std::vector<std::string> words;
        size_t i = 0;
        while (i < text.size()) {
            if (isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
            } else if (text[i] == '#') {
                break;
            } else if (text[i] == '"') {
                std::string w;
                // Spaces and # are ordinary characters in here, and an empty pair of quotes gives
                // an empty word that still counts as an argument.
                for (++i;; ++i) {
                    if (i >= text.size()) Fail("unterminated quoted text");
                    if (text[i] == '"') break;
                    // A backslash before any other character is kept as it stands.
                    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
                    w += text[i];
                }
                ++i;
                words.push_back(w);
            } else {
                // Runs to the next space, so a # inside is part of the word: a#b is one word, not
                // a word and a comment.
                const size_t start = i;
                while (i < text.size() && !isspace(static_cast<unsigned char>(text[i]))) ++i;
                words.push_back(text.substr(start, i - start));
            }
        }
        return words;
    }

    void Args(size_t min, size_t max, const char* usage) const {
        if (args_.size() < min || args_.size() > max) Fail(std::string("usage: ") + usage);
    }

    // The caller must know that argument i exists, through Args or a size test. Both bounds are
    // inclusive and must fit an int, or the cast at the end could lose bits.
    int Number(size_t i, long lo, long hi) const {
        const std::string& s = args_[i];
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(s.c_str(), &end, 10);
        // The end test refuses trailing characters, as in 12x, and ERANGE a value too big for
        // long. An empty word needs its own test, because strtol then leaves end at the terminator
        // and returns 0.
        if (s.empty() || *end != '\0' || errno == ERANGE) Fail("'" + s + "' is not a whole number");
        if (v < lo || v > hi) {
            Fail("'" + s + "' is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        }
        return int(v);
    }

    int Coord(size_t i) const { return Number(i, -10000, 10000); }

    uint8_t Button(size_t i) const {
        if (Same(args_[i], "left")) return 1;
        if (Same(args_[i], "right")) return 2;
        if (Same(args_[i], "both")) return 3;
        Fail("unknown button '" + args_[i] + "' (left, right or both)");
    }

    static std::string ShotName(const std::string& name) {
        const size_t dot = name.rfind('.');
        const size_t slash = name.rfind('/');
        // A dot counts only after the last slash: out.d/title becomes out.d/title.png, while
        // title.png is left alone.
        const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return has_ext ? name : name + ".png";
    }

    // "a", "A", "F1", "Shift+Ctrl+Left", "Alt++".
    Stroke Key(std::string name, bool prefixes = true) const {
        Stroke s;
        // The search starts at 1 and wants something after the plus, so + can itself be the key.
        // Alt++ splits at index 3 into Alt and +, and the remaining + is too short to split again.
        for (size_t plus; prefixes && (plus = name.find('+', 1)) != std::string::npos && plus + 1 < name.size();) {
            const std::optional<KeyEvent> mod = ModifierNamed(name.substr(0, plus));
            // What is left is then looked up whole, so an unknown prefix is reported with the rest
            // of the name.
            if (!mod) break;
            s.modifiers.push_back(*mod);
            name.erase(0, plus + 1);
        }
        if (name.size() == 1) {
            const std::optional<platform::CharKey> ck = platform::KeyForChar(name[0]);
            if (!ck) Fail("no key types '" + name + "'");
            s.key = KeyEvent{ck->scan, true, false};
            if (ck->shift) {
                bool have_shift = false;
                // Shift may already have been written as a prefix; a second one would send its key
                // events twice.
                for (const KeyEvent& m : s.modifiers) have_shift |= m.scan == platform::scan::LShift;
                if (!have_shift) s.modifiers.push_back(*ModifierNamed("Shift"));
            }
            return s;
        }
        const std::optional<KeyEvent> named = platform::KeyForName(name);
        if (!named) Fail("unknown key '" + name + "'");
        s.key = *named;
        s.key.down = true;
        return s;
    }

    // The reference is good only until the next call, when the vector may move its steps, so fill
    // in one step before asking for another.
    ScriptStep& Step(uint32_t hold = kHoldPolls) {
        ScriptStep& s = out_.steps.emplace_back();
        s.line = line_;
        s.starts_command = first_of_command_;
        s.hold_polls = hold;
        first_of_command_ = false;
        return s;
    }

    void Move(int x, int y) {
        ScriptStep& s = Step();
        s.pointer_x = x;
        s.pointer_y = y;
    }

    // Sends the whole set of buttons now down, not just the one that changed.
    void Buttons() { Step().buttons = buttons_; }

    // Modifiers and key down, held; key and modifiers up, held.
    void Tap(const Stroke& stroke) {
        ScriptStep& down = Step();
        down.keys = stroke.modifiers;
        down.keys.push_back(stroke.key);
        ScriptStep& up = Step();
        // The key goes up before its modifiers, so it is never seen held without them.
        up.keys.push_back(stroke.key);
        for (auto it = stroke.modifiers.rbegin(); it != stroke.modifiers.rend(); ++it) up.keys.push_back(*it);
        for (KeyEvent& e : up.keys) e.down = false;
    }

    const std::string& file_;
    Script& out_;
    int line_ = 0;
    std::vector<std::string> args_;
    bool first_of_command_ = false;
    uint8_t buttons_ = 0;  // pointer buttons held down by the script so far
};

}  // namespace

Script ParseScript(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    Parser parser(file, script);
    size_t start = 0;
    // With <= a text that is empty or ends in a newline gives one last empty line, which adds
    // nothing. After the final line start is size + 1, which ends the loop.
    for (int number = 1; start <= text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines ending in CR LF would otherwise carry the CR into a quoted word left open, or into
        // messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        parser.Line(number, line);
        start = end + 1;
    }
    return script;
}

}  // namespace host
