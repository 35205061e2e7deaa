// The test client run headless in every display mode: its shot must show
// exactly the pattern it wrote into adapter memory, in the colours the
// registers choose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/pattern.h"
#include "tests/support/headless_run.h"

namespace {

// The 16 IRGB colours as the colour monitors show them.
constexpr uint32_t kIrgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Shared by the mode and text tests, which both look for a shot named screen, so the script has to
// take one under that name.
const std::string kShotScript = std::string(KALIDO_SOURCE_DIR) + "/tests/scripts/client_shot.ks";

// One run of the client: args go to the client program and host to the host around it. The length
// of colours is also the number of pixel values the pattern is expected to use, so a missing entry
// changes the expected pixels and not just the palette check.
struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> host;
    int width, height;
    std::vector<uint32_t> colours;  // displayed colour of each pixel value
};

// Found by GoogleTest through the argument's type, so that a failure shows the case's name in
// place of a dump of its bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// Turns colour numbers from 0 to 15 into displayed colours, in pixel value order: {0, 11, 13, 15}
// gives 0x000000, 0x55FFFF, 0xFF55FF and 0xFFFFFF.
std::vector<uint32_t> Irgb(std::initializer_list<int> order) {
    std::vector<uint32_t> v;
    for (int i : order) v.push_back(kIrgb[i]);
    return v;
}

std::vector<uint32_t> AllIrgb() { return std::vector<uint32_t>(kIrgb, kIrgb + 16); }

class ClientMode : public ::testing::TestWithParam<ModeCase> {};

// Palette and pixel values are checked apart, so a wrong colour register and a wrong byte in
// adapter memory show up as different failures.
TEST_P(ClientMode, ShotShowsThePatternPixelForPixel) {
    const ModeCase& c = GetParam();
    headless::Run run;
    run.Binary(PLATFORM_CLIENT_BIN).HostOptions(c.host).ProgramArgs(c.args);
    run.ScriptFile(kShotScript);
    ASSERT_EQ(run.status(), 0) << run.err();
    const testsupport::PngImage& shot = run.Frame("screen");
    // The size has to be right before the loops below, which take their bounds from the case and
    // not from the shot.
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    const int n = int(c.colours.size());
    // The palette may hold more entries than the mode uses, but fewer would take the next loop
    // past its end.
    ASSERT_GE(shot.palette.size(), c.colours.size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(shot.palette[i], c.colours[i]) << "pixel value " << i;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int want = client::ExpectedPixel(x, y, c.width, c.height, n);
            // wrong goes up only for a pixel that differs, and only the first five are described.
            // A blank 640 x 200 shot could otherwise give many thousands of messages.
            if (shot.At(x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << shot.At(x, y) << ", not " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// In the cga320 cases bg is the colour of pixel value 0, and intense adds 8 to the other three:
// set 0 is 2, 4, 6 dim and 10, 12, 14 intense. In cga640 bg colours pixel value 1 instead. The
// case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, ClientMode,
    ::testing::Values(
        ModeCase{"Cga320Set1Intense", {"cga320"}, {}, 320, 200, Irgb({0, 11, 13, 15})},
        ModeCase{"Cga320Set0DimBlue", {"cga320", "set=0", "intense=0", "bg=1"}, {}, 320, 200, Irgb({1, 2, 4, 6})},
        ModeCase{"Cga320Set0IntenseRed", {"cga320", "set=0", "bg=4"}, {}, 320, 200, Irgb({4, 10, 12, 14})},
        ModeCase{"Cga320Set1DimWhite", {"cga320", "intense=0", "bg=15"}, {}, 320, 200, Irgb({15, 3, 5, 7})},
        ModeCase{"Cga640", {"cga640"}, {}, 640, 200, Irgb({0, 15})},
        ModeCase{"Cga640Green", {"cga640", "bg=10"}, {}, 640, 200, Irgb({0, 10})},
        ModeCase{"Tandy", {"tandy"}, {}, 320, 200, AllIrgb()},
        ModeCase{"TandyPaletteReversed",
                 {"tandy", "pal=15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0"},
                 {},
                 320,
                 200,
                 Irgb({15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})},
        ModeCase{"Tecmar320", {"tecmar320"}, {}, 320, 200, AllIrgb()},
        ModeCase{"Tecmar640", {"tecmar640"}, {}, 640, 200, AllIrgb()},
        ModeCase{"Tecmar320HighMemory", {"tecmar320", "seg=C000"}, {"--tecmar-seg", "C000"}, 320, 200, AllIrgb()},
        ModeCase{"Hercules", {"herc"}, {}, 720, 348, {0x000000, 0xFFFFFF}},
        ModeCase{"HerculesPage1Amber", {"herc", "page1"}, {"--phosphor", "amber"}, 720, 348, {0x000000, 0xFFB000}},
        ModeCase{"HerculesGreen", {"herc"}, {"--phosphor", "green"}, 720, 348, {0x000000, 0x33FF33}}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

// Text cells: each 8 x 8 cell shows only its attribute's two colours; blank
// characters and codes above 127 show the background alone.
TEST(ClientText, CellsInTheirAttributeColours) {
    for (int cols : {40, 80}) {
        SCOPED_TRACE(cols);
        headless::Run run;
        run.Binary(PLATFORM_CLIENT_BIN).ProgramArgs({"text", "cols=" + std::to_string(cols)});
        run.ScriptFile(kShotScript);
        ASSERT_EQ(run.status(), 0) << run.err();
        const testsupport::PngImage& shot = run.Frame("screen");
        ASSERT_EQ(shot.width, cols * 8);
        ASSERT_EQ(shot.height, 200);
        int glyphs_with_ink = 0;
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < cols; ++col) {
                const unsigned char ch = client::CellChar(row, col);
                const int attr = client::CellAttr(row, col);
                // The low four bits are the foreground and the next three the background: 0x1E is
                // colour 14 on 1. Bit 7 is left out, so 0x9E gives the same pair.
                const int fg = attr & 15, bg = (attr >> 4) & 7;
                bool ink = false, stray = false;
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        const int v = shot.At(col * 8 + x, row * 8 + y);
                        // Where both colours are the same a glyph cannot be told from its
                        // background, so such a cell never counts as inked.
                        ink |= v == fg && fg != bg;
                        stray |= v != fg && v != bg;
                    }
                }
                EXPECT_FALSE(stray) << "cell " << row << "," << col;
                if (ch == ' ' || ch > 127) {
                    EXPECT_FALSE(ink) << "cell " << row << "," << col;
                }
                glyphs_with_ink += ink;
            }
        }
        // A cell of plain background passes the checks above whatever its character, so a screen
        // without any glyphs would pass them too. This count catches it.
        EXPECT_GT(glyphs_with_ink, 0) << "no character shows any pixels: is the ROM font there?";
        for (int i = 0; i < 16; ++i) EXPECT_EQ(shot.palette[i], kIrgb[i]);
    }
}

// Every command of the script language, end to end through the machine.
TEST(ClientScript, EveryCommandRunsAndQuitEndsTheRun) {
    headless::Run run;
    run.Binary(PLATFORM_CLIENT_BIN).ProgramArgs({"tandy"});
    run.ScriptFile(std::string(KALIDO_SOURCE_DIR) + "/tests/scripts/client_every_command.ks");
    ASSERT_EQ(run.status(), 0) << run.err();
    // Both shots have to exist, one from the middle of the script and one from its end, and two
    // sample pixels show that the pattern is on the screen in each.
    for (const char* name : {"middle", "last"}) {
        SCOPED_TRACE(name);
        const testsupport::PngImage& shot = run.Frame(name);
        ASSERT_EQ(shot.width, 320);
        EXPECT_EQ(shot.At(0, 0), 15);
        EXPECT_EQ(shot.At(7, 3), client::PatternPixel(7, 3, 16));
    }
}

}  // namespace
