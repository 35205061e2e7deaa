// Event scripts: what each command turns into, and the errors of bad lines.
#include <gtest/gtest.h>

#include "host/headless/script.h"
#include "platform/keyboard.h"

namespace host {
namespace {

using platform::KeyEvent;
namespace scan = platform::scan;

// Feeds short command texts to ParseScript and checks the steps, the final shots and the error
// texts that come back. The tests go through Parse, which gives each text the file name t.ks, the
// name the expected errors begin with. Each step carries both the input state it sets, such as
// pointer, buttons and key changes, and how long it holds, so one command may turn into several
// steps. Keys reduces the key events of a step to plain tuples, which lets a whole chord be
// compared with one list. Tests check the number of steps before they index into them.
Script Parse(const char* text) { return ParseScript(text, "t.ks"); }

// Keys of a step as (scan, down, extended) triples.
std::vector<std::tuple<int, bool, bool>> Keys(const ScriptStep& s) {
    // Only these three fields of a KeyEvent take part in the comparisons, in the order in which
    // the step lists its events.
    std::vector<std::tuple<int, bool, bool>> out;
    for (const KeyEvent& k : s.keys) out.emplace_back(k.scan, k.down, k.extended);
    return out;
}

using K = std::tuple<int, bool, bool>;
using KeyList = std::vector<K>;

TEST(ScriptParse, MoveSetsThePointerAndHolds) {
    const Script s = Parse("move 12 34");
    // This has to be an ASSERT: it ends the test on a wrong count, where an EXPECT would go on and
    // index past the end of the vector.
    ASSERT_EQ(s.steps.size(), 1u);
    EXPECT_EQ(s.steps[0].pointer_x, 12);
    EXPECT_EQ(s.steps[0].pointer_y, 34);
    EXPECT_EQ(s.steps[0].hold_polls, kHoldPolls);
    EXPECT_TRUE(s.steps[0].starts_command);
    EXPECT_EQ(s.steps[0].line, 1);
}

// Buttons are bits, left 1 and right 2, and their state carries over from step to step. A bare
// press means left, so press right after it gives 1 | 2 = 3, and release clears both.
TEST(ScriptParse, PressAddsButtonsReleaseLetsAllGo) {
    const Script s = Parse("press\npress right\nrelease\npress both");
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].buttons, 1);
    EXPECT_EQ(s.steps[1].buttons, 3);
    EXPECT_EQ(s.steps[2].buttons, 0);
    EXPECT_EQ(s.steps[3].buttons, 3);
}

TEST(ScriptParse, ClickIsMovePressRelease) {
    // The left button is already down when the click begins, to show that a click releases just
    // the button it pressed: 1, then 3, then back to 1.
    const Script s = Parse("press left\nclick 5 6 right");
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[1].pointer_x, 5);
    EXPECT_EQ(s.steps[1].pointer_y, 6);
    EXPECT_TRUE(s.steps[1].starts_command);
    EXPECT_EQ(s.steps[2].buttons, 3);  // the left button stays down
    EXPECT_FALSE(s.steps[2].starts_command);
    EXPECT_EQ(s.steps[3].buttons, 1);
    EXPECT_EQ(s.steps[3].line, 2);
}

TEST(ScriptParse, DragMovesInEvenStepsBetweenPressAndRelease) {
    const Script s = Parse("drag 0 0 10 20 4");
    // The eight steps are one move to the start, one press, four intermediate moves, the move to
    // the end point and one release.
    ASSERT_EQ(s.steps.size(), 8u);
    EXPECT_EQ(s.steps[0].pointer_x, 0);
    EXPECT_EQ(s.steps[1].buttons, 1);
    // With N = 4 the way is cut into N + 1 = 5 equal parts, so move i, counted from 1, lands on 10
    // * i / 5 and 20 * i / 5. The fifth is the end point itself.
    const int xs[] = {2, 4, 6, 8, 10}, ys[] = {4, 8, 12, 16, 20};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.steps[2 + i].pointer_x, xs[i]);
        EXPECT_EQ(s.steps[2 + i].pointer_y, ys[i]);
    }
    EXPECT_EQ(s.steps[7].buttons, 0);
    EXPECT_EQ(Parse("drag 0 0 90 0").steps.size(), 12u);  // 8 intermediate moves by default
}

// A key command gives two steps, one with the presses and one with the releases in reverse order,
// so that a modifier is down for as long as the key is. Capital A and + bring their own LShift. In
// Shift++ the first plus separates and the second is the key, and the Shift named and the one that
// + needs become a single LShift. The up arrow carries the extended flag on both events.
TEST(ScriptParse, KeyPressesModifiersFirstAndReleasesThemLast) {
    struct Case {
        const char* line;
        KeyList down, up;
    };
    const int a = 0x1E, plus = 0x0D, f1 = scan::F1;
    const Case cases[] = {
        {"key a", {{a, true, false}}, {{a, false, false}}},
        {"key A", {{scan::LShift, true, false}, {a, true, false}}, {{a, false, false}, {scan::LShift, false, false}}},
        {"key +", {{scan::LShift, true, false}, {plus, true, false}}, {{plus, false, false}, {scan::LShift, false, false}}},
        {"key Shift++", {{scan::LShift, true, false}, {plus, true, false}}, {{plus, false, false}, {scan::LShift, false, false}}},
        {"key Ctrl+Alt+F1",
         {{scan::Ctrl, true, false}, {scan::Alt, true, false}, {f1, true, false}},
         {{f1, false, false}, {scan::Alt, false, false}, {scan::Ctrl, false, false}}},
        {"key up", {{scan::Up, true, true}}, {{scan::Up, false, true}}},
        {"key Space", {{scan::Space, true, false}}, {{scan::Space, false, false}}},
        {"key ,", {{0x33, true, false}}, {{0x33, false, false}}},
    };
    for (const Case& c : cases) {
        // Adds the script line to the message of any failure in this round, since the checks below
        // are the same for each case.
        SCOPED_TRACE(c.line);
        const Script s = Parse(c.line);
        // A wrong count here ends the whole test, so the cases after it are not run.
        ASSERT_EQ(s.steps.size(), 2u);
        EXPECT_EQ(Keys(s.steps[0]), c.down);
        EXPECT_EQ(Keys(s.steps[1]), c.up);
        EXPECT_EQ(s.steps[0].hold_polls, kHoldPolls);
        EXPECT_EQ(s.steps[1].hold_polls, kHoldPolls);
    }
}

TEST(ScriptParse, TypeTapsOneKeyPerCharacter) {
    const Script s = Parse(R"(type "hi \"X\" \\")");
    // h i space " X " space backslash: eight taps
    ASSERT_EQ(s.steps.size(), 16u);
    // The parentheses around the list are needed: the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(Keys(s.steps[0]), (KeyList{{0x23, true, false}}));
    // Each tap takes two steps, press and release, so character n, counted from 0, is pressed in
    // step 2 * n. Step 6 is the first quote, which needs Shift, and step 14 is the backslash.
    EXPECT_EQ(Keys(s.steps[6]), (KeyList{{scan::LShift, true, false}, {0x28, true, false}}));
    EXPECT_EQ(Keys(s.steps[14]), (KeyList{{0x2B, true, false}}));
    EXPECT_TRUE(s.steps[0].starts_command);
    EXPECT_FALSE(s.steps[2].starts_command);
}

TEST(ScriptParse, HoldAndUnholdAndToggle) {
    const Script s = Parse("hold Shift\nhold x\nunhold Shift\ntoggle capslock");
    // Hold and unhold give one step each and toggle gives a press and a release: 1 + 1 + 1 + 2 =
    // 5. A step lists key changes, not the keys that are down, so hold x does not repeat the Shift
    // held before it.
    ASSERT_EQ(s.steps.size(), 5u);
    EXPECT_EQ(Keys(s.steps[0]), (KeyList{{scan::LShift, true, false}}));
    EXPECT_EQ(Keys(s.steps[1]), (KeyList{{0x2D, true, false}}));
    EXPECT_EQ(Keys(s.steps[2]), (KeyList{{scan::LShift, false, false}}));
    EXPECT_EQ(Keys(s.steps[3]), (KeyList{{scan::CapsLock, true, false}}));
    EXPECT_EQ(Keys(s.steps[4]), (KeyList{{scan::CapsLock, false, false}}));
}

TEST(ScriptParse, StickUnplugQuit) {
    const Script s = Parse("stick -100 100 3\nstick 5 -5\nunplug\nquit");
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].stick_x, -100);
    EXPECT_EQ(s.steps[0].stick_y, 100);
    EXPECT_EQ(s.steps[0].stick_buttons, 3);
    // Stick buttons left out mean 0. Unlike the pointer's buttons, the 3 of the line before does
    // not carry over.
    EXPECT_EQ(s.steps[1].stick_buttons, 0);
    EXPECT_TRUE(s.steps[2].unplug);
    EXPECT_TRUE(s.steps[3].quit);
}

// The wait is kept as a tick count beside the usual hold, so even 2500 ticks add no further steps.
TEST(ScriptParse, WaitIsOneStepHowEverLong) {
    const Script s = Parse("wait 5\nwait 2500");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].wait_ticks, 5u);
    EXPECT_EQ(s.steps[0].hold_polls, kHoldPolls);
    EXPECT_EQ(s.steps[1].wait_ticks, 2500u);
    EXPECT_EQ(s.steps[1].hold_polls, kHoldPolls);
    EXPECT_TRUE(s.steps[1].starts_command);
}

TEST(ScriptParse, IdleShotAndFinal) {
    const Script s = Parse("idle 7\nidle 0\nshot one\nshot out/two.png\nfinal end");
    // Five lines give four steps, because final goes into final_shots instead. A name without .png
    // gets it added, and one that has it stays as it is.
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].hold_polls, 7u);
    EXPECT_TRUE(s.steps[0].keys.empty());
    // Zero is a valid idle count and still yields a step.
    EXPECT_EQ(s.steps[1].hold_polls, 0u);
    EXPECT_EQ(s.steps[2].shot, "one.png");
    EXPECT_EQ(s.steps[2].hold_polls, 0u);  // a shot changes no input
    EXPECT_EQ(s.steps[3].shot, "out/two.png");
    EXPECT_EQ(s.final_shots, (std::vector<std::string>{"end.png"}));
}

TEST(ScriptParse, CommentsBlankLinesCaseAndLineNumbers) {
    const Script s = Parse("# a comment\n\n   MOVE 1 2   # trailing\r\nshot \"with space.png\"\n");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(s.steps[1].shot, "with space.png");
    EXPECT_EQ(s.steps[1].line, 4);
    EXPECT_TRUE(Parse("").steps.empty());
}

// Messages are compared whole, so any change of wording has to be made here too. A wrong number of
// words gives the usage text, a word that is no number is named, and a number outside its range is
// shown with the limits. For text outside ASCII the message holds just the first byte: \xC3 of the
// pair \xC3\xA9.
TEST(ScriptParse, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1 2", "t.ks:1: unknown command 'jump'"},
        {"move 1 2\n\n  bogus", "t.ks:3: unknown command 'bogus'"},
        {"move 1", "t.ks:1: usage: move X Y"},
        {"move 1 2 3", "t.ks:1: usage: move X Y"},
        {"move a 2", "t.ks:1: 'a' is not a whole number"},
        {"move 1.5 2", "t.ks:1: '1.5' is not a whole number"},
        {"move 99999 2", "t.ks:1: '99999' is out of range (-10000 to 10000)"},
        {"press middle", "t.ks:1: unknown button 'middle' (left, right or both)"},
        {"click 1 2 up", "t.ks:1: unknown button 'up' (left, right or both)"},
        {"release now", "t.ks:1: usage: release"},
        {"drag 1 2 3", "t.ks:1: usage: drag X1 Y1 X2 Y2 [N]"},
        {"key", "t.ks:1: usage: key K"},
        {"key Foo", "t.ks:1: unknown key 'Foo'"},
        {"key Ctrl+", "t.ks:1: unknown key 'Ctrl+'"},
        {"key \x80", "t.ks:1: no key types '\x80'"},
        {"type \"ok\xC3\xA9\"", "t.ks:1: no key types '\xC3'"},
        {"type \"open", "t.ks:1: unterminated quoted text"},
        {"hold Banana", "t.ks:1: unknown key 'Banana'"},
        {"toggle Shift", "t.ks:1: toggle takes CapsLock, ScrollLock or NumLock, not 'Shift'"},
        {"stick 101 0", "t.ks:1: '101' is out of range (-100 to 100)"},
        {"stick 0 0 4", "t.ks:1: '4' is out of range (0 to 3)"},
        {"wait -1", "t.ks:1: '-1' is out of range (0 to 10000000)"},
        {"idle", "t.ks:1: usage: idle N"},
        {"shot", "t.ks:1: usage: shot FILE.png"},
        {"final a b", "t.ks:1: usage: final FILE.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Parse(c.text);
            // Without this a bad line that parses would pass unnoticed. It does not end the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace host
