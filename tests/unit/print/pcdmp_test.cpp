// The graphics dump: the byte streams it sends for each shipped printer,
// its scaling, dithering and paper moves, and every way it refuses or stops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "print/pcdmp.h"
#include "print/print.h"
#include "shell/dosfuns.h"
#include "tests/unit/print/print_fixture.h"

namespace kalido::test {
namespace {

class Dump : public PrintTest {
protected:
    Dump() { ShipAll(); }

    // Four columns of colours 4, 1, 0 and 15 (red, blue, black, white), rows 0-7.
    void PaintColumns() {
        const int16_t colours[4] = {4, 1, 0, 15};
        for (int16_t x = 0; x < 4; ++x) Fill(x, 0, 1, 8, colours[x]);
    }
    void PressKey(uint8_t scan) {
        machine_->keyboard().HostKey({scan, true, false});
        machine_->keyboard().HostKey({scan, false, false});
    }
    // The dots of each ink (yellow, magenta, cyan, black) of a 4 x 4 cell
    // of one colour printed through the colour ribbon printer, row by row,
    // bit 3 the cell's column 0.
    struct Cell {
        uint8_t rows[4][4] = {};
    };
    Cell PrintCell(int16_t colour, uint8_t ribbon) {
        Fill(0, 0, 4, 4, colour);
        PrRequest req = Dots("printer\\colour9.lpt", 4, 4);
        req.ribbon = ribbon;
        EXPECT_EQ(DumpRegion(req, 4, 4), 0);
        const std::string s = Printed();
        Cell cell;
        static const int kSelect[4] = {4, 1, 2, 0};
        for (int plane = 0; plane < 4; ++plane) {
            // The colour select, the position and graphics commands, then four columns.
            const size_t at = s.find(Bytes({27, 'r', kSelect[plane]}));
            if (at == std::string::npos) continue;
            for (int col = 0; col < 4; ++col) {
                const uint8_t b = uint8_t(s[at + 12 + size_t(col)]);
                for (int r = 0; r < 4; ++r) {
                    if (b & (0x80 >> r)) cell.rows[plane][r] |= uint8_t(8 >> col);
                }
            }
        }
        return cell;
    }
    // Description bytes of a shipped printer with one byte changed.
    std::string Changed(const std::string& name, int offset, int value) {
        std::string d = ReadShipped(name);
        d[size_t(offset)] = char(value);
        return d;
    }
};

// The bytes of one plane of the colour ribbon printer: colour select, head
// to 2/60 inch, four columns of 72-dpi graphics, carriage return.
std::string ColourPlane(int ribbon, std::string data) {
    return Bytes({27, 'r', ribbon, 27, '$', 2, 0, 27, '*', 5, 4, 0}) + data + "\r";
}

// The raster rows of one ink-jet band: four rows of each colour, one byte each.
std::string InkjetBand() {
    std::string s;
    const char inks[4] = {char(0x20), char(0xC0), char(0x80), char(0x40)};  // black, magenta, yellow, cyan
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j) s += Bytes({27, 'g', '0' + 4 * k + j, '0', '0', '1', ' '}) + inks[k];
    return s;
}

TEST_F(Dump, StreamOfEachShippedDescription) {
    PaintColumns();
    // Grey dither of the columns, rows 0-7: colour 4 has ink in rows 0, 1,
    // 4, 5 at column 0; colour 1 everywhere but rows 0 and 4 at column 1;
    // colour 0 everywhere.
    struct Case {
        const char* name;
        uint8_t ribbon;
        std::string stream;
    };
    const Case cases[] = {
        {"printer\\dot9.lpt", 1,
         Bytes({27, 'U', 1, 27, '*', 5, 6, 0, 0, 0, 0xCC, 0x77, 0xFF, 0, '\r', 27, 'J', 24, 12})},
        {"printer\\dot24.lpt", 1,
         Bytes({27, 'U', 1, 27, '$', 2, 0, 27, '*', 39, 4, 0, 0xCC, 0, 0, 0x77, 0, 0, 0xFF, 0, 0, 0, 0, 0, '\r',
                27, 'J', 24, 12})},
        {"printer\\colour9.lpt", 2,
         Bytes({27, 'U', 1}) + ColourPlane(4, Bytes({0xFF, 0, 0, 0})) + ColourPlane(1, Bytes({0xFF, 0xFF, 0, 0})) +
             ColourPlane(2, Bytes({0, 0xFF, 0, 0})) + ColourPlane(0, Bytes({0, 0, 0xFF, 0})) +
             Bytes({27, 'J', 24, 12})},
        {"printer\\inkjet.lpt", 2, InkjetBand() + Bytes({27, 'J', 4}) + InkjetBand() + Bytes({27, 'J', 4, 12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrRequest req = Dots(c.name, 4, 8, 2);
        req.ribbon = c.ribbon;
        EXPECT_EQ(DumpRegion(req, 4, 8), 0);
        EXPECT_EQ(Printed(), c.stream);
    }
}

TEST_F(Dump, SizesOnPaperForEachShippedPrinter) {
    Fill(0, 0, NWIDE, NHIGH, 0);
    // Print's request: 8 inches wide, a quarter inch margin.
    struct Case {
        const char* name;
        int16_t logW, logH;
        uint8_t flags;
        int16_t passes;
        uint16_t bufSize;
        std::string start;  // the first bytes sent
    };
    const Case cases[] = {
        // 576 x 360 dots: 8 x 5 inches; margin of 18 blank columns.
        {"printer\\dot9.lpt", 320, 200, 0, 45, 576, Bytes({27, 'U', 1, 27, '*', 5, 0x52, 0x02})},
        // 8 x 3.87 inches: 278 rows.
        {"printer\\dot9.lpt", 720, 348, 0, 35, 576, Bytes({27, 'U', 1, 27, '*', 5, 0x52, 0x02})},
        // Landscape: 5 inches across, 8 down; centred on 8 inches.
        {"printer\\dot9.lpt", 320, 200, prLandscape, 72, 360, Bytes({27, 'U', 1, 27, '*', 5, 0x7A, 0x01})},
        {"printer\\dot9.lpt", 320, 200, prLandscape | prCentre, 72, 360, Bytes({27, 'U', 1, 27, '*', 5, 0xD4, 0x01})},
        {"printer\\dot9.lpt", 320, 200, prCentre, 45, 576, Bytes({27, 'U', 1, 27, '*', 5, 0x40, 0x02})},
        // 1440 x 900 dots; the head to 15/60 inch, or centred to 90/60.
        {"printer\\dot24.lpt", 320, 200, 0, 38, 4320, Bytes({27, 'U', 1, 27, '$', 15, 0, 27, '*', 39, 0xA0, 0x05})},
        {"printer\\dot24.lpt", 320, 200, prLandscape | prCentre, 60, 2700,
         Bytes({27, 'U', 1, 27, '$', 90, 0, 27, '*', 39, 0x84, 0x03})},
        // Four passes of 576 columns; centred landscape: 108 dots are 90/60 inch.
        {"printer\\colour9.lpt", 320, 200, 0, 45, 4 * 576, Bytes({27, 'U', 1, 27, 'r', 0, 27, '$', 15, 0})},
        {"printer\\colour9.lpt", 320, 200, prLandscape | prCentre, 72, 4 * 360,
         Bytes({27, 'U', 1, 27, 'r', 0, 27, '$', 90, 0})},
        // 180 bytes a row and 5 bytes of margin; four rows a band.
        {"printer\\inkjet.lpt", 320, 200, 0, 225, 16 * 180, Bytes({27, 'g', '0', '1', '8', '5', ' ', 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.logW) + " flags " + std::to_string(c.flags));
        PrRequest req;
        req.name = c.name;
        req.logW = c.logW;
        req.logH = c.logH;
        req.width = 8.0f;
        req.left = 0.25f;
        req.flags = c.flags;
        const PrRegion region{0, 0, NWIDE, NHIGH, kSameColours};
        PrDesc desc;
        EXPECT_EQ(grafprint(1, &req, &region, &desc), 0);
        EXPECT_EQ(req.passes, c.passes);
        EXPECT_EQ(req.bufSize, c.bufSize);
        EXPECT_EQ(req.bufSeg, 0);  // freed again
        EXPECT_EQ(Printed(), "");  // preparing prints nothing
        // The paper runs out after the first bytes: enough to see the command.
        machine_->printers().SetFault(0, platform::PrinterFault::OutOfPaper, c.start.size());
        EXPECT_EQ(grafprint(3, &req, &region, &desc), prOutOfPaper);
        EXPECT_EQ(Printed(), c.start);
        machine_->printers().SetFault(0, platform::PrinterFault::None);
    }
}

TEST_F(Dump, PaperAdvanceInStepsOfAtMost127) {
    PrRequest req = Dots("printer\\dot9.lpt", 4, 8);
    req.top = 300;
    EXPECT_EQ(DumpRegion(req, 4, 8), 0);
    EXPECT_EQ(Printed().substr(0, 12), Bytes({27, 'U', 1, 27, 'J', 127, 27, 'J', 127, 27, 'J', 46}));
}

TEST_F(Dump, FixedAdvanceSendsOneCommandPerPassOfDots) {
    PrRequest req = Dots("printer\\colour9.lpt", 4, 8);
    req.top = 20;  // 20 dots: two whole passes' worth
    EXPECT_EQ(DumpRegion(req, 4, 8), 0);
    EXPECT_EQ(Printed(), Bytes({27, 'U', 1, 27, 'J', 24, 27, 'J', 24, 27, 'J', 24, 12}));
}

TEST_F(Dump, LastPassHoldsTheRowsLeft) {
    Fill(0, 0, 4, 100, 0);
    PrRequest req = Dots("printer\\dot9.lpt", 4, 100);
    const PrRegion region{0, 0, 4, 100, kSameColours};
    PrDesc desc;
    EXPECT_EQ(grafprint(1, &req, &region, &desc), 0);
    EXPECT_EQ(req.passes, 13);
    EXPECT_EQ(DumpRegion(req, 4, 100), 0);
    const std::string s = Printed();
    // Rows 96-99: the top four pins.
    EXPECT_EQ(s.substr(s.size() - 9), Bytes({0xF0, 0xF0, 0xF0, 0xF0, '\r', 27, 'J', 24, 12}));
}

TEST_F(Dump, LandscapeTurnsThePictureAndReadsOnlyInsideIt) {
    // Rows 0-1 black, 2-3 white, and black again just below the region.
    Fill(0, 0, 4, 2, 0);
    Fill(0, 4, 4, 1, 0);
    PrRequest req = Dots("printer\\dot9.lpt", 8, 8);
    req.flags = prLandscape;
    EXPECT_EQ(DumpRegion(req, 4, 4), 0);
    // Across the paper the bottom row comes first: five white dots, then black.
    EXPECT_EQ(Printed(), Bytes({27, 'U', 1, 27, '*', 5, 8, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, '\r', 27, 'J', 24, 12}));
}

TEST_F(Dump, DitherOfEachColourNumber) {
    // A 4 x 4 cell of each colour; the dots it prints, row by row (bit 3
    // is the cell's column 0).
    struct Case {
        int16_t colour;
        uint8_t ribbon;
        uint8_t plane;  // 0-3: yellow, magenta, cyan, black
        uint8_t rows[4];
    };
    const Case cases[] = {
        {0, 1, 3, {0xF, 0xF, 0xF, 0xF}},
        {15, 1, 3, {0, 0, 0, 0}},
        {1, 1, 3, {0xB, 0xF, 0xF, 0xF}},   // all but one dot
        {10, 1, 3, {0xF, 0, 0xF, 0xF}},    // a white line across
        {13, 1, 3, {0xA, 0xA, 0xA, 0xA}},  // every other column
        {12, 1, 3, {0, 0xF, 0, 0xF}},
        {1, 2, 1, {0xF, 0xF, 0xF, 0xF}},   // blue: magenta
        {1, 2, 2, {0xF, 0xF, 0xF, 0xF}},   // and cyan
        {14, 2, 0, {0xF, 0xF, 0xF, 0xF}},  // yellow
        {15, 2, 3, {0, 0, 0, 0}},
        {8, 2, 3, {0x5, 0xA, 0x5, 0xA}},  // grey: a checkerboard of black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.colour) + " ribbon " + std::to_string(c.ribbon));
        const Cell cell = PrintCell(c.colour, c.ribbon);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(cell.rows[c.plane][r], c.rows[r]) << "row " << r;
    }
    // On the black ribbon the dark colour numbers get the most black dots.
    const int black[16] = {16, 15, 14, 13, 12, 11, 10, 8, 12, 12, 12, 12, 8, 8, 7, 0};
    for (int16_t colour = 0; colour < 16; ++colour) {
        const Cell cell = PrintCell(colour, 1);
        int dots = 0;
        for (uint8_t row : cell.rows[3]) dots += __builtin_popcount(row);
        EXPECT_EQ(dots, black[colour]) << "colour " << colour;
        for (int plane = 0; plane < 3; ++plane) {
            for (uint8_t row : cell.rows[plane]) EXPECT_EQ(row, 0) << "colour " << colour << " plane " << plane;
        }
    }
}

TEST_F(Dump, BlackWithoutBlackInkIsAllThreeColours) {
    // The colour ribbon printer as a three-pass one.
    WriteDesc("three.lpt", Changed("colour9.lpt", 42, 2));
    Fill(0, 0, 4, 8, 0);
    PrRequest req = Dots("printer\\three.lpt", 4, 8, 2);
    req.ribbon = 2;
    EXPECT_EQ(DumpRegion(req, 4, 8), 0);
    const std::string all = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(Printed(), Bytes({27, 'U', 1}) + ColourPlane(4, all) + ColourPlane(1, all) + ColourPlane(2, all) +
                             Bytes({27, 'J', 24, 12}));
}

TEST_F(Dump, HighByteFirstForCountAndPosition) {
    std::string d = ReadShipped("dot24.lpt");
    d[46] = char(d[46] | prHighFirst);
    WriteDesc("swapped.lpt", d);
    Fill(0, 0, 300, 1, 0);
    PrRequest req = Dots("printer\\swapped.lpt", 300, 1, 258);
    EXPECT_EQ(DumpRegion(req, 300, 1), 0);
    EXPECT_EQ(Printed().substr(0, 12), Bytes({27, 'U', 1, 27, '$', 1, 2, 27, '*', 39, 1, 44}));
}

TEST_F(Dump, PrinterFaultsStopAtOnceWithTheirStatus) {
    struct Case {
        platform::PrinterFault fault;
        uint16_t result;
        const char* message;
    };
    const Case cases[] = {
        {platform::PrinterFault::NotSelected, prNotSelected, "Printer not ready"},
        {platform::PrinterFault::OutOfPaper, prOutOfPaper, "Out of paper"},
        {platform::PrinterFault::IoError, prIoError, "Printer problem"},
        {platform::PrinterFault::Timeout, prTimeout, "Printer timed out"},
    };
    PaintColumns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        machine_->printers().SetFault(0, c.fault);
        const uint16_t result = DumpRegion(Dots("printer\\dot9.lpt", 4, 8), 4, 8);
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(PrResultText(result), c.message);
        EXPECT_EQ(Printed(), "");
        // Later in the print: what was sent stays sent, nothing after it.
        machine_->printers().SetFault(0, c.fault, 10);
        EXPECT_EQ(DumpRegion(Dots("printer\\dot9.lpt", 4, 8), 4, 8), c.result);
        EXPECT_EQ(Printed(), Bytes({27, 'U', 1, 27, '*', 5, 4, 0, 0xCC, 0x77}));
    }
}

TEST_F(Dump, EscOrSpaceStopsBetweenPlanesOtherKeysAreDropped) {
    PaintColumns();
    PrRequest req = Dots("printer\\colour9.lpt", 4, 8, 2);
    req.ribbon = 2;
    const std::string whole = (DumpRegion(req, 4, 8), Printed());
    PressKey(platform::scan::Enter);
    EXPECT_EQ(DumpRegion(req, 4, 8), 0);
    EXPECT_EQ(Printed(), whole);
    EXPECT_EQ(kbhit(), 0);
    for (uint8_t key : {platform::scan::Esc, platform::scan::Space}) {
        PressKey(key);
        EXPECT_EQ(DumpRegion(req, 4, 8), prAborted);
        EXPECT_EQ(Printed(), Bytes({27, 'U', 1}) + ColourPlane(4, Bytes({0xFF, 0, 0, 0})));
    }
}

TEST_F(Dump, DescriptionFromTheEnvironment) {
    struct Case {
        const char* qzlpt;  // null: not set
        uint16_t result;
    };
    const std::string longName(200, 'A');
    const Case cases[] = {
        {"printer\\dot9.lpt", 0},
        {"printer\\missing.lpt", prNoDesc},
        {"printer", prNoDesc},  // a folder
        {"..\\..\\..\\etc\\passwd", prNoDesc},  // nothing outside drive C:
        {"printer\\*.lpt", prNoDesc},
        {"C:\\printer\\DOT9.LPT", 0},
        {"", prNoDesc},
        {longName.c_str(), prNoDesc},
        {nullptr, prNoDesc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qzlpt ? c.qzlpt : "(none)");
        if (c.qzlpt) {
            Boot({{"QZLPT", c.qzlpt}});
        } else {
            Boot();
        }
        ShipAll();
        seen_ = testsupport::ReadText(machine_->printers().OutputPath(0)).size();
        const uint16_t result = DumpRegion(Dots(nullptr, 4, 8), 4, 8);
        EXPECT_EQ(result, c.result);
        if (result) {
            EXPECT_EQ(Printed(), "");
        }
    }
}

TEST_F(Dump, DescriptionsItCannotUseAreRefusedBeforeAnyOutput) {
    struct Case {
        const char* what;
        const char* base;
        int offset, value;
    };
    const Case cases[] = {
        {"colour mode 0", "dot9.lpt", 42, 0},
        {"colour mode 5", "dot9.lpt", 42, 5},
        {"no dots per pass", "dot9.lpt", 44, 0},
        {"dots per pass not whole bytes", "dot9.lpt", 44, 12},
        {"dots per pass too many", "dot9.lpt", 45, 0x80},
        {"raster rows of eight", "inkjet.lpt", 44, 8},
        {"raster rows positioned", "inkjet.lpt", 46, 8 | prAbsPos},
        {"no vertical dpi", "dot9.lpt", 48, 0},
        {"no horizontal dpi", "dot9.lpt", 50, 0},
        {"prologue past its field", "dot9.lpt", 68, 17},
        {"graphics command past its field", "dot9.lpt", 85, 200},
        {"no line feed", "dot9.lpt", 94, 0},
        {"line feed past its field", "dot9.lpt", 94, 9},
        {"no line-feed units", "dot9.lpt", 96, 0},
        {"line feed under one pass", "dot9.lpt", 96, 1},
        {"position past its field", "dot24.lpt", 105, 7},
        {"position bytes past its field", "dot24.lpt", 106, 7},
        {"colour select past its field", "colour9.lpt", 140, 9},
    };
    PaintColumns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDesc("bad.lpt", Changed(c.base, c.offset, c.value));
        EXPECT_EQ(DumpRegion(Dots("printer\\bad.lpt", 4, 8), 4, 8), prBadDesc);
        EXPECT_EQ(Printed(), "");
    }
    WriteDesc("short.lpt", ReadShipped("dot9.lpt").substr(0, 100));
    EXPECT_EQ(DumpRegion(Dots("printer\\short.lpt", 4, 8), 4, 8), prNoDesc);
    // The printable width only centres: none at all still prints.
    WriteDesc("narrow.lpt", Changed("dot9.lpt", 40, 0).replace(41, 1, 1, '\0'));
    PrRequest req = Dots("printer\\narrow.lpt", 4, 8);
    req.flags = prCentre;
    EXPECT_EQ(DumpRegion(req, 4, 8), 0);
    EXPECT_EQ(Printed().substr(3, 5), Bytes({27, '*', 5, 4, 0}));
}

TEST_F(Dump, SizesItCannotPrintAreRefusedBeforeAnyOutput) {
    struct Case {
        const char* what;
        uint8_t units;
        float width, height, left;
        int16_t w, h;
        uint16_t result;
    };
    const Case cases[] = {
        {"no paper size", 0, 0, 0, 0, 4, 8, prNoSize},
        {"no region width", 0, 4, 8, 0, 0, 8, prNoWidth},
        {"no region height", 0, 4, 8, 0, 4, 0, prNoHeight},
        {"unknown units", 4, 4, 8, 0, 4, 8, prBadUnits},
        {"under one row", 0, 1.5f, 0, 0, 4, 8, prTooSmall},
        {"not a number", 0, 4, __builtin_nanf(""), 0, 4, 8, prNoSize},
        {"wider than the line buffer", 0, 9000, 8, 0, 4, 8, prOffPrinter},
        {"longer than 16 bits of rows", 0, 4, 40000, 0, 4, 8, prOffPrinter},
        {"left of the paper", 0, 4, 8, -3, 4, 8, prOffPrinter},
        {"margin past 16 bits", 0, 4, 8, 40000, 4, 8, prOffPrinter},
        {"centimetres", 2, 2, 1, 0, 4, 8, 0},
        {"points", 3, 100, 100, 0, 4, 8, 0},
    };
    PaintColumns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrRequest req = Dots("printer\\dot9.lpt", 0, 0);
        req.units = c.units;
        req.width = c.width;
        req.height = c.height;
        req.left = c.left;
        EXPECT_EQ(DumpRegion(req, c.w, c.h), c.result);
        if (c.result) {
            EXPECT_EQ(Printed(), "");
        }
        Printed();
    }
}

TEST_F(Dump, BandTooLargeOrNoMemoryIsOutOfMemory) {
    // Four planes of 24 pins across 8000 dots want more than a segment.
    std::string d = ReadShipped("dot24.lpt");
    d[42] = 3;
    WriteDesc("wide.lpt", d);
    EXPECT_EQ(DumpRegion(Dots("printer\\wide.lpt", 8000, 24), 4, 8), prNoMemory);
    EXPECT_EQ(Printed(), "");
    // Nothing DOS can give lies below MAXSEG.
    const uint16_t before = MEMAVAIL();
    MAXSEG = 0x100;
    EXPECT_EQ(DumpRegion(Dots("printer\\dot9.lpt", 4, 8), 4, 8), prNoMemory);
    EXPECT_EQ(Printed(), "");
    MAXSEG = 0xFFFF;
    EXPECT_LE(MEMAVAIL(), before);
}

TEST_F(Dump, BandBufferIsFreedOrLeftToItsOwner) {
    PaintColumns();
    const uint16_t before = MEMAVAIL();
    EXPECT_EQ(DumpRegion(Dots("printer\\dot9.lpt", 4, 8), 4, 8), 0);
    EXPECT_EQ(MEMAVAIL(), before);
    Printed();
    // The caller's buffer is used and kept.
    const uint16_t seg = ALLOCDOS(1);
    ASSERT_NE(seg, 0);
    PrRequest req = Dots("printer\\dot9.lpt", 4, 8);
    req.ownBuf = 1;
    req.bufSeg = seg;
    EXPECT_EQ(DumpRegion(req, 4, 8), 0);
    EXPECT_EQ(Printed(), Bytes({27, 'U', 1, 27, '*', 5, 4, 0, 0xCC, 0x77, 0xFF, 0, '\r', 27, 'J', 24, 12}));
    EXPECT_EQ(freedos(seg), 0);
}

}  // namespace
}  // namespace kalido::test
