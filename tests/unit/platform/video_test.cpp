// The display adapters' registers and the BIOS video service.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace platform {
namespace {

// Drives the display adapters through BIOS calls, port writes and the teletype routine, then
// compares the adapter state, the BIOS data area and display memory with fixed values. Tests that
// touch ports, memory or interrupts need a live Machine first, since those calls are not handed
// one. The status port tests put a host with a settable clock behind the machine, because the
// result depends on the moment of the read. The geometry table needs no machine: it fills in a
// VideoState by hand and passes it to GeometryOf.
void SetBiosMode(uint8_t mode) {
    Regs r;
    r.ax = mode;
    Int86(0x10, r);
}

// A host whose clock the test sets.
class ClockHost : public Host {
public:
    // Time stands still until a test sets `clock` or Delay adds to it, so a status read can be
    // checked at one exact clock.
    uint64_t NowClocks() override { return clock; }
    void Present(const VideoState&) override {}
    void Poll(InputQueue&, PollKind) override {}
    void Idle(uint64_t) override {}
    void Delay(uint64_t clocks) override { clock += clocks; }
    uint64_t clock = 0;
};

// What a mode set must leave behind. Mode, columns and page size are checked in the BIOS data
// area, the two register bytes both there and in the adapter state, and crtc_r1 in the adapter
// state.
struct ModeCase {
    uint8_t mode;
    uint16_t columns;
    uint16_t page_bytes;
    uint8_t mode_reg;
    uint8_t colour_reg;
    // Not always the column count: in the graphics modes each count covers two bytes of a row.
    // Mode 6 has 40 * 2 = 80 bytes for 640 pixels, and mode 9 has 80 * 2 = 160 bytes for 320.
    uint8_t crtc_r1;
};

TEST(BiosSetMode, LeavesDataAreaAndRegistersAsTheBiosDoes) {
    const ModeCase cases[] = {
        {0, 40, 0x0800, 0x2C, 0x30, 0x28}, {1, 40, 0x0800, 0x28, 0x30, 0x28},
        {2, 80, 0x1000, 0x2D, 0x30, 0x50}, {3, 80, 0x1000, 0x29, 0x30, 0x50},
        {4, 40, 0x4000, 0x2A, 0x30, 0x28}, {5, 40, 0x4000, 0x2E, 0x30, 0x28},
        {6, 80, 0x4000, 0x1E, 0x3F, 0x28}, {9, 40, 0x8000, 0x0B, 0x30, 0x50},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // A new machine for each case, so no register value can be left over from the mode before.
        Machine m(Config{}, nullptr);
        // Row 5, column 18: a cursor away from the corner, so that the zero read below proves the
        // mode set moved it home.
        PokeW(kBiosDataSeg, kBdaCursorPos, 0x0512);
        SetBiosMode(c.mode);
        const VideoState& v = m.video().state();
        EXPECT_EQ(v.bios_mode, c.mode);
        EXPECT_EQ(Peek(kBiosDataSeg, kBdaVideoMode), c.mode);
        EXPECT_EQ(PeekW(kBiosDataSeg, kBdaColumns), c.columns);
        EXPECT_EQ(PeekW(kBiosDataSeg, 0x4C), c.page_bytes);
        EXPECT_EQ(PeekW(kBiosDataSeg, kBdaCursorPos), 0);
        EXPECT_EQ(PeekW(kBiosDataSeg, kBdaCrtcPort), 0x3D4);
        EXPECT_EQ(Peek(kBiosDataSeg, kBdaCrtMode), c.mode_reg);
        EXPECT_EQ(Peek(kBiosDataSeg, kBdaCrtPalette), c.colour_reg);
        EXPECT_EQ(v.cga_mode, c.mode_reg);
        EXPECT_EQ(v.cga_color, c.colour_reg);
        EXPECT_EQ(v.crtc[1], c.crtc_r1);
        // Each palette register starts out showing the colour of its own number.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(v.tandy_palette[i], i);
    }
}

// No mode is set here: the state comes from constructing the Machine alone, including a screen of
// spaces with attribute 7.
TEST(BiosSetMode, StartsInEightyColumnText) {
    Machine m(Config{}, nullptr);
    EXPECT_EQ(m.video().state().bios_mode, 3);
    EXPECT_EQ(m.video().Geometry().kind, DisplayKind::Text);
    EXPECT_EQ(Peek(0xB800, 0), ' ');
    EXPECT_EQ(Peek(0xB800, 1), 0x07);
}

TEST(BiosSetMode, ClearsTheModesMemoryUnlessBitSevenIsSet) {
    Machine m(Config{}, nullptr);
    // The last byte a CGA mode clears and the first one it must leave. Mode 9 clears 32 KB, so the
    // second byte survives mode 4 and goes with the later mode 9.
    Poke(0xB800, 0x3FFF, 0xAA);
    Poke(0xB800, 0x4000, 0xBB);
    SetBiosMode(4);
    EXPECT_EQ(Peek(0xB800, 0x3FFF), 0);
    EXPECT_EQ(Peek(0xB800, 0x4000), 0xBB);  // beyond the 16 KB of a CGA mode

    Poke(0xB800, 0x7FFF, 0xCC);
    SetBiosMode(9);
    EXPECT_EQ(Peek(0xB800, 0x4000), 0);
    EXPECT_EQ(Peek(0xB800, 0x7FFF), 0);

    Poke(0xB800, 0x1234, 0x5A);
    // 0x84 is mode 4 with bit 7 set. The bit keeps memory as it is and is dropped from the
    // recorded mode.
    SetBiosMode(0x84);
    EXPECT_EQ(m.video().state().bios_mode, 4);
    EXPECT_EQ(Peek(0xB800, 0x1234), 0x5A);
}

TEST(BiosSetMode, UnknownModeChangesNothing) {
    Machine m(Config{}, nullptr);
    SetBiosMode(6);
    // The generation counts register writes, so an equal value shows that the refused modes did
    // not even rewrite a register with what it already held.
    const uint64_t generation = m.video().state().generation;
    Poke(0xB800, 0, 0x77);
    SetBiosMode(7);
    SetBiosMode(0x0D);
    EXPECT_EQ(m.video().state().bios_mode, 6);
    EXPECT_EQ(m.video().state().generation, generation);
    EXPECT_EQ(Peek(0xB800, 0), 0x77);
}

// Id 0 replaces bits 0 to 4 of the colour register and id 1 replaces bit 5, each leaving the
// other's bits alone. From 0x30 after the mode set the register goes to 0x39, then 0x19 with bit 5
// cleared, 0x03, and 0x23 with bit 5 set again.
TEST(BiosPalette, BackgroundAndIntensityThenColourSet) {
    Machine m(Config{}, nullptr);
    SetBiosMode(4);
    Regs r;
    r.ax = 0x0B00;
    r.bx = 0x0019;  // background 9 with the intense set
    Int86(0x10, r);
    EXPECT_EQ(m.video().state().cga_color, 0x39);
    r.ax = 0x0B00;
    r.bx = 0x0100;  // colour set 0
    Int86(0x10, r);
    EXPECT_EQ(m.video().state().cga_color, 0x19);
    r.ax = 0x0B00;
    r.bx = 0x0003;  // background 3, intensity off
    Int86(0x10, r);
    EXPECT_EQ(m.video().state().cga_color, 0x03);
    r.ax = 0x0B00;
    r.bx = 0x01FF;  // only bit 0 of the set number counts
    Int86(0x10, r);
    EXPECT_EQ(m.video().state().cga_color, 0x23);
    EXPECT_EQ(Peek(kBiosDataSeg, kBdaCrtPalette), 0x23);
}

TEST(BiosPalette, FunctionTenSetsOneTandyRegister) {
    Machine m(Config{}, nullptr);
    SetBiosMode(9);
    Regs r;
    r.ax = 0x1000;
    // BL is the register and BH the colour. Register 4 is read as well, to show that its neighbour
    // kept its value.
    r.bx = 0x0C05;  // register 5 = colour 12
    Int86(0x10, r);
    EXPECT_EQ(m.video().state().tandy_palette[5], 12);
    EXPECT_EQ(m.video().state().tandy_palette[4], 4);
}

TEST(BiosVideo, CursorAndCurrentMode) {
    Machine m(Config{}, nullptr);
    SetBiosMode(1);
    Regs r;
    r.ax = 0x0200;
    r.bx = 0x0000;
    r.dx = 0x0A14;  // row 10, column 20
    Int86(0x10, r);
    // Clearing the registers makes sure the position read back comes from the service and not from
    // what this test put in DX.
    r = Regs{};
    r.ax = 0x0300;
    Int86(0x10, r);
    EXPECT_EQ(r.dx, 0x0A14);
    EXPECT_EQ(r.cx, 0x0607);
    r = Regs{};
    r.ax = 0x0F00;
    Int86(0x10, r);
    EXPECT_EQ(r.al(), 1);
    EXPECT_EQ(r.ah(), 40);
    EXPECT_EQ(r.bh(), 0);
}

TEST(StatusPort, RetraceInTheLastSixteenLinesOfEachFrame) {
    ClockHost host;
    Machine m(Config{}, &host);
    const uint64_t line = 76, frame = 262 * line;
    struct {
        uint64_t at;
        uint8_t status;
    } const cases[] = {
        {frame, 0x00},                  // top of a frame, displaying
        {frame + 52, 0x00},             // last displayed clock of the line
        {frame + 53, 0x01},             // horizontal blanking
        {frame + 75, 0x01},
        {frame + line, 0x00},           // next line
        {frame + 245 * line + 60, 0x01},
        {frame + 246 * line, 0x09},     // vertical retrace begins
        {frame + 246 * line + 20, 0x09},
        {2 * frame - 1, 0x09},
        {2 * frame, 0x00},              // and ends with the frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        host.clock = c.at;
        EXPECT_EQ(In(0x3DA), c.status);
    }
}

TEST(StatusPort, MonochromeCardReportsRetraceAsBitSevenLow) {
    ClockHost host;
    Machine m(Config{}, &host);
    host.clock = 262 * 76 + 10;
    EXPECT_EQ(In(0x3BA) & 0x80, 0x80);
    host.clock = 262 * 76 + 250 * 76;
    EXPECT_EQ(In(0x3BA) & 0x80, 0);
}

TEST(Registers, EveryWriteBumpsTheGeneration) {
    Machine m(Config{}, nullptr);
    for (uint16_t port : {0x3D4, 0x3D5, 0x3D8, 0x3D9, 0x3DA, 0x3DE, 0x3B4, 0x3B5, 0x3B8, 0x3BF}) {
        SCOPED_TRACE(port);
        const uint64_t before = m.video().state().generation;
        Out(port, 0);
        // Exactly one step per write, index and address ports included, so a write is neither
        // missed nor counted twice.
        EXPECT_EQ(m.video().state().generation, before + 1);
    }
}

// The colour and monochrome cards have separate register sets: 0x3D5 writes go to crtc and 0x3B5
// writes to mono_crtc. The index has to be written before the data port is used.
TEST(Registers, CrtcIndexSelectsTheRegisterTheDataPortWrites) {
    Machine m(Config{}, nullptr);
    Out(0x3D4, 1);
    Out(0x3D5, 0xA0);
    Out(0x3B4, 6);
    Out(0x3B5, 0x57);
    EXPECT_EQ(m.video().state().crtc[1], 0xA0);
    EXPECT_EQ(m.video().state().mono_crtc[6], 0x57);
    Out(0x3D4, 1);
    EXPECT_EQ(In(0x3D5), 0xA0);
}

TEST(GateArray, PaletteRegistersThroughAddressAndDataPorts) {
    Machine m(Config{}, nullptr);
    SetBiosMode(9);
    // Addresses from 0x10 up are palette registers and lower ones control registers, so 0x13 means
    // colour 3. Of 0xF9 the low four bits stay, giving 9.
    Out(0x3DA, 0x10 + 3);
    Out(0x3DE, 0xF9);  // only the IRGB bits are kept
    Out(0x3DA, 0);
    Out(0x3DE, 0x0F);  // register 0 is a control register, not colour 0
    EXPECT_EQ(m.video().state().tandy_palette[3], 9);
    EXPECT_EQ(m.video().state().tandy_palette[0], 0);
    EXPECT_EQ(m.video().state().ga_regs[0], 0x0F);
}

TEST(SixteenColourBoard, ExtendedModeFromPortWriteUntilNextModeSet) {
    Machine m(Config{}, nullptr);
    SetBiosMode(9);
    EXPECT_EQ(m.video().Geometry().kind, DisplayKind::Tandy320);
    Out(0x3DA, 0x0F);
    EXPECT_TRUE(m.video().state().tecmar_on);
    EXPECT_EQ(m.video().Geometry().kind, DisplayKind::Tecmar);
    SetBiosMode(9);
    EXPECT_FALSE(m.video().state().tecmar_on);
    // 0x1F shares its low nibble with 0x0F, so this shows that the whole byte is compared.
    Out(0x3DA, 0x1F);  // another value selects a palette register only
    EXPECT_FALSE(m.video().state().tecmar_on);
}

TEST(Hercules, DrivesTheDisplayOnlyWhenGraphicsAreAllowed) {
    Machine m(Config{}, nullptr);
    SetBiosMode(6);
    Out(0x3B8, 0x0A);
    EXPECT_FALSE(m.video().state().hercules_active);  // configuration still forbids graphics
    Out(0x3BF, 3);
    Out(0x3B8, 0x0A);
    EXPECT_TRUE(m.video().state().hercules_active);
    EXPECT_EQ(m.video().Geometry().kind, DisplayKind::Hercules);
    // A BIOS mode set hands the display back to the colour card.
    SetBiosMode(3);
    EXPECT_FALSE(m.video().state().hercules_active);
    EXPECT_EQ(m.video().Geometry().kind, DisplayKind::Text);
}

TEST(Geometry, FollowsTheState) {
    struct Case {
        const char* what;
        // Changes just the fields that matter to a case; the others keep the defaults of a new
        // VideoState.
        void (*set)(VideoState&);
        DisplayGeometry expect;
    };
    const Case cases[] = {
        {"40 columns", [](VideoState& v) { v.bios_mode = 1; }, {DisplayKind::Text, 320, 200, 4}},
        {"80 columns", [](VideoState& v) { v.bios_mode = 2; }, {DisplayKind::Text, 640, 200, 4}},
        {"mode 4", [](VideoState& v) { v.bios_mode = 4; }, {DisplayKind::Cga320, 320, 200, 2}},
        {"mode 5", [](VideoState& v) { v.bios_mode = 5; }, {DisplayKind::Cga320, 320, 200, 2}},
        {"mode 6", [](VideoState& v) { v.bios_mode = 6; }, {DisplayKind::Cga640, 640, 200, 1}},
        {"mode 9", [](VideoState& v) { v.bios_mode = 9; }, {DisplayKind::Tandy320, 320, 200, 4}},
        {"board 320",
         [](VideoState& v) {
             v.bios_mode = 9;
             v.tecmar_on = true;
             v.crtc[1] = 0x50;
         },
         {DisplayKind::Tecmar, 320, 200, 4}},
        {"board 640",
         [](VideoState& v) {
             v.bios_mode = 9;
             v.tecmar_on = true;
             v.crtc[1] = 0xA0;
         },
         {DisplayKind::Tecmar, 640, 200, 4}},
        {"board, nonsense row length",
         [](VideoState& v) {
             v.bios_mode = 9;
             v.tecmar_on = true;
             // Taken at face value this would be 255 * 4 = 1020 pixels. The width is held at 640,
             // the same as for 0xA0.
             v.crtc[1] = 0xFF;
         },
         {DisplayKind::Tecmar, 640, 200, 4}},
        {"Hercules graphics",
         [](VideoState& v) {
             v.bios_mode = 6;
             v.hercules_active = true;
             v.herc_config = 1;
             // Display on (0x08) plus graphics (0x02). The card's own size then wins over the BIOS
             // mode, which is still 6.
             v.herc_mode = 0x0A;
         },
         {DisplayKind::Hercules, 720, 348, 1}},
        {"Hercules in text",
         [](VideoState& v) {
             v.bios_mode = 3;
             v.hercules_active = true;
             v.herc_config = 1;
             // Display on but without the graphics bit, so the geometry falls back to the BIOS
             // mode even though the card is active.
             v.herc_mode = 0x08;
         },
         {DisplayKind::Text, 640, 200, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoState v;
        c.set(v);
        const DisplayGeometry g = GeometryOf(v);
        EXPECT_EQ(g.kind, c.expect.kind);
        EXPECT_EQ(g.width, c.expect.width);
        EXPECT_EQ(g.height, c.expect.height);
        EXPECT_EQ(g.bits_per_pixel, c.expect.bits_per_pixel);
    }
}

class Teletype : public ::testing::Test {
protected:
    // The machine is a data member, so it is built before this body runs and the interrupt has
    // something to act on.
    Teletype() { SetBiosMode(3); }
    void Put(const char* s) {
        for (; *s; ++s) m.video().Teletype(uint8_t(*s));
    }
    // Assumes 80 columns, as set in the constructor; the character is the first of a cell's two
    // bytes.
    char At(int row, int col) const { return char(Peek(0xB800, uint16_t((row * 80 + col) * 2))); }
    // The cursor position is a word with the column in the low byte and the row in the high byte.
    int Row() const { return Peek(kBiosDataSeg, kBdaCursorPos + 1); }
    int Col() const { return Peek(kBiosDataSeg, kBdaCursorPos); }
    Machine m{Config{}, nullptr};
};

TEST_F(Teletype, WritesAtTheCursorKeepingTheAttribute) {
    Put("Hi");
    EXPECT_EQ(At(0, 0), 'H');
    EXPECT_EQ(At(0, 1), 'i');
    EXPECT_EQ(Peek(0xB800, 1), 0x07);
    EXPECT_EQ(Col(), 2);
}

TEST_F(Teletype, CarriageReturnLineFeedBackspaceAndBell) {
    // Two backspaces take the cursor from column 3 to 1 without erasing, so X replaces b and c
    // stays. The bell neither prints nor moves the cursor.
    Put("abc\b\bX\a\r\nY");
    EXPECT_EQ(At(0, 1), 'X');
    EXPECT_EQ(At(0, 2), 'c');
    EXPECT_EQ(At(1, 0), 'Y');
    EXPECT_EQ(Row(), 1);
    EXPECT_EQ(Col(), 1);
    Put("\r\b");  // backspace stops at the left edge
    EXPECT_EQ(Col(), 0);
}

TEST_F(Teletype, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    Put("top");
    // Going from row 0 to row 24 does not scroll yet, so "top" is still on the screen after this
    // loop.
    for (int i = 0; i < 24; ++i) Put("\r\n");
    EXPECT_EQ(Row(), 24);
    // The wrap happens as soon as column 79 is written, not at the next character. The screen
    // therefore scrolls once, leaving the z's on row 23 and a blank row 24 with attribute 7.
    for (int i = 0; i < 80; ++i) Put("z");  // fills the last line and wraps: scrolls
    EXPECT_EQ(Row(), 24);
    EXPECT_EQ(Col(), 0);
    EXPECT_EQ(At(0, 0), ' ');   // "top" scrolled away
    EXPECT_EQ(At(23, 79), 'z');
    EXPECT_EQ(At(24, 0), ' ');
    EXPECT_EQ(Peek(0xB800, uint16_t((24 * 80) * 2 + 1)), 0x07);
}

TEST_F(Teletype, NothingInGraphicsModes) {
    SetBiosMode(4);
    Put("abc");
    // Zero is what the mode set left in memory, so neither the screen nor the cursor was touched.
    EXPECT_EQ(Peek(0xB800, 0), 0);
    EXPECT_EQ(Col(), 0);
}

}  // namespace
}  // namespace platform
