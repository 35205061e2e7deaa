// Pictures and brushes by name: round trips in every display mode, what a
// failure shows and what it leaves, and the two ways a file can be lost:
// a save that fails half-way and a load that fails half-way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/iff.h"
#include "files/ilbmr.h"
#include "files/picio.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "tests/unit/files/files_fixture.h"

namespace kalido::files_test {
namespace {

namespace fs = std::filesystem;

// The chunks of a file holding one FORM, in order, with their data.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& f) {
    std::vector<std::pair<std::string, Bytes>> out;
    // The first 12 bytes are FORM, its length and its type. The loop goes on while a whole chunk
    // header of 8 bytes is left.
    for (size_t at = 12; at + 8 <= f.size();) {
        const size_t len = size_t(f[at + 4]) << 24 | size_t(f[at + 5]) << 16 | size_t(f[at + 6]) << 8 | f[at + 7];
        // A chunk that claims more than the file holds ends the list, so nothing is read past the
        // end.
        if (at + 8 + len > f.size()) break;
        out.emplace_back(std::string(f.begin() + long(at), f.begin() + long(at) + 4),
                         Bytes(f.begin() + long(at) + 8, f.begin() + long(at + 8 + len)));
        // An odd chunk is followed by a pad byte that its length doesn't count: 5 bytes of data
        // take 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    return out;
}

// Returns the first chunk of that name. A missing chunk and an empty one both give no bytes, so
// callers have to check the size or the content.
Bytes ChunkData(const Bytes& f, const std::string& id) {
    for (const auto& [name, data] : Chunks(f))
        if (name == id) return data;
    return {};
}

class PicIO : public FilesTest {
protected:
    // Every pixel of the picture, to compare before and after.
    std::vector<int> Screen(const Bitmap& bm) const {
        // Reads through Pix over the size of the mode, so bm must be at least as large as the
        // screen.
        std::vector<int> v;
        for (int y = 0; y < mode_.height; ++y)
            for (int x = 0; x < mode_.width; ++x) v.push_back(Pix(bm, x, y));
        return v;
    }
    // The names in drive C:'s folder.
    std::vector<std::string> Files() const {
        // Directory order is unspecified, hence the sort. Comparing the whole list also catches a
        // leftover working file that a save should have removed.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A brush of w x h pixels in Pattern's colours, transparent colour xp,
    // with a mask made from the image when `masked`.
    void MakeBrush(BMOB* ob, Bitmap* image, Bitmap* mask, int16_t w, int16_t h, int16_t xp, bool masked) {
        // ob is left pointing at the caller's image and mask, which must live as long as it does.
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(NewBitmap(image, w, h));
        SetBitmap(image, xp);
        Paint(*image, w, h);
        ob->image = image;
        ob->mask = masked ? mask : nullptr;
        ASSERT_TRUE(MakeBMOB(ob, 3, xp, image, masked ? mask : nullptr, masked ? 1 : 0));
    }
    static void FreeBrush(BMOB* ob) { FreeBMOB(ob); }
};

TEST_F(PicIO, PicturesComeBackInEveryMode) {
    for (const DisplayMode& mode : kAllModes) {
        Boot(mode);
        if (mode.code == 9) {
            StandardPalette();
            SetPaletteReg(3, 12);
        }
        Paint(hidbm, mode.width, mode.height);
        const std::vector<int> painted = Screen(hidbm);
        // A copy of the record, not of the pixels. Compared after the load, it shows that getbm
        // filled the bitmap it was given and didn't swap its memory or change its size.
        const Bitmap record = hidbm;
        ASSERT_EQ(savebm("PIC.LBM", &hidbm), 1) << mode.name;
        // Picture and palette are both changed after the save, so what is found afterwards must
        // have come from the file.
        SetBitmap(&hidbm, 0);
        if (mode.code == 9) SetPaletteReg(3, 0);
        // The name is in small letters on purpose: it has to find PIC.LBM, as names do under DOS.
        ASSERT_EQ(getbm("pic.lbm", &hidbm), 1) << mode.name;
        EXPECT_EQ(Screen(hidbm), painted) << mode.name;
        EXPECT_EQ(std::memcmp(&hidbm, &record, sizeof record), 0) << mode.name;
        EXPECT_STREQ(DispErrText(), "") << mode.name;
        EXPECT_EQ(palette[3], mode.code == 9 ? 12 : 0) << mode.name;
        EXPECT_EQ(Files(), std::vector<std::string>{"PIC.LBM"}) << mode.name;
    }
}

TEST_F(PicIO, BrushesComeBackWithAndWithoutTheirMasks) {
    for (const DisplayMode& mode : kDepthModes) {
        for (const bool masked : {false, true}) {
            Boot(mode);
            Bitmap image, mask, image2, mask2;
            BMOB ob, back;
            // The highest colour and not 0, so that a transparent colour which was merely left at
            // zero would be noticed.
            const int16_t xp = int16_t(nColors - 1);
            MakeBrush(&ob, &image, &mask, 37, 13, xp, masked);
            // Saving brings the brush back to phase 0 first.
            AlignBM(&image, 3, compcolw(xp));
            if (masked) AlignBM(&mask, 3, 0);
            ASSERT_EQ(SaveBMOB("BR.LBM", &ob), 1) << mode.name;
            EXPECT_EQ(image.align, 0);
            back.image = &image2;
            back.mask = &mask2;
            ASSERT_EQ(GetBMOB("BR.LBM", &back), 1) << mode.name;
            EXPECT_EQ(image2.w, 37);
            EXPECT_EQ(image2.h, 13);
            EXPECT_EQ(image2.xpcol, xp);
            EXPECT_EQ(back.op, 3);
            int wrong = 0;
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 37; ++x) {
                    wrong += Pix(image2, x, y) != Pix(image, x, y);
                    if (masked) wrong += Pix(mask2, x, y) != Pix(mask, x, y);
                }
            EXPECT_EQ(wrong, 0) << mode.name << (masked ? " with mask" : "");
            EXPECT_EQ(mask2.seg != 0, masked) << mode.name;
            const Bytes f = Get("BR.LBM");
            const Bytes bmhd = ChunkData(f, "BMHD");
            ASSERT_EQ(bmhd.size(), 20u);
            // Byte 9 of a BMHD is the masking field, after four words and the number of planes; 1
            // says that a mask plane follows the others in each row.
            EXPECT_EQ(bmhd[9], masked ? 1 : 0);
            // Every row: the planes, then the mask's.
            const Bytes body = ChunkData(f, "BODY");
            int planeRows = 0;
            // A row of a plane is padded to whole words: 37 pixels need three words, so 6 bytes.
            Bytes row(6);
            for (size_t at = 0; at < body.size(); ++planeRows) {
                const int16_t took = DCROW1(body.data() + at, int16_t(body.size() - at), 6, row.data(), 6);
                // A result of 0 or less would keep the loop from ever reaching the end of the
                // body, so the test stops here.
                ASSERT_GT(took, 0);
                at += size_t(took);
            }
            // With four planes that is 13 * 4 = 52 rows, or 13 * 5 = 65 with the mask.
            EXPECT_EQ(planeRows, 13 * (RES + (masked ? 1 : 0))) << mode.name;
            FreeBrush(&ob);
            FreeBrush(&back);
        }
    }
}

TEST_F(PicIO, PicturesAndBrushesAreOneKindOfFile) {
    Paint(hidbm, 320, 200);
    ASSERT_EQ(savebm("PIC.LBM", &hidbm), 1);
    Bitmap image, mask;
    BMOB br;
    br.image = &image;
    br.mask = &mask;
    ASSERT_EQ(GetBMOB("PIC.LBM", &br), 1);
    EXPECT_EQ(image.w, 320);
    EXPECT_EQ(image.h, 200);
    EXPECT_EQ(Pix(image, 319, 199), Pattern(319, 199));
    EXPECT_EQ(mask.seg, 0);

    // A small brush as the picture: the top-left corner, the rest colour 0.
    BMOB small;
    Bitmap simage, smask;
    MakeBrush(&small, &simage, &smask, 10, 5, 0, false);
    ASSERT_EQ(SaveBMOB("BR.LBM", &small), 1);
    // Colour 7 everywhere, so any part the small brush doesn't cover must be cleared by the load
    // to read as 0.
    SetBitmap(&hidbm, 7);
    const Bitmap record = hidbm;
    ASSERT_EQ(getbm("BR.LBM", &hidbm), 1);
    EXPECT_EQ(std::memcmp(&hidbm, &record, sizeof record), 0);
    // The last pixel of the 10 x 5 brush, then its neighbours to the right and below, which
    // already lie outside it.
    EXPECT_EQ(Pix(hidbm, 9, 4), Pattern(9, 4));
    EXPECT_EQ(Pix(hidbm, 10, 4), 0);
    EXPECT_EQ(Pix(hidbm, 9, 5), 0);
    FreeBMOB(&br);
    FreeBMOB(&small);
}

TEST_F(PicIO, ASaveOntoAFullDiskKeepsTheFileThatWasThere) {
    Paint(hidbm, 320, 200);
    ASSERT_EQ(savebm("PIC.LBM", &hidbm), 1);
    const Bytes saved = Get("PIC.LBM");
    for (const int room : {0, 100, 1000}) {  // the new picture needs more than 1000 bytes
        Boot(kTandy, room);
        // The picture must differ from the one saved, or a file that had been written over could
        // not be told from one that was kept.
        SetBitmap(&hidbm, 3);
        EXPECT_EQ(savebm("PIC.LBM", &hidbm), 0) << room;
        EXPECT_STREQ(DispErrText(), "Sorry, your disk is full.") << room;
        EXPECT_EQ(Get("PIC.LBM"), saved) << room;
        EXPECT_EQ(Files(), std::vector<std::string>{"PIC.LBM"}) << room;
        // A new name on a full disk leaves nothing behind either.
        EXPECT_EQ(savebm("NEW.LBM", &hidbm), 0) << room;
        EXPECT_EQ(Files(), std::vector<std::string>{"PIC.LBM"}) << room;
    }
    // With room for it, the new picture takes the old one's place.
    Boot(kTandy, int64_t(saved.size()) + 16);
    // One colour throughout packs far better than the pattern, so the new file fits in the room
    // measured by the old one.
    SetBitmap(&hidbm, 3);
    EXPECT_EQ(savebm("pic.lbm", &hidbm), 1);
    EXPECT_NE(Get("PIC.LBM"), saved);
    EXPECT_EQ(Files(), std::vector<std::string>{"PIC.LBM"});
}

TEST_F(PicIO, ABrushSaveOntoAFullDiskKeepsTheFileThatWasThere) {
    BMOB ob;
    Bitmap image, mask;
    MakeBrush(&ob, &image, &mask, 20, 20, 0, true);
    ASSERT_EQ(SaveBMOB("BR.LBM", &ob), 1);
    const Bytes saved = Get("BR.LBM");
    FreeBMOB(&ob);
    Boot(kTandy, 50);
    // Larger than the saved brush, so that its file can't come out equal to the old one.
    MakeBrush(&ob, &image, &mask, 30, 30, 0, true);
    EXPECT_EQ(SaveBMOB("BR.LBM", &ob), 0);
    EXPECT_STREQ(DispErrText(), "Sorry, your disk is full.");
    EXPECT_EQ(Get("BR.LBM"), saved);
    EXPECT_EQ(Files(), std::vector<std::string>{"BR.LBM"});
    FreeBMOB(&ob);
}

TEST_F(PicIO, AFileThatCannotBeWrittenOverIsRefusedAndKept) {
    ASSERT_EQ(savebm("PIC.LBM", &hidbm), 1);
    const Bytes saved = Get("PIC.LBM");
    // On a POSIX host, replacing a file by renaming another over it asks for rights to the folder,
    // not to the file. A read-only file is therefore kept only if the save looks at the file
    // itself.
    ASSERT_EQ(chmod(Host("PIC.LBM").c_str(), 0444), 0);
    Paint(hidbm, 320, 200);
    EXPECT_EQ(savebm("PIC.LBM", &hidbm), 0);
    EXPECT_EQ(Get("PIC.LBM"), saved);
    EXPECT_EQ(Files(), std::vector<std::string>{"PIC.LBM"});
    EXPECT_EQ(savebm("NODIR\\PIC.LBM", &hidbm), 0);
}

TEST_F(PicIO, ALoadThatFailsHalfWayLeavesThePictureAsItWas) {
    StandardPalette();
    // Register 5 is 9 in the file and 2 before the load. A load that set the palette before it had
    // read the body would be caught by the last check.
    SetPaletteReg(5, 9);
    Paint(hidbm, 320, 200);
    ASSERT_EQ(savebm("PIC.LBM", &hidbm), 1);
    // The same file with half its BODY gone and its lengths made to agree.
    Bytes f = Get("PIC.LBM");
    const std::string s(f.begin(), f.end());
    const size_t body = s.find("BODY");
    ASSERT_NE(body, std::string::npos);
    // Half of what follows the BODY header, rounded down to an even number so that no pad byte is
    // needed. With 1010 bytes and BODY at 100: 902 / 2 = 451, so 450 are kept and the file becomes
    // 558 long.
    const size_t cut = ((f.size() - body - 8) / 2) & ~size_t(1);
    f.resize(body + 8 + cut);
    for (int i = 0; i < 4; ++i) {
        // Both lengths are stored with the high byte first. The FORM's leaves out its own 8-byte
        // header: 550 for a file of 558.
        f[body + 4 + i] = uint8_t(cut >> (24 - 8 * i));
        f[4 + i] = uint8_t((f.size() - 8) >> (24 - 8 * i));
    }
    Put("HALF.LBM", f);

    SetBitmap(&hidbm, 6);
    SetPaletteReg(5, 2);
    const std::vector<int> before = Screen(hidbm);
    EXPECT_EQ(getbm("HALF.LBM", &hidbm), 0);
    EXPECT_STREQ(DispErrText(), "Invalid form in file.");
    EXPECT_EQ(Screen(hidbm), before);
    EXPECT_EQ(palette[5], 2);
}

TEST_F(PicIO, WhatAFailedLoadShows) {
    Put("EMPTY.LBM", {});
    Put("SOUND.LBM", Group("FORM", "8SVX", Chunk("VHDR", Bytes(20, 0))));
    Put("BIG.LBM", Group("FORM", "ILBM", BMHD({4000, 1, 1, 0, 0, 0})));
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"EMPTY.LBM", "Invalid file format."},
        {"SOUND.LBM", ""},  // a file whose one group holds no picture
        {"BIG.LBM", "Invalid form in file."},
    };
    for (const auto& c : cases) {
        // A mark that no load writes. Where an empty text is expected, it shows that getbm cleared
        // the line and didn't merely leave it alone.
        DispErr("-");
        EXPECT_EQ(getbm(c.name, &hidbm), 0) << c.name;
        EXPECT_STREQ(DispErrText(), c.shown) << c.name;
    }
    EXPECT_EQ(getbm("NONE.LBM", &hidbm), 0);
}

TEST_F(PicIO, ABrushThatFailsToLoadLeavesTheOldBrush) {
    BMOB ob;
    Bitmap image, mask;
    MakeBrush(&ob, &image, &mask, 12, 7, 0, true);
    const uint16_t seg = image.seg;
    // A BODY with no BMHD before it, so the size of the picture is never given.
    Put("BAD.LBM", Group("FORM", "ILBM", Chunk("BODY", Bytes(4, 0))));
    EXPECT_EQ(GetBMOB("BAD.LBM", &ob), 0);
    EXPECT_STREQ(DispErrText(), "Invalid form in file.");
    // The same segment, size and last pixel mean that the old brush wasn't freed or written to
    // before the new one was known to be good.
    EXPECT_EQ(image.seg, seg);
    EXPECT_EQ(image.w, 12);
    EXPECT_EQ(Pix(image, 11, 6), Pattern(11, 6));
    EXPECT_NE(mask.seg, 0);
    EXPECT_EQ(GetBMOB("NONE.LBM", &ob), 0);
    EXPECT_STREQ(DispErrText(), " Couldn't open file");
    EXPECT_EQ(image.seg, seg);
    FreeBMOB(&ob);
}

}  // namespace
}  // namespace kalido::files_test
