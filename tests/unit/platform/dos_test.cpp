// DOS interrupt 0x21 on a drive C: that is a fresh host directory: files
// and handles, names against host entries, directories, directory search
// through the transfer area, critical errors, disk space, console output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/printer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Issues interrupt 0x21 with loaded registers, then checks the carry flag, AX, program memory and
// the host directory that stands for drive C:. DosFiles gives each test a new directory and a
// Machine rooted in it. Its helpers build on each other: Call fills in registers, Do issues the
// interrupt, OnPath adds a path, and Create, Open, Read and Write sit on top. They share fixed
// offsets in the data segment, so one call's path or data overwrites the last one's. DosCritical
// adds an interrupt 0x24 handler that logs its calls and gives a chosen answer.
std::string MakeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kalido-dos-XXXXXX").string();
    EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
    return tmpl;
}

class DosFiles : public ::testing::Test {
protected:
    // The members are built in the order they are declared, so root_ must stay above m_: the
    // machine's configuration needs the finished directory name.
    DosFiles() : root_(MakeTempDir()), m_(ConfigFor(root_), nullptr) {}
    ~DosFiles() override {
        // remove_all deletes a symbolic link without following it, so a directory outside the root
        // that a test links to has to be listed in extra_dirs_ to be removed.
        for (const std::string& d : extra_dirs_) fs::remove_all(d);
        fs::remove_all(root_);
    }

    // Static because it runs in the constructor's initializer list, before m_ exists.
    static Config ConfigFor(const std::string& root) {
        Config c;
        c.root_dir = root;
        return c;
    }

    // Strings and buffers live in the program's data segment.
    static constexpr uint16_t kName = 0x0100, kName2 = 0x0200, kDta = 0x0400, kBuf = 0x1000;

    void PutString(uint16_t off, const std::string& s) {
        // The extra byte copies the ending zero. kName and kName2 are 256 bytes apart, so a string
        // of 256 characters or more at kName runs into kName2.
        std::memcpy(MemPtr(kDataSeg, off), s.c_str(), s.size() + 1);
    }
    // DS:DX points at kName unless the caller changes it, so calls that take no path still carry
    // 0x0100 in DX, which makes DL 0.
    Regs Call(uint8_t ah, uint8_t al = 0) {
        Regs r;
        r.set_ah(ah);
        r.set_al(al);
        r.ds = kDataSeg;
        r.dx = kName;
        return r;
    }
    // Works on a copy and returns the result, so the caller's own registers keep their inputs and
    // can be issued again, as the rename tests do.
    Regs Do(Regs r) {
        Int86(0x21, r);
        return r;
    }
    // A call with a path at DS:DX.
    Regs OnPath(uint8_t ah, const std::string& path, uint8_t al = 0, uint16_t cx = 0) {
        // Each path replaces the one before it at kName; a test that needs two paths at once puts
        // the second at kName2.
        PutString(kName, path);
        Regs r = Call(ah, al);
        r.cx = cx;
        return Do(r);
    }
    // AX is an error code only when carry is set; otherwise it may be a handle or a byte count.
    // Zero therefore stands for success.
    uint16_t ErrorOf(const Regs& r) { return r.cflag ? r.ax : 0; }

    uint16_t Create(const std::string& path) {
        const Regs r = OnPath(0x3C, path);
        // EXPECT does not stop the test, so after a failure the value returned is the error code
        // and not a handle.
        EXPECT_FALSE(r.cflag) << path << " error " << r.ax;
        return r.ax;
    }
    // The mode goes in AL: 0 reads, 1 writes and 2 does both.
    uint16_t Open(const std::string& path, uint8_t mode = 0) {
        const Regs r = OnPath(0x3D, path, mode);
        EXPECT_FALSE(r.cflag) << path << " error " << r.ax;
        return r.ax;
    }
    // Returns the registers unchecked, so that tests can look at short counts and refusals. Empty
    // data gives CX = 0, which DOS takes as an order to cut the file at the current position.
    Regs Write(uint16_t h, const std::string& data) {
        std::memcpy(MemPtr(kDataSeg, kBuf), data.data(), data.size());
        Regs r = Call(0x40);
        r.bx = h;
        r.cx = uint16_t(data.size());
        r.dx = kBuf;
        return Do(r);
    }
    std::string Read(uint16_t h, uint16_t n) {
        Regs r = Call(0x3F);
        r.bx = h;
        r.cx = n;
        r.dx = kBuf;
        r = Do(r);
        EXPECT_FALSE(r.cflag);
        // Takes only the AX bytes that were read, since kBuf may still hold older data after them.
        // At the end of the file AX is 0 and the result is empty, as it is after an error.
        return std::string(reinterpret_cast<const char*>(MemPtr(kDataSeg, kBuf)), r.cflag ? 0 : r.ax);
    }
    // The origin in AL is 0 for the start, 1 for the current position and 2 for the end. The
    // signed distance is split over CX:DX: -3 is 0xFFFFFFFD, so CX gets 0xFFFF and DX gets 0xFFFD.
    Regs Seek(uint16_t h, uint8_t how, int32_t by) {
        Regs r = Call(0x42, how);
        r.bx = h;
        r.cx = uint16_t(uint32_t(by) >> 16);
        r.dx = uint16_t(by);
        return Do(r);
    }
    Regs HandleCall(uint8_t ah, uint16_t h, uint8_t al = 0) {
        Regs r = Call(ah, al);
        r.bx = h;
        return Do(r);
    }
    void Close(uint16_t h) { EXPECT_FALSE(HandleCall(0x3E, h).cflag); }

    std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
    void PutHost(const std::string& rel, const std::string& content) {
        // An output stream does not create directories, so the parents are made first. This also
        // lets a test make a directory by naming a file in it.
        fs::create_directories(fs::path(Host(rel)).parent_path());
        std::ofstream(Host(rel), std::ios::binary) << content;
    }
    std::string HostContent(const std::string& rel) const {
        std::ifstream in(Host(rel), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Looks at the entry itself without following a link. The spelling is exact on a host that
    // tells case apart, which is how tests see the name a file was created under.
    bool HostHas(const std::string& rel) const { return fs::exists(fs::symlink_status(Host(rel))); }

    // Find first or next into the transfer area at kDta; the names found.
    std::vector<std::string> FindAll(const std::string& pattern, uint16_t attrs = 0) {
        // The transfer area has to be set before the first find, because each match is written
        // there. The name starts 0x1E bytes in and ends with a zero.
        Regs set = Call(0x1A);
        set.dx = kDta;
        Do(set);
        std::vector<std::string> names;
        Regs r = OnPath(0x4E, pattern, 0, attrs);
        while (!r.cflag) {
            names.push_back(reinterpret_cast<const char*>(MemPtr(kDataSeg, kDta + 0x1E)));
            r = Do(Call(0x4F));
        }
        // The loop ends on any error, so this check tells a list that ran out from a search that
        // failed. With no match the first call already ends it, and the result is empty.
        EXPECT_EQ(r.ax, doserr::NoMoreFiles);
        return names;
    }

    std::string root_;
    std::vector<std::string> extra_dirs_;
    Machine m_;
};

// --- files and handles ---------------------------------------------------------

TEST_F(DosFiles, CreateWriteSeekReadRoundTrip) {
    const uint16_t h = Create("new.dat");
    // Handles 0 to 4 are the standard devices, so the first file gets 5 or higher.
    EXPECT_GE(h, 5);
    Regs w = Write(h, "hello world");
    EXPECT_FALSE(w.cflag);
    EXPECT_EQ(w.ax, 11);
    Regs s = Seek(h, 0, 0);
    EXPECT_EQ((uint32_t(s.dx) << 16) | s.ax, 0u);
    EXPECT_EQ(Read(h, 5), "hello");
    // Three back from the end of 11 bytes is position 8, which leaves "rld" to read.
    s = Seek(h, 2, -3);
    EXPECT_FALSE(s.cflag);
    EXPECT_EQ(s.ax, 8);
    EXPECT_EQ(s.dx, 0);
    EXPECT_EQ(Read(h, 100), "rld");
    EXPECT_EQ(Read(h, 100), "");
    // The reads left the position at 11, so six back is 5, the space between the words.
    s = Seek(h, 1, -6);
    EXPECT_EQ(s.ax, 5);
    EXPECT_EQ(Read(h, 1), " ");
    Close(h);
    EXPECT_EQ(HostContent("NEW.DAT"), "hello world");  // created under its DOS name
}

TEST_F(DosFiles, WriteOfNothingCutsTheFileAtThePosition) {
    const uint16_t h = Create("cut.dat");
    Write(h, "0123456789");
    Seek(h, 0, 4);
    const Regs w = Write(h, "");
    EXPECT_FALSE(w.cflag);
    EXPECT_EQ(w.ax, 0);
    Close(h);
    EXPECT_EQ(HostContent("CUT.DAT"), "0123");
}

TEST_F(DosFiles, SeekPastTheEndThenWriteFillsWithZeros) {
    const uint16_t h = Create("gap.dat");
    Seek(h, 0, 3);
    Write(h, "x");
    Close(h);
    // The length is given because the text starts with zeros; without it the string would be
    // empty.
    EXPECT_EQ(HostContent("GAP.DAT"), std::string("\0\0\0x", 4));
}

TEST_F(DosFiles, CreateTruncatesAnExistingFileAndKeepsItsHostName) {
    PutHost("old.txt", "something long");
    const uint16_t h = Create("OLD.TXT");
    Write(h, "new");
    Close(h);
    // The name is matched without regard to case, and the host entry that is found is reused. A
    // second file spelled "OLD.TXT" would leave two entries for one DOS name.
    EXPECT_EQ(HostContent("old.txt"), "new");
    EXPECT_FALSE(HostHas("OLD.TXT"));
}

TEST_F(DosFiles, AccessModesAreEnforced) {
    PutHost("data.bin", "abc");
    uint16_t h = Open("data.bin", 0);
    EXPECT_EQ(ErrorOf(Write(h, "x")), doserr::AccessDenied);
    Close(h);
    h = Open("data.bin", 1);
    Regs r = Call(0x3F);
    r.bx = h;
    r.cx = 3;
    r.dx = kBuf;
    EXPECT_EQ(ErrorOf(Do(r)), doserr::AccessDenied);
    // Opening for writing does not truncate, so only the first byte changes and "abc" becomes
    // "Xbc".
    Write(h, "X");
    Close(h);
    EXPECT_EQ(HostContent("data.bin"), "Xbc");
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "data.bin", 3)), doserr::InvalidAccess);
    h = Open("data.bin", 2);
    EXPECT_EQ(Read(h, 1), "X");
    // Reads and writes share one position: after one byte is read, the "Y" lands on the second.
    Write(h, "Y");
    Close(h);
    EXPECT_EQ(HostContent("data.bin"), "XYc");
}

TEST_F(DosFiles, BadHandlesAreRefused) {
    EXPECT_EQ(ErrorOf(HandleCall(0x3E, 99)), doserr::InvalidHandle);
    // 99 lies past the 20 handles there are, while 7 is in range but not open; both give the same
    // error.
    EXPECT_EQ(ErrorOf(HandleCall(0x3E, 7)), doserr::InvalidHandle);
    const uint16_t h = Create("x");
    Close(h);
    EXPECT_EQ(ErrorOf(HandleCall(0x3E, h)), doserr::InvalidHandle);
    EXPECT_EQ(ErrorOf(HandleCall(0x3F, h)), doserr::InvalidHandle);
    EXPECT_EQ(ErrorOf(Write(h, "a")), doserr::InvalidHandle);
    EXPECT_EQ(ErrorOf(HandleCall(0x42, h)), doserr::InvalidHandle);
    EXPECT_EQ(ErrorOf(HandleCall(0x57, h)), doserr::InvalidHandle);
}

TEST_F(DosFiles, TwentiethOpenHandleIsRefused) {
    PutHost("f", "");
    std::vector<uint16_t> open;
    // Fifteen opens of one file take handles 5 to 19, which with the five devices makes the full
    // 20.
    for (int i = 5; i < 20; ++i) open.push_back(Open("f"));
    EXPECT_EQ(open.front(), 5);
    EXPECT_EQ(open.back(), 19);
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "f")), doserr::TooManyOpen);
    EXPECT_EQ(ErrorOf(OnPath(0x3C, "g")), doserr::TooManyOpen);
    EXPECT_FALSE(HostHas("G"));  // refused before anything was made
    Close(9);
    EXPECT_EQ(Open("f"), 9);  // the lowest free handle
}

TEST_F(DosFiles, StandardHandles) {
    const uint16_t h = Create("x");
    Write(h, "a");
    const struct {
        uint16_t handle;
        bool device;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {h, false}};
    for (const auto& c : cases) {
        const Regs r = HandleCall(0x44, c.handle, 0);
        EXPECT_FALSE(r.cflag);
        // Bit 7 of the information word marks a device. For a file the low six bits hold the drive
        // instead, counted from A: = 0, so C: is 2.
        EXPECT_EQ((r.dx & 0x80) != 0, c.device) << c.handle;
    }
    EXPECT_EQ(HandleCall(0x44, h, 0).dx & 0x3F, 2);  // drive C:
    EXPECT_EQ(Read(0, 10), "");                       // no console input
    EXPECT_EQ(ErrorOf(HandleCall(0x44, 12, 0)), doserr::InvalidHandle);
}

TEST_F(DosFiles, ConsoleOutputReachesHostStdout) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Write(1, "to stdout\n").ax, 10);
    // Function 0x09 prints up to the '$', which is not printed itself.
    PutString(kName, "ends here$not this");
    Do(Call(0x09));
    Regs c = Call(0x02);
    c.set_dl('!');
    Do(c);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout\nends here!");
}

// DOS text ends its lines with CR LF; the host's text with LF alone. A
// carriage return of its own, or one split from its line feed across two
// writes, comes through as it was meant.
TEST_F(DosFiles, ConsoleLineEndsReachTheHostAsItsOwn) {
    struct Case {
        std::vector<const char*> writes;
        const char* host;
    };
    // A return at the end of a write has to wait for the next byte: in "split\r" a line feed
    // follows and the return is dropped, in "a\r" a "b" follows and both come out. In "\r\r\n"
    // only the second return belongs to the line feed.
    const Case cases[] = {
        {{"one\r\ntwo\r\n"}, "one\ntwo\n"},
        {{"split\r", "\nthere"}, "split\nthere"},
        {{"over\rwrite\n"}, "over\rwrite\n"},
        {{"\r\r\n"}, "\r\n"},
        {{"a\r", "b"}, "a\rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        testing::internal::CaptureStdout();
        for (const char* w : c.writes) Write(1, w);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.host);
    }
}

TEST_F(DosFiles, PrinterHandleSendsEachByteToTheBiosPrinter) {
    std::string printed;
    int refuse_after = 100;
    // Takes the place of the BIOS printer service, so the test sees each byte DOS sends and can
    // refuse from a chosen point on.
    m_.SetVector(0x17, MakeFarProc([&](Regs& r) {
        EXPECT_EQ(r.ah(), 0);
        EXPECT_EQ(r.dx, 0);
        if (int(printed.size()) >= refuse_after) {
            r.set_ah(kPrnOutOfPaper | kPrnSelected);
            return;
        }
        printed += char(r.al());
        r.set_ah(kPrnSelected | kPrnNotBusy);
    }));
    EXPECT_EQ(Write(4, "\x1b@line").ax, 6);
    EXPECT_EQ(printed, "\x1b@line");
    // Six bytes are already printed, so two more are taken before the printer refuses. DOS reports
    // that as a short count with carry clear, not as an error.
    refuse_after = 8;
    const Regs r = Write(4, "abcdef");
    EXPECT_FALSE(r.cflag);
    EXPECT_EQ(r.ax, 2);  // the paper ran out after two bytes
}

TEST_F(DosFiles, DeleteRemovesFilesOnly) {
    PutHost("lores/pic.lbm", "x");
    EXPECT_EQ(ErrorOf(OnPath(0x41, "LORES\\PIC.LBM")), 0);
    EXPECT_FALSE(HostHas("lores/pic.lbm"));
    EXPECT_EQ(ErrorOf(OnPath(0x41, "LORES\\PIC.LBM")), doserr::FileNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x41, "LORES")), doserr::AccessDenied);
    // Delete does not expand wildcards; the pattern is taken as a name that no file has.
    EXPECT_EQ(ErrorOf(OnPath(0x41, "*.*")), doserr::FileNotFound);
    EXPECT_TRUE(HostHas("lores"));
}

TEST_F(DosFiles, RenameMovesFilesAndRefusesToOverwrite) {
    PutHost("a.txt", "A");
    PutHost("b.txt", "B");
    fs::create_directory(Host("sub"));
    PutString(kName2, "sub\\moved.txt");
    // One set of registers serves all the renames below, since Do leaves it unchanged; only the
    // strings at kName and kName2 differ. The old name is at DS:DX and the new one at ES:DI.
    Regs r = Call(0x56);
    r.es = kDataSeg;
    r.di = kName2;
    PutString(kName, "A.TXT");
    EXPECT_EQ(ErrorOf(Do(r)), 0);
    // The existing directory keeps its host spelling, while the new name is written in capitals.
    EXPECT_EQ(HostContent("sub/MOVED.TXT"), "A");
    EXPECT_FALSE(HostHas("a.txt"));
    PutString(kName, "b.txt");
    EXPECT_EQ(ErrorOf(Do(r)), doserr::AccessDenied);  // the new name is taken
    PutString(kName, "none.txt");
    EXPECT_EQ(ErrorOf(Do(r)), doserr::FileNotFound);
    PutString(kName2, "d:x.txt");
    PutString(kName, "b.txt");
    EXPECT_EQ(ErrorOf(Do(r)), doserr::NotSameDevice);
    EXPECT_EQ(HostContent("b.txt"), "B");
}

TEST_F(DosFiles, RenameKeepsDirectoriesInPlaceAndTheCurrentOneNamed) {
    fs::create_directories(Host("lores/old"));
    fs::create_directory(Host("brushes"));
    Regs r = Call(0x56);
    r.es = kDataSeg;
    r.di = kName2;
    PutString(kName, "lores\\old");
    PutString(kName2, "lores\\new");
    EXPECT_EQ(ErrorOf(Do(r)), 0);
    EXPECT_TRUE(fs::is_directory(Host("lores/NEW")));
    PutString(kName, "lores\\new");
    PutString(kName2, "brushes\\new");
    EXPECT_EQ(ErrorOf(Do(r)), doserr::AccessDenied);  // no moving directories
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "lores\\new")), 0);
    // The current directory is lores\new, so renaming its parent would leave the current path
    // naming nothing. The refusal covers the directories above the current one too.
    PutString(kName, "\\lores");
    PutString(kName2, "\\hires");
    EXPECT_EQ(ErrorOf(Do(r)), doserr::CurrentDirectory);
    EXPECT_TRUE(fs::is_directory(Host("lores")));
}

TEST_F(DosFiles, ReadOnlyAttributeGuardsTheFile) {
    PutHost("keep.txt", "k");
    fs::create_directory(Host("dir"));
    Regs r = OnPath(0x43, "keep.txt", 0);
    EXPECT_FALSE(r.cflag);
    EXPECT_EQ(r.cx, 0x20);
    EXPECT_EQ(OnPath(0x43, "DIR", 0).cx, 0x10);
    EXPECT_EQ(ErrorOf(OnPath(0x43, "gone.txt", 0)), doserr::FileNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x43, "keep.txt", 1, 0x01)), 0);
    // The attributes were set to 0x01 alone, yet 0x21 comes back: the archive bit 0x20 is reported
    // for the file whether or not it was asked for.
    EXPECT_EQ(OnPath(0x43, "keep.txt", 0).cx, 0x21);
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "keep.txt", 2)), doserr::AccessDenied);
    EXPECT_EQ(ErrorOf(OnPath(0x3C, "keep.txt")), doserr::AccessDenied);
    EXPECT_EQ(ErrorOf(OnPath(0x41, "keep.txt")), doserr::AccessDenied);
    // Setting the attributes without bit 0 lifts the guard, so the same delete now succeeds.
    EXPECT_EQ(ErrorOf(OnPath(0x43, "keep.txt", 1, 0x20)), 0);
    EXPECT_EQ(ErrorOf(OnPath(0x41, "keep.txt")), 0);
}

TEST_F(DosFiles, FileDateAndTimeInDosPackedForm) {
    const uint16_t h = Create("stamp.dat");
    // The time packs hours, minutes and seconds over two into 5, 6 and 5 bits: 13:45:30 is 26624 +
    // 1440 + 15 = 0x6DAF. Seconds are kept in steps of two, so an odd value could not come back
    // unchanged.
    const uint16_t time = (13 << 11) | (45 << 5) | (30 / 2);
    const uint16_t date = ((1987 - 1980) << 9) | (6 << 5) | 21;
    Regs r = Call(0x57, 1);
    r.bx = h;
    r.cx = time;
    r.dx = date;
    EXPECT_FALSE(Do(r).cflag);
    r = HandleCall(0x57, h, 0);
    EXPECT_EQ(r.cx, time);
    EXPECT_EQ(r.dx, date);
    // The host's time is read after the close, because the stamp has to outlast both the earlier
    // write access and the closing of the handle.
    Close(h);
    struct stat st {};
    ASSERT_EQ(stat(Host("STAMP.DAT").c_str(), &st), 0);
    struct tm tm {};
    localtime_r(&st.st_mtime, &tm);
    EXPECT_EQ(tm.tm_year, 87);
    EXPECT_EQ(tm.tm_hour, 13);
    EXPECT_EQ(tm.tm_sec, 30);
}

// --- names -----------------------------------------------------------------------

TEST_F(DosFiles, NamesFindHostFilesInAnyCaseAndForm) {
    PutHost("lores/paintcan.lbm", "lower");
    PutHost("BRUSHES/STAR.LBM", "upper");
    const char* paths[] = {
        "lores\\paintcan.LBM",      "LORES/PAINTCAN.LBM",     "c:\\lores\\PaintCan.lbm",
        "C:lores\\paintcan.lbm",    ".\\lores\\..\\lores\\paintcan.lbm",
        "lores\\paintcanister.lbmx",  // cut to 8.3 as DOS does
        "/lores/paintcan.lbm",
    };
    for (const char* p : paths) {
        const Regs r = OnPath(0x3D, p);
        // Has to stop the test here, since after a failure AX holds an error code that the read
        // below would use as a handle.
        ASSERT_FALSE(r.cflag) << p << " error " << r.ax;
        EXPECT_EQ(Read(r.ax, 10), "lower") << p;
        Close(r.ax);
    }
    const uint16_t h = Open("brushes\\star.lbm");
    EXPECT_EQ(Read(h, 10), "upper");
}

TEST_F(DosFiles, BadPathsGiveDosErrors) {
    PutHost("lores/pic.lbm", "");
    PutHost("file.txt", "");
    // The error tells which part of the path failed: a directory on the way that is missing,
    // malformed or really a file gives PathNotFound, while a bad or missing last name gives
    // FileNotFound. Climbing above the root also counts as a missing path.
    const struct {
        const char* path;
        uint16_t error;
    } cases[] = {
        {"nodir\\x.lbm", doserr::PathNotFound},   {"lores\\nofile.lbm", doserr::FileNotFound},
        {"lores\\a+b.lbm", doserr::FileNotFound}, {"lo+res\\pic.lbm", doserr::PathNotFound},
        {"lores\\p?c.lbm", doserr::FileNotFound}, {"lores\\\\pic.lbm", doserr::PathNotFound},
        {"a.b.c", doserr::FileNotFound},          {"d:pic.lbm", doserr::InvalidDrive},
        {"z:\\x", doserr::InvalidDrive},          {"file.txt\\x", doserr::PathNotFound},
        {"lores", doserr::AccessDenied},          {"lores\\", doserr::PathNotFound},
        {"..\\x", doserr::PathNotFound},          {"lores\\..\\..\\x", doserr::PathNotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(OnPath(0x3D, c.path)), c.error) << c.path;
    EXPECT_EQ(ErrorOf(OnPath(0x3C, "nodir\\x")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3C, "bad|name")), doserr::FileNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3C, "lores")), doserr::AccessDenied);
}

TEST_F(DosFiles, PathWithoutAnEndInReachIsRefused) {
    // OnPath would add an ending zero, so the bytes are laid down directly and Call's default
    // DS:DX points at them.
    std::memset(MemPtr(kDataSeg, kName), 'a', 300);
    EXPECT_EQ(ErrorOf(Do(Call(0x3D))), doserr::PathNotFound);
}

TEST_F(DosFiles, HostNamesBeyondEightThreeAreInvisible) {
    PutHost("longfilename.lbm", "");
    PutHost("page.html", "");
    PutHost("ok.lbm", "");
    EXPECT_EQ(FindAll("*.*"), (std::vector<std::string>{"OK.LBM"}));
    // The path is cut to LONGFILE.LBM before the lookup, and the longer host name does not match
    // that.
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "longfilename.lbm")), doserr::FileNotFound);
}

TEST_F(DosFiles, NamesDifferingOnlyInCaseShowTheFirstInByteOrder) {
    PutHost("pic.lbm", "lower");
    PutHost("PIC.LBM", "upper");
    PutHost("Pic.lbm", "mixed");
    EXPECT_EQ(FindAll("*.*"), (std::vector<std::string>{"PIC.LBM"}));
    EXPECT_EQ(Read(Open("pic.lbm"), 10), "upper");  // "PIC.LBM" < "Pic.lbm" < "pic.lbm"
}

TEST_F(DosFiles, NoPathLeavesTheRoot) {
    const std::string outside = MakeTempDir();
    // Listed at once, so the directory is removed even when an ASSERT below ends the test early.
    extra_dirs_.push_back(outside);
    std::ofstream(outside + "/secret.txt") << "secret";
    // The parent of the outside directory is also the parent of the root, so this file is exactly
    // what "..\" would reach if it could climb out.
    std::ofstream(outside + "/../kalido-dos-escape.txt") << "";
    PutHost("lores/pic.lbm", "inside");
    ASSERT_EQ(symlink(outside.c_str(), Host("out").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/secret.txt").c_str(), Host("secret.txt").c_str()), 0);
    ASSERT_EQ(symlink("lores", Host("in").c_str()), 0);
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "out\\secret.txt")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "secret.txt")), doserr::FileNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "out")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "..\\kalido-dos-escape.txt")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3C, "out\\new.txt")), doserr::PathNotFound);
    EXPECT_FALSE(fs::exists(outside + "/NEW.TXT"));
    // The links that lead outside are missing from the listing too, so a program is not shown
    // names it cannot open.
    EXPECT_EQ(FindAll("*.*", 0x10), (std::vector<std::string>{"IN", "LORES"}));
    EXPECT_EQ(Read(Open("in\\pic.lbm"), 10), "inside");  // a link that stays inside is followed
    fs::remove(outside + "/../kalido-dos-escape.txt");
}

// --- directories -------------------------------------------------------------------

TEST_F(DosFiles, DirectoriesAreMadeChangedAndRemoved) {
    EXPECT_EQ(ErrorOf(OnPath(0x39, "lores")), 0);
    EXPECT_TRUE(fs::is_directory(Host("LORES")));
    EXPECT_EQ(ErrorOf(OnPath(0x39, "Lores")), doserr::AccessDenied);
    EXPECT_EQ(ErrorOf(OnPath(0x39, "none\\sub")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x39, "bad+name")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "lores")), 0);

    Regs r = Call(0x47);
    // Zero in DL means the current drive, and 3 means C:. The path comes back without a drive
    // letter or leading backslash, so the root is an empty string.
    r.set_dl(0);
    r.si = kBuf;
    EXPECT_FALSE(Do(r).cflag);
    EXPECT_STREQ(reinterpret_cast<const char*>(MemPtr(kDataSeg, kBuf)), "LORES");

    Close(Create("x.lbm"));
    EXPECT_TRUE(HostHas("LORES/X.LBM"));
    // A directory cannot be removed while it is current, and this is checked before whether it is
    // empty: LORES holds a file here, yet the error is CurrentDirectory.
    EXPECT_EQ(ErrorOf(OnPath(0x3A, "\\lores")), doserr::CurrentDirectory);
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "..")), 0);
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "..")), doserr::PathNotFound);  // already at the root
    EXPECT_EQ(ErrorOf(OnPath(0x3A, "lores")), doserr::AccessDenied);  // not empty
    EXPECT_EQ(ErrorOf(OnPath(0x41, "lores\\x.lbm")), 0);
    EXPECT_EQ(ErrorOf(OnPath(0x3A, "LORES")), 0);
    EXPECT_FALSE(HostHas("LORES"));
    EXPECT_EQ(ErrorOf(OnPath(0x3A, "lores")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "nowhere")), doserr::PathNotFound);

    r = Call(0x47);
    r.set_dl(3);
    r.si = kBuf;
    Do(r);
    EXPECT_STREQ(reinterpret_cast<const char*>(MemPtr(kDataSeg, kBuf)), "");
    r.set_ah(0x47);
    r.set_dl(4);
    EXPECT_EQ(ErrorOf(Do(r)), doserr::InvalidDrive);
}

TEST_F(DosFiles, CurrentDirectoryFitsItsBuffer) {
    std::string path;
    for (int i = 0; i < 8; ++i) {
        path += (i ? "\\" : "") + std::string("DIRNAME") + char('0' + i);
        ASSERT_EQ(ErrorOf(OnPath(0x39, path)), 0) << path;
    }
    // Seven names of 8 characters and six backslashes make 62, which with the ending zero fits the
    // 64 bytes DOS programs set aside for the path.
    EXPECT_EQ(ErrorOf(OnPath(0x3B, path.substr(0, 62))), 0);          // seven levels
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "\\" + path)), doserr::PathNotFound);  // eight: 71 characters
    // DL is 0 here as the low byte of kName, which selects the current drive. The refused change
    // must have left the seven-level path in place.
    Regs r = Call(0x47);
    r.si = kBuf;
    Do(r);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(MemPtr(kDataSeg, kBuf))), path.substr(0, 62));
}

// --- directory search ----------------------------------------------------------------

TEST_F(DosFiles, FindListsMatchesSortedByDosName) {
    PutHost("lores/b.lbm", "bb");
    PutHost("lores/A.LBM", "a");
    PutHost("lores/c.txt", "");
    PutHost("lores/zz.lbm/inner", "");  // a directory, listed only on request
    EXPECT_EQ(FindAll("C:lores\\*.LBM"), (std::vector<std::string>{"A.LBM", "B.LBM"}));
    EXPECT_EQ(FindAll("lores\\*.*"), (std::vector<std::string>{"A.LBM", "B.LBM", "C.TXT"}));
    // Attribute 0x10 adds directories to the files; it does not limit the search to them.
    EXPECT_EQ(FindAll("lores\\*.*", 0x10),
              (std::vector<std::string>{".", "..", "A.LBM", "B.LBM", "C.TXT", "ZZ.LBM"}));
    EXPECT_EQ(FindAll("*.*", 0x10), (std::vector<std::string>{"LORES"}));  // no dots at the root
    EXPECT_EQ(FindAll("lores\\?.lbm"), (std::vector<std::string>{"A.LBM", "B.LBM"}));
    EXPECT_EQ(FindAll("lores\\b.lbm"), (std::vector<std::string>{"B.LBM"}));
}

TEST_F(DosFiles, FindFillsTheTransferArea) {
    PutHost("pic.lbm", "12345");
    struct tm tm {};
    tm.tm_year = 88;
    tm.tm_mon = 2;
    tm.tm_mday = 14;
    tm.tm_hour = 9;
    tm.tm_min = 30;
    tm.tm_sec = 20;
    tm.tm_isdst = -1;
    // Sets the modification time to a known local time, 14 March 1988 at 9:30:20; tm_mon counts
    // from 0, and -1 in tm_isdst leaves daylight saving to mktime.
    const struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Host("pic.lbm").c_str(), times, 0), 0);
    // Fills exactly the 0x2B bytes of the area, so a field that is not written shows as 0xAA,
    // while the byte after it stays 0 to catch a write that runs over.
    std::memset(MemPtr(kDataSeg, kDta), 0xAA, 0x2B);
    ASSERT_EQ(FindAll("*.LBM").size(), 1u);
    const uint8_t* d = MemPtr(kDataSeg, kDta);
    EXPECT_EQ(d[0x15], 0x20);
    EXPECT_EQ(PeekW(kDataSeg, kDta + 0x16), (9 << 11) | (30 << 5) | 10);
    EXPECT_EQ(PeekW(kDataSeg, kDta + 0x18), (8 << 9) | (3 << 5) | 14);
    EXPECT_EQ(PeekW(kDataSeg, kDta + 0x1A), 5);
    EXPECT_EQ(PeekW(kDataSeg, kDta + 0x1C), 0);
    // The name field has 13 bytes, for 8 + 1 + 3 characters and a zero; the rest of it must be
    // cleared, not left as it was.
    EXPECT_EQ(std::memcmp(d + 0x1E, "PIC.LBM\0\0\0\0\0\0", 13), 0);
    EXPECT_EQ(d[0x2B], 0);  // nothing beyond the area is touched
}

TEST_F(DosFiles, FindErrors) {
    PutHost("lores/a.txt", "");
    Regs set = Call(0x1A);
    set.dx = kDta;
    Do(set);
    EXPECT_EQ(ErrorOf(OnPath(0x4E, "lores\\*.LBM")), doserr::NoMoreFiles);
    EXPECT_EQ(ErrorOf(OnPath(0x4E, "hires\\*.LBM")), doserr::PathNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x4E, "lores\\")), doserr::NoMoreFiles);
    EXPECT_EQ(ErrorOf(OnPath(0x4E, "lores\\a+*.*")), doserr::FileNotFound);
    EXPECT_EQ(ErrorOf(OnPath(0x4E, "e:*.*")), doserr::InvalidDrive);
    EXPECT_EQ(ErrorOf(OnPath(0x4E, "lores\\*.*", 0, 0x08)), 0);  // volume label bit: files still
    EXPECT_EQ(ErrorOf(Do(Call(0x4F))), doserr::NoMoreFiles);
    // Asked twice on purpose: a search that has ended must go on saying so.
    EXPECT_EQ(ErrorOf(Do(Call(0x4F))), doserr::NoMoreFiles);
}

TEST_F(DosFiles, FindNextWorksFromASnapshotTakenAtFindFirst) {
    PutHost("a.lbm", "");
    PutHost("c.lbm", "");
    Regs set = Call(0x1A);
    set.dx = kDta;
    Do(set);
    Regs r = OnPath(0x4E, "*.LBM");
    ASSERT_FALSE(r.cflag);
    EXPECT_EQ(r.ax, 0);  // the program's wrapper reads any other AX as an error
    // The directory changes between the two calls. The new b.lbm must not appear and the deleted
    // c.lbm still must, because the list was fixed by the first find.
    PutHost("b.lbm", "");
    fs::remove(Host("c.lbm"));
    r = Do(Call(0x4F));
    ASSERT_FALSE(r.cflag);
    EXPECT_EQ(r.ax, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(MemPtr(kDataSeg, kDta + 0x1E)), "C.LBM");
    EXPECT_EQ(ErrorOf(Do(Call(0x4F))), doserr::NoMoreFiles);
}

TEST_F(DosFiles, TwoSearchesInTwoTransferAreasRunSideBySide) {
    PutHost("a.lbm", "");
    PutHost("b.lbm", "");
    PutHost("x.txt", "");
    PutHost("y.txt", "");
    auto use_dta = [&](uint16_t off) {
        Regs r = Call(0x1A);
        r.dx = off;
        Do(r);
    };
    auto name_at = [](uint16_t off) { return std::string(reinterpret_cast<const char*>(MemPtr(kDataSeg, off + 0x1E))); };
    use_dta(kDta);
    OnPath(0x4E, "*.LBM");
    // 0x80 bytes apart is enough for two areas of 0x2B bytes. Each search must follow the area
    // that is current at the call, so switching back picks up the first list where it stopped.
    use_dta(kDta + 0x80);
    OnPath(0x4E, "*.TXT");
    use_dta(kDta);
    Do(Call(0x4F));
    use_dta(kDta + 0x80);
    Do(Call(0x4F));
    EXPECT_EQ(name_at(kDta), "B.LBM");
    EXPECT_EQ(name_at(kDta + 0x80), "Y.TXT");
}

// --- drives, critical errors, disk space -------------------------------------------------

class DosCritical : public DosFiles {
protected:
    struct Seen {
        uint8_t ah, al;
        uint16_t di;
    };
    void InstallHandler(uint8_t answer) {
        answer_ = answer;
        // Function 0x25 with AL = 0x24 installs the handler, whose address goes in DS:DX in place
        // of the usual path.
        Regs r = Call(0x25, 0x24);
        const FarAddr h = MakeFarProc([this](Regs& c) {
            seen_.push_back(Seen{c.ah(), c.al(), c.di});
            // The answer goes back in AL: 0 ignores, 1 retries, 2 aborts and 3 fails the call. It
            // is read from answer_ each time the handler runs.
            c.set_al(answer_);
        });
        r.ds = h.seg;
        r.dx = h.off;
        Do(r);
    }
    uint8_t answer_ = 0;
    std::vector<Seen> seen_;
};

TEST_F(DosCritical, FloppyWithoutDiskIsDriveNotReady) {
    InstallHandler(0);
    const Regs r = OnPath(0x3D, "A:\\PIC.LBM");
    EXPECT_TRUE(r.cflag);
    EXPECT_EQ(r.ax, doserr::NotReady);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].di, 2);
    // AL names the drive, with A: as 0. Bit 0 of AH is set for a write, and creating a file counts
    // as one.
    EXPECT_EQ(seen_[0].al, 0);
    EXPECT_EQ(seen_[0].ah & 1, 0);  // reading
    EXPECT_EQ(ErrorOf(OnPath(0x3C, "b:new.lbm")), doserr::NotReady);
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].al, 1);
    EXPECT_EQ(seen_[1].ah & 1, 1);  // writing
    EXPECT_EQ(ErrorOf(OnPath(0x4E, "A:*.LBM")), doserr::NotReady);
    EXPECT_EQ(ErrorOf(OnPath(0x3B, "a:\\")), doserr::NotReady);
    EXPECT_EQ(seen_.size(), 4u);
}

TEST_F(DosCritical, RetryIsTriedThreeTimesThenFails) {
    InstallHandler(1);
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "A:X")), doserr::NotReady);
    // One first attempt and three retries call the handler four times; the limit keeps a handler
    // that always answers retry from looping forever.
    EXPECT_EQ(seen_.size(), 4u);
}

TEST_F(DosCritical, AbortEndsTheProgram) {
    InstallHandler(2);
    // The abort leaves Int86 as a RunEnd exception, so the line after the call is reached only if
    // the program wrongly went on.
    try {
        OnPath(0x3D, "A:X");
        FAIL() << "the program went on";
    } catch (const RunEnd& end) {
        EXPECT_EQ(end.status, 1);
    }
}

TEST_F(DosCritical, DefaultHandlerFailsTheCall) {
    EXPECT_EQ(m_.GetVector(0x24), (FarAddr{kDosSeg, kDosCritOff}));
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "A:X")), doserr::NotReady);
}

TEST_F(DosCritical, SelectedFloppyMakesRelativePathsFail) {
    InstallHandler(3);
    Regs r = Call(0x0E);
    // Function 0x0E counts drives from A: = 0, unlike 0x36 and 0x47, where 0 is the current drive
    // and A: is 1. It returns the number of drives in AL.
    r.set_dl(0);
    EXPECT_EQ(Do(r).al(), 3);
    EXPECT_EQ(Do(Call(0x19)).al(), 0);
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "pic.lbm")), doserr::NotReady);
    PutHost("pic.lbm", "");
    EXPECT_EQ(ErrorOf(OnPath(0x3D, "C:pic.lbm")), 0);
    r = Call(0x0E);
    r.set_dl(7);  // no such drive: stays on A:
    Do(r);
    EXPECT_EQ(Do(Call(0x19)).al(), 0);
    r.set_ah(0x0E);
    r.set_dl(2);
    Do(r);
    EXPECT_EQ(Do(Call(0x19)).al(), 2);
}

TEST_F(DosCritical, DiskFreeSpaceOfDriveC) {
    InstallHandler(3);
    struct statvfs vfs {};
    ASSERT_EQ(statvfs(root_.c_str(), &vfs), 0);
    // A cluster is 16 sectors of 512 bytes, or 8192 bytes; the host's free bytes are turned into
    // that unit.
    const uint64_t free_clusters = uint64_t(vfs.f_bavail) * vfs.f_frsize / 8192;
    for (uint8_t dl : {0, 3}) {
        Regs r = Call(0x36);
        r.set_dl(dl);
        r = Do(r);
        EXPECT_EQ(r.ax, 16);
        EXPECT_EQ(r.cx, 512);
        EXPECT_LE(r.bx, r.dx);
        // Whatever else the host did meanwhile: close to statvfs, and clamped.
        EXPECT_NEAR(r.bx, double(std::min<uint64_t>(free_clusters, 0xFFFF)), 64.0);
        // 16 * 512 is 8192, well inside a signed word; 64 sectors to a cluster would give 32768,
        // which turns negative.
        EXPECT_GT(int16_t(r.ax * r.cx), 0);  // the program's 16-bit product stays positive
    }
    Regs r = Call(0x36);
    r.set_dl(4);
    EXPECT_EQ(Do(r).ax, 0xFFFF);
    // D: does not exist and is refused without a critical error, while the empty floppy drive
    // below does call the handler. Both return 0xFFFF in AX.
    EXPECT_TRUE(seen_.empty());
    r.set_ah(0x36);
    r.set_dl(1);
    EXPECT_EQ(Do(r).ax, 0xFFFF);
    EXPECT_EQ(seen_.size(), 1u);
}

// --- the rest --------------------------------------------------------------------------

TEST_F(DosFiles, VectorsVersionPspAndUnknownFunctions) {
    Regs r = Call(0x25, 0x1C);
    r.ds = 0x1234;
    r.dx = 0x5678;
    Do(r);
    r = Do(Call(0x35, 0x1C));
    // Function 0x35 returns the vector in ES:BX, though 0x25 takes it in DS:DX.
    EXPECT_EQ(r.es, 0x1234);
    EXPECT_EQ(r.bx, 0x5678);
    r = Do(Call(0x30));
    // The major version is in AL and the minor in AH as a plain decimal number, so this is 3.30.
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.ah(), 30);
    EXPECT_EQ(Do(Call(0x62)).bx, kPspSeg);
    for (uint8_t fn : {0x00, 0x0B, 0x4B, 0x58, 0xFF}) {
        r = Do(Call(fn));
        EXPECT_TRUE(r.cflag) << int(fn);
        EXPECT_EQ(r.ax, doserr::InvalidFunction) << int(fn);
    }
    // Handle 1 is open, so the error comes from the origin 3, which is past the last valid value
    // of 2.
    EXPECT_EQ(ErrorOf(HandleCall(0x42, 1, 3)), doserr::InvalidFunction);
}

TEST_F(DosFiles, TerminateEndsTheRunWithItsStatus) {
    try {
        Do(Call(0x4C, 7));
        FAIL();
    } catch (const RunEnd& end) {
        EXPECT_EQ(end.status, 7);
    }
    try {
        Regs r;
        // Interrupt 0x20 carries no exit code, so the run ends with status 0.
        Int86(0x20, r);
        FAIL();
    } catch (const RunEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
}

}  // namespace
}  // namespace platform
