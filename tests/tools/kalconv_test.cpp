// kalconv as a user meets it: pictures kalido wrote go to PNG and come back
// with the same pixels in every depth, masks included; PNGs made by another
// program arrive in the colours the mode shows nearest theirs; bad input
// gets a message, a failing status and no output.
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/kalconv_fixture.h"

namespace kalconv_test {
namespace {

// A value from 0 to colours - 1 for coordinates that are not negative. The product changes from
// one 8 x 4 block to the next, so rows and columns put in the wrong place show up. At (9, 4) with
// 16 colours: 63 + 12 + 1 * 1 = 76, and 76 % 16 = 12.
int Pattern(int x, int y, int colours) { return (x * 7 + y * 3 + (x >> 3) * (y >> 2)) % colours; }
// Hides one pixel in five along a row, shifted from row to row: x = 0, 5, 10 in row 0 and x = 3,
// 8, 13 in row 1.
bool MaskBit(int x, int y) { return (x + 2 * y) % 5 != 0; }

// Paints all of bm with colour(x, y), through the program's pixel writer.
template <typename Colour>
void Paint(Bitmap* bm, Colour colour) {
    // DefWritePix takes only coordinates, so bm has to be made the destination first. The push
    // needs its pop before the callers free the bitmap.
    kalido::PushGrDest(bm, bm);
    for (int y = 0; y < bm->h; ++y)
        for (int x = 0; x < bm->w; ++x) {
            kalido::SetColor(int16_t(colour(x, y)));
            kalido::DefWritePix(int16_t(x), int16_t(y));
        }
    kalido::PopGrDest();
}
void PaintPattern(Bitmap* bm) {
    // nColors is read while painting, so a mode has to be booted first.
    Paint(bm, [](int x, int y) { return Pattern(x, y, kalido::nColors); });
}

// The palettes a picture is saved with: Tandy registers that are not the
// ones the program starts with and show one colour twice; the CGA set 0 on
// a blue background.
void UnusualPalette(const DisplayMode& m) {
    // Codes 9 and 0 are modes t and c. The others are left alone, as DisplayedIrgb gives their
    // values fixed colours.
    if (m.code == 9) {
        // Since 7 and 16 share no factor, this gives each register a different colour: 0 gets 3, 1
        // gets 10, 2 gets 1, 5 gets 6. The line after it then sets register 5 to register 2's
        // colour, so values 2 and 5 both show colour 1 and a converter that went by colour alone
        // would merge them.
        for (int16_t i = 0; i < 16; ++i) kalido::SetPaletteReg(i, int16_t((i * 7 + 3) % 16));
        kalido::SetPaletteReg(5, kalido::palette[2]);
    } else if (m.code == 0) {
        const int16_t map[4] = {1, 2, 4, 6};
        kalido::LoadCGAMap(map);
    }
}

// A.LBM comes from the program's writer, a.png and B.LBM from kalconv. The PNG is checked on its
// own before the way back, so that two errors which cancel each other out do not pass.
TEST_F(Kalconv, PicturesGoToPngAndComeBackTheSameInEveryMode) {
    const struct {
        int w, h;
        bool masked;
    } shapes[] = {{37, 13, false}, {37, 13, true}, {1, 1, false}, {16, 3, true}};
    // Width 37 ends inside a byte, 16 fills two bytes exactly and 1 is the least there is, so the
    // padding at the ends of rows is tried in each mode. Each shape boots afresh, since
    // UnusualPalette changes the machine's colours.
    for (const DisplayMode& m : kModes) {
        for (const auto& s : shapes) {
            Boot(m);
            const std::string what = std::string(1, m.letter) + " " + std::to_string(s.w) + "x" +
                                     std::to_string(s.h) + (s.masked ? " masked" : "");
            UnusualPalette(m);
            Bitmap bm, mask;
            ASSERT_TRUE(kalido::NewBitmap(&bm, int16_t(s.w), int16_t(s.h)));
            PaintPattern(&bm);
            uint16_t plane = 0;
            if (s.masked) {
                ASSERT_TRUE(kalido::NewBitmap(&mask, int16_t(s.w), int16_t(s.h)));
                // -1 sets all the bits of a pixel value, so the plane at mask.seg, the only one
                // handed on, holds the mask whatever the mode's depth.
                Paint(&mask, [](int x, int y) { return MaskBit(x, y) ? -1 : 0; });
                plane = mask.seg;
            }
            Write("A.LBM", &bm, plane);
            // The reference is what the program reads back from its own file, not the pattern that
            // was painted. The Picture holds copies, so the bitmaps can go and later reads can
            // change the palette.
            const Picture a = Read("A.LBM");
            kalido::FreeBitmap(&bm);
            kalido::FreeBitmap(&mask);

            auto r = Run({"A.LBM", "a.png"});
            ASSERT_EQ(r.status, 0) << what << ": " << r.err;
            // An indexed PNG: the file's colours, then for a masked picture
            // the same colours again, transparent, for the hidden pixels.
            testsupport::PngImage png;
            std::string error;
            ASSERT_TRUE(testsupport::ReadPng(dir_.File("a.png"), png, error)) << what << ": " << error;
            ASSERT_EQ(png.width, s.w) << what;
            ASSERT_EQ(png.height, s.h) << what;
            // 16 values in mode t, 4 in c, 2 in b. A masked picture doubles the PNG's palette, to
            // 32 entries in mode t.
            const int n = 1 << m.bpp;
            ASSERT_EQ(png.palette.size(), size_t(s.masked ? 2 * n : n)) << what;
            const std::vector<uint32_t> file_colours = FileColours("A.LBM", n);
            // Differences are counted and checked once, so that a bad picture gives one message
            // and not one for each pixel.
            int wrong = 0;
            // v % n takes the second half back to the first: with 16 values, entry 19 must have
            // the colour of value 3.
            for (int v = 0; v < int(png.palette.size()); ++v) wrong += png.palette[size_t(v)] != file_colours[size_t(v % n)];
            // A shown pixel of value 3 is 3 in the PNG; a hidden one is 3 + n, or 19 in mode t.
            // That keeps the value under the mask for the way back.
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) wrong += png.At(x, y) != a.At(x, y) + (a.Shown(x, y) ? 0 : n);
            EXPECT_EQ(wrong, 0) << what;

            // The letter has to be given: without --mode kalconv takes the Tandy mode, as the
            // messages in the bad input test show.
            r = Run({"--mode", std::string(1, m.letter), "a.png", "B.LBM"});
            ASSERT_EQ(r.status, 0) << what << ": " << r.err;
            const Picture b = Read("B.LBM");
            EXPECT_EQ(b.w, a.w) << what;
            EXPECT_EQ(b.h, a.h) << what;
            // Values are compared as well as colours, because two values can show the same colour
            // and must still stay apart.
            EXPECT_EQ(b.values, a.values) << what;
            EXPECT_EQ(b.masked, s.masked) << what;
            EXPECT_EQ(b.shown, a.shown) << what;
            EXPECT_EQ(b.colours, a.colours) << what;
            // Equal bytes ask for more than equal pictures: the order of chunks, the packing and
            // the padding must match too, which the reader would not tell.
            EXPECT_EQ(testsupport::ReadText(dir_.File("B.LBM")), testsupport::ReadText(dir_.File("A.LBM"))) << what;
        }
    }
}

TEST_F(Kalconv, WholeScreensInEveryDepth) {
    for (const char letter : {'b', 'c', 't', 'h'}) {
        const DisplayMode& m = ModeOf(letter);
        Boot(m);
        UnusualPalette(m);
        // hidbm is there once Boot has started the mode, so nothing is allocated or freed. Read
        // loads the file into it again for the colours, which is why the picture is written out
        // first.
        PaintPattern(&kalido::hidbm);
        Write("A.LBM", &kalido::hidbm, 0);
        const Picture a = Read("A.LBM");
        ASSERT_EQ(Run({"A.LBM", "a.png"}).status, 0) << letter;
        ASSERT_EQ(Run({"--mode", std::string(1, letter), "a.png", "B.LBM"}).status, 0) << letter;
        const Picture b = Read("B.LBM");
        EXPECT_EQ(b.w, m.width) << letter;
        EXPECT_EQ(b.values, a.values) << letter;
        EXPECT_EQ(b.colours, a.colours) << letter;
    }
}

// PNGs as netpbm writes them: palette images, grey, 16 bits a sample,
// interlaced, a transparent colour and an alpha channel.
class OtherPrograms : public Kalconv {
protected:
    // A skip in SetUp also skips the test's body, so the tests below can use what Tool returns
    // without checking for an empty path.
    void SetUp() override {
        for (const char* t : {"pnmtopng", "pamtopng", "pngtopam"})
            if (Tool(t).empty()) GTEST_SKIP() << "netpbm is not installed";
    }
    // A PAM of w x h pixels, colour(x, y) as 0xAARRGGBB; 8 or 16 bits a sample.
    template <typename Colour>
    void PutPam(const char* name, int w, int h, bool alpha, int maxval, Colour colour) {
        // A PAM header is lines of text up to ENDHDR; the samples follow at once as raw bytes.
        std::string s = "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) + "\nDEPTH " +
                        (alpha ? "4" : "3") + "\nMAXVAL " + std::to_string(maxval) + "\nTUPLTYPE " +
                        (alpha ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = colour(x, y);
                // Red, green, blue, then alpha: PAM wants alpha last, though it is the top byte of
                // the colour.
                for (int shift : {16, 8, 0, 24}) {
                    if (shift == 24 && !alpha) continue;
                    // Scales 0 to 255 up to maxval: 0xAA stays 170 at 255 and becomes 43690, or
                    // 0xAAAA, at 65535. Above 255 a sample takes two bytes, the high one first.
                    const int v = int((c >> shift) & 0xFF) * maxval / 255;
                    if (maxval > 255) s += char(v >> 8);
                    s += char(v);
                }
            }
        ASSERT_TRUE(dir_.Write(name, s));
    }
    // These tools write to standard output, which RunTool returns after checking the exit status.
    void Png(const std::vector<std::string>& argv, const char* out) {
        ASSERT_TRUE(dir_.Write(out, RunTool(argv)));
    }
};

// Taken from the program's own table, so the colours put into the PNGs can be met exactly.
uint32_t Irgb(int i) { return Rgb(kalido::irgbtab[i]); }

TEST_F(OtherPrograms, TheirPngsArriveInTheColoursShownNearestTheirs) {
    const int w = 41, h = 23;
    // The 16 IRGB colours; four of the CGA background and set 0, at 16 bits;
    // two greys at 16 bits.
    const auto sixteen = [](int x, int y) { return 0xFF000000u | Irgb((x / 3 + y) % 16); };
    // Nothing in the PNG names a background or a set: kalconv has to find from the pixels that
    // background 1 with 10, 12 and 14 shows all four.
    const auto cga = [](int x, int y) {
        static const uint32_t c[4] = {Irgb(1), Irgb(10), Irgb(12), Irgb(14)};
        return 0xFF000000u | c[(x + y / 2) % 4];
    };
    // Two greys either side of the middle: black below it, white from it on.
    const auto grey = [](int x, int y) { return (x + y) % 3 ? 0xFF7F7F7Fu : 0xFF808080u; };
    const auto black_white = [](int x, int y) { return (x + y) % 3 ? 0u : 0xFFFFFFu; };
    PutPam("sixteen.pam", w, h, false, 255, sixteen);
    PutPam("cga16.pam", w, h, false, 65535, cga);
    std::string pgm = "P2 " + std::to_string(w) + " " + std::to_string(h) + " 65535\n";
    // Times 257 repeats the byte in both halves of the sample: 127 becomes 32639 and 128 becomes
    // 32896, either side of half of 65535.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pgm += std::to_string((grey(x, y) & 0xFF) * 257) + "\n";
    ASSERT_TRUE(dir_.Write("grey.pgm", pgm));
    // pnmtopng makes a palette image of so few colours, while pamtopng keeps RGB samples, so the
    // same picture is tried both ways.
    Png({Tool("pnmtopng"), "sixteen.pam"}, "palette.png");
    Png({Tool("pnmtopng"), "-interlace", "sixteen.pam"}, "interlaced.png");
    Png({Tool("pamtopng"), "sixteen.pam"}, "direct.png");
    Png({Tool("pamtopng"), "cga16.pam"}, "cga16.png");
    Png({Tool("pamtopng"), "grey.pgm"}, "grey.png");

    const struct {
        const char* png;
        char mode;
        std::function<uint32_t(int, int)> expected;
    } cases[] = {
        {"palette.png", 't', sixteen},
        {"palette.png", 'x', sixteen},
        {"interlaced.png", 't', sixteen},
        {"direct.png", 't', sixteen},
        {"direct.png", 'w', sixteen},
        {"cga16.png", 'c', cga},
        {"grey.png", 'b', black_white},
        {"grey.png", 'h', black_white},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.png) + " in " + c.mode;
        // The machine must be in the mode the file is made for, since Read takes the displayed
        // colours from it.
        Boot(ModeOf(c.mode));
        const auto r = Run({"--mode", std::string(1, c.mode), c.png, "OUT.LBM"});
        ASSERT_EQ(r.status, 0) << what << ": " << r.err;
        const Picture p = Read("OUT.LBM");
        ASSERT_EQ(p.w, w) << what;
        ASSERT_EQ(p.h, h) << what;
        EXPECT_FALSE(p.masked) << what;
        int wrong = 0;
        // Colours are compared and not values, because another program's palette need not be
        // numbered as kalido's. The mask takes off the alpha byte that some of the lambdas set.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wrong += p.Colour(x, y) != (c.expected(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0) << what;
    }
}

TEST_F(OtherPrograms, TheirTransparencyBecomesTheMask) {
    const int w = 19, h = 7;
    const auto colour = [](int x, int y) {
        // White in every third column, otherwise colour 4 in even rows and 9 in odd ones.
        const uint32_t c = x % 3 == 0 ? 0xFFFFFF : Irgb(4 + (y % 2) * 5);
        // A hidden pixel has alpha 0x20, 32 of 255 and so well below half, but not zero: kalconv
        // must set a limit, not look for full transparency.
        return (MaskBit(x, y) ? 0xFF000000u : 0x20000000u) | c;
    };
    PutPam("alpha.pam", w, h, true, 255, colour);
    PutPam("opaque.pam", w, h, false, 255, colour);
    Png({Tool("pamtopng"), "alpha.pam"}, "alpha.png");
    // White is made the transparent colour, so exactly the columns with x % 3 == 0 must come out
    // hidden.
    Png({Tool("pnmtopng"), "-transparent", "=rgb:ff/ff/ff", "opaque.pam"}, "keyed.png");
    const struct {
        const char* png;
        std::function<bool(int, int)> shown;
    } cases[] = {
        {"alpha.png", MaskBit},
        {"keyed.png", [](int x, int) { return x % 3 != 0; }},
    };
    for (const auto& c : cases) {
        for (const char mode : {'t', 'c'}) {
            const std::string what = std::string(c.png) + " in " + mode;
            Boot(ModeOf(mode));
            const auto r = Run({"--mode", std::string(1, mode), c.png, "OUT.LBM"});
            ASSERT_EQ(r.status, 0) << what << ": " << r.err;
            const Picture p = Read("OUT.LBM");
            ASSERT_TRUE(p.masked) << what;
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    wrong += p.Shown(x, y) != c.shown(x, y);
                    // Mode c is checked for its mask only: colours 4 and 9 are in neither of its
                    // sets and just one of them could be the background. Hidden pixels may have
                    // any colour.
                    if (p.Shown(x, y) && mode == 't') wrong += p.Colour(x, y) != (colour(x, y) & 0xFFFFFF);
                }
            EXPECT_EQ(wrong, 0) << what;
        }
    }
}

TEST_F(OtherPrograms, ItsPngsReadThereInTheFilesColours) {
    Boot(ModeOf('t'));
    UnusualPalette(ModeOf('t'));
    Bitmap bm;
    ASSERT_TRUE(kalido::NewBitmap(&bm, 30, 9));
    PaintPattern(&bm);
    Write("A.LBM", &bm, 0);
    kalido::FreeBitmap(&bm);
    const Picture a = Read("A.LBM");
    ASSERT_EQ(Run({"A.LBM", "a.png"}).status, 0);
    // Here another program looks up the palette, so a mistake that kalconv made both in writing
    // and in reading PNGs would show.
    const std::string pam = RunTool({Tool("pngtopam"), "a.png"});
    // P6 header, then RGB triples.
    const size_t raster = pam.size() - size_t(30 * 9 * 3);
    ASSERT_EQ(pam.compare(0, 2, "P6"), 0);
    int wrong = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 30; ++x) {
            // The raster is found by counting 30 * 9 * 3 = 810 bytes back from the end, whatever
            // the header's length. Pixel (2, 1) is number 32, 96 bytes into it.
            const size_t at = raster + size_t(y * 30 + x) * 3;
            const uint32_t rgb = uint32_t(uint8_t(pam[at])) << 16 | uint32_t(uint8_t(pam[at + 1])) << 8 | uint8_t(pam[at + 2]);
            wrong += rgb != a.Colour(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Kalconv, BadInputGetsItsMessageAndNoOutput) {
    // A PNG to spoil, made by kalconv itself from a picture of kalido's.
    Boot(ModeOf('t'));
    Bitmap bm;
    ASSERT_TRUE(kalido::NewBitmap(&bm, 64, 50));
    PaintPattern(&bm);
    Write("GOOD.LBM", &bm, 0);
    kalido::FreeBitmap(&bm);
    ASSERT_EQ(Run({"GOOD.LBM", "good.png"}).status, 0);
    const std::string good = testsupport::ReadText(dir_.File("good.png"));
    const std::string lbm = testsupport::ReadText(dir_.File("GOOD.LBM"));
    ASSERT_TRUE(dir_.Write("text.png", "just some text\n"));
    ASSERT_TRUE(dir_.Write("half.png", good.substr(0, good.size() / 2)));
    ASSERT_TRUE(dir_.Write("half.lbm", lbm.substr(0, lbm.size() / 2)));
    std::string crc = good;
    crc[20] = char(crc[20] ^ 0x55);  // inside the header chunk: its check fails
    ASSERT_TRUE(dir_.Write("crc.png", crc));
    // The unspoiled PNG has to convert, so that the failures below are due to the spoiling.
    ASSERT_EQ(Run({"--mode", "t", "good.png", "wide.lbm"}).status, 0);

    // PNGs of 17 colours, of 5, and of more than the screen.
    const auto make_png = [&](const char* name, int w, int h, int colours) {
        std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // x + y runs from 0 to 28 in a 20 x 10 picture, so all 17 colours occur. They
                // differ, as c * 15 reaches 240 at most and fits a byte.
                const int c = (x + y) % colours;
                ppm += {char(c * 15), char(255 - c * 15), char(c * 7)};
            }
        ASSERT_TRUE(dir_.Write("tmp.ppm", ppm));
        const std::string png = Tool("pnmtopng").empty() ? "" : RunTool({Tool("pnmtopng"), "tmp.ppm"});
        ASSERT_FALSE(png.empty()) << "netpbm is not installed";
        ASSERT_TRUE(dir_.Write(name, png));
    };
    // Each is just past a limit: 17 colours for 16, 5 for 4, 321 columns for 320, 201 rows for
    // 200.
    make_png("many.png", 20, 10, 17);
    make_png("five.png", 20, 10, 5);
    make_png("big.png", 321, 200, 4);
    make_png("tall.png", 10, 201, 4);

    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"text.png", "out.lbm"}, "kalconv: text.png: neither a PNG nor an ILBM picture file\n"},
        {{"half.png", "out.lbm"}, "kalconv: half.png: damaged PNG: the file ends too soon\n"},
        {{"crc.png", "out.lbm"}, "kalconv: crc.png: damaged PNG: "},
        {{"half.lbm", "out.png"}, "kalconv: half.lbm: "},
        {{"many.png", "out.lbm"}, "kalconv: many.png: 17 colours, more than the 16 of the Tandy 320x200 16-colour mode\n"},
        {{"--mode", "c", "five.png", "out.lbm"}, "kalconv: five.png: 5 colours, more than the 4 of the CGA 320x200 4-colour mode\n"},
        {{"big.png", "out.lbm"}, "kalconv: big.png: 321x200 is bigger than the 320x200 screen of the Tandy 320x200 "
                                 "16-colour mode (--crop keeps its top left 320x200)\n"},
        {{"--mode", "x", "tall.png", "out.lbm"}, "kalconv: tall.png: 10x201 is bigger than the 320x200 screen of "},
        {{"missing.png", "out.lbm"}, "kalconv: missing.png: No such file or directory\n"},
        {{"good.png", "no/such/folder/out.lbm"}, "kalconv: no/such/folder/out.lbm: No such file or directory\n"},
        {{"good.png", "good.png"}, "kalconv: good.png: is the input; the picture would be lost\n"},
    };
    for (const auto& c : cases) {
        // Options come first in these cases, so the input is the last argument but one.
        const std::string what = c.args[c.args.size() - 2];
        ASSERT_TRUE(dir_.Write("old.lbm", "an older file"));
        auto r = Run(c.args);
        EXPECT_EQ(r.status, 1) << what;
        // Only the beginning is compared, so a message given without its line end leaves the rest
        // open.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << what << ": " << r.err;
        if (c.args.back() == "out.lbm" || c.args.back() == "out.png") {
            EXPECT_FALSE(Exists(c.args.back())) << what;
        }
        // An older output stays as it was.
        std::vector<std::string> onto = c.args;
        onto.back() = "old.lbm";
        // The two cases left out fail because of their output's name. With old.lbm in its place,
        // good.png would convert and replace the older file.
        if (c.args.back() != "good.png" && c.args.back().find('/') == std::string::npos) {
            r = Run(onto);
            EXPECT_EQ(r.status, 1) << what;
            EXPECT_EQ(testsupport::ReadText(dir_.File("old.lbm")), "an older file") << what;
        }
        // Neither run may leave a file whose name starts with .kalconv behind.
        EXPECT_EQ(Strays(), std::vector<std::string>{}) << what;
    }
    // Covers the case that named good.png as both input and output.
    EXPECT_EQ(testsupport::ReadText(dir_.File("good.png")), good);
    // Told to crop, the picture's top left part is taken.
    const auto r = Run({"--crop", "big.png", "CROP.LBM"});
    // big.png has only 4 colours, so its size was all that stood in the way.
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture p = Read("CROP.LBM");
    EXPECT_EQ(p.w, 320);
    EXPECT_EQ(p.h, 200);
}

TEST_F(Kalconv, CommandLine) {
    // The file exists, so the last case gets as far as its content and ends with status 1.
    // Mistakes in the arguments end with 2, before it matters that a and b do not exist.
    ASSERT_TRUE(dir_.Write("-a.png", "x"));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{}, 2, "kalconv: expected an input and an output file\nusage: kalconv "},
        {{"a", "b", "c"}, 2, "kalconv: expected an input and an output file\n"},
        {{"--mode", "q", "a", "b"}, 2, "kalconv: --mode: expected t, c, b, h, x or w, not 'q'\n"},
        {{"--mode=tc", "a", "b"}, 2, "kalconv: --mode: expected t, c, b, h, x or w, not 'tc'\n"},
        {{"a", "b", "--mode"}, 2, "kalconv: --mode needs a letter\n"},
        {{"--size", "a", "b"}, 2, "kalconv: unknown option --size\n"},
        // After -- a name that looks like an option is a name.
        {{"--", "-a.png", "-b.lbm"}, 1, "kalconv: -a.png: neither a PNG nor an ILBM picture file\n"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    // Help that was asked for goes to standard output with status 0; the usage text after a
    // mistake goes to standard error.
    const auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: kalconv", 0), 0u);
}

}  // namespace
}  // namespace kalconv_test
