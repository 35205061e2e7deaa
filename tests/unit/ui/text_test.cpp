// Text output: the character cell of each display mode, field input as the
// user types it, the blinking frame, and the file error messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette/intr.h"
#include "tests/unit/ui/ui_fixture.h"

namespace kalido::test {
namespace {

namespace scan = platform::scan;

class Text : public UiTest {
protected:
    static bool GlyphBit(uint8_t c, int row, int col) {
        const uint8_t bits = platform::Peek(platform::kRomSeg, uint16_t(platform::kFontOff + 8 * c + row));
        return bits & (0x80 >> col);
    }
};

TEST_F(Text, CellWidthByMode) {
    const struct { int16_t mode, width; } cases[] = {{0, 8}, {3, 16}, {4, 8}, {5, 8}, {6, 8}, {9, 8}};
    for (const auto& c : cases) {
        Boot(c.mode);
        EXPECT_EQ(CharWidth(), c.width) << c.mode;
        EXPECT_EQ(TextWidth("abc"), 3 * c.width) << c.mode;
    }
}

// In write mode 0 the cell is opaque: glyph in the colour, the rest in the
// background colour. In other modes only the glyph's pixels change, and in
// every mode nothing outside the cell or the clip box.
TEST_F(Text, CharacterCellInEveryModeAndDepth) {
    for (const ModeCase& m : kUiModes) {
        for (const int16_t op : {0, 3, 1}) {
            Boot(m.mode);
            CursOff();
            Noise(uint32_t(m.mode * 7 + op));
            const int16_t fg = 1, bg = int16_t(PIXMASK > 1 ? 2 : 0);
            curbgcol = bg;
            SetColor(fg);
            SetGrOp(op);
            // The clip box cuts the cell's first three columns off.
            const int16_t x = 13, y = 7;
            Box clip;
            MakeBox(&clip, int16_t(x + 3), 0, NWIDE, NHIGH);
            const std::vector<int> before = AllPixels();
            PushGrDest(&pcbm, &clip);
            DispChar('A', x, y);
            PopGrDest();
            const std::vector<int> after = AllPixels();
            const int scale = cwidth / 8;
            for (int16_t py = 0; py < NHIGH; ++py) {
                for (int16_t px = 0; px < NWIDE; ++px) {
                    const size_t i = size_t(py) * NWIDE + px;
                    int want = before[i];
                    const bool inCell = px >= x + 3 && px < x + cwidth && py >= y && py < y + 8;
                    if (inCell) {
                        if (GlyphBit('A', py - y, (px - x) / scale)) {
                            want = fg;
                        } else if (op == 0) {
                            want = bg;
                        }
                    }
                    ASSERT_EQ(after[i], want) << m.name << " op " << op << " at " << px << "," << py;
                }
            }
            EXPECT_EQ(curcol, fg) << "the colour is put back";
        }
    }
}

TEST_F(Text, OpaqueCellPutsAPatternBack) {
    SetWPat(0x1234);
    SetGrOp(0);
    DispChar('x', 40, 40);
    EXPECT_EQ(solidCol, 0);
    EXPECT_EQ(curcol, 0x1234);
}

struct EditCase {
    const char* name;
    const char* start;
    int16_t size;
    std::vector<int> keys;  // characters; negative: an extended key's scan code
    const char* result;
};

// The field shows exactly the text it ends with, frame gone, as if it had
// been drawn afresh.
TEST_F(Text, FieldInputAsTyped) {
    auto chars = [](const char* s) {
        std::vector<int> v;
        for (; *s; ++s) v.push_back(*s);
        return v;
    };
    auto cat = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const int bs = '\b', enter = '\r', esc = 27, del = -scan::Delete, left = -scan::Left;
    const EditCase cases[] = {
        {"size 10 takes nine", "", 10, cat(chars("abcdefghijkl"), {enter}), "ABCDEFGHI"},
        {"backspace", "", 10, cat(chars("ab"), {bs, 'c', enter}), "AC"},
        {"backspace on empty", "", 10, {bs, bs, 'x', esc}, "X"},
        {"delete clears all", "HELLO", 10, cat({'1', del}, cat(chars("ok"), {enter})), "OK"},
        {"escape keeps the text", "ABC", 10, {esc}, "ABC"},
        {"other extended keys do nothing", "", 10, {'a', left, 'b', enter}, "AB"},
        {"digits and signs", "", 4, cat(chars("-12"), {'3', enter}), "-12"},
        {"backspace into the start text", "AB", 10, {bs, bs, bs, 'z', enter}, "Z"},
    };
    for (const int16_t mode : {9, 3, 6}) {
        for (const EditCase& c : cases) {
            Boot(mode);
            CursOff();
            Noise(3);
            Box field;
            MakeBox(&field, 40, 50, 200, 11);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%s", c.start);
            DrawTxtBox(&field, buf);
            for (const int k : c.keys) {
                if (k < 0) {
                    Special(uint8_t(-k));
                } else if (k == '\b') {
                    host_.Key(scan::Backspace);
                } else if (k == '\r') {
                    host_.Key(scan::Enter);
                } else if (k == 27) {
                    host_.Key(scan::Esc);
                } else {
                    TypeChar(char(k));
                }
            }
            InpString(int16_t(field.x + 2), int16_t(field.y + 2), buf, &field, c.size, 0, -1);
            EXPECT_STREQ(buf, c.result) << c.name << " in mode " << mode;
            EXPECT_FALSE(host_.KeysLeft()) << c.name;
            const std::vector<uint8_t> edited = Screen();
            DrawTxtBox(&field, c.result);
            EXPECT_TRUE(Screen() == edited) << c.name << " in mode " << mode;
        }
    }
}

TEST_F(Text, FieldWithoutRoomStaysAsItIs) {
    char buf[4] = "ABC";
    TypeChar('q');
    host_.Key(scan::Enter);
    InpString(40, 50, buf, &pcbm, 4, 0, -1);
    EXPECT_STREQ(buf, "ABC");
    // A buffer whose text fills it without its NUL is cut at its size.
    char full[4] = {'W', 'X', 'Y', 'Z'};
    host_.Key(scan::Enter);
    InpString(40, 50, full, &pcbm, 4, 0, -1);
    EXPECT_STREQ(full, "WXY");
}

// The frame changes every five ticks however often the loop polls, and is
// gone when the key comes.
TEST_F(Text, CursorFrameBlinksOnTheTimerTick) {
    CursOff();
    Noise(5);
    const std::vector<uint8_t> start = Screen();
    const int16_t x = 100, y = 60;
    const int corner = Pix(x, y);
    std::vector<uint64_t> changes;
    bool drawn = false;
    host_.on_poll = [&](uint64_t now) {
        const bool d = Pix(x, y) != corner;
        if (d != drawn) changes.push_back(now);
        drawn = d;
    };
    host_.Key(scan::Enter, 17 * kTickClocks);
    EXPECT_EQ(waitChr(x, y), 13);
    host_.on_poll = nullptr;
    // Drawn at once, then off at 5, on at 10, off at 15 ticks.
    ASSERT_EQ(changes.size(), 4u);
    for (size_t i = 1; i < changes.size(); ++i) {
        const uint64_t gap = changes[i] - changes[i - 1];
        EXPECT_GE(gap, 5 * kTickClocks - kTickClocks / 2) << i;
        EXPECT_LE(gap, 5 * kTickClocks + kTickClocks) << i;
    }
    EXPECT_TRUE(Screen() == start);
}

TEST_F(Text, WaitChrGivesExtendedKeysAsZeroWithTheirScanCode) {
    Special(scan::Up);
    EXPECT_EQ(waitChr(10, 10), 0);
    EXPECT_EQ(GETSPECH(), scan::Up);
}

TEST_F(Text, FileErrorTexts) {
    msgBoxesOn = 0;  // the lines alone
    const struct {
        int16_t code;
        uint16_t crit;  // 0xFFFF: none pending
        const char* text;
    } cases[] = {
        {2, 0xFFFF, "File not found"},  {1, 0xFFFF, "Function not valid"}, {31, 0xFFFF, "General failure"},
        {0, 0xFFFF, "General failure"}, {-2, 0xFFFF, "General failure"},   {32, 0xFFFF, "General failure"},
        {2, 2, "Drive not ready"},      {2, 0, "Disk Write Protected"},    {5, 11, "Read fault"},
        {5, 12, "General failure"},     {5, 0x0102, "General failure"},
    };
    install_crit();
    for (const auto& c : cases) {
        GetCritErr();
        if (c.crit != 0xFFFF) {
            platform::Regs r;
            r.di = c.crit;
            machine_->CallVector(0x24, r);
            EXPECT_EQ(r.al(), 0) << "the handler tells DOS to carry on";
        }
        DispDosErr(c.code);
        EXPECT_STREQ(InfoLine(0), "File Error");
        EXPECT_STREQ(InfoLine(1), c.text) << c.code << " / " << c.crit;
        EXPECT_EQ(GetCritErr(), 0xFFFF) << "read once, then none pending";
    }
}

// A drive without a disk reaches the handler; the failed open then names it.
TEST_F(Text, CriticalErrorFromDosNamesTheDrive) {
    install_crit();
    GetCritErr();
    const int16_t h = OPENDOS("A:PIC.LBM", 0);
    ASSERT_LT(h, 0);
    host_.Key(scan::Enter);
    DispDosErr(int16_t(-h));
    EXPECT_STREQ(InfoLine(1), "Drive not ready");
    EXPECT_FALSE(host_.KeysLeft()) << "the notice was answered";
    EXPECT_EQ(GetCritErr(), 0xFFFF);
    // With nothing pending the DOS code speaks for itself.
    host_.Key(scan::Enter);
    DispDosErr(2);
    EXPECT_STREQ(InfoLine(1), "File not found");
}

TEST_F(Text, WaitUserReturnsOnAKeyWithoutReadingIt) {
    TypeChar('k');
    samples = {{5, 5, 0}, {5, 5, 0}};
    WaitUser();
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 'k');
}

TEST_F(Text, WaitUserWaitsForTheButtonToComeUp) {
    samples = {{5, 5, 0}, {5, 5, 1}, {6, 5, 1}, {7, 5, 1}, {7, 5, 0}, {9, 9, 0}};
    WaitUser();
    ASSERT_EQ(samples.size(), 1u) << "returns at the release";
    EXPECT_EQ(mouseX, 0) << "the pointer is not tracked";
}

TEST(InvertBytes, ComplementsExactlyN) {
    uint8_t b[4] = {0x00, 0xF0, 0x5A, 0x11};
    InvertBytes(b, 3);
    const uint8_t want[4] = {0xFF, 0x0F, 0xA5, 0x11};
    EXPECT_EQ(0, std::memcmp(b, want, 4));
}

}  // namespace
}  // namespace kalido::test
