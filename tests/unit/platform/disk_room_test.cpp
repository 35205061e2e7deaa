// A drive C: with little room left, as the configuration (and the host's
// --disk-full) can make it: writes that would grow the files past the room
// come up short, rewriting what is there costs nothing, and the free space
// DOS reports agrees.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/run.h"
#include "platform/machine.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

class DiskRoom : public ::testing::Test {
protected:
    void Boot(int64_t room) {
        Config c;
        c.root_dir = dir_.path();
        c.disk_room = room;
        m_.reset();
        m_ = std::make_unique<Machine>(c, nullptr);
        std::strcpy(reinterpret_cast<char*>(MemPtr(kDataSeg, kName)), "F.DAT");
    }
    Regs Dos(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = kName) {
        Regs r;
        r.set_ah(ah);
        r.set_al(al);
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.ds = kDataSeg;
        Int86(0x21, r);
        return r;
    }
    uint16_t Create() { return Dos(0x3C).ax; }
    uint16_t Write(uint16_t h, uint16_t n) { return Dos(0x40, 0, h, n, kBuf).ax; }
    void Seek(uint16_t h, uint16_t to) { Dos(0x42, 0, h, 0, to); }

    static constexpr uint16_t kName = 0x0100, kBuf = 0x1000;
    testsupport::TempDir dir_;
    std::unique_ptr<Machine> m_;
};

TEST_F(DiskRoom, WritesPastTheRoomComeUpShort) {
    Boot(100);
    const uint16_t h = Create();
    EXPECT_EQ(Write(h, 60), 60);
    EXPECT_EQ(Write(h, 60), 40);  // what is left
    EXPECT_EQ(Write(h, 1), 0);
    Seek(h, 10);
    EXPECT_EQ(Write(h, 50), 50);  // over bytes already there
    EXPECT_EQ(Write(h, 41), 40);
    Dos(0x3E, 0, h);
    EXPECT_EQ(testsupport::ReadText(dir_.File("F.DAT")).size(), 100u);
}

TEST_F(DiskRoom, FreeSpaceIsTheRoomLeft) {
    Boot(3 * 8192 + 100);
    const auto clusters = [&] { return Dos(0x36, 0, 0, 0, 3).bx; };  // DL = 3: drive C:
    EXPECT_EQ(clusters(), 3);
    const uint16_t h = Create();
    EXPECT_EQ(Write(h, 8192), 8192);
    EXPECT_EQ(clusters(), 2);
    Boot(0);
    EXPECT_EQ(clusters(), 0);
    EXPECT_EQ(Write(Create(), 1), 0);
}

TEST(DiskRoomOption, DiskFullLeavesNoRoomAndTheDefaultIsTheHostsDisk) {
    const auto parse = [](std::vector<std::string> args) {
        args.insert(args.begin(), "kalido");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        host::HostOptions o;
        std::vector<char*> rest;
        std::string error;
        EXPECT_TRUE(host::ParseHostOptions(int(argv.size()), argv.data(), o, rest, error)) << error;
        return o.config.disk_room;
    };
    EXPECT_EQ(parse({"--disk-full"}), 0);
    EXPECT_EQ(parse({}), -1);
}

}  // namespace
}  // namespace platform
