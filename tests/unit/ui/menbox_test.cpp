// Menu boxes: rescaling, painting, what each kind of item does with the
// pointer, and the modal loop with its keys and the screen beneath.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/ui/ui_fixture.h"

namespace kalido::test {
namespace {

namespace scan = platform::scan;

std::vector<std::string> fired;  // button actions in the order they ran
// The cast holds because Fire is given to MIButton items only; an item of another kind would be
// read as the wrong type.
void Fire(MenuItem* item) { fired.push_back(static_cast<MIButton*>(item)->text); }

// Equality and the stream operator let gtest compare whole vectors of picks and print them when
// they differ.
struct Pick {
    int16_t i, code;
    bool operator==(const Pick& o) const { return i == o.i && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const Pick& p) { return os << "(" << p.i << "," << p.code << ")"; }
std::vector<Pick> picks;
void RecordPick(MIMarquee*, int16_t i, int16_t code, int16_t, int16_t) { picks.push_back({i, code}); }

int scrolls = 0, lastUpper = -1;
int16_t probeX = 0, probeY = 0;
std::vector<int> probed;  // the probe's pixel at each repeat
void CountScroll(MIScroll*, int16_t upper) {
    ++scrolls;
    lastUpper = upper;
    // Sampled inside the callback, while MBMouseDo is still handling the press; once it returns,
    // the highlight is already gone.
    probed.push_back(UiTest::Pix(probeX, probeY));
}

int edits = 0;
void CountEdit(MenuItem*) { ++edits; }

// Serves in both directions: as scripted input for Events and as the record of what an image item
// was told.
struct Seen {
    int16_t ev, x, y;
    bool operator==(const Seen& o) const { return ev == o.ev && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "ev" << s.ev << "@" << s.x << "," << s.y;
}
std::vector<Seen> seen;
void RecordImage(MIImage*, int16_t ev, int16_t x, int16_t y) { seen.push_back({ev, x, y}); }

const char* const kFour[] = {"One", "Two", "Three", "Four"};
// The gap at index 3 has strings after it, so a list that merely skips a missing entry can be told
// from one that stops there.
const char* const kHoles[] = {"A", "B", "C", nullptr, "E", "F", "G", "H"};

class Boxes : public UiTest {
protected:
    // These records are globals and outlive a test, so each fixture starts by emptying them. The
    // probe list is not among them; the scroll test clears it for each case.
    Boxes() {
        fired.clear();
        picks.clear();
        seen.clear();
        scrolls = edits = 0;
        lastUpper = -1;
    }

    // Installs mb (shown, not modal) and paints it.
    static void Show(MenuBox* mb) {
        // Installing has to come first, as MBPaint draws nothing for a box that is not showing.
        MBInstal(mb);
        MBPaint(mb, &mb->box);
    }
    // The events in turn, the left button held for all but a release.
    static void Events(MenuBox* mb, const std::vector<Seen>& evs) {
        // An evEnter also arrives with the button down, which is how a drag that began outside the
        // box is played.
        for (const Seen& e : evs) MBMouseDo(mb, e.ev, e.ev == evUp ? 0 : 1, e.x, e.y);
    }
};

// --- rescaling -------------------------------------------------------------

TEST_F(Boxes, RescaledToTheScreenWidthAndBack) {
    // Items form a chain: each is given the one defined before it, and the box is given the last.
    // MBRescale has to follow that chain to reach all three.
    MIText t({4, 4, 100, 11}, "Title");
    MIMarquee m({10, 20, 0, 11}, kFour, 4, 0, 30, 0, RecordPick, &t);
    MIButton b({7, 40, 33, 11}, "OK", Fire, &m);
    MenuBox mb({41, 30, 151, 60}, &b);
    const struct {
        int16_t width;
        int16_t boxX, boxW, textX, textW, marX, entW, butX, butW;
    } steps[] = {
        {640, 82, 302, 8, 200, 20, 60, 14, 66},
        {640, 82, 302, 8, 200, 20, 60, 14, 66},  // the same width again changes nothing
        {320, 41, 151, 4, 100, 10, 30, 7, 33},
    };
    for (const auto& s : steps) {
        effNWIDE = s.width;
        // The records are changed in place, so a repeated call must not double them again. Going
        // 320, 640, 640, 320 takes the box width through 151, 302, 302 and back to 151, with no
        // loss on odd values.
        MBRescale(&mb);
        EXPECT_EQ(mb.res, s.width);
        EXPECT_EQ(mb.box.x, s.boxX);
        EXPECT_EQ(mb.box.w, s.boxW);
        EXPECT_EQ(t.box.x, s.textX);
        EXPECT_EQ(t.box.w, s.textW);
        EXPECT_EQ(m.box.x, s.marX);
        EXPECT_EQ(m.entW, s.entW);
        EXPECT_EQ(b.box.x, s.butX);
        EXPECT_EQ(b.box.w, s.butW);
        // Only the horizontal values change.
        EXPECT_EQ(mb.box.y, 30);
        EXPECT_EQ(mb.box.h, 60);
        EXPECT_EQ(b.box.y, 40);
        EXPECT_EQ(b.box.h, 11);
    }
}

// --- painting --------------------------------------------------------------

TEST_F(Boxes, ItemsPaintInTheOrderDefinedAndTheShadowFallsOutside) {
    CursOff();
    // Noise rather than a plain background, so pixels drawn where they should not be are likely to
    // show as a difference.
    Noise(11);
    MIBox black({10, 10, 60, 20}, 0);
    MIButton over({10, 10, 60, 11}, "Go", Fire, &black);
    MenuBox mb({20, 20, 100, 50}, &over);
    MBInstal(&mb);
    mb.shadow = 1;
    const std::vector<uint8_t> before = Screen();
    // Both points are read before painting: column 122 is beyond the shadow's column 120, and
    // (20,70) is just left of where the bottom shadow begins.
    const int outside = Pix(20 + 100 + 2, 21), corner = Pix(20, 70);
    MBPaint(&mb, &mb.box);
    // The two items share their top left corner. The button covers rows 30 to 40 of the screen, so
    // row 35 shows it and row 45 shows the taller black box.
    EXPECT_EQ(Pix(30 + 50, 20 + 10 + 5), White()) << "the button lies over the box defined before it";
    EXPECT_EQ(Pix(30 + 30, 20 + 10 + 15), 0) << "the box shows below the button";
    for (int16_t x = 21; x <= 120; ++x) EXPECT_EQ(Pix(x, 70), 0) << x;  // (x+1, y+h, w, 1)
    for (int16_t y = 21; y <= 70; ++y) EXPECT_EQ(Pix(120, y), 0) << y;  // (x+w, y+1, 1, h)
    EXPECT_EQ(Pix(122, 21), outside);
    EXPECT_EQ(Pix(20, 70), corner) << "the shadow starts one pixel in";
    // Not showing: nothing is drawn.
    SetScreen(before);
    MBRemove(&mb);
    MBPaint(&mb, &mb.box);
    EXPECT_TRUE(Screen() == before);
}

// The scroll item stays inside its box in every mode: white, framed, split
// by a line, with an arrow in each half whose tip is black.
TEST_F(Boxes, ScrollArrowsInEveryMode) {
    for (const ModeCase& mode : kUiModes) {
        Boot(mode.mode);
        CursOff();
        Noise(uint32_t(mode.mode));
        // Built anew for each mode, because rescaling writes into the item's own box and values
        // from the last mode would carry over.
        MIScroll sc({30, 10, 14, 21}, CountScroll);
        MenuBox mb({20, 20, 100, 50}, &sc);
        MBInstal(&mb);
        const std::vector<int> before = AllPixels();
        MBPaintItem(&sc);
        const std::vector<int> after = AllPixels();
        Box b;
        MakeMIBox(&b, &sc);
        EXPECT_TRUE(SameOutside(before, after, b)) << mode.name;
        const int16_t scale = int16_t(effNWIDE / 320);
        // The arrow's left edge and top margin. For a 14-wide item at scale 1, hx is 7 - 5 = 2 and
        // v is 5 - 4 = 1, so the tip is in column 6 of row 1 and the widest row spans columns 2 to
        // 10.
        const int16_t hx = int16_t(sc.box.w / 2 - 5 * scale), v = int16_t(21 / 4 - 4);
        const struct {
            int16_t x, y;
            int colour;
        } probes[] = {
            {int16_t(b.x + hx + 4 * scale), int16_t(b.y + v), 0},            // up arrow's tip
            {int16_t(b.x + hx + 3 * scale), int16_t(b.y + v), White()},      // beside it
            {int16_t(b.x + hx + 4 * scale), int16_t(b.y + b.h - v - 1), 0},  // down arrow's tip
            {int16_t(b.x + hx), int16_t(b.y + v + 4), 0},                    // the up arrow's widest row
            {int16_t(b.x + hx + 9 * scale), int16_t(b.y + v + 4), White()},  // ends after nine columns
            {int16_t(b.x + 1), int16_t(b.y + b.h / 2), 0},                   // the middle line
            {int16_t(b.x + 1), int16_t(b.y + 1), White()},
        };
        for (const auto& p : probes)
            EXPECT_EQ(Pix(p.x, p.y), p.colour) << mode.name << " at " << p.x << "," << p.y;
    }
}

// --- buttons ----------------------------------------------------------------

struct Gesture {
    const char* name;
    std::vector<Seen> events;  // box-relative; a button is held except for evUp
    std::vector<std::string> fired;
};

TEST_F(Boxes, ButtonFiresOnlyWhenReleasedOverIt) {
    // A at (10..39, 10..20), B at (60..89, 10..20), inside a 100 x 40 box.
    const Gesture cases[] = {
        {"click", {{evDown, 15, 15}, {evUp, 15, 15}}, {"A"}},
        {"dragged off", {{evDown, 15, 15}, {evMove, 50, 15}, {evUp, 50, 15}}, {}},
        {"dragged off and back",
         {{evDown, 15, 15}, {evMove, 50, 15}, {evMove, 20, 15}, {evMove, 21, 15}, {evUp, 21, 15}},
         {"A"}},
        {"dragged onto the other",
         {{evDown, 15, 15}, {evMove, 65, 15}, {evMove, 66, 15}, {evUp, 66, 15}},
         {"B"}},
        {"out of the box and back",
         {{evDown, 15, 15}, {evMove, -20, 15}, {evMove, 15, 16}, {evUp, 15, 16}},
         {"A"}},
        {"pressed beside, released on it", {{evDown, 50, 30}, {evMove, 15, 15}, {evUp, 15, 15}}, {"A"}},
        {"coming in with the button held", {{evEnter, 65, 15}, {evUp, 65, 15}}, {"B"}},
    };
    for (const Gesture& g : cases) {
        CursOff();
        Noise(1);
        MIButton a({10, 10, 30, 11}, "A", Fire);
        MIButton b({60, 10, 30, 11}, "B", Fire, &a);
        MenuBox mb({50, 50, 100, 40}, &b);
        Show(&mb);
        // Taken after the box is painted but before any event, so it is the state that every
        // gesture must leave behind.
        const std::vector<uint8_t> painted = Screen();
        fired.clear();
        Events(&mb, g.events);
        EXPECT_EQ(fired, g.fired) << g.name;
        // Checked for both buttons, since a drag from A to B has to put out the first as well as
        // the second.
        EXPECT_EQ(a.on, 0) << g.name;
        EXPECT_EQ(b.on, 0) << g.name;
        EXPECT_TRUE(Screen() == painted) << g.name << ": a highlight was left behind";
    }
}

TEST_F(Boxes, ButtonLightsWhileHeldOverItOnly) {
    CursOff();
    MIButton a({10, 10, 30, 11}, "A", Fire);
    MenuBox mb({50, 50, 100, 40}, &a);
    Show(&mb);
    // Two pixels in from the button's corner, inside the frame, so inverting the face has to
    // change it.
    const int inside = Pix(50 + 12, 50 + 12);
    MBMouseDo(&mb, evMove, 0, 15, 15);
    EXPECT_EQ(a.on, 0) << "moves without a button are ignored";
    MBMouseDo(&mb, evDown, 1, 15, 15);
    EXPECT_EQ(a.on, 1);
    EXPECT_NE(Pix(50 + 12, 50 + 12), inside) << "drawn inverted";
    EXPECT_EQ(Pix(50 + 10, 50 + 10), 0) << "its frame is not inverted";
    // Still inside the menu box but right of the button, which ends at column 39; the highlight
    // must go without the pointer leaving the box.
    MBMouseDo(&mb, evMove, 1, 60, 15);
    EXPECT_EQ(a.on, 0);
    MBMouseDo(&mb, evMove, 1, 15, 15);
    EXPECT_EQ(a.on, 1) << "lit again when dragged back";
}

// --- marquees ---------------------------------------------------------------

// Moving within an entry picks it once; leaving the item picks nothing.
TEST_F(Boxes, OnePickPerEntryEntered) {
    for (const int16_t vert : {1, 0}) {
        picks.clear();
        // The extent along the list is passed as 0 and worked out from the entries: 11 rows apiece
        // when vertical, the entry width of 30 when horizontal.
        MIMarquee m({10, 10, vert ? int16_t(60) : int16_t(0), vert ? int16_t(0) : int16_t(11)}, kFour, 4,
                    vert, 30, 0, RecordPick);
        MenuBox mb({0, 30, 200, 80}, &m);
        Show(&mb);
        const int16_t pitch = vert ? 11 : 30;
        // Offsets along the list: entry 0, entry 1, entry 0 again.
        std::vector<int16_t> path;
        // The path tests the boundary itself. For a pitch of 11, offsets 1 to 10 stay in entry 0,
        // 11 to 14 are in entry 1, and 5 down to 2 are in entry 0 again.
        for (int16_t k = 1; k < pitch; ++k) path.push_back(k);
        for (int16_t k = pitch; k < pitch + 4; ++k) path.push_back(k);
        for (int16_t k = 5; k > 1; --k) path.push_back(k);
        // Turns an offset along the list into box coordinates, holding the other axis at 15, which
        // lies within the marquee both ways.
        auto send = [&](int16_t ev, int16_t but, int16_t k) {
            MBMouseDo(&mb, ev, but, vert ? int16_t(15) : int16_t(10 + k),
                      vert ? int16_t(10 + k) : int16_t(15));
        };
        send(evDown, 1, 0);
        for (const int16_t k : path) send(evMove, 1, k);
        send(evUp, 0, 2);
        // A second press on entry 0, then a drag to (150,75), which is past the end of either list
        // but inside the box. Only the press may add a pick; the release out there adds none.
        MBMouseDo(&mb, evDown, 1, 15, 15);
        MBMouseDo(&mb, evMove, 1, 150, 75);
        MBMouseDo(&mb, evUp, 0, 150, 75);
        // The first three come from the press and the moves. The fourth is the release, which
        // reports the entry under the pointer again but with evUp as its code.
        const std::vector<Pick> want = {{0, evPick}, {1, evPick}, {0, evPick}, {0, evUp}, {0, evPick}};
        EXPECT_EQ(picks, want) << (vert ? "vertical" : "horizontal");
    }
}

TEST_F(Boxes, MarqueeEndsAtItsFirstMissingEntry) {
    CursOff();
    Noise(4);
    MIMarquee m({10, 10, 60, 0}, kHoles, 8, 1, 0, 0, RecordPick);
    MenuBox mb({20, 20, 100, 120}, &m);
    Show(&mb);
    EXPECT_EQ(m.box.h, 8 * 11 + 1) << "sized for all n entries";
    for (int16_t i = 0; i < 8; ++i) {
        picks.clear();
        // Aims at the middle of row i. Press and release report once each, hence the two picks
        // expected.
        MBMouseDo(&mb, evDown, 1, 30, int16_t(10 + 11 * i + 5));
        MBMouseDo(&mb, evUp, 0, 30, int16_t(10 + 11 * i + 5));
        ASSERT_EQ(picks.size(), 2u);
        // Rows 4 to 7 have strings, yet they answer -1 like the gap, because the list ends at
        // index 3.
        EXPECT_EQ(picks[0].i, i < 3 ? i : -1) << i;
    }
    // Entries past the gap have no text: all white inside.
    Box e;
    // The inside of row 4, whose string is "E": 20 for the box, 10 for the item, four rows of 11,
    // then one pixel to clear the frame.
    MakeBox(&e, 20 + 10 + 1, int16_t(20 + 10 + 11 * 4 + 1), 58, 10);
    for (int16_t y = e.y; y < e.y + e.h; ++y)
        for (int16_t x = e.x; x < e.x + e.w; ++x) ASSERT_EQ(Pix(x, y), White()) << x << "," << y;
    int ink = 0;
    for (int16_t y = 31; y < 41; ++y)
        for (int16_t x = 31; x < 89; ++x) ink += Pix(x, y) == 0;
    EXPECT_GT(ink, 0) << "entry 0 shows its text";
}

TEST_F(Boxes, MarqueeWithoutStringsReportsNoEntry) {
    MIMarquee m({10, 10, 24, 22}, nullptr, 1, 0, 24, 0, RecordPick);
    MenuBox mb({20, 20, 100, 60}, &m);
    Show(&mb);
    Events(&mb, {{evDown, 15, 15}, {evMove, 16, 15}, {evUp, 16, 15}});
    // With no strings there is no valid index, so press and release both say -1. The move between
    // them stays in the same place and is not reported.
    EXPECT_EQ(picks, (std::vector<Pick>{{-1, evPick}, {-1, evUp}}));
}

TEST_F(Boxes, SelectionMovesAndLeavingWithTheButtonClearsIt) {
    CursOff();
    MIMarquee m({10, 10, 60, 0}, kFour, 4, 1, 0, 1, RecordPick);
    MenuBox mb({20, 20, 100, 80}, &m);
    Show(&mb);
    const std::vector<uint8_t> painted = Screen();
    EXPECT_EQ(MarOn(&m, 2), 2);
    EXPECT_FALSE(Screen() == painted);
    MarOn(&m, 1);
    // Selecting the lit entry again must do nothing. Entries are lit by inverting, so a second
    // inversion would put it out while sel still said 1.
    MarOn(&m, 1);
    EXPECT_EQ(m.sel, 1);
    MarOn(&m, -1);
    EXPECT_TRUE(Screen() == painted) << "each entry un-inverted as the next lit";
    MarOn(&m, 3);
    MBMouseDo(&mb, evDown, 1, 15, 15);
    // The button is still down as the pointer leaves, and that drops the selection of entry 3
    // together with its highlight.
    MBMouseDo(&mb, evLeave, 1, 15, 15);
    EXPECT_EQ(m.sel, -1);
    EXPECT_TRUE(Screen() == painted);
}

// --- scroll arrows ----------------------------------------------------------

TEST_F(Boxes, HeldArrowRepeatsUntilReleased) {
    CursOff();
    MIScroll sc({30, 10, 14, 21}, CountScroll);
    MenuBox mb({20, 20, 100, 50}, &sc);
    Show(&mb);
    const std::vector<uint8_t> painted = Screen();
    // Rows 19 and 20 sit on either side of the split. The item starts at 10 and half of 21 is 10,
    // so 19 is the last row of the upper half and 20 the first of the lower.
    const struct {
        int16_t y;          // box-relative press
        int16_t heldReads;  // reads that still find the button down
        int16_t upper;
    } cases[] = {{12, 1, 1}, {12, 4, 1}, {28, 3, 0}, {19, 1, 1}, {20, 1, 0}};
    for (const auto& c : cases) {
        scrolls = 0;
        probed.clear();
        // A point inside the pressed half, off the arrow.
        probeX = 20 + 30 + 1;
        probeY = int16_t(20 + 10 + (c.upper ? 5 : 15));
        samples.clear();
        // MBMouseDo does not return while the button is held, so its mouse reads must be queued
        // before the press. Four held reads and a release give four callbacks.
        for (int16_t i = 0; i < c.heldReads; ++i) samples.push_back({60, int16_t(c.y + 20), 1});
        samples.push_back({60, int16_t(c.y + 20), 0});
        const uint64_t t0 = host_.now();
        MBMouseDo(&mb, evDown, 1, 35, c.y);
        EXPECT_EQ(scrolls, c.heldReads) << c.y;
        EXPECT_EQ(lastUpper, c.upper) << c.y;
        EXPECT_EQ(probed, std::vector<int>(size_t(c.heldReads), 0)) << "lit while held, " << c.y;
        // Each repeat waits as long as 2000 passes of an empty loop did.
        EXPECT_GE(host_.now() - t0, uint64_t(c.heldReads) * 2000 * 4) << c.y;
        EXPECT_TRUE(Screen() == painted) << "the half goes out at the release, " << c.y;
        EXPECT_FALSE(starved);
    }
    // Only a press does anything.
    scrolls = 0;
    // One read is queued as bait. It is still there afterwards, which shows that neither the move
    // nor the release entered the repeat loop.
    samples = {{60, 32, 1}};
    MBMouseDo(&mb, evMove, 1, 35, 12);
    MBMouseDo(&mb, evUp, 0, 35, 12);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(samples.size(), 1u);
}

// --- fields ------------------------------------------------------------------

TEST_F(Boxes, NumberFieldTakesWhatParses) {
    // Text that does not parse keeps the old 7, "9x" gives the number before the letter, and "123"
    // loses its last digit because a length of 3 leaves room for two characters.
    const struct {
        const char* typed;
        int16_t value;
    } cases[] = {{"12", 12}, {"ab", 7}, {"-5", -5}, {"", 7}, {"9x", 9}, {"123", 12}};
    for (const auto& c : cases) {
        CursOff();
        MINumber num({10, 10, 20, 11}, 7, 3, CountEdit);
        MenuBox mb({20, 20, 100, 40}, &num);
        Show(&mb);
        edits = 0;
        // Removes the 7 already in the field; otherwise the typed digits would be added to it. All
        // keys are queued ahead, as the edit runs inside MBMouseDo.
        Special(scan::Delete);
        Type(c.typed);
        host_.Key(scan::Enter);
        Events(&mb, {{evDown, 15, 15}, {evUp, 15, 15}});
        EXPECT_EQ(num.value, c.value) << c.typed;
        // The action runs once even when nothing parsed and the value is unchanged.
        EXPECT_EQ(edits, 1) << c.typed;
        EXPECT_EQ(miInverted, 0);
        EXPECT_FALSE(host_.KeysLeft()) << c.typed;
    }
}

TEST_F(Boxes, StringFieldEditsItsBufferThenActs) {
    CursOff();
    char name[9] = "OLD";
    MIString str({10, 10, 80, 11}, name, 9, CountEdit);
    MenuBox mb({20, 20, 100, 40}, &str);
    Show(&mb);
    const int inside = Pix(20 + 10 + 70, 20 + 10 + 5);
    MBMouseDo(&mb, evDown, 1, 15, 15);
    EXPECT_EQ(miInverted, 1);
    EXPECT_NE(Pix(20 + 10 + 70, 20 + 10 + 5), inside) << "drawn pressed";
    // Backspace leaves "OL" and the typed "d.lbm" completes it; the result is "OLD.LBM" because
    // letters are stored in upper case.
    host_.Key(scan::Backspace);
    Type("d.lbm");
    host_.Key(scan::Enter);
    // The edit begins here, at the release, and takes the queued keys before the call returns. The
    // press alone only drew the field inverted.
    MBMouseDo(&mb, evUp, 0, 15, 15);
    EXPECT_STREQ(name, "OLD.LBM");
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Pix(20 + 10 + 70, 20 + 10 + 5), inside) << "no longer pressed";
    // Pressed and dragged off: released elsewhere, nothing is edited.
    MBMouseDo(&mb, evDown, 1, 15, 15);
    // Column 95 and row 35 are outside the field, which covers columns 10 to 89 and rows 10 to 20,
    // but still inside the box.
    MBMouseDo(&mb, evMove, 1, 95, 35);
    MBMouseDo(&mb, evUp, 0, 95, 35);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(miInverted, 0);
}

// --- the modal loop -----------------------------------------------------------

class Modal : public Boxes {
public:
    Modal() : text_({4, 4, 100, 11}, "Question"), mb_({40, 40, 120, 40}, &text_) {}
    MIText text_;
    // Declared after text_ because members are built in that order, and the box is handed the
    // text's address.
    MenuBox mb_;
};

TEST_F(Modal, KeysAnswer) {
    // The answers are 1 for yes, -1 for no and 0 for cancel. In the last case Esc, x and F1 answer
    // nothing, so the loop must run on to the y.
    const struct {
        const char* name;
        std::function<void(Modal*)> press;
        int16_t acc;
    } cases[] = {
        {"y", [](Modal* t) { t->TypeChar('y'); }, 1},
        {"Y", [](Modal* t) { t->TypeChar('Y'); }, 1},
        {"Enter", [](Modal* t) { t->host_.Key(scan::Enter); }, 1},
        {"n", [](Modal* t) { t->TypeChar('n'); }, -1},
        {"N", [](Modal* t) { t->TypeChar('N'); }, -1},
        {"space", [](Modal* t) { t->TypeChar(' '); }, -1},
        {"Alt+D", [](Modal* t) { t->AltKey(0x20); }, -1},
        {"c", [](Modal* t) { t->TypeChar('c'); }, 0},
        {"C", [](Modal* t) { t->TypeChar('C'); }, 0},
        {"Delete", [](Modal* t) { t->Special(scan::Delete); }, 0},
        {"others first",
         [](Modal* t) {
             t->host_.Key(scan::Esc);
             t->TypeChar('x');
             t->Special(scan::F1);
             t->TypeChar('y');
         },
         1},
    };
    for (const auto& c : cases) {
        // No answer has this value, so a result left over from the case before cannot pass as this
        // one's.
        menuAcc = 99;
        samples.assign(10000, {200, 150, 0});
        // Queued before the box is shown, since MBShowTemp comes back only once it has an answer.
        c.press(this);
        MBShowTemp(&mb_);
        EXPECT_EQ(menuAcc, c.acc) << c.name;
        EXPECT_FALSE(starved) << c.name;
        EXPECT_FALSE(host_.KeysLeft()) << c.name;
        EXPECT_EQ(msW, nullptr);
    }
}

// An arrow key moves the pointer one step on the next read.
TEST_F(Modal, ArrowsNudgeThePointer) {
    const struct {
        uint8_t scan;
        int16_t dx, dy;
    } cases[] = {{scan::Up, 0, -1}, {scan::Down, 0, 1}, {scan::Left, -1, 0}, {scan::Right, 1, 0}};
    for (const auto& c : cases) {
        std::vector<std::pair<int16_t, int16_t>> at;  // where the pointer was, each change once
        // Notes a position only when it differs from the last, so idle polling does not fill the
        // list.
        host_.on_poll = [&](uint64_t) {
            if (at.empty() || at.back() != std::pair{mouseX, mouseY}) at.push_back({mouseX, mouseY});
        };
        samples.assign(100000, {100, 60, 0});
        // Ticks apart: an idle loop may skip ahead to the next tick.
        const uint64_t t = host_.now() + kTickClocks;
        host_.Key(c.scan, t, true);
        // Delete ends the loop, but three ticks late, which leaves time for the nudge and for the
        // read after it that puts the pointer back.
        host_.Key(scan::Delete, t + 3 * kTickClocks, true);
        MBShowTemp(&mb_);
        // The hook refers to a vector local to this pass of the loop, so it must be removed before
        // that goes away.
        host_.on_poll = nullptr;
        ASSERT_FALSE(starved);
        const std::vector<std::pair<int16_t, int16_t>> want = {
            {100, 60}, {int16_t(100 + c.dx), int16_t(60 + c.dy)}, {100, 60}};
        // Only the last three positions are compared, as the first polls can come before any read
        // and see an older pointer.
        ASSERT_GE(at.size(), 3u);
        EXPECT_EQ(std::vector(at.end() - 3, at.end()), want) << int(c.scan);
    }
}

// Every change of the buttons counts, a second button as much as the first.
TEST_F(Modal, EveryButtonChangeIsAnEvent) {
    MIImage pad({0, 0, 120, 40}, nullptr, RecordImage);
    MenuBox padBox({40, 40, 120, 40}, &pad);
    // The buttons go 0, 1, 3, 1, 0. The fourth read both moves and lets one button go, so it
    // yields two events, evMove before evUp, and five come out in all.
    samples = {{60, 50, 0}, {60, 50, 1}, {60, 50, 3}, {61, 50, 1}, {61, 50, 0}};
    MBShowTemp(&padBox);
    EXPECT_EQ(seen,
              (std::vector<Seen>{
                  {evDown, 20, 10}, {evDown, 20, 10}, {evMove, 21, 10}, {evUp, 21, 10}, {evUp, 21, 10}}));
}

TEST_F(Modal, ScreenBeneathComesBackExactlyInEveryMode) {
    for (const ModeCase& m : kUiModes) {
        Boot(m.mode);
        MIText text({4, 4, 100, 11}, "Question");  // records rescaled to this screen
        MenuBox mb({40, 40, 120, 40}, &text);
        Noise(uint32_t(m.mode) + 40);
        CursOff();
        const std::vector<uint8_t> start = Screen();
        // Shown after the picture was taken, so start has no cursor in it. The box must neither
        // save the cursor with the background nor restore it.
        CursOnAt(60, 50);  // the pointer rests over the box
        TypeChar('c');
        samples.assign(100, {60, 50, 0});
        bool boxShown = false;
        // Proves that the box was really drawn; without it, a box that never appeared would pass
        // the comparison below.
        host_.on_poll = [&](uint64_t) { boxShown = boxShown || Pix(int16_t(mb.box.x + 2), 70) == White(); };
        MBShowTemp(&mb);
        host_.on_poll = nullptr;
        EXPECT_TRUE(boxShown) << m.name;
        EXPECT_EQ(cursHide, 0);
        CursOff();  // nothing of the cursor may stay behind when it goes
        EXPECT_TRUE(Screen() == start) << m.name;
    }
}

// The caller's hide level is what it was, so its own drawing that follows
// does not run under a visible cursor.
TEST_F(Modal, CallersHiddenCursorStaysHidden) {
    Noise(8);
    CursOnAt(60, 50);
    // Raises the hide level to 1 before the box opens. The box may show the cursor while it runs
    // but has to hand back the same level.
    CursOff();
    const std::vector<uint8_t> start = Screen();
    TypeChar('y');
    samples.assign(100, {60, 50, 0});
    MBShowTemp(&mb_);
    EXPECT_EQ(cursHide, 1);
    EXPECT_TRUE(Screen() == start) << "no cursor left on the screen";
    // A single call is enough to bring the level to 0, so the box left no extra hide behind.
    CursOn();
    EXPECT_EQ(cursHide, 0);
}

int repaints = 0;
std::vector<uint8_t> backdrop;
// Ignores the box it is given and copies the whole picture, so backdrop must hold a full screen
// before a window using this is painted.
void PaintBackdrop(Window*, const Box*) {
    ++repaints;
    std::memcpy(platform::MemPtr(pcbm.seg, 0), backdrop.data(), backdrop.size());
}

// With no memory to keep the screen, every window is painted again.
TEST_F(Modal, WithoutMemoryTheWindowsRepaint) {
    CursOff();
    Noise(9);
    backdrop = Screen();
    Window whole;
    CreateWindow(&whole, 0, 0, NWIDE, NHIGH, 0, nullptr, nullptr, PaintBackdrop, 0);
    WInstall(&whole);
    // Done after the window is set up and just before the box opens, so it is the attempt to keep
    // the screen that fails.
    ExhaustDos();
    // Cleared after the window is installed, so only paints caused by the box are counted.
    repaints = 0;
    host_.Key(scan::Enter);
    samples.assign(100, {300, 190, 0});
    MBShowTemp(&mb_);
    EXPECT_EQ(menuAcc, 1);
    EXPECT_EQ(repaints, 1);
    CursOff();
    EXPECT_TRUE(Screen() == backdrop);
}

int innerAnswers = 0;
int outerAfterInner = -1;  // a pixel of the outer box once the notice is gone
void AskInside(MenuItem*) {
    InfoMessage("Inner", "notice");
    ++innerAnswers;
    // InfoMessage returns once its notice is answered, so this sees what took its place. The point
    // is in the outer box, past the "Done" button, where the face is white.
    outerAfterInner = UiTest::Pix(150, 75);
}

// A notice raised by a button of a modal box is answered on its own; the
// box that raised it stays on the screen and goes on until it is answered
// itself, also when there was no memory to keep the screen under the notice.
TEST_F(Modal, NoticeFromAButtonLeavesItsBoxRunning) {
    for (const bool memory : {true, false}) {
        Boot(9);
        Noise(12);
        backdrop = Screen();
        Window whole;
        CreateWindow(&whole, 0, 0, NWIDE, NHIGH, 0, nullptr, nullptr, PaintBackdrop, 0);
        WInstall(&whole);
        MIText text({4, 4, 100, 11}, "Question");
        MIButton ask({10, 20, 30, 11}, "Ask", AskInside, &text);
        MIButton done({80, 20, 30, 11}, "Done", Discard, &ask);
        MenuBox askBox({40, 40, 120, 40}, &done);
        if (!memory) ExhaustDos();
        innerAnswers = 0;
        outerAfterInner = -1;
        menuAcc = 99;
        // Brings the shared notice box to this screen's width first; the position of its "OK" is
        // worked out from box.x and would otherwise be wrong.
        MBRescale(&infobox);
        const int16_t okX = int16_t(infobox.box.x + 115), okY = int16_t(infobox.box.y + 37);
        // Each button gets a read with the button up, one down and one up. "Ask" starts at 40 + 10
        // = 50 and "Done" at 40 + 80 = 120, so columns 55 and 125 hit them.
        samples = {
            {55, 65, 0},   {55, 65, 1},   {55, 65, 0},    // "Ask"
            {okX, okY, 0}, {okX, okY, 1}, {okX, okY, 0},  // the notice's "OK"
            {125, 65, 0},  {125, 65, 1},  {125, 65, 0},   // "Done"
            {125, 65, 0},
        };
        MBShowTemp(&askBox);
        EXPECT_EQ(innerAnswers, 1);
        // Answering the notice also ends a modal loop, and its result must not stand as the outer
        // one, which "Done" ends with -1.
        EXPECT_EQ(menuAcc, -1) << "the answer is the outer box's";
        EXPECT_FALSE(starved) << "the outer box ended through its own button";
        // Without memory, repainting the windows alone would put the backdrop here; white means
        // that the outer box was painted again on top.
        EXPECT_EQ(outerAfterInner, White()) << (memory ? "kept" : "repainted");
        EXPECT_STREQ(InfoLine(1), "notice");
        CursOff();
        EXPECT_TRUE(Screen() == backdrop);
    }
}

}  // namespace
}  // namespace kalido::test
