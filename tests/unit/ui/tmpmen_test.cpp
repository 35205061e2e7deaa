// Notices, confirmations and the quit question as the user answers them,
// by key or by button, and the tick wait of the requesters.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "shell/basics.h"
#include "shell/main.h"
#include "tests/unit/ui/ui_fixture.h"

namespace kalido::test {
namespace {

namespace scan = platform::scan;

// Runs the modal notice, confirmation and quit boxes against scripted input and checks what they
// return, which lines they hold and what they leave on the screen. The calls under test block
// until answered, so each test queues its keys or pointer samples first and only then opens the
// box. An Answer pairs one such piece of input with the result it must produce, and the table
// tests replay their answers against the same box. The starved flag separates a box closed by its
// answer from one ended because the pointer script ran out.
class Notices : public UiTest {
public:
    // The lines a box shows, in the order they are painted.
    static std::vector<std::string> Lines(const MenuBox& mb) {
        std::vector<std::string> v;
        for (const MenuItem* it = mb.items; it; it = it->next) {
            // The item list runs from the last line to the first, so each text goes in at the
            // front.
            if (it->kind == miText) v.insert(v.begin(), static_cast<const MIText*>(it)->text);
        }
        return v;
    }
    // A click on the button labelled `label`, on the screen the box is shown on.
    void ClickButton(MenuBox* mb, const char* label) {
        // Rescaling comes first because the item boxes read below depend on the display mode; they
        // are relative to the menu box, hence the sums.
        MBRescale(mb);
        for (MenuItem* it = mb->items; it; it = it->next) {
            if (it->kind == miButton && std::strcmp(static_cast<MIButton*>(it)->text, label) == 0) {
                const int16_t x = int16_t(mb->box.x + it->box.x + it->box.w / 2);
                const int16_t y = int16_t(mb->box.y + it->box.y + it->box.h / 2);
                // Up, down, up gives one full press and release at the button's centre. A box that
                // needs a fourth read sets starved.
                samples = {{x, y, 0}, {x, y, 1}, {x, y, 0}};
                return;
            }
        }
        ADD_FAILURE() << "no button " << label;
    }

    struct Answer {
        const char* name;
        std::function<void(Notices*)> give;
        int16_t acc;
    };
    static Answer Key(const char* name, char c, int16_t acc) {
        return {name, [c](Notices* t) { t->TypeChar(c); }, acc};
    }
    static Answer Ext(const char* name, uint8_t s, int16_t acc) {
        return {name, [s](Notices* t) { t->Special(s); }, acc};
    }
    static Answer Click(MenuBox* mb, const char* label, int16_t acc) {
        return {label, [mb, label](Notices* t) { t->ClickButton(mb, label); }, acc};
    }
};

TEST_F(Notices, ConfirmationAnswers) {
    const Answer cases[] = {
        Click(&confbox, "Yes", 1), Click(&confbox, "No", 0), Key("y", 'y', 1),
        {"Enter", [](Notices* t) { t->host_.Key(scan::Enter); }, 1},
        Key("c", 'c', 0), Ext("Delete", scan::Delete, 0), Key("n", 'n', -1), Key("space", ' ', -1),
    };
    for (const Answer& a : cases) {
        samples.clear();
        a.give(this);
        // A key answer leaves the script empty, and the first pointer read would then end the box
        // before the key counted. Resting samples with no button down prevent that; a click keeps
        // its own three.
        if (samples.empty()) samples.assign(1000, {0, 190, 0});
        EXPECT_EQ(Confirm("Do you want to Delete", "OLDPIC.LBM"), a.acc) << a.name;
        EXPECT_FALSE(starved) << a.name;
        EXPECT_EQ(Lines(confbox), (std::vector<std::string>{"Do you want to Delete", "OLDPIC.LBM ?"}));
    }
}

TEST_F(Notices, ConfirmationLineIsCutToFit) {
    TypeChar('y');
    samples.assign(100, {0, 190, 0});
    const std::string name = "A-NAME-FAR-TOO-LONG-FOR-THE-LINE-OF-THE-BOX.LBM";
    Confirm("Really", name.c_str());
    // The 47-character name keeps its first 37, so the line ends in "-OF-T ?" and is 39 characters
    // long.
    EXPECT_EQ(Lines(confbox)[1], name.substr(0, 37) + " ?");
}

TEST_F(Notices, NoticeShowsBothLinesUntilOk) {
    CursOff();
    Noise(2);
    const std::vector<uint8_t> start = Screen();
    ClickButton(&infobox, "OK");
    bool lineShown = false;
    // The box is gone once InfoMessage returns, so its ink has to be looked for while it is still
    // waiting.
    host_.on_poll = [&](uint64_t) {
        // Ink in the second line's cell.
        for (int16_t x = 48; x < 60 && !lineShown; ++x)
            for (int16_t y = 60; y < 67; ++y) lineShown = lineShown || Pix(x, y) == 0;
    };
    InfoMessage("File Error", "File not found");
    // The hook refers to the local lineShown and must not outlive it.
    host_.on_poll = nullptr;
    EXPECT_TRUE(lineShown);
    EXPECT_FALSE(starved) << "answered by OK";
    EXPECT_EQ(Lines(infobox), (std::vector<std::string>{"File Error", "File not found"}));
    EXPECT_STREQ(DispErrText(), "File Error");
    CursOff();
    EXPECT_TRUE(Screen() == start);
}

TEST_F(Notices, DispErrHasAnEmptySecondLine) {
    host_.Key(scan::Enter);
    DispErr(" Couldn't open file");
    EXPECT_EQ(Lines(infobox), (std::vector<std::string>{" Couldn't open file", ""}));
    EXPECT_FALSE(host_.KeysLeft());
}

// Before the windows exist, and at shut-down, there is no screen for a box:
// the lines are kept and nothing waits.
TEST_F(Notices, WithoutNoticesNothingWaits) {
    msgBoxesOn = 0;
    CursOff();
    Noise(3);
    const std::vector<uint8_t> start = Screen();
    TypeChar('y');
    InfoMessage("Not enough memory to reconfig", "");
    EXPECT_STREQ(DispErrText(), "Not enough memory to reconfig");
    // The queued 'y' would have given 1, so 0 shows that an unasked question counts as a refusal.
    EXPECT_EQ(Confirm("Are you sure you want", "to delete this picture"), 0);
    EXPECT_TRUE(host_.KeysLeft()) << "no key was read";
    EXPECT_TRUE(Screen() == start);
}

TEST_F(Notices, QuitQuestion) {
    const Answer cases[] = {
        Click(&quitbox, "Cancel", 0), Click(&quitbox, "No", 1), Click(&quitbox, "Yes", 0),
        Key("c", 'c', 0),             Key("n", 'n', 1),          Key("y", 'y', 0),
        Ext("Delete", scan::Delete, 0),
    };
    for (const Answer& a : cases) {
        samples.clear();
        a.give(this);
        if (samples.empty()) samples.assign(1000, {0, 190, 0});
        // Set anew for each answer, since an unchanged picture quits without a question.
        IsDirty();
        EXPECT_EQ(AskQuit(), a.acc) << a.name << ": 1 ends the program";
        EXPECT_FALSE(starved) << a.name;
    }
    EXPECT_EQ(Lines(quitbox), (std::vector<std::string>{"Save current changes?"}));
}

TEST_F(Notices, CleanPictureQuitsWithoutAsking) {
    NotDirty();
    TypeChar('c');
    EXPECT_EQ(AskQuit(), 1);
    EXPECT_TRUE(host_.KeysLeft());
}

TEST_F(Notices, WaitTicksCountsTicks) {
    for (const int16_t n : {18, 5, 1}) {
        const uint16_t t0 = rdtime();
        const uint64_t c0 = host_.now();
        WaitTicks(n);
        // The cast keeps the difference right when the counter wraps: from 0xFFFE to 0x0003 is 5.
        EXPECT_EQ(uint16_t(rdtime() - t0), n);
        const uint64_t took = host_.now() - c0;
        // The wait may begin late in a tick, so 5 ticks can take little more than 4 * 65536
        // clocks.
        EXPECT_GT(took, (uint64_t(n) - 1) * kTickClocks) << n;
        EXPECT_LE(took, uint64_t(n) * kTickClocks + kTickClocks / 8) << n;
    }
    // Nothing to wait for: back at once (an idle poll may still reach the next tick).
    for (const int16_t n : {0, -4}) {
        const uint64_t c0 = host_.now();
        WaitTicks(n);
        EXPECT_LE(host_.now() - c0, kTickClocks) << n;
    }
}

}  // namespace
}  // namespace kalido::test
