// The floppy drives A: and B: as the configuration fits them: a disk that is
// a host folder, one whose notch is covered, none in the drive, one drive
// standing in for both letters, none at all. Faults reach the program's
// critical-error handler the way DOS reports them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs DOS file calls against floppy drives backed by host folders and checks the results from
// both sides, in the registers and in the files on the host. A test sets its disks in config_ with
// Disk, then calls Boot, which builds the machine and installs a critical-error handler that logs
// each fault in seen_. After that, Call fills the registers and Do raises interrupt 21h; OnPath
// joins the two for calls that take a path at DS:DX. Faults add up in seen_ across boots, as Boot
// does not clear it.
class Floppy : public ::testing::Test {
protected:
    // A machine with `drives` floppy drives; disks as the test set them up.
    void Boot(uint8_t drives = 2) {
        config_.root_dir = c_.path();
        config_.floppy_drives = drives;
        // Destroys the old machine before the new one is built; assignment alone would have the
        // two exist at once.
        m_.reset();
        m_ = std::make_unique<Machine>(config_, nullptr);
        Regs r = Call(0x25, 0x24);
        const FarAddr h = MakeFarProc([this](Regs& c) {
            seen_.push_back(Seen{c.ah(), c.al(), c.di});
            // AL is the handler's answer: 0 is ignore, whereas 1 would ask for a retry.
            c.set_al(0);
        });
        r.ds = h.seg;
        r.dx = h.off;
        Int86(0x21, r);
    }
    void Disk(int drive, const testsupport::TempDir& dir, bool write_protected = false) {
        config_.floppy[drive].dir = dir.path();
        config_.floppy[drive].write_protected = write_protected;
    }

    // Offsets in kDataSeg, spaced so that the second name, the search area and file data stay
    // clear of the first name.
    static constexpr uint16_t kName = 0x0100, kName2 = 0x0200, kDta = 0x0400, kBuf = 0x1000;
    Regs Call(uint8_t ah, uint8_t al = 0) {
        Regs r;
        r.set_ah(ah);
        r.set_al(al);
        r.ds = kDataSeg;
        r.dx = kName;
        return r;
    }
    Regs Do(Regs r) {
        Int86(0x21, r);
        return r;
    }
    // Leaves the path, with its closing zero, at kName, replacing the one from the call before.
    Regs OnPath(uint8_t ah, const std::string& path, uint8_t al = 0) {
        std::memcpy(MemPtr(kDataSeg, kName), path.c_str(), path.size() + 1);
        return Do(Call(ah, al));
    }
    static uint16_t ErrorOf(const Regs& r) { return r.cflag ? r.ax : 0; }
    Regs Write(uint16_t h, const std::string& data) {
        std::memcpy(MemPtr(kDataSeg, kBuf), data.data(), data.size());
        Regs r = Call(0x40);
        r.bx = h;
        r.cx = uint16_t(data.size());
        r.dx = kBuf;
        return Do(r);
    }
    // Reads at most 200 bytes; a failed read and an empty file both give an empty string.
    std::string ReadAll(uint16_t h) {
        Regs r = Call(0x3F);
        r.bx = h;
        r.cx = 200;
        r.dx = kBuf;
        r = Do(r);
        return r.cflag ? "" : std::string(reinterpret_cast<const char*>(MemPtr(kDataSeg, kBuf)), r.ax);
    }
    void Close(uint16_t h) {
        Regs r = Call(0x3E);
        r.bx = h;
        Do(r);
    }
    std::string Text(const testsupport::TempDir& dir, const std::string& name) {
        std::ifstream in(dir.File(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    struct Seen {
        uint8_t ah, al;
        uint16_t di;
    };
    // Declared before m_ and so destroyed after it: the folders outlast the machine that uses
    // them.
    testsupport::TempDir c_, a_, b_;
    Config config_;
    std::unique_ptr<Machine> m_;
    std::vector<Seen> seen_;
};

TEST_F(Floppy, ADiskIsItsFolderBesideDriveC) {
    Disk(0, a_);
    Boot();
    std::ofstream(a_.File("pic.lbm")) << "on a";
    std::ofstream(c_.File("pic.lbm")) << "on c";
    uint16_t h = OnPath(0x3D, "A:\\PIC.LBM").ax;
    EXPECT_EQ(ReadAll(h), "on a");
    Close(h);
    h = OnPath(0x3C, "a:new.lbm").ax;
    ASSERT_FALSE(Write(h, "made").cflag);
    // The low six bits of the device word are the file's drive number, 0 for A:.
    EXPECT_EQ(Do([&] { Regs r = Call(0x44); r.bx = h; return r; }()).dx & 0x3F, 0) << "a file on A:";
    Close(h);
    EXPECT_EQ(Text(a_, "NEW.LBM"), "made");
    EXPECT_FALSE(fs::exists(c_.File("NEW.LBM")));
    EXPECT_TRUE(seen_.empty());
}

TEST_F(Floppy, EachDriveKeepsItsOwnCurrentDirectory) {
    Disk(0, a_);
    Boot();
    fs::create_directory(a_.File("lores"));
    fs::create_directory(c_.File("brushes"));
    std::ofstream(a_.File("lores/x.lbm")) << "";
    ASSERT_EQ(ErrorOf(OnPath(0x3B, "A:LORES")), 0);
    // Without a drive letter this applies to C:, since changing the directory on A: does not
    // select A:.
    ASSERT_EQ(ErrorOf(OnPath(0x3B, "BRUSHES")), 0);
    // DL counts from 1 for A:, and 0 means the current drive, so 0 and 3 must agree.
    for (const auto& [dl, dir] : {std::pair{1, "LORES"}, std::pair{3, "BRUSHES"}, std::pair{0, "BRUSHES"}}) {
        Regs r = Call(0x47);
        r.set_dl(uint8_t(dl));
        r.si = kName2;
        EXPECT_FALSE(Do(r).cflag);
        EXPECT_STREQ(reinterpret_cast<const char*>(MemPtr(kDataSeg, kName2)), dir) << dl;
    }
    Regs set = Call(0x1A);
    set.dx = kDta;
    Do(set);
    ASSERT_EQ(ErrorOf(OnPath(0x4E, "A:*.LBM")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(MemPtr(kDataSeg, kDta + 0x1E)), "X.LBM");
    EXPECT_EQ(Peek(kDataSeg, kDta), 1) << "the search is on A:";
}

// Reading is allowed; everything that would write the disk raises critical
// error 0 (writing) and fails with "write protect", the disk as it was.
TEST_F(Floppy, AProtectedDiskIsReadButNeverWritten) {
    Disk(0, a_, true);
    Boot();
    std::ofstream(a_.File("old.lbm")) << "old";
    fs::create_directory(a_.File("dir"));
    // Mode 2 asks for reading and writing; the open itself succeeds and only the write is refused.
    const uint16_t h = OnPath(0x3D, "A:OLD.LBM", 2).ax;
    EXPECT_EQ(ReadAll(h), "old");
    EXPECT_EQ(ErrorOf(Write(h, "new")), doserr::WriteProtect);
    Close(h);
    std::memcpy(MemPtr(kDataSeg, kName2), "A:RENAMED.LBM", 14);
    Regs rename = Call(0x56);
    rename.es = kDataSeg;
    rename.di = kName2;
    std::memcpy(MemPtr(kDataSeg, kName), "A:OLD.LBM", 10);
    // Run before the array below, whose calls put other paths at kName.
    const Regs renamed = Do(rename);
    const Regs tries[] = {OnPath(0x3C, "A:NEW.LBM"), OnPath(0x41, "A:OLD.LBM"), renamed,
                          OnPath(0x39, "A:MADE"), OnPath(0x3A, "A:DIR"), OnPath(0x43, "A:OLD.LBM", 1)};
    for (const Regs& r : tries) EXPECT_EQ(ErrorOf(r), doserr::WriteProtect);
    // The six tries plus the write through the open handle.
    ASSERT_EQ(seen_.size(), 7u);
    // DI 0 is the write-protect fault, AL 0 is drive A:, and bit 0 of AH is set for a write.
    for (const Seen& s : seen_) {
        EXPECT_EQ(s.di, 0);
        EXPECT_EQ(s.al, 0);
        EXPECT_EQ(s.ah & 1, 1);
    }
    EXPECT_EQ(Text(a_, "old.lbm"), "old");
    EXPECT_FALSE(fs::exists(a_.File("NEW.LBM")));
    EXPECT_TRUE(fs::exists(a_.File("dir")));
    EXPECT_FALSE(fs::exists(a_.File("MADE")));
}

TEST_F(Floppy, AnEmptyDriveIsNotReadyForAnything) {
    Disk(0, a_);
    Boot();
    const Regs tries[] = {OnPath(0x3D, "B:X.LBM"), OnPath(0x3C, "B:X.LBM"), OnPath(0x4E, "B:*.*"),
                          OnPath(0x3B, "B:\\")};
    for (const Regs& r : tries) EXPECT_EQ(ErrorOf(r), doserr::NotReady);
    // Function 36h reports failure as 0xFFFF in AX, not through carry, and takes 2 for B:, while
    // the handler is given 1 for it.
    Regs free = Call(0x36);
    free.set_dl(2);
    EXPECT_EQ(Do(free).ax, 0xFFFF);
    ASSERT_EQ(seen_.size(), 5u);
    for (const Seen& s : seen_) {
        EXPECT_EQ(s.di, 2);
        EXPECT_EQ(s.al, 1);
    }
    EXPECT_EQ(seen_[1].ah & 1, 1) << "the create was writing";
    free.set_dl(1);
    EXPECT_EQ(Do(free).ax, 16) << "A: has a disk";
}

// With one drive fitted B: is the same drive under another letter; with
// none, both letters name no drive at all, and nothing asks the handler.
TEST_F(Floppy, TheDrivesFittedDecideWhatTheLettersReach) {
    Disk(0, a_);
    std::ofstream(a_.File("only.lbm")) << "one";
    Boot(1);
    const uint16_t h = OnPath(0x3D, "B:ONLY.LBM").ax;
    EXPECT_EQ(ReadAll(h), "one");
    Close(h);
    // The folder is still configured as disk 0, but with no drive to hold it the error is an
    // invalid drive, not one that is not ready.
    Boot(0);
    for (const char* path : {"A:ONLY.LBM", "B:ONLY.LBM"}) EXPECT_EQ(ErrorOf(OnPath(0x3D, path)), doserr::InvalidDrive);
    Regs select = Call(0x0E);
    select.set_dl(0);
    Do(select);
    EXPECT_EQ(Do(Call(0x19)).al(), 2) << "no drive A: to select";
    EXPECT_TRUE(seen_.empty());
}

}  // namespace
}  // namespace platform
