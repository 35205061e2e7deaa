// The settings requesters as the user answers them: the symmetry order and
// the grid spacings typed and stepped within their bounds, the fill type
// chosen by button and icon, the dither slider, the plain modes' smaller
// fill requester, and the two information boxes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "files/iomenu.h"
#include "paint/magwin.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "palette/intr.h"
#include "render/patfill.h"
#include "tests/unit/ui/ui_fixture.h"
#include "ui/setreq.h"

namespace kalido::test {
namespace {

namespace scan = platform::scan;

// Run after the pointer sample that many reads from now has been taken:
// how a test types into a field once the click on it has opened it.
int readsToGo = 0;
std::function<void()> afterRead;

int16_t ReadThenAct(int16_t* x, int16_t* y) {
    const int16_t b = ScriptedRead(x, y);
    if (readsToGo > 0 && --readsToGo == 0 && afterRead) {
        // It may set up the next one.
        const std::function<void()> act = std::move(afterRead);
        afterRead = nullptr;
        act();
    }
    return b;
}

class Requesters : public UiTest {
public:
    Requesters() { Reset(9); }
    ~Requesters() override { afterRead = nullptr; }

    void Reset(int16_t mode) {
        Boot(mode);
        rdInDev = ReadThenAct;
        readsToGo = 0;
        afterRead = nullptr;
    }

    // A click at (x, y) and the pointer resting there; `then` runs once the
    // release has been read.
    void ClickThen(int16_t x, int16_t y, std::function<void()> then) {
        samples = {{x, y, 0}, {x, y, 1}, {x, y, 0}};
        samples.insert(samples.end(), 200, {x, y, 0});
        readsToGo = 3;
        afterRead = std::move(then);
    }
    // The button held at (x, y) for `held` reads (the first of them is the
    // press), or dragged through the points given, then released and
    // answered with key `answer`.
    void HoldThen(int16_t x, int16_t y, int held, char answer) {
        samples = {{x, y, 0}};
        for (int i = 0; i < held; ++i) samples.push_back({x, y, 1});
        samples.push_back({x, y, 0});
        samples.insert(samples.end(), 200, {x, y, 0});
        readsToGo = held + 2;
        afterRead = [this, answer] { TypeChar(answer); };
    }
    void DragThen(Point from, Point to, char answer) {
        samples = {{from.x, from.y, 0}, {from.x, from.y, 1}};
        for (int i = 1; i <= 8; ++i)
            samples.push_back({int16_t(from.x + (to.x - from.x) * i / 8), int16_t(from.y + (to.y - from.y) * i / 8), 1});
        samples.push_back({to.x, to.y, 0});
        samples.insert(samples.end(), 200, {to.x, to.y, 0});
        readsToGo = int(samples.size()) - 200;
        afterRead = [this, answer] { TypeChar(answer); };
    }
    // Clears a number field that a click opened, types into it, ends the
    // edit and answers the requester.
    std::function<void()> Typing(const char* text, char answer) {
        return [this, text, answer] {
            Special(scan::Delete);
            Type(text);
            host_.Key(scan::Enter);
            if (answer) TypeChar(answer);
        };
    }
    // The labels of the buttons a box shows, in painting order.
    static std::vector<std::string> Buttons(const MenuBox& mb) {
        std::vector<std::string> v;
        for (const MenuItem* it = mb.items; it; it = it->next) {
            if (it->kind == miButton) v.insert(v.begin(), static_cast<const MIButton*>(it)->text);
        }
        return v;
    }
    static std::vector<std::string> Lines(const MenuBox& mb) {
        std::vector<std::string> v;
        for (const MenuItem* it = mb.items; it; it = it->next) {
            if (it->kind == miText) v.insert(v.begin(), static_cast<const MIText*>(it)->text);
        }
        return v;
    }
};

// --- symmetry and grid -------------------------------------------------------

// Screen points of the symmetry requester at (144, 30) on a 320 screen.
constexpr int16_t kOrderX = 213, kOrderY = 60;      // the number field
constexpr int16_t kOrderArrowX = 229, kOrderUp = 53, kOrderDown = 67;
constexpr int16_t kCyclicX = 170, kModeY = 79;      // the marquee's first entry

TEST_F(Requesters, TheSymmetryOrderIsKeptWithinOneAndTwentyFour) {
    const struct {
        const char* name;
        int16_t start;
        std::function<void(Requesters*)> act;
        int16_t order;
    } cases[] = {
        {"typed 99", 3, [](Requesters* t) { t->ClickThen(kOrderX, kOrderY, t->Typing("99", 'y')); }, 24},
        {"typed 0", 3, [](Requesters* t) { t->ClickThen(kOrderX, kOrderY, t->Typing("0", 'y')); }, 1},
        {"typed 7", 3, [](Requesters* t) { t->ClickThen(kOrderX, kOrderY, t->Typing("7", 'y')); }, 7},
        {"held up", 20, [](Requesters* t) { t->HoldThen(kOrderArrowX, kOrderUp, 10, 'y'); }, 24},
        {"held down", 5, [](Requesters* t) { t->HoldThen(kOrderArrowX, kOrderDown, 10, 'y'); }, 1},
        {"one step", 5, [](Requesters* t) { t->HoldThen(kOrderArrowX, kOrderUp, 2, 'y'); }, 6},
    };
    for (const auto& c : cases) {
        Reset(9);
        SymSetNMir(c.start, 1);
        c.act(this);
        EXPECT_EQ(DoSymReq(), 0) << c.name;
        EXPECT_EQ(nSym, c.order) << c.name;
        EXPECT_EQ(mirror, 1) << c.name;
        EXPECT_FALSE(starved) << c.name;
    }
}

TEST_F(Requesters, OnlyCancelLeavesTheSymmetryAsItWas) {
    const struct {
        char answer;
        bool applied;
    } cases[] = {{'y', true}, {'n', true}, {' ', true}, {'c', false}};
    for (const auto& c : cases) {
        Reset(9);
        SymSetNMir(3, 1);
        // 7 typed into the order, then "Cyclic" picked, then the answer.
        samples = {{kOrderX, kOrderY, 0}, {kOrderX, kOrderY, 1}, {kOrderX, kOrderY, 0},
                   {kCyclicX, kModeY, 0}, {kCyclicX, kModeY, 1}, {kCyclicX, kModeY, 0}};
        samples.insert(samples.end(), 200, {kCyclicX, kModeY, 0});
        readsToGo = 3;
        afterRead = [this, c] {
            Typing("7", 0)();
            readsToGo = 3;
            afterRead = [this, c] { TypeChar(c.answer); };
        };
        DoSymReq();
        EXPECT_EQ(nSym, c.applied ? 7 : 3) << c.answer;
        EXPECT_EQ(mirror, c.applied ? 0 : 1) << c.answer;
        EXPECT_FALSE(starved) << c.answer;
    }
}

TEST_F(Requesters, GridSpacingsAreKeptWithinOneAndForty) {
    // Screen points of the grid requester at (144, 30).
    constexpr int16_t kHX = 240, kHY = 58, kVY = 80, kArrowX = 255;
    const struct {
        const char* name;
        std::function<void(Requesters*)> act;
        int16_t gx, gy;
    } cases[] = {
        {"typed 55", [](Requesters* t) { t->ClickThen(kHX, kHY, t->Typing("55", 'y')); }, 40, 8},
        {"typed 0", [](Requesters* t) { t->ClickThen(kHX, kVY, t->Typing("0", 'y')); }, 8, 1},
        {"typed 12", [](Requesters* t) { t->ClickThen(kHX, kVY, t->Typing("12", 'y')); }, 8, 12},
        {"held up", [](Requesters* t) { t->HoldThen(kArrowX, 73, 40, 'y'); }, 8, 40},
        {"held down", [](Requesters* t) { t->HoldThen(kArrowX, 67, 12, 'y'); }, 1, 8},
        {"cancelled", [](Requesters* t) { t->ClickThen(kHX, kHY, t->Typing("20", 'c')); }, 8, 8},
    };
    for (const auto& c : cases) {
        Reset(9);
        SetGridXY(8, 8);
        c.act(this);
        EXPECT_EQ(DoGridRequest(), 0) << c.name;
        EXPECT_EQ(gridx, c.gx) << c.name;
        EXPECT_EQ(gridy, c.gy) << c.name;
        EXPECT_EQ(gridx2, gridx / 2) << c.name;
        EXPECT_FALSE(starved) << c.name;
    }
}

// --- fill type -----------------------------------------------------------------

// Screen points of the fill requester at (120, 30) on a 320 screen.
constexpr int16_t kPaletteX = 150, kBrushX = 245, kButtonY = 55;
constexpr int16_t kVertX = 210, kHorizX = 235, kSpanX = 260, kIconY = 80;
constexpr int16_t kKnobY = 100, kPreviewY = 115, kPreviewX0 = 209, kPreviewX1 = 258;

class FillRequester : public Requesters {
public:
    FillRequester() {
        // The drawing colour in a range of colours 2 ... 5.
        cycles[0] = ColorRange{0, 2730, 1, 2, 5};
        cycPntOn = multiCyc = 0;
        cycXlatTab = 0;
        SetColor(2);
        curfgcol = 2;
        SetCycPaint();
        SetFillType(0);
        ditherN = 2048;
    }
    ~FillRequester() override {
        SetFillType(0);
        ditherN = 2048;
    }
    // The preview's colours along its middle row, runs merged.
    static std::vector<int> PreviewRuns() {
        std::vector<int> v;
        for (int16_t x = kPreviewX0; x <= kPreviewX1; ++x) {
            const int p = Pix(x, kPreviewY);
            if (v.empty() || v.back() != p) v.push_back(p);
        }
        return v;
    }
};

TEST_F(FillRequester, TheChoiceTakesEffectOnlyWhenAccepted) {
    const struct {
        const char* name;
        int16_t x, y;
        char answer;
        int16_t type;
    } cases[] = {
        {"Brush", kBrushX, kButtonY, 'y', 2},   {"Brush cancelled", kBrushX, kButtonY, 'c', 4},
        {"Palette", kPaletteX, kButtonY, 'y', 0}, {"across x", kHorizX, kIconY, 'y', 3},
        {"along spans", kSpanX, kIconY, 'y', 5}, {"untouched", 10, 190, 'y', 4},
    };
    for (const auto& c : cases) {
        SetFillType(4);
        ditherN = 2048;
        ClickThen(c.x, c.y, [this, c] { TypeChar(c.answer); });
        DoFillReq();
        EXPECT_EQ(fillType, c.type) << c.name;
        EXPECT_EQ(ditherN, 2048) << c.name;
        EXPECT_FALSE(starved) << c.name;
    }
}

// An interior pixel of each control, off its label or arrow, and whether
// it is lit.
struct Control {
    int16_t t, x, y;
};
constexpr Control kControls[] = {{0, 125, 51}, {2, 266, 51}, {4, 201, 71}, {3, 226, 71}, {5, 251, 71}};
std::vector<int> Lit() {
    std::vector<int> lit;
    for (const Control& c : kControls) lit.push_back(UiTest::Pix(c.x, c.y) == 0);
    return lit;
}
std::vector<int> LitOnly(int16_t t) {
    std::vector<int> lit;
    for (const Control& c : kControls) lit.push_back(c.t == t);
    return lit;
}

TEST_F(FillRequester, TheChosenControlAloneIsLit) {
    for (const Control& chosen : kControls) {
        SetFillType(chosen.t);
        std::vector<int> lit;
        samples.assign(5, {10, 190, 0});
        readsToGo = 1;
        afterRead = [&] {
            lit = Lit();
            TypeChar('c');
        };
        DoFillReq();
        EXPECT_EQ(lit, LitOnly(chosen.t)) << chosen.t;
    }
}

TEST_F(FillRequester, DraggingOffAnIconLightsTheChoiceAgainAndChangesNothing) {
    SetFillType(0);
    DragThen({kSpanX, kIconY}, {315, kIconY}, 'y');
    std::vector<int> pressed, released;
    readsToGo = 3;  // the press has been taken in
    afterRead = [&] {
        pressed = Lit();
        readsToGo = 8;
        afterRead = [&] {
            released = Lit();
            TypeChar('y');
        };
    };
    DoFillReq();
    EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0, 0, 1})) << "lit while pressed";
    EXPECT_EQ(released, LitOnly(0)) << "the choice lit again";
    EXPECT_EQ(fillType, 0);
}

TEST_F(FillRequester, ThePreviewShowsTheRangeAcrossItsBox) {
    SetFillType(0);
    ditherN = 0;
    std::vector<int> runs;
    ClickThen(kHorizX, kIconY, [&] {
        runs = PreviewRuns();
        TypeChar('y');
    });
    readsToGo = 4;  // once the release has been taken in
    DoFillReq();
    EXPECT_EQ(runs, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fillType, 3);
    EXPECT_EQ(Painting, 0) << "the drawing settings are put back";
    EXPECT_EQ(ditherN, 0);
}

TEST_F(FillRequester, TheSliderChoosesTheDitherFromItsTable) {
    // The knob starts at the track's left + 50 * 2048 / 16384.
    const struct {
        int16_t to;
        int16_t dither;
    } cases[] = {{300, 15000}, {100, 0}, {230, 4000}};
    for (const auto& c : cases) {
        SetFillType(3);
        ditherN = 2048;
        DragThen({218, kKnobY}, {c.to, kKnobY}, 'y');
        DoFillReq();
        EXPECT_EQ(ditherN, c.dither) << c.to;
        EXPECT_EQ(fillType, 3) << c.to;
    }
}

TEST_F(FillRequester, TheFourColourModeOffersThePlainTypesOnly) {
    for (const int16_t mode : {int16_t(0), int16_t(3), int16_t(6)}) {
        Reset(mode);
        SetFillType(0);
        std::vector<int> iconArea;
        samples.assign(5, {0, 190, 0});
        readsToGo = 1;
        afterRead = [&] {
            iconArea = {Pix(int16_t(fillbox.box.x + 80 * fillbox.res / 320 + 10), 80)};
            TypeChar('y');
        };
        DoFillReq();
        EXPECT_EQ(gradOK, 0) << mode;
        EXPECT_EQ(Buttons(fillbox), (std::vector<std::string>{"    Fill Type", "Palette", "Accept", "Cancel", "Brush"}))
            << mode;
        EXPECT_EQ(iconArea, std::vector<int>{White()}) << mode << ": no gradient icons";
    }
}

// --- information ---------------------------------------------------------------

TEST_F(Requesters, TheMemoryReportGivesMemoryBlockAndDisk) {
    samples.assign(5, {0, 190, 0});
    TypeChar('y');
    EXPECT_EQ(DispAvailMem(), 1);
    const std::vector<std::string> lines = Lines(membox);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Total memory size is 640k bytes.");
    EXPECT_EQ(lines[1], "Largest available block is");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("[0-9]+ bytes\\. Disk space left is"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("[0-9]+ bytes on drive [A-Z]"))) << lines[3];
    EXPECT_EQ(std::stol(lines[2]) % 16, 0) << "whole paragraphs";
}

// The disk reported is the brushes' drive when their path names one; a
// floppy drive without a disk has no room, and its critical error is not
// left for the next file message.
TEST_F(Requesters, TheMemoryReportGivesTheBrushesDrive) {
    install_crit();
    const std::string saved = brDrive;
    struct Case {
        const char* drive;
        std::string line;
    };
    for (const Case& c : {Case{"a:", "0 bytes on drive A"}, Case{"", "bytes on drive C"}}) {
        std::snprintf(brDrive, sizeof brDrive, "%s", c.drive);
        samples.assign(5, {0, 190, 0});
        TypeChar('y');
        DispAvailMem();
        const std::string line = Lines(membox).at(3);
        EXPECT_EQ(line.substr(line.size() - c.line.size()), c.line) << c.drive;
        EXPECT_EQ(GetCritErr(), 0xFFFF) << c.drive;
    }
    std::snprintf(brDrive, sizeof brDrive, "%s", saved.c_str());
}

TEST_F(Requesters, TheAboutBoxNamesTheVersionAndTheDisplays) {
    samples.assign(5, {0, 190, 0});
    TypeChar('y');
    EXPECT_EQ(About(), 1);
    const std::vector<std::string> lines = Lines(aboutbox);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("(v1.0)"), std::string::npos);
    EXPECT_EQ(lines[2], " TANDY 1000, CGA, HERCULES version");
    for (const std::string& l : lines) EXPECT_LE(l.size(), 36u) << "fits its 290 pixels: " << l;
}

}  // namespace
}  // namespace kalido::test
