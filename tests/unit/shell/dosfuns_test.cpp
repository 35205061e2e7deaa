// The DOS and machine services: memory below MAXSEG, refusals, files on
// drive C:, directory search, the keyboard and the clock.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"

namespace kalido {
namespace {

namespace fs = std::filesystem;

class Services : public ::testing::Test {
protected:
    // MAXSEG is a global that ALLOCDOS and freedos obey. It is reset before and after each test,
    // so a limit lowered by one test cannot reach the next.
    Services() { MAXSEG = 0xFFFF; }
    ~Services() override { MAXSEG = 0xFFFF; }

    static platform::Config WithRoot(const std::string& root) {
        platform::Config c;
        c.root_dir = root;
        return c;
    }

    platform::Machine m_{platform::Config{}, nullptr};
};

TEST_F(Services, AllocOfNothingAsksDosNothing) {
    const uint16_t before = MEMAVAIL();
    EXPECT_EQ(ALLOCDOS(0), 0);
    EXPECT_EQ(MEMAVAIL(), before);
}

TEST_F(Services, AllocNeverHandsOutABlockReachingMaxseg) {
    // Fence most of memory: blocks DOS offers at or over the line stay taken.
    const uint16_t first = ALLOCDOS(0x100);
    ASSERT_NE(first, 0);
    // Allocating and freeing once reveals where DOS places the first block, and the limit is then
    // set relative to that segment.
    ASSERT_EQ(freedos(first), 0);
    // The line leaves room for one block of 0x100 paragraphs but not for a second, which would end
    // at or beyond first + 0x200.
    MAXSEG = uint16_t(first + 0x180);
    const uint16_t a = ALLOCDOS(0x100);
    EXPECT_EQ(a, first);  // ends at first + 0x100, below the line
    // Everything else DOS can give reaches MAXSEG: taken block by block, kept.
    EXPECT_EQ(ALLOCDOS(0x100), 0);
    EXPECT_LT(MEMAVAIL(), 0x100);
    // A request this small could have fitted under the line, but the block refused just before
    // still occupies that space.
    EXPECT_EQ(ALLOCDOS(0x20), 0);
    EXPECT_LT(MEMAVAIL(), 0x20);
}

TEST_F(Services, AllocEndingExactlyAtMaxsegIsBelowIt) {
    const uint16_t first = ALLOCDOS(0x10);
    ASSERT_EQ(freedos(first), 0);
    // MAXSEG is the first segment that a block may not use, so a block whose end equals it is
    // still accepted.
    MAXSEG = uint16_t(first + 0x10);
    EXPECT_EQ(ALLOCDOS(0x10), first);
}

TEST_F(Services, FreeRefusesNullHighAndUnknownSegments) {
    const uint16_t seg = ALLOCDOS(0x10);
    ASSERT_NE(seg, 0);
    EXPECT_EQ(freedos(0), -1);
    MAXSEG = seg;
    EXPECT_EQ(freedos(seg), -1);  // at MAXSEG: never given to DOS
    MAXSEG = 0xFFFF;
    EXPECT_EQ(freedos(uint16_t(seg + 3)), -1);  // not a block: DOS refuses
    // The refusals above left the block allocated, so the same segment can still be freed once the
    // limit is lifted.
    EXPECT_EQ(freedos(seg), 0);
}

TEST_F(Services, AllocSomeSettlesForTheLargestBlock) {
    const uint16_t largest = MEMAVAIL();
    uint16_t got = 0;
    // No machine here has 0xFFFF free paragraphs, so the call must fall back to the largest block
    // and report its size through got.
    const uint16_t seg = ALLOCSOME(0xFFFF, &got);
    EXPECT_NE(seg, 0);
    EXPECT_EQ(got, largest);
    EXPECT_EQ(MEMAVAIL(), 0);
    // A request for nothing must also overwrite got, which still holds the earlier size.
    EXPECT_EQ(ALLOCSOME(0, &got), 0);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(freedos(seg), 0);
    EXPECT_EQ(ALLOCSOME(0x20, &got), seg);
    EXPECT_EQ(got, 0x20);
}

TEST_F(Services, MachineQuestions) {
    EXPECT_EQ(MEMSIZE(), 640);
    EXPECT_EQ(dataseg(), platform::DataSeg());
    // Equipment word: bit 0 says drives are fitted, bits 6-7 how many less one.
    platform::PokeW(0x40, 0x10, 0x0041);
    EXPECT_EQ(EQPTCONFIG(), 2);
    platform::PokeW(0x40, 0x10, 0x0040);
    EXPECT_EQ(EQPTCONFIG(), 0);
    platform::PokeW(0x40, 0x10, 0x00C1);
    // 0xC1 has both count bits set, so the result is 3 + 1 = 4. In the case before, bit 0 was
    // clear and the count bits were ignored.
    EXPECT_EQ(EQPTCONFIG(), 4);
}

TEST_F(Services, TickCountIsTheLowWord) {
    const uint16_t t0 = rdtime();
    m_.RunTicks(5);
    // The cast keeps the difference right when the low word wraps: from 0xFFFD to 0x0002 is still
    // 5.
    EXPECT_EQ(uint16_t(rdtime() - t0), 5);
}

class Keys : public Services {
protected:
    void Key(uint8_t scan, bool down, bool extended = false) {
        m_.keyboard().HostKey(platform::KeyEvent{scan, down, extended});
        platform::Sti();
    }
};

TEST_F(Keys, ArrowReadsAsZeroWithItsScanCodeKept) {
    EXPECT_EQ(kbhit(), 0);
    Key(platform::scan::Up, true, true);
    Key(platform::scan::Up, false, true);
    EXPECT_EQ(kbhit(), 1);
    // An arrow key has no character, so getch returns 0 and GETSPECH supplies the scan code. The
    // release adds no second keystroke, which the next kbhit confirms.
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(GETSPECH(), 0x48);
    EXPECT_EQ(kbhit(), 0);
    Key(0x1E, true);  // 'a'
    Key(0x1E, false);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(GETSPECH(), 0x1E);
}

TEST_F(Keys, ShiftMaskSeesEitherShiftKey) {
    EXPECT_EQ(KEYSDOWN(3), 0);
    Key(platform::scan::RShift, true);
    // In the BIOS shift flags bit 0 is the right shift key and bit 1 the left. Mask 3 therefore
    // sees either key, and mask 2 only the left one.
    EXPECT_NE(KEYSDOWN(3), 0);
    EXPECT_EQ(KEYSDOWN(2), 0);
    Key(platform::scan::RShift, false);
    Key(platform::scan::LShift, true);
    EXPECT_EQ(KEYSDOWN(3), 2);
    Key(platform::scan::LShift, false);
    EXPECT_EQ(KEYSDOWN(3), 0);
}

// Files on a drive C: that is a fresh host directory.
class Files : public ::testing::Test {
protected:
    static std::string MakeRoot() {
        std::string tmpl = (fs::temp_directory_path() / "kalido-dosfuns-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so tmpl holds the real directory name afterwards.
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        return tmpl;
    }
    Files() : root_(MakeRoot()), m_(Config(root_), nullptr) {}
    ~Files() override { fs::remove_all(root_); }
    static platform::Config Config(const std::string& root) {
        platform::Config c;
        c.root_dir = root;
        return c;
    }
    // DOSFUN takes an offset in the data segment, not a host pointer, so the text is copied there
    // together with its terminator.
    uint16_t NearText(const char* s) {
        const uint16_t off = platform::NearAlloc(uint16_t(std::strlen(s) + 1));
        std::memcpy(platform::MemPtr(platform::DataSeg(), off), s, std::strlen(s) + 1);
        return off;
    }

    // root_ must stay declared before m_: members are initialised in this order, and the machine's
    // configuration is built from root_.
    std::string root_;
    platform::Machine m_;
};

TEST_F(Files, WriteSeekReadRoundTrip) {
    const int16_t h = CREATDOS("PIC.LBM");
    ASSERT_GT(h, 0);
    const uint16_t buf = platform::NearAlloc(16);
    std::memcpy(platform::MemPtr(platform::DataSeg(), buf), "FORM0123456789ab", 16);
    EXPECT_EQ(WRITEDOS(h, platform::DataSeg(), buf, 16), 16);
    EXPECT_EQ(SEEKDOS(h, 0, 2), 16);
    EXPECT_EQ(SEEKDOS(h, 4, 0), 4);
    std::memset(platform::MemPtr(platform::DataSeg(), buf), 0, 16);
    // The file has 16 bytes and the position is 4, so a request for 100 returns the 12 that
    // remain. A short count is not an error.
    EXPECT_EQ(READDOS(h, platform::DataSeg(), buf, 100), 12);
    EXPECT_EQ(std::memcmp(platform::MemPtr(platform::DataSeg(), buf), "0123456789ab", 12), 0);
    EXPECT_EQ(READDOS(h, platform::DataSeg(), buf, 100), 0);  // end of file
    EXPECT_GE(CLOSEDOS(h), 0);
    std::ifstream in(root_ + "/PIC.LBM");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "FORM0123456789ab");
}

TEST_F(Files, FailuresAreNegatedDosErrors) {
    // DOS error 2 is file not found, 3 is path not found and 6 is invalid handle. The negative
    // sign sets them apart from handles and byte counts.
    EXPECT_EQ(OPENDOS("NOSUCH.LBM", 0), -2);
    EXPECT_EQ(OPENDOS("NODIR\\X.LBM", 0), -3);
    EXPECT_EQ(DELDOS("NOSUCH.LBM"), -2);
    EXPECT_EQ(CLOSEDOS(77), -6);
    EXPECT_LT(READDOS(77, platform::DataSeg(), 0x100, 4), 0);
}

TEST_F(Files, OpenAndDeleteByDosName) {
    std::ofstream(root_ + "/paint.lbm") << "x";
    const int16_t h = OPENDOS("paint.LBM", 0);
    ASSERT_GT(h, 0);
    EXPECT_GE(CLOSEDOS(h), 0);
    EXPECT_GE(DELDOS("C:PAINT.LBM"), 0);
    EXPECT_FALSE(fs::exists(root_ + "/paint.lbm"));
}

TEST_F(Files, FindFirstAndNextNameTheMatchesInOrder) {
    std::ofstream(root_ + "/b.lbm") << "x";
    std::ofstream(root_ + "/a.lbm") << "x";
    std::ofstream(root_ + "/c.txt") << "x";
    char name[13] = {};
    // Functions 0x4E and 0x4F are DOS's find first and find next. The files were created b before
    // a, so the expected order is by name and not by creation.
    EXPECT_EQ(DOSFUN(0x4E, NearText("*.LBM"), 0), 0);
    GETFNAME(name);
    EXPECT_STREQ(name, "A.LBM");
    EXPECT_EQ(DOSFUN(0x4F, 0, 0), 0);
    GETFNAME(name);
    EXPECT_STREQ(name, "B.LBM");
    // DOSFUN gives the DOS error as a positive number, unlike OPENDOS and the other calls that
    // negate it.
    EXPECT_EQ(DOSFUN(0x4F, 0, 0), 18);  // no more files
}

TEST_F(Files, DiskSpaceOfTheCurrentDriveAndOfNone) {
    EXPECT_GT(DISKAVAIL(0), 0);
    EXPECT_EQ(DISKAVAIL(9), 0);
}

}  // namespace
}  // namespace kalido
