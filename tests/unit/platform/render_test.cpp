// The renderer: what each display mode shows for known adapter memory and registers.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/video.h"

namespace platform {
namespace {

// Checks that RenderFrame turns known adapter memory and register values into the right pixels. A
// test sets a mode through the BIOS interrupt, pokes display memory, writes ports where needed,
// then draws and compares palette indices and RGB colours at chosen points. The helpers reach the
// machine without being handed it, so a Machine has to exist before they run. Pokes at 0xB800 for
// a graphics or text screen come after the mode set, which clears memory there. The fixture's
// tests draw into one shared frame, which the next Draw overwrites.
class Render : public ::testing::Test {
protected:
    void Mode(uint8_t mode) {
        Regs r;
        r.ax = mode;
        Int86(0x10, r);
    }
    void BiosPalette(uint8_t id, uint8_t value) {
        Regs r;
        r.ax = 0x0B00;
        r.set_bh(id);
        r.set_bl(value);
        Int86(0x10, r);
    }
    const Frame& Draw(Phosphor phosphor = Phosphor::White) {
        RenderFrame(m.video().state(), frame, phosphor);
        return frame;
    }
    // Gives the palette index, not a colour, so a test can tell a wrong pixel from a wrong palette
    // entry; Rgb adds the lookup. Neither checks x or y, which must lie inside the frame drawn
    // last.
    int At(int x, int y) const { return frame.index[size_t(y) * frame.width + x]; }
    uint32_t Rgb(int x, int y) const { return frame.palette[At(x, y)]; }

    Machine m{Config{}, nullptr};
    Frame frame;
};

// Colours 0-3 of the four-colour mode for each way of choosing them.
TEST_F(Render, Cga320ColourSetsIntensityBackgroundAndThirdSet) {
    struct Case {
        const char* what;
        uint8_t mode;
        int background;  // BIOS palette id 0 value, -1 = as the mode set leaves it
        int set;         // BIOS palette id 1 value, -1 = as the mode set leaves it
        uint8_t expect[4];
    };
    const Case cases[] = {
        {"after the mode set: set 1, intense", 4, -1, -1, {0, 11, 13, 15}},
        {"set 1 dim, blue background", 4, 0x01, 1, {1, 3, 5, 7}},
        {"set 0 intense, light blue background", 4, 0x19, 0, {9, 10, 12, 14}},
        {"set 0 dim", 4, 0x00, 0, {0, 2, 4, 6}},
        {"third set, intense", 5, -1, -1, {0, 11, 12, 15}},
        {"third set, dim, the set bit does not matter", 5, 0x06, 0, {6, 3, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode set also reloads the colour register, so a case with -1 is not touched by the
        // palette calls of the case before it.
        Mode(c.mode);
        if (c.background >= 0) BiosPalette(0, uint8_t(c.background));
        if (c.set >= 0) BiosPalette(1, uint8_t(c.set));
        // 0x1B is 00 01 10 11 in binary and the leftmost pixel sits in the top two bits, so one
        // byte shows all four pixel values.
        Poke(0xB800, 0, 0x1B);  // pixels 0 1 2 3
        Draw();
        ASSERT_EQ(frame.width, 320);
        ASSERT_EQ(frame.height, 200);
        EXPECT_EQ(frame.colours, 4);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(At(p, 0), p);
            EXPECT_EQ(Rgb(p, 0), IrgbColour(c.expect[p])) << "pixel value " << p;
        }
    }
}

// Row y starts at (y % 2) * 0x2000 + (y / 2) * 80, with four pixels to a byte. Row 199 is
// therefore 0x2000 + 99 * 80, and pixel 319 is the lowest two bits of byte 79.
TEST_F(Render, Cga320RowsAlternateBetweenTwoBanks) {
    Mode(4);
    Poke(0xB800, 0x0000 + 1, 0x40);       // row 0, pixel 4 = 1
    Poke(0xB800, 0x2000 + 1, 0x80);       // row 1, pixel 4 = 2
    Poke(0xB800, 0x0000 + 80 + 79, 0x03); // row 2, pixel 319 = 3
    Poke(0xB800, 0x2000 + 99 * 80, 0xC0); // row 199, pixel 0 = 3
    Draw();
    EXPECT_EQ(At(4, 0), 1);
    EXPECT_EQ(At(4, 1), 2);
    EXPECT_EQ(At(319, 2), 3);
    EXPECT_EQ(At(0, 199), 3);
    EXPECT_EQ(At(5, 0), 0);
    EXPECT_EQ(At(4, 2), 0);
}

TEST_F(Render, Cga640IsBlackAndTheColourRegistersColour) {
    Mode(6);
    Poke(0xB800, 0, 0x81);           // pixels 0 and 7
    Poke(0xB800, 0x2000 + 79, 0x01); // row 1, pixel 639
    Draw();
    ASSERT_EQ(frame.width, 640);
    EXPECT_EQ(frame.colours, 2);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(1, 0), 0);
    EXPECT_EQ(At(7, 0), 1);
    EXPECT_EQ(At(639, 1), 1);
    EXPECT_EQ(Rgb(0, 0), 0xFFFFFFu);  // the mode set leaves white
    EXPECT_EQ(Rgb(1, 0), 0u);
    // In this mode palette id 0 changes the foreground, while pixels of value 0 stay black.
    BiosPalette(0, 0x0E);
    Draw();
    EXPECT_EQ(Rgb(0, 0), IrgbColour(14));
    EXPECT_EQ(Rgb(1, 0), 0u);
}

TEST_F(Render, Tandy320FourBanksThroughThePaletteRegisters) {
    Mode(9);
    // Row y lies in bank y % 4, and the high nibble is the left pixel. Bank 2 gets 0x2F, so row 2
    // starts with colours 2 and 15.
    for (int bank = 0; bank < 4; ++bank) Poke(0xB800, uint16_t(bank * 0x2000), uint8_t(0x10 * bank + 0x0F));
    Poke(0xB800, 160 + 159, 0x0A);  // row 4, pixel 319
    // The address port picks a palette register as 0x10 plus its number, and the data port fills
    // it. Only the palette changes: the pixel index stays 15 although it now shows red.
    Out(0x3DA, 0x10 + 15);
    Out(0x3DE, 4);   // colour 15 shows red
    Out(0x3DA, 0x10 + 2);
    Out(0x3DE, 14);  // colour 2 shows yellow
    Out(0x3DA, 0);
    Draw();
    EXPECT_EQ(frame.colours, 16);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(At(0, y), y);
        EXPECT_EQ(At(1, y), 15);
    }
    EXPECT_EQ(At(319, 4), 10);
    EXPECT_EQ(Rgb(1, 0), IrgbColour(4));
    EXPECT_EQ(Rgb(0, 2), IrgbColour(14));
    EXPECT_EQ(Rgb(0, 1), IrgbColour(1));
}

// The board's own set-up after BIOS mode 9, as the program writes it.
void LoadBoardRow(bool wide) {
    // Each count of register 1 stands for two bytes of a row: 0x50 gives 160 bytes and 0xA0 gives
    // 320, which at two pixels a byte makes 320 or 640 pixels.
    const uint8_t r1 = wide ? 0xA0 : 0x50;
    const uint8_t regs[14] = {uint8_t(wide ? 0xE3 : 0x71), r1, uint8_t(wide ? 0xB4 : 0x5A), 0x0F, 0x7F,
                              0x06, 0x64, 0x70, 0x02, 0x01, 0x20, 0, 0, 0};
    for (int i = 0; i < 14; ++i) {
        Out(0x3D4, uint8_t(i));
        Out(0x3D5, regs[i]);
    }
    Out(0x3D8, wide ? 0x18 : 0x19);
    // This value switches the display over to the board's memory. It has to follow the BIOS mode
    // set, which switches the board off again.
    Out(0x3DA, 0x0F);
}

TEST_F(Render, TecmarTwoBanksOfItsOwnMemoryInTheStandardColours) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "640" : "320");
        Mode(9);
        LoadBoardRow(wide);
        const int row_bytes = wide ? 320 : 160;
        Poke(0xA000, 0, 0x12);
        Poke(0xA000, 0x8000, 0x34);                               // row 1
        Poke(0xA000, uint16_t(row_bytes), 0x56);                  // row 2
        // Row y starts at (y % 2) * 0x8000 + (y / 2) * row_bytes. In the wide pass this last byte
        // is at 32768 + 31680 + 319 = 64767, still inside one 64 KB segment.
        Poke(0xA000, uint16_t(0x8000 + 99 * row_bytes + row_bytes - 1), 0x0F);  // row 199, last pixel
        Draw();
        ASSERT_EQ(frame.width, wide ? 640 : 320);
        ASSERT_EQ(frame.height, 200);
        EXPECT_EQ(At(0, 0), 1);
        EXPECT_EQ(At(1, 0), 2);
        EXPECT_EQ(At(0, 1), 3);
        EXPECT_EQ(At(1, 2), 6);
        EXPECT_EQ(At(frame.width - 1, 199), 15);
        EXPECT_EQ(Rgb(1, 2), IrgbColour(6));
        // The wide pass reads the same memory with longer rows, where offset 160 belongs to row 0
        // instead of row 2, so these bytes are cleared first.
        Poke(0xA000, 0, 0);
        Poke(0xA000, 0x8000, 0);
        Poke(0xA000, uint16_t(row_bytes), 0);
    }
}

TEST(RenderTecmar, MemoryWhereTheBoardIsDecoded) {
    Config config;
    config.tecmar_seg = 0xC000;
    Machine m(config, nullptr);
    Regs r;
    r.ax = 9;
    Int86(0x10, r);
    LoadBoardRow(false);
    // A decoy at the segment the other board test uses: the frame must show 9 and 0 from 0xC000,
    // not 7 and 7 from here.
    Poke(0xA000, 0, 0x77);
    Poke(0xC000, 0, 0x90);
    Frame f;
    RenderFrame(m.video().state(), f);
    EXPECT_EQ(f.index[0], 9);
    EXPECT_EQ(f.index[1], 0);
}

// The Hercules graphics set-up the program makes after BIOS mode 6.
void HerculesGraphics(uint8_t config, uint8_t mode) {
    // The configuration goes first because the card ignores a request for graphics until it is
    // allowed. The mode register then holds graphics with the display off while the CRTC is
    // loaded, and gets its final value last.
    Out(0x3BF, config);
    Out(0x3B8, 0x02);
    // Register 1 is 45 words, or 90 bytes, giving 720 pixels. Register 6 is 87 character rows of 4
    // lines each, giving 348 lines.
    const uint8_t regs[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0, 0};
    for (int i = 0; i < 12; ++i) {
        Out(0x3B4, uint8_t(i));
        Out(0x3B5, regs[i]);
    }
    Out(0x3B8, mode);
}

TEST_F(Render, HerculesFourBanksPagesAndPhosphor) {
    Mode(6);
    Poke(0xB000, 0x0000, 0x80);           // page 0 row 0 pixel 0
    Poke(0xB000, 0x6000 + 89, 0x01);      // row 3 pixel 719
    // Row y starts at (y % 4) * 0x2000 + (y / 4) * 90, and 345 is 4 * 86 + 1, so it is row 86 of
    // bank 1.
    Poke(0xB000, 0x2000 + 86 * 90, 0x40); // row 345 pixel 1
    Poke(0xB800, 0x0000, 0x01);           // page 1 row 0 pixel 7
    HerculesGraphics(3, 0x0A);
    Draw();
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 348);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(7, 0), 0);
    EXPECT_EQ(At(719, 3), 1);
    EXPECT_EQ(At(1, 345), 1);
    EXPECT_EQ(Rgb(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(1, 0), 0u);

    // Bit 7 of the mode register asks for the page at 0xB800, and bit 1 of the configuration must
    // allow it.
    Out(0x3B8, 0x8A);  // page 1
    Draw(Phosphor::Amber);
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(7, 0), 1);
    EXPECT_EQ(Rgb(7, 0), 0xFFB000u);

    Out(0x3BF, 1);  // the second page no longer allowed: page 0 again
    Out(0x3B8, 0x8A);
    Draw(Phosphor::Green);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(7, 0), 0);
    // The exact green is left open; it only has to differ from both white and black.
    EXPECT_NE(Rgb(0, 0), 0xFFFFFFu);
    EXPECT_NE(Rgb(0, 0), 0u);
}

TEST_F(Render, VideoOffShowsBlack) {
    Mode(4);
    Poke(0xB800, 0, 0xFF);
    Out(0x3D8, 0x22);  // mode 4 without the video-enable bit
    Draw();
    EXPECT_EQ(At(0, 0), 0);
    for (int i = 0; i < frame.colours; ++i) EXPECT_EQ(frame.palette[i], 0u);

    Poke(0xB000, 0, 0xFF);
    HerculesGraphics(3, 0x02);  // graphics, display off
    Draw();
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(Rgb(0, 0), 0u);
    // Turning the display on takes one register write, and the byte poked earlier shows again:
    // blanking leaves memory alone.
    Out(0x3B8, 0x0A);
    Draw();
    EXPECT_EQ(Rgb(0, 0), 0xFFFFFFu);
}

TEST_F(Render, TextCellsFromTheRomFontWithAttributes) {
    // A recognisable pattern for 'A' in the font area: one bit per row moving right.
    for (int line = 0; line < 8; ++line) Poke(kRomSeg, uint16_t(kFontOff + 'A' * 8 + line), uint8_t(0x80 >> line));
    for (int columns : {40, 80}) {
        SCOPED_TRACE(columns);
        Mode(columns == 40 ? 1 : 3);
        // Byte offset of a cell: the character is there and its attribute in the next byte. Column
        // 79 of row 2 in 80 columns is (160 + 79) * 2 = 478.
        const auto cell = [&](int row, int col) { return uint16_t((row * columns + col) * 2); };
        Poke(0xB800, cell(1, 2), 'A');
        Poke(0xB800, cell(1, 2) + 1, 0x1E);  // yellow on blue
        Poke(0xB800, cell(0, 0), 'A');
        Poke(0xB800, cell(0, 0) + 1, 0xCF);  // blink bit ignored: white on red
        Poke(0xB800, cell(2, columns - 1), 200);  // above 127: blank
        Poke(0xB800, cell(2, columns - 1) + 1, 0x2F);
        Draw();
        ASSERT_EQ(frame.width, columns * 8);
        EXPECT_EQ(frame.colours, 16);
        for (int line = 0; line < 8; ++line) {
            for (int x = 0; x < 8; ++x) {
                // A pixel's index is its colour number: the low nibble of the attribute for font
                // bits that are set, the next three bits for the rest. 0x1E gives 14 on 1, and
                // 0xCF gives 15 on 4.
                EXPECT_EQ(At(16 + x, 8 + line), x == line ? 14 : 1);
                EXPECT_EQ(At(x, line), x == line ? 15 : 4);
                EXPECT_EQ(At(columns * 8 - 8 + x, 16 + line), 2);
            }
        }
        EXPECT_EQ(Rgb(16, 8), IrgbColour(14));
        EXPECT_EQ(At(0, 199), 0);  // blank cells: grey blanks on black
    }
}

TEST(FrameToRgb, LooksUpEachPixelInThePalette) {
    Frame f;
    f.width = 2;
    f.height = 1;
    f.colours = 2;
    // The indices run against the palette order, so copying the palette straight out would fail.
    // The output vector starts empty, so FrameToRgb has to size it.
    f.index = {1, 0};
    f.palette[0] = 0x123456;
    f.palette[1] = 0xABCDEF;
    std::vector<uint32_t> rgb;
    FrameToRgb(f, rgb);
    EXPECT_EQ(rgb, (std::vector<uint32_t>{0xABCDEF, 0x123456}));
}

}  // namespace
}  // namespace platform
