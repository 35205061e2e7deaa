// What comes out of the printer: a known picture printed through each
// shipped description, laid on paper by the emulated printer and saved as
// a PNG, shows the same pattern of dots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/headless/png.h"
#include "palette/palette.h"
#include "platform/printer.h"
#include "print/pcdmp.h"
#include "print/print.h"
#include "tests/support/png_image.h"
#include "tests/unit/print/print_fixture.h"

namespace kalido::test {
namespace {

using platform::kInkBlack;
using platform::kInkCyan;
using platform::kInkMagenta;
using platform::kInkYellow;

class Pages : public PrintTest {
protected:
    Pages() {
        ShipAll();
        machine_->printers().RenderPages(0, [this](const platform::PrintedPage& p) { pages_.push_back(p); });
    }
    // The sheets printed so far, through a PNG file and back.
    std::vector<testsupport::PngImage> Sheets() {
        machine_->printers().FinishPages();
        std::vector<testsupport::PngImage> out;
        for (const platform::PrintedPage& p : pages_) {
            platform::Frame frame;
            p.ToFrame(frame);
            std::string error;
            const std::string path = dir_.File("sheet.png");
            EXPECT_TRUE(host::WritePng(path, frame, error)) << error;
            out.emplace_back();
            EXPECT_TRUE(testsupport::ReadPng(path, out.back(), error)) << error;
        }
        pages_.clear();
        return out;
    }
    static int CountInked(const testsupport::PngImage& im) {
        int n = 0;
        for (uint8_t v : im.index) n += v != 0;
        return n;
    }

    std::vector<platform::PrintedPage> pages_;
};

TEST_F(Pages, KnownPatternComesBackDotForDot) {
    // 2 x 2 blocks of eight colours across, a different order on each row
    // of blocks, and the inks a colour ribbon or ink-jet gives them.
    const int16_t colours[8] = {0, 4, 2, 1, 14, 3, 5, 15};
    const uint8_t inks[8] = {kInkBlack, kInkYellow | kInkMagenta, kInkYellow | kInkCyan, kInkMagenta | kInkCyan,
                             kInkYellow, kInkCyan, kInkMagenta, 0};
    const auto block = [](int c, int r) { return (c / 2 + 3 * (r / 2)) % 8; };
    for (int16_t y = 0; y < 16; ++y)
        for (int16_t x = 0; x < 16; ++x) Fill(x, y, 1, 1, colours[block(x, y)]);

    struct Case {
        const char* name;
        uint8_t ribbon;
        int dpi, dot;  // pixels per inch of the sheet, pixels a dot is wide and high
    };
    const Case cases[] = {
        {"printer\\dot9.lpt", 1, 216, 3},
        {"printer\\dot24.lpt", 1, 180, 1},
        {"printer\\colour9.lpt", 2, 216, 3},
        {"printer\\inkjet.lpt", 2, 180, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrRequest req = Dots(c.name, 16, 16);
        req.ribbon = c.ribbon;
        ASSERT_EQ(DumpRegion(req, 16, 16), 0);
        const auto sheets = Sheets();
        ASSERT_EQ(sheets.size(), 1u);  // the form feed brought it out
        const testsupport::PngImage& im = sheets[0];
        EXPECT_EQ(im.width, c.dpi * 17 / 2);
        EXPECT_EQ(im.height, c.dpi * 11);
        int expected = 0;
        for (int r = 0; r < 16; ++r) {
            for (int col = 0; col < 16; ++col) {
                // The black ribbon prints colour 0 black and 15 white; the
                // colours between are dithered greys.
                const int b = block(col, r);
                if (c.ribbon == 1 && b != 0 && b != 7) continue;
                const uint8_t want = c.ribbon == 2 ? inks[b] : (b == 0 ? kInkBlack : 0);
                const int x = c.dpi / 4 + col * c.dot + c.dot / 2, y = r * c.dot + c.dot / 2;
                ASSERT_EQ(im.At(x, y), want) << "dot " << col << ", " << r;
                EXPECT_EQ(im.Rgb(x, y), platform::InkColour(want));
                if (want) expected += c.dot * c.dot;
            }
        }
        if (c.ribbon == 2) {
            EXPECT_EQ(CountInked(im), expected);
        }
    }
}

TEST_F(Pages, WholePictureFillsEightByFiveInches) {
    // The CGA 4-colour mode, its top-left quarter in the background colour
    // (black), the rest in colour 3 (white in colour set 1).
    Enter(kCga4, 0);
    Fill(0, 0, NWIDE, NHIGH, 3);
    Fill(0, 0, 160, 100, 0);
    std::snprintf(prDrive, sizeof prDrive, "%s", "");
    std::snprintf(prDir, sizeof prDir, "%s", "printer\\");
    std::snprintf(prName, sizeof prName, "%s", "dot24");
    ASSERT_EQ(SelectPr(), 1);
    protation = prcenter = colribbon = printerNo = 0;
    curFg = 1;
    curBg = 0;
    Print();
    const auto sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    const testsupport::PngImage& im = sheets[0];
    // Half an inch in (the paper's margin and the print's), 4 x 2.5 inches of black.
    EXPECT_EQ(CountInked(im), 720 * 450);
    EXPECT_EQ(im.At(90, 0), kInkBlack);
    EXPECT_EQ(im.At(809, 449), kInkBlack);
    EXPECT_EQ(im.At(89, 0), 0);
    EXPECT_EQ(im.At(810, 0), 0);
    EXPECT_EQ(im.At(90, 450), 0);
}

}  // namespace
}  // namespace kalido::test
