// Files of another program: ILBMs made by netpbm's ppmtoilbm in 1, 2, 4
// and 8 planes, packed and not, with masks, odd widths, bigger and smaller
// than the screen, are read with the right pixels; and what kalido writes
// ilbmtoppm reads back to the same pixels in the saved colours.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "files/picio.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "tests/support/process.h"
#include "tests/unit/files/files_fixture.h"

namespace kalido::files_test {
namespace {

// Tries the two folders in order and returns the full path of the first hit. An empty string means
// neither holds the tool, which SetUp turns into a skipped test.
std::string Tool(const std::string& name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
        struct stat st {};
        const std::string path = dir + name;
        if (stat(path.c_str(), &st) == 0) return path;
    }
    return "";
}

// A netpbm image: width, height and per pixel 0xRRGGBB (PPM) or the bit (PBM).
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Rows follow one another from the top. There is no range check, so compare w and h with the
    // expected size before reading pixels.
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Binary P6, three bytes a pixel with red first: 0x0AFF07 is written as the bytes 0A FF 07, each
// cast keeping the low eight bits of its shift.
std::string PpmText(const Image& im) {
    std::string s = "P6\n" + std::to_string(im.w) + " " + std::to_string(im.h) + "\n255\n";
    for (uint32_t c : im.px) s += {char(c >> 16), char(c >> 8), char(c)};
    return s;
}

// Plain-text P1, which spares packing bits and padding rows. Parse doesn't read this form back; it
// takes the binary P4.
std::string PbmText(const Image& im) {
    std::string s = "P1\n" + std::to_string(im.w) + " " + std::to_string(im.h) + "\n";
    for (uint32_t b : im.px) s += b ? "1 " : "0 ";
    return s;
}

// P6 (maxval 255) or P4, as the netpbm tools write them.
bool Parse(const std::string& s, Image& im) {
    if (s.size() < 2 || s[0] != 'P' || (s[1] != '6' && s[1] != '4')) return false;
    const bool pbm = s[1] == '4';
    size_t at = 2;
    int fields[3] = {};
    // A P4 header has just width and height; a P6 header has the maxval as its third number, which
    // is read past and not checked.
    for (int f = 0; f < (pbm ? 2 : 3); ++f) {
        while (at < s.size() && std::isspace(uint8_t(s[at]))) ++at;
        while (at < s.size() && std::isdigit(uint8_t(s[at]))) fields[f] = fields[f] * 10 + (s[at++] - '0');
    }
    // Exactly one byte is skipped, because the first raster byte may itself have the value of a
    // space or a newline. Skipping more would shift every pixel.
    ++at;  // the one white-space character before the raster
    im.w = fields[0];
    im.h = fields[1];
    im.px.clear();
    // P4 pads each row to whole bytes: 29 pixels take (29 + 7) / 8 = 4 bytes.
    const size_t pbmRow = size_t(im.w + 7) / 8;
    for (int y = 0; y < im.h; ++y) {
        for (int x = 0; x < im.w; ++x) {
            if (pbm) {
                const size_t i = at + size_t(y) * pbmRow + size_t(x) / 8;
                // A raster shorter than the header promises fails here instead of being read past
                // its end; im then holds the pixels read so far.
                if (i >= s.size()) return false;
                // The leftmost pixel is the highest bit: x = 10 lies in byte 1 of its row, shifted
                // down by 7 - 2 = 5.
                im.px.push_back((uint8_t(s[i]) >> (7 - x % 8)) & 1);
            } else {
                const size_t i = at + (size_t(y) * im.w + x) * 3;
                if (i + 2 >= s.size()) return false;
                im.px.push_back(uint32_t(uint8_t(s[i])) << 16 | uint32_t(uint8_t(s[i + 1])) << 8 | uint8_t(s[i + 2]));
            }
        }
    }
    return true;
}

// The colour map of a picture of n colours: the 16 IRGB colours first.
std::vector<uint32_t> ColourMap(int n) {
    std::vector<uint32_t> map;
    for (int i = 0; i < n; ++i) {
        if (i < 16) {
            map.push_back(uint32_t(irgbtab[i][0]) << 16 | uint32_t(irgbtab[i][1]) << 8 | irgbtab[i][2]);
        } else {
            // Past the sixteenth, red is the colour's own number, so no two of these entries are
            // alike.
            map.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | 7);
        }
    }
    // With two colours the second entry is made white, replacing the one taken from irgbtab.
    if (n == 2) map[1] = 0xFFFFFF;
    return map;
}

// The colour number expected at a pixel. The product term keeps the rows from being plain shifts
// of one another, so a misplaced row or column shows up. For x = 10, y = 3 and 16 colours: 50 + 9
// + 4 = 63, which gives 15.
int Index(int x, int y, int colours) { return (x * 5 + y * 3 + x * y / 7) % colours; }
// One pixel in five along a row is masked out, and the gaps move by two from row to row: (0, 0),
// (5, 0) and (3, 1) are out.
bool MaskBit(int x, int y) { return (x + 2 * y) % 5 != 0; }

class Netpbm : public FilesTest {
protected:
    void SetUp() override {
        toilbm_ = Tool("ppmtoilbm");
        toppm_ = Tool("ilbmtoppm");
        // Skipping in SetUp keeps the test bodies from running, so they may take both paths as
        // found.
        if (toilbm_.empty() || toppm_.empty()) GTEST_SKIP() << "netpbm is not installed";
    }
    // Runs a tool in drive C:'s folder; its standard output.
    std::string Run(std::vector<std::string> argv) {
        testsupport::Launch l;
        l.argv = std::move(argv);
        // Run in this folder, the tools can be given bare names, and what they write there can be
        // read back through the fixture.
        l.cwd = dir_.path();
        const testsupport::ProcessResult r = testsupport::RunProcess(l);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. After a failure the caller still gets whatever was printed.
        EXPECT_EQ(r.status, 0) << l.argv[0] << ": " << r.err;
        return r.out;
    }
    std::string toilbm_, toppm_;
};

TEST_F(Netpbm, ItsPicturesAreReadPixelForPixel) {
    const struct {
        DisplayMode mode;
        // The colours in the file, which may be more than the mode has. The number read is then
        // expected modulo nColors: with four colours on the screen, 13 becomes 1.
        int colours;
        bool packed, masked;
        int w, h;
    } cases[] = {
        {kCga2, 2, true, false, 37, 5},     {kCga2, 2, false, false, 700, 10},
        {kHerc, 2, true, false, 333, 400},  {kCga4, 4, true, false, 321, 3},
        {kCga4, 4, false, true, 17, 9},     {kCga4, 16, true, false, 20, 4},
        {kTandy, 16, true, false, 320, 200}, {kTandy, 16, false, false, 100, 250},
        {kTandy, 16, true, true, 45, 21},   {kTandy, 256, true, false, 50, 10},
        {kTandy, 256, false, true, 333, 7}, {kTec640, 16, true, false, 641, 3},
    };
    for (const auto& c : cases) {
        Boot(c.mode);
        const std::string what = std::string(c.mode.name) + " " + std::to_string(c.colours) + " colours " +
                                 std::to_string(c.w) + "x" + std::to_string(c.h) +
                                 (c.packed ? " packed" : "") + (c.masked ? " masked" : "");
        const std::vector<uint32_t> map = ColourMap(c.colours);
        // The map is handed over as an image one row high, its pixels in order of colour number.
        // The comparison below depends on the file keeping that order.
        Image pic{c.w, c.h, {}}, mapImage{c.colours, 1, map}, mask{c.w, c.h, {}};
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                pic.px.push_back(map[size_t(Index(x, y, c.colours))]);
                mask.px.push_back(MaskBit(x, y));
            }
        ASSERT_TRUE(dir_.Write("pic.ppm", PpmText(pic)));
        ASSERT_TRUE(dir_.Write("map.ppm", PpmText(mapImage)));
        ASSERT_TRUE(dir_.Write("mask.pbm", PbmText(mask)));
        std::vector<std::string> argv = {toilbm_, "-maxplanes", "8", "-map", "map.ppm",
                                         c.packed ? "-compress" : "-nocompress"};
        if (c.masked) argv.insert(argv.end(), {"-mmethod", "maskplane", "-maskfile", "mask.pbm"});
        argv.push_back("pic.ppm");
        const std::string ilbm = Run(argv);
        ASSERT_TRUE(dir_.Write("PIC.LBM", ilbm)) << what;

        int wrong = 0;
        // A masked file is read as a brush, which keeps the mask and takes the file's size. The
        // others are read as a picture, whose size is the screen's.
        if (c.masked) {
            Bitmap image, maskbm;
            BMOB br;
            br.image = &image;
            br.mask = &maskbm;
            ASSERT_EQ(GetBMOB("PIC.LBM", &br), 1) << what;
            ASSERT_EQ(image.w, c.w) << what;
            ASSERT_EQ(image.h, c.h) << what;
            ASSERT_NE(maskbm.seg, 0) << what;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    wrong += Pix(image, x, y) != Index(x, y, c.colours) % nColors;
                    wrong += Pix(maskbm, x, y) != (MaskBit(x, y) ? PIXMASK : 0);
                }
            FreeBMOB(&br);
        } else {
            // Filled with something other than 0 first, so that the area beyond a small picture
            // reads as 0 only if getbm clears it. Of a larger picture the top-left part is
            // expected.
            SetBitmap(&hidbm, -1);
            ASSERT_EQ(getbm("PIC.LBM", &hidbm), 1) << what;
            for (int y = 0; y < c.mode.height; ++y)
                for (int x = 0; x < c.mode.width; ++x)
                    wrong += Pix(hidbm, x, y) != (x < c.w && y < c.h ? Index(x, y, c.colours) % nColors : 0);
        }
        EXPECT_EQ(wrong, 0) << what;
    }
}

TEST_F(Netpbm, WhatKalidoWritesReadsBackInTheSavedColours) {
    for (const DisplayMode& mode : kAllModes) {
        Boot(mode);
        if (mode.code == 9) StandardPalette();
        Paint(hidbm, mode.width, mode.height);
        ASSERT_EQ(savebm("PIC.LBM", &hidbm), 1) << mode.name;
        Image back;
        ASSERT_TRUE(Parse(Run({toppm_, "PIC.LBM"}), back)) << mode.name;
        ASSERT_EQ(back.w, mode.width);
        ASSERT_EQ(back.h, mode.height);
        // Every colour number shows as one colour, a different one for each;
        // where a colour map was saved, the colour it gives.
        const bool cmap = mode.code == 0 || mode.code == 3 || mode.code == 6 || mode.code == 9;
        std::map<int, uint32_t> seen;
        std::map<uint32_t, int> owner;
        int wrong = 0;
        for (int y = 0; y < mode.height; ++y)
            for (int x = 0; x < mode.width; ++x) {
                const int c = Pix(hidbm, x, y);
                const uint32_t rgb = back.At(x, y);
                // emplace stores a value only for a new key and otherwise returns the one already
                // there. The first pixel of a colour number thus fixes its colour, and later
                // pixels are held to it.
                wrong += seen.emplace(c, rgb).first->second != rgb;
                // The same test the other way round: two numbers shown in one colour are counted
                // as wrong.
                wrong += owner.emplace(rgb, c).first->second != c;
                if (cmap) {
                    wrong += rgb != (uint32_t(IRGBPalette[c][0]) << 16 | uint32_t(IRGBPalette[c][1]) << 8 |
                                     IRGBPalette[c][2]);
                }
            }
        EXPECT_EQ(wrong, 0) << mode.name;
        // Every colour number must have occurred in the painted picture, or some would have gone
        // unchecked.
        EXPECT_EQ(int(seen.size()), nColors) << mode.name;
    }
}

TEST_F(Netpbm, ABrushsMaskReadsBackAsItsMask) {
    for (const DisplayMode& mode : kDepthModes) {
        Boot(mode);
        Bitmap image, mask;
        BMOB br;
        ASSERT_TRUE(NewBitmap(&image, 29, 11));
        SetBitmap(&image, 0);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 29; ++x) SetPix(image, x, y, MaskBit(x, y) ? Index(x, y, nColors - 1) + 1 : 0);
        br.mask = &mask;
        ASSERT_TRUE(MakeBMOB(&br, 3, 0, &image, &mask, 1));
        ASSERT_EQ(SaveBMOB("BR.LBM", &br), 1);
        Image pic, bits;
        // The tool prints the picture and writes the mask to m.pbm in the same folder, so Run must
        // come before that file is read.
        ASSERT_TRUE(Parse(Run({toppm_, "-maskfile", "m.pbm", "BR.LBM"}), pic)) << mode.name;
        ASSERT_TRUE(Parse(testsupport::ReadText(Host("m.pbm")), bits)) << mode.name;
        ASSERT_EQ(bits.w, 29);
        ASSERT_EQ(bits.h, 11);
        int wrong = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 29; ++x) wrong += bits.At(x, y) != uint32_t(MaskBit(x, y));
        EXPECT_EQ(wrong, 0) << mode.name;
        FreeBMOB(&br);
    }
}

}  // namespace
}  // namespace kalido::files_test
