// ILBM pictures: the ByteRun1 packer and decoders, and what the reader
// makes of files built chunk by chunk, in every depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/iff.h"
#include "files/ilbmr.h"
#include "files/iffw.h"
#include "files/ilbmw.h"
#include "tests/unit/files/files_fixture.h"

namespace kalido::files_test {
namespace {

// The buffer has space for one control byte per 128 bytes and a little more, then is cut to the
// length PackRow reports. Leftover 0xEE bytes would show up in a comparison if it reported more
// than it wrote.
Bytes Packed(const Bytes& row) {
    Bytes out(row.size() + row.size() / 128 + 2, 0xEE);
    out.resize(size_t(PackRow(row.data(), out.data(), int16_t(row.size()))));
    return out;
}

// Neighbouring bytes differ at any length, so the packer finds no run in them.
Bytes Distinct(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(i));
    return b;
}

// A control byte n from 0 to 127 is followed by n + 1 literal bytes, and one from -1 to -127 by a
// single byte to repeat 1 - n times. Both stop at 128, so 129 equal bytes become a run of 128
// (-127, 5) and a literal of one (0, 5).
TEST(PackRow, RunsAndLiterals) {
    Bytes lit128 = {127};
    Append(lit128, Distinct(128));
    Bytes lit129 = lit128;
    // The 129th byte needs a literal of its own: 0 is its control byte and 128 is the data.
    Append(lit129, Bytes{0, 128});
    const struct {
        const char* what;
        Bytes row, packed;
    } cases[] = {
        {"one byte", {7}, {0, 7}},
        {"40 equal bytes", Bytes(40, 9), {uint8_t(-39), 9}},
        {"128 different bytes", Distinct(128), lit128},
        {"129 different bytes", Distinct(129), lit129},
        {"129 equal bytes", Bytes(129, 5), {uint8_t(-127), 5, 0, 5}},
        {"two equal bytes opening a literal", {1, 1, 2, 3}, {uint8_t(-1), 1, 1, 2, 3}},
        {"two equal bytes inside a literal", {1, 2, 2, 3}, {3, 1, 2, 2, 3}},
        {"three equal bytes inside a literal", {1, 2, 2, 2, 3}, {0, 1, uint8_t(-2), 2, 0, 3}},
        {"a run ending the row", {4, 5, 5, 5}, {0, 4, uint8_t(-2), 5}},
    };
    // Breaking a literal for two equal bytes would cost more than it saves: 1 2 2 3 takes 5 bytes
    // as one literal and 6 with a run. From three equal bytes on, the run is expected.
    for (const auto& c : cases) EXPECT_EQ(Packed(c.row), c.packed) << c.what;
    // With length 0 neither pointer may be touched, so null is allowed for both.
    EXPECT_EQ(PackRow(nullptr, nullptr, 0), 0);
}

TEST(PackRow, DecodesBackToTheRowAtEveryLength) {
    // A fixed seed gives the same rows on every run, so a failing length can be repeated.
    uint32_t s = 1;
    for (int len = 1; len <= 300; ++len) {
        Bytes row;
        for (int i = 0; i < len; ++i) {
            s = s * 1103515245u + 12345u;
            // Mostly runs of a few values, so both kinds of run occur.
            row.push_back(uint8_t((s >> 16) % 7 < 4 ? (i ? row.back() : 0) : (s >> 20) & 3));
        }
        const Bytes packed = Packed(row);
        // The worst case is one control byte for each started block of 128, so a row of 129 may
        // take up to 131 bytes.
        ASSERT_LE(packed.size(), row.size() + (row.size() + 127) / 128) << len;
        Bytes back(row.size(), 0);
        // The decoder returns how many packed bytes it used. It has to use them all, or the next
        // row of a BODY would start in the wrong place.
        EXPECT_EQ(DCROW1(packed.data(), int16_t(packed.size()), int16_t(len), back.data(), int16_t(len)),
                  int16_t(packed.size()))
            << len;
        EXPECT_EQ(back, row) << len;
    }
}

TEST(Decoders, RowsThatDoNotFitFail) {
    const struct {
        const char* what;
        Bytes src;
        // srcRow is the length of the unpacked row in the file and n the number of bytes to store.
        // With 4 and 2, a literal of four is consumed whole, 5 bytes with its control byte, but
        // just its first two are kept.
        int srcRow, n;
        int16_t result;
        Bytes stored;
    } cases[] = {
        {"a literal and a run", {1, 7, 8, uint8_t(-1), 9}, 4, 4, 5, {7, 8, 9, 9}},
        {"nothing codes are skipped", {0x80, 0, 7, 0x80, uint8_t(-2), 9}, 4, 4, 6, {7, 9, 9, 9}},
        {"bytes past the destination are dropped", {3, 1, 2, 3, 4}, 4, 2, 5, {1, 2, 0, 0}},
        {"a literal crossing the row's end", {4, 1, 2, 3, 4, 5}, 4, 4, -1, {}},
        {"a run crossing the row's end", {uint8_t(-4), 1}, 4, 4, -1, {}},
        {"a literal cut short", {3, 1, 2}, 4, 4, -1, {}},
        {"a run without its byte", {uint8_t(-3)}, 4, 4, -1, {}},
        {"nothing at all", {}, 2, 2, -1, {}},
    };
    for (const auto& c : cases) {
        Bytes dst(4, 0);
        EXPECT_EQ(DCROW1(c.src.data(), int16_t(c.src.size()), int16_t(c.srcRow), dst.data(), int16_t(c.n)),
                  c.result)
            << c.what;
        // After a failure the destination's contents are not promised, so only successful cases
        // compare it.
        if (c.result > 0) {
            EXPECT_EQ(dst, c.stored) << c.what;
        }
    }
}

TEST(Decoders, PlaneBitsLandInTheirPixels) {
    // Plane byte 0b10100001: pixels 0, 2 and 7 have the bit.
    const uint8_t plane = 0xA1;
    // Both start at zero so that the bytes compared hold nothing but the bits of the one plane
    // being added.
    Bytes two(2, 0), four(4, 0);
    MVBYT(plane, two.data(), 2, 2, 1);
    EXPECT_EQ(two, (Bytes{0x88, 0x02}));  // 2-bit pixels 10 00 10 00, 00 00 00 10
    MVBYT(plane, four.data(), 4, 4, 3);
    EXPECT_EQ(four, (Bytes{0x80, 0x80, 0x00, 0x08}));
    // The mask starts as 0x55 to show that CVTMSK overwrites its destination: each set plane bit
    // becomes a pixel of all ones, each clear bit a pixel of zeros.
    Bytes mask(4, 0x55);
    CVTMSK(&plane, mask.data(), 4, 4);
    EXPECT_EQ(mask, (Bytes{0xF0, 0xF0, 0x00, 0x0F}));
    // Room for two bytes of four: the rest of the row is not touched.
    Bytes clipped(4, 0);
    ADDPLD(&plane, clipped.data(), 2, 4, 0);
    EXPECT_EQ(clipped, (Bytes{0x10, 0x10, 0, 0}));
    // A run of two 0xFF bytes covers 16 pixels, which is 4 bytes at 2 bits each. Only 3 may be
    // written, yet both packed bytes count as used.
    const uint8_t run[] = {uint8_t(-1), 0xFF};
    Bytes m2(4, 0);
    EXPECT_EQ(DCMASK(run, 2, 2, m2.data(), 3, 2), 2);
    EXPECT_EQ(m2, (Bytes{0xFF, 0xFF, 0xFF, 0}));
}

TEST(PlaneExtraction, TakesOneBitOfEachPixelAndFillsPastTheSource) {
    // 4-bit pixels 1 2 3 4 5 6 7 8: plane 0 is 1 0 1 0 1 0 1 0.
    const uint8_t px[] = {0x12, 0x34, 0x56, 0x78};
    uint8_t out[2] = {};
    // Four source bytes hold 8 pixels, enough for the first output byte alone; the second is made
    // up entirely of the fill bit passed last.
    PK2PL(px, 4, out, 2, 4, 0, 1);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(out[1], 0xFF);  // no source left: the transparent colour's bit
    // Of the pixels 1 to 8 only the last has bit 3 set, which gives 0x01.
    PK2PL(px, 4, out, 1, 4, 3, 0);
    EXPECT_EQ(out[0], 0x01);
    // Bit 1 of the pixels 3 2 1 0 is 1 1 0 0. One source byte holds four pixels, so the lower half
    // of the result is fill, here 0.
    const uint8_t two[] = {0xE4};  // 2-bit pixels 3 2 1 0
    PK2PL(two, 1, out, 1, 2, 1, 0);
    EXPECT_EQ(out[0], 0xC0);
}

// Files built chunk by chunk, read into the hidden picture.
class IlbmRead : public FilesTest {
protected:
    // Without a bitmap argument the picture goes to hidbm. A test that passes a brush, or a place
    // for the mask plane, gets memory it has to free with FreeBitmap or FreePlane.
    int32_t Read(const Bytes& form, Bitmap* bm = &hidbm, uint16_t* mask = nullptr) {
        Put("p.lbm", form);
        const int16_t h = Open("p.lbm");
        const int32_t r = ReadPicture(h, bm, mask);
        CLOSEDOS(h);
        return r;
    }
    static Bytes Ilbm(const Bytes& inside) { return Group("FORM", "ILBM", inside); }
    // The BODY goes last, because the reader needs the header to unpack it; `before` is where
    // colour maps and ranges are put between the two.
    static Bytes Picture(const Header& h, const Bytes& body, const Bytes& before = {}) {
        Bytes in = BMHD(h);
        Append(in, before);
        Append(in, Chunk("BODY", body));
        return Ilbm(in);
    }
    // Rows of colours from Pattern, limited to `colours`.
    static std::vector<std::vector<int>> Rows(int w, int h, int colours) {
        // The product of the coarse x and y steps keeps rows from being plain shifts of each
        // other, so a misplaced row or byte shows. With 16 colours, x = 3 and y = 1 give (21 + 3 +
        // 0) % 16 = 8.
        std::vector<std::vector<int>> rows(size_t(h), std::vector<int>(size_t(w), 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) rows[y][x] = (x * 7 + y * 3 + (x >> 3) * (y >> 2)) % colours;
        return rows;
    }
};

TEST_F(IlbmRead, PicturesOfOtherSizesAreClippedOrPaddedWithColourZero) {
    const struct {
        DisplayMode mode;
        int w, h, planes;
    } cases[] = {
        {kTandy, 640, 20, 4},   // wider than the screen: its left part
        {kTec640, 320, 20, 4},  // narrower: the left half, the rest colour 0
        {kCga4, 100, 50, 2},
        {kCga2, 37, 5, 1},
        {kHerc, 720, 400, 1},   // taller than the screen: the rest of the BODY is ignored
        {kTandy, 320, 250, 4},
    };
    for (const auto& c : cases) {
        Boot(c.mode);
        // Filling the bitmap with ones first means that colour 0 outside the picture must have
        // been written by the reader.
        SetBitmap(&hidbm, -1);
        // The hidden picture keeps its own size and memory whatever the file's size; the width in
        // words, the height and the segment are compared with this copy below.
        const Bitmap before = hidbm;
        const auto rows = Rows(c.w, c.h, 1 << c.planes);
        ASSERT_EQ(Read(Picture({c.w, c.h, c.planes, 0, 0, 0}, PlanarBody(rows, c.planes, c.w))), ieDone)
            << c.mode.name;
        // Wrong pixels are counted and checked once, so a broken mode gives one failure and not
        // thousands.
        int wrong = 0;
        for (int y = 0; y < c.mode.height; ++y)
            for (int x = 0; x < c.mode.width; ++x)
                wrong += Pix(hidbm, x, y) != (x < c.w && y < c.h ? rows[y][x] : 0);
        EXPECT_EQ(wrong, 0) << c.mode.name << " " << c.w << "x" << c.h;
        EXPECT_EQ(hidbm.wpl, before.wpl);
        EXPECT_EQ(hidbm.h, before.h);
        EXPECT_EQ(hidbm.seg, before.seg);
    }
}

TEST_F(IlbmRead, PlanesBeyondTheDisplayAreDroppedAndMissingOnesAreZero) {
    const struct {
        DisplayMode mode;
        int planes;
        // The display keeps the low bits of the colour: 13 is 1101, and its low two bits give 1 in
        // 4 colours; 0xF6 gives 6 in 16.
        int colour, shown;
    } cases[] = {
        {kCga4, 4, 13, 1},  // a 16-colour picture in 4 colours: modulo 4
        {kCga2, 8, 0xC3, 1},
        {kTandy, 2, 3, 3},   // a 4-colour picture in 16 colours: bits 2 and 3 stay 0
        {kTandy, 8, 0xF6, 6},
    };
    for (const auto& c : cases) {
        // Planes that are dropped must still be stepped over in the BODY, and packed and plain
        // bodies do this differently.
        for (const int compression : {0, 1}) {
            Boot(c.mode);
            std::vector<std::vector<int>> rows(2, std::vector<int>(16, 0));
            // The one coloured pixel is in the second row, so miscounting the extra planes of the
            // first row would move or lose it.
            rows[1][5] = c.colour;
            Bytes body = PlanarBody(rows, c.planes, 16);
            if (compression) {
                Bytes packed;
                // A plane row of 16 pixels is 2 bytes, so each pair becomes a literal of its own,
                // with control byte 1.
                for (size_t at = 0; at < body.size(); at += 2) Append(packed, Bytes{1, body[at], body[at + 1]});
                body = packed;
            }
            ASSERT_EQ(Read(Picture({16, 2, c.planes, 0, compression, 0}, body)), ieDone) << c.mode.name;
            EXPECT_EQ(Pix(hidbm, 5, 1), c.shown) << c.mode.name << " planes " << c.planes;
            EXPECT_EQ(Pix(hidbm, 4, 1), 0) << c.mode.name;
        }
    }
}

// ieDone means that a picture was read, while ieOk means that the file ended in good order without
// one, as for a form of another type. The width cases mark the edge of the row buffer: 2032 pixels
// make 254 bytes a plane row and pass, 2048 make 256 and are refused.
TEST_F(IlbmRead, BadFormsAndWhatTheyAreCalled) {
    const Header ok{16, 1, 4, 0, 1, 0};
    Bytes good_body;  // four packed plane rows of zeros
    // Each plane row is 2 bytes, packed as a run of two zeros. Cutting 3 of these 8 bytes leaves
    // two whole rows and a control byte without its data.
    for (int p = 0; p < 4; ++p) Append(good_body, Bytes{uint8_t(-1), 0});
    Bytes no_body = BMHD(ok);
    const Bytes crossing = {3, 1, 2, 3, 4};  // a literal of 4 where the row holds 2
    const struct {
        const char* what;
        Bytes file;
        int32_t result;
    } cases[] = {
        {"the picture", Picture(ok, good_body), ieDone},
        {"compression 2", Picture({16, 1, 4, 0, 2, 0}, good_body), ieMisuse},
        {"18 planes", Picture({16, 1, 18, 0, 0, 0}, Bytes(36, 0)), ieMisuse},
        {"17 planes are read", Picture({16, 1, 17, 0, 0, 0}, Bytes(34, 0)), ieDone},
        {"a row too wide for the buffer", Picture({2048, 1, 1, 0, 0, 0}, Bytes(256, 0)), ieMisuse},
        {"the widest row the buffer takes", Picture({2032, 1, 1, 0, 0, 0}, Bytes(254, 0)), ieDone},
        {"a BODY before its BMHD", Ilbm(Chunk("BODY", good_body)), ieBadForm},
        {"no BODY", Ilbm(no_body), ieBadForm},
        {"a literal crossing the plane row", Picture(ok, crossing), ieBadForm},
        {"a BODY cut short", Picture(ok, Bytes(good_body.begin(), good_body.end() - 3)), ieBadForm},
        {"an uncompressed BODY cut short", Picture({16, 2, 4, 0, 0, 0}, Bytes(12, 0)), ieBadForm},
        {"a form of another type", Group("FORM", "8SVX", BMHD(ok)), ieOk},
        {"a short BMHD", Ilbm(Chunk("BMHD", Bytes(10, 0))), ieShortChunk},
        {"a picture in a CAT", Group("CAT ", "ILBM", Picture(ok, good_body)), ieDone},
        {"a picture in a LIST is not looked for", Group("LIST", "ILBM", Picture(ok, good_body)), ieOk},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.file), c.result) << c.what;
}

TEST_F(IlbmRead, AFailedBodyKeepsTheRowsReadAndTheRestCleared) {
    // Colour 5 stands for the old contents: the third row must end up 0, which shows that the
    // bitmap was cleared and not merely left alone.
    SetBitmap(&hidbm, 5);
    const Bytes body = PlanarBody(Rows(16, 2, 16), 4, 16);
    // The header promises 3 rows while the body holds 2. Both rows remain readable after the
    // error.
    EXPECT_EQ(Read(Picture({16, 3, 4, 0, 0, 0}, body)), ieBadForm);
    EXPECT_EQ(Pix(hidbm, 3, 1), Rows(16, 2, 16)[1][3]);
    EXPECT_EQ(Pix(hidbm, 3, 2), 0);
}

TEST_F(IlbmRead, ColourMapsSetTheRegistersTheyHave) {
    StandardPalette();
    // Two entries in the 16-colour mode: registers 0 and 1 only.
    ASSERT_EQ(Read(Picture({16, 1, 4, 0, 0, 0}, Bytes(8, 0), CMAP({0xFFFFFF, 0xAA0000}))), ieDone);
    // The file's colours are matched to the 16 standard ones: white is 15 and 0xAA0000 is red, 4.
    // Register 2 has no entry in the map and keeps its standard value.
    EXPECT_EQ(palette[0], 15);
    EXPECT_EQ(palette[1], 4);
    EXPECT_EQ(palette[2], 2);
    EXPECT_EQ(IRGBPalette[1][0], 0xAA);

    // 32 entries in the 4-colour mode: the first four pick background and set.
    Boot(kCga4);
    // The other 28 entries are black and must not influence the choice.
    std::vector<uint32_t> cmap(32, 0x000000);
    cmap[0] = 0x0000AA;  // blue background
    cmap[1] = 0x00AA00;
    cmap[2] = 0xAA0000;
    cmap[3] = 0xAA5500;  // green, red, brown: the set of palette 0
    ASSERT_EQ(Read(Picture({16, 1, 2, 0, 0, 0}, Bytes(4, 0), CMAP(cmap))), ieDone);
    EXPECT_EQ(curBg, 1);
    EXPECT_EQ(curFg, 0);
}

// The same chunks that change the registers and ranges for hidbm are ignored when the target is
// another bitmap, so loading a brush leaves the colours of the picture on screen alone.
TEST_F(IlbmRead, ColourMapsAndRangesAreNotABrushsBusiness) {
    StandardPalette();
    Bitmap brush;
    Bytes extras = CMAP({0xFFFFFF});
    Append(extras, CRNG(819, 1, 2, 5));
    ASSERT_EQ(Read(Picture({16, 1, 4, 0, 0, 0}, Bytes(8, 0), extras), &brush), ieDone);
    EXPECT_EQ(palette[0], 0);
    EXPECT_EQ(cycles[0].low, 1);
    // Unlike the hidden picture, a brush takes its size from the file's header.
    EXPECT_EQ(brush.w, 16);
    EXPECT_EQ(brush.h, 1);
    FreeBitmap(&brush);
}

// Rates come in scaled by 10/3 and cut to whole numbers: 819 becomes 2730, -60 becomes -200 and 1
// becomes 3. Ends in the wrong order are swapped, 12 and 3 giving 3 to 12, and ends above 15 are
// brought down to 15, so 200 and 100 both become 15.
TEST_F(IlbmRead, RangesAreOrderedAndKeptToTheModesColours) {
    Bytes ranges = CRNG(819, 1, 12, 3);
    Append(ranges, CRNG(-60, 3, 4, 20));
    Append(ranges, CRNG(0, 0, 200, 100));
    Append(ranges, CRNG(1, 0, 7, 7));
    Append(ranges, CRNG(819, 1, 1, 2));  // a fifth is skipped
    // Cycling is on before the read, so the check after it can tell whether it was resumed.
    StartCCyc();
    ASSERT_EQ(Read(Picture({16, 1, 4, 0, 0, 0}, Bytes(8, 0), ranges)), ieDone);
    EXPECT_EQ(cycling, 1);  // paused for the ranges, running again after
    StopCCyc();
    EXPECT_EQ(rngCnt, 4);
    const struct {
        int rate, active, low, high;
    } want[] = {{2730, 1, 3, 12}, {-200, 3, 4, 15}, {0, 0, 15, 15}, {3, 0, 7, 7}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cycles[i].rate, want[i].rate) << i;
        EXPECT_EQ(cycles[i].active, want[i].active) << i;
        EXPECT_EQ(cycles[i].low, want[i].low) << i;
        EXPECT_EQ(cycles[i].high, want[i].high) << i;
    }
    // Outside the 16-colour mode ranges are not read.
    Boot(kCga4);
    ASSERT_EQ(Read(Picture({16, 1, 2, 0, 0, 0}, Bytes(4, 0), CRNG(819, 1, 0, 2))), ieDone);
    EXPECT_EQ(cycles[0].low, 1);  // the mode's own first range, 1 ... 3
    EXPECT_EQ(cycles[0].high, 3);
}

TEST_F(IlbmRead, AMaskPlaneComesBackForTheCaller) {
    for (const DisplayMode& mode : kDepthModes) {
        Boot(mode);
        // Two image planes (or one), then the mask: pixels 0-3 and 12 set.
        std::vector<std::vector<int>> rows(1, std::vector<int>(16, 1));
        Bytes body = PlanarBody(rows, 1, 16);
        // The mask follows the image plane of the same row. 0xF0 sets pixels 0 to 3, and 0x08 in
        // the second byte sets pixel 8 + 4 = 12.
        Append(body, Bytes{0xF0, 0x08});
        Bitmap brush;
        uint16_t plane = 0;
        ASSERT_EQ(Read(Picture({16, 1, 1, 1, 0, 0}, body), &brush, &plane), ieDone) << mode.name;
        ASSERT_NE(plane, 0);
        Bitmap mask;
        // The mask comes back as a bare segment, so a Bitmap is laid over it with the brush's row
        // width to let Pix read it. In it a masked pixel has all its bits set, whatever the depth.
        MakeBM(&mask, plane, 0, brush.wpl, 0, 0, brush.w, brush.h, kPlainRows);
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(Pix(mask, x, 0), (x < 4 || x == 12) ? PIXMASK : 0) << mode.name << " " << x;
        // The plane belongs to the caller and is freed apart from the brush.
        EXPECT_TRUE(FreePlane(plane));
        FreeBitmap(&brush);
    }
}

// Aspect and page size are the same in every file, 5:11 and 640 x 200, whatever mode wrote it.
// Just the plane count, the colour map and the ranges depend on the mode.
TEST_F(IlbmRead, WrittenFilesCarryTheFixedHeaderAndFourRanges) {
    for (const DisplayMode& mode : kAllModes) {
        Boot(mode);
        const int16_t h = CREATDOS("w.lbm");
        ASSERT_EQ(WritePicture(&hidbm, platform::FarAddr{}, h), ieOk);
        CLOSEDOS(h);
        const Bytes f = Get("w.lbm");
        ASSERT_GT(f.size(), 60u);
        const std::string s(f.begin(), f.end());
        EXPECT_EQ(s.substr(8, 8), "ILBMBMHD") << mode.name;
        // The FORM's header and type take 12 bytes and the BMHD's own header 8, so its data starts
        // at 20.
        const uint8_t* b = f.data() + 20;  // the BMHD's data
        EXPECT_EQ(b[8], mode.bpp) << mode.name;
        EXPECT_EQ(b[10], 1) << mode.name;  // ByteRun1
        EXPECT_EQ(b[14], 5) << mode.name;
        EXPECT_EQ(b[15], 11) << mode.name;
        EXPECT_EQ(b[16] << 8 | b[17], 640) << mode.name;
        EXPECT_EQ(b[18] << 8 | b[19], 200) << mode.name;
        int crngs = 0;
        for (size_t at = s.find("CRNG"); at != std::string::npos; at = s.find("CRNG", at + 1)) ++crngs;
        EXPECT_EQ(crngs, mode.code == 9 ? 4 : 0) << mode.name;
        const bool cmap = mode.code == 0 || mode.code == 3 || mode.code == 6 || mode.code == 9;
        EXPECT_EQ(s.find("CMAP") != std::string::npos, cmap) << mode.name;
        // The stored length leaves out the 8 bytes of id and length in front of it, so with them
        // it must equal the file's size.
        const uint32_t form_len = uint32_t(f[4]) << 24 | f[5] << 16 | f[6] << 8 | f[7];
        EXPECT_EQ(form_len + 8, f.size()) << mode.name;
    }
}

TEST(InitBMHdr, TheAspectFollowsThePage) {
    const struct {
        int16_t w, h;
        int x, y;
    } cases[] = {{320, 200, 10, 11}, {320, 400, 20, 11}, {640, 200, 5, 11}, {640, 400, 10, 11}, {720, 348, 1, 1}};
    // One bitmap serves all the cases, since the aspect comes from the page size alone. Starting
    // from 10:11 at 320 x 200, doubling the width halves x and doubling the height doubles it, so
    // 640 x 400 is back at 10:11; 720 x 348 counts as square.
    Bitmap bm;
    for (const auto& c : cases) {
        BitMapHeader h;
        InitBMHdr(&h, &bm, mskNone, cmpByteRun1, 0, c.w, c.h);
        EXPECT_EQ(h.xAspect, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(h.yAspect, c.y) << c.w << "x" << c.h;
    }
}

// The file is put together by hand because WritePicture packs its BODY, and this test is about
// cmpNone. The brush is 21 pixels wide, so that its last word is only partly used.
TEST_F(IlbmRead, UncompressedBodiesReadBack) {
    for (const DisplayMode& mode : kDepthModes) {
        for (const bool masked : {false, true}) {
            Boot(mode);
            Bitmap brush, mask, back;
            ASSERT_TRUE(NewBitmap(&brush, 21, 6));
            Paint(brush, 21, 6);
            if (masked) {
                // The transparent colour has to be set before XlatBM, which derives the mask from
                // it.
                SetXPCol(0);
                XlatBM(&brush, &mask, xpmask);
            }
            const platform::FarAddr plane{mask.seg, 0};
            BitMapHeader hdr;
            InitBMHdr(&hdr, &brush, masked ? mskHasMask : mskNone, cmpNone, 0, 640, 200);
            uint8_t bmhd[kBMHDSize], buffer[kRowBuf];
            BMHdrToBytes(hdr, bmhd);
            const int16_t h = CREATDOS("raw.lbm");
            IffContext top, form;
            ASSERT_EQ(OpenWIFF(h, &top, szUnknown), ieOk);
            ASSERT_EQ(StartWGroup(&top, idFORM, szUnknown, idILBM, &form), ieOk);
            ASSERT_EQ(PutCk(&form, idBMHD, kBMHDSize, bmhd), ieOk);
            ASSERT_EQ(PutBODY(&form, &brush, plane, hdr, buffer, kRowBuf), ieOk);
            ASSERT_EQ(EndWGroup(&form), ieOk);
            ASSERT_EQ(CloseWGroup(&top), ieOk);
            CLOSEDOS(h);
            // Four bytes a plane row, the mask's included, nothing packed.
            EXPECT_EQ(Get("raw.lbm").size(), size_t(12 + 28 + 8 + 6 * 4 * (RES + masked))) << mode.name;
            uint16_t backPlane = 0;
            ASSERT_EQ(Read(Get("raw.lbm"), &back, &backPlane), ieDone) << mode.name;
            int wrong = 0;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 21; ++x) wrong += Pix(back, x, y) != Pix(brush, x, y);
            EXPECT_EQ(wrong, 0) << mode.name;
            // A plane comes back exactly when one was written; without a mask the variable must
            // still be 0.
            EXPECT_EQ(backPlane != 0, masked) << mode.name;
            FreeBitmap(&brush);
            FreeBitmap(&mask);
            FreeBitmap(&back);
            FreePlane(backPlane);
        }
    }
}

}  // namespace
}  // namespace kalido::files_test
