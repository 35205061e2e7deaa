// Display configuration: the memory check and the Tandy fence, and what
// each display mode leaves in the adapter and in the display parameters.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "palette/ccycle.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/text.h"

namespace kalido {
namespace {

// Each test starts from the state the program starts in.
class Config : public ::testing::Test {
protected:
    // Each Boot starts capturing the standard output, and GoogleTest allows one capture at a time,
    // so Printed must be called before the next Boot.
    void Boot(uint16_t memory_kb = 640) {
        platform::Config c;
        c.memory_kb = memory_kb;
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        MAXSEG = 0xFFFF;
        // Asking for the current mode does nothing, so the starting value must differ from the
        // modes that the tests ask for.
        curGrMode = 10;
        haveTec = highMem = 0;
        LGRES = -1;
        datseg = dataseg();
        ::testing::internal::CaptureStdout();
    }
    std::string Printed() { return ::testing::internal::GetCapturedStdout(); }

    std::unique_ptr<platform::Machine> machine_;
};

TEST(Logb2, HalvingsWhileGreaterThanOne) {
    // 640 is halved through 320, 160, 80, 40, 20, 10, 5 and 2 to 1, which makes nine steps. Zero
    // and negative values are not halved at all.
    const int16_t cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {640, 9}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(logb2(c[0]), c[1]) << c[0];
}

TEST_F(Config, TopOfMemoryByReportedSize) {
    // The limit is the size in paragraphs, 64 per KB, less 0x810: 640 KB is 0xA000, giving 0x97F0.
    // Sizes of 368, 496 and 624 KB count as the 16 KB larger 384, 512 and 640, whereas 320 and 600
    // are used as reported.
    const struct {
        uint16_t kb;
        uint16_t maxseg;
    } cases[] = {{384, 0x57F0}, {368, 0x57F0}, {512, 0x77F0}, {496, 0x77F0},
                 {640, 0x97F0}, {624, 0x97F0}, {320, 320 * 64 - 0x810}, {600, 600 * 64 - 0x810}};
    for (const auto& c : cases) {
        Boot(c.kb);
        EXPECT_EQ(DosMem(0), 0) << c.kb;
        EXPECT_EQ(MAXSEG, c.maxseg) << c.kb;
        EXPECT_EQ(Printed(), "");
    }
}

TEST_F(Config, SmallMachineIsRefusedWithTheFreeParagraphs) {
    Boot(256);
    EXPECT_EQ(DosMem(9), -1);
    char want[64];
    std::snprintf(want, sizeof want, " Memory available = %xH paragraphs\n",
                  machine_->dos().LargestFree());
    EXPECT_EQ(Printed(), want);
}

TEST_F(Config, TandyFenceKeepsEveryLaterBlockBelowTheTopOfMemory) {
    Boot(640);
    ASSERT_EQ(DosMem(9), 0);
    EXPECT_EQ(Printed(), "");
    // Whatever DOS hands out now, even the largest block, ends below MAXSEG.
    const uint16_t largest = MEMAVAIL();
    uint16_t got = 0;
    const uint16_t seg = ALLOCSOME(0xFFFF, &got);
    ASSERT_NE(seg, 0);
    EXPECT_EQ(got, largest);
    EXPECT_LE(uint32_t(seg) + got, MAXSEG);
    // Equality means that the fence begins right at MAXSEG. A fence placed lower would also pass
    // the check above, but would waste memory.
    EXPECT_EQ(uint32_t(seg) + got, MAXSEG);  // and nothing below MAXSEG was lost
}

struct ModeCase {
    int16_t mode;
    int16_t tec;
    uint8_t bios_mode;
    platform::DisplayKind kind;
    int16_t nwide, nhigh, lgres, effres, effnwide, textres, xshft, yshft;
    uint16_t scrseg;
};

TEST_F(Config, EachModeSetsTheAdapterAndTheParameters) {
    using K = platform::DisplayKind;
    // The BIOS mode alone does not identify the display: 9 serves both Tecmar and Tandy320, and 6
    // both Cga640 and Hercules, so the kind is checked too. In these rows xshft is 1 for the
    // 320-pixel widths and yshft is 1 for the 200-line heights.
    const ModeCase cases[] = {
        {0, 0, 4, K::Cga320, 320, 200, 1, 1, 320, 1, 1, 1, 0xB800},
        {3, 0, 6, K::Cga640, 640, 200, 0, 1, 640, 1, 0, 1, 0xB800},
        {4, 1, 9, K::Tecmar, 320, 200, 2, 2, 320, 2, 1, 1, 0xA000},
        {5, 1, 9, K::Tecmar, 640, 200, 2, 3, 640, 2, 0, 1, 0xA000},
        {6, 0, 6, K::Hercules, 720, 348, 0, 1, 640, 0, 0, 0, 0xB000},
        {9, 0, 9, K::Tandy320, 320, 200, 2, 2, 320, 2, 1, 1, 0xB800},
    };
    for (const ModeCase& c : cases) {
        Boot();
        haveTec = c.tec;
        ASSERT_EQ(DosMem(c.mode), 0);
        ChgGrMode(c.mode);
        // Ending the capture here lets the messages of the checks below reach the real output.
        Printed();
        const platform::DisplayGeometry g = machine_->video().Geometry();
        EXPECT_EQ(curGrMode, c.mode);
        EXPECT_EQ(machine_->video().state().bios_mode, c.bios_mode) << c.mode;
        EXPECT_EQ(g.kind, c.kind) << c.mode;
        EXPECT_EQ(g.width, c.nwide) << c.mode;
        EXPECT_EQ(g.height, c.nhigh) << c.mode;
        EXPECT_EQ(NWIDE, c.nwide) << c.mode;
        EXPECT_EQ(NHIGH, c.nhigh) << c.mode;
        EXPECT_EQ(LGRES, c.lgres) << c.mode;
        EXPECT_EQ(effRes, c.effres) << c.mode;
        EXPECT_EQ(effNWIDE, c.effnwide) << c.mode;
        EXPECT_EQ(textRes, c.textres) << c.mode;
        EXPECT_EQ(xShft, c.xshft) << c.mode;
        EXPECT_EQ(yShft, c.yshft) << c.mode;
        EXPECT_EQ(pcbm.seg, c.scrseg) << c.mode;
        EXPECT_EQ(hidbm.ytab, kFixedRows) << c.mode;
        EXPECT_EQ(hidbm.wpl, pcbm.wpl) << c.mode;
        EXPECT_NE(hidbm.seg, 0) << c.mode;
    }
}

TEST_F(Config, HiddenPictureMemoryByMode) {
    // The CGA and Tandy modes take a DOS block below MAXSEG; the others use
    // adapter memory and leave DOS alone.
    const struct {
        // The block sizes follow from the picture: 320 by 200 at two bits a pixel is 16000 bytes,
        // which fits in 0x400 paragraphs, and at four bits it is 32000, which fits in 0x800. In
        // the last row high is set without the board and makes no difference.
        int16_t mode, tec, high;
        uint16_t hidseg;  // 0: a DOS block of `paras`
        uint16_t paras;
    } cases[] = {
        {0, 0, 0, 0, 0x400},      {3, 0, 0, 0, 0x400},      {9, 0, 0, 0, 0x800},
        {0, 1, 0, 0xA000, 0},     {0, 1, 1, 0xC000, 0},     {4, 1, 0, 0xB000, 0},
        {5, 1, 1, 0xD000, 0},     {6, 0, 0, 0xB800, 0},     {0, 0, 1, 0, 0x400},
    };
    for (const auto& c : cases) {
        Boot();
        haveTec = c.tec;
        highMem = c.high;
        ASSERT_EQ(DosMem(c.mode), 0);
        // This is measured after DosMem, so memory taken by the fence is not mistaken for the
        // hidden picture's block.
        const uint16_t before = MEMAVAIL();
        ChgGrMode(c.mode);
        Printed();
        if (c.hidseg) {
            EXPECT_EQ(hidbm.seg, c.hidseg) << c.mode;
            EXPECT_EQ(MEMAVAIL(), before) << c.mode;
        } else {
            EXPECT_LT(hidbm.seg, 0xA000) << c.mode;
            EXPECT_LE(uint32_t(hidbm.seg) + c.paras, MAXSEG) << c.mode;
            EXPECT_LT(MEMAVAIL(), before) << c.mode;
            FreeScreen();
            EXPECT_EQ(MEMAVAIL(), before) << c.mode;
        }
        if (c.mode == 4 || c.mode == 5) {
            EXPECT_EQ(pcbm.seg, c.high ? 0xC000 : 0xA000);
        }
    }
}

TEST_F(Config, FirstCycleRangeFollowsTheColoursOfTheMode) {
    const struct {
        // The range 1 to 14 is cut to the colours available: four colours leave 1 to 3. With two
        // colours the low end also moves down, to 0, so that the range still covers both.
        int16_t mode;
        uint8_t low, high;
    } cases[] = {{0, 1, 3}, {3, 0, 1}, {6, 0, 1}, {9, 1, 14}};
    for (const auto& c : cases) {
        Boot();
        cycles[0].low = 1;
        cycles[0].high = 14;
        ChgGrMode(c.mode);
        Printed();
        EXPECT_EQ(cycles[0].low, c.low) << c.mode;
        EXPECT_EQ(cycles[0].high, c.high) << c.mode;
    }
}

TEST_F(Config, CurrentModeAgainTouchesNothing) {
    Boot();
    ChgGrMode(9);
    const uint64_t gen = machine_->video().state().generation;
    // These bytes mark the screen memory. A mode set that cleared the screen would wipe them, even
    // if the mode number came out the same.
    std::memset(platform::MemPtr(0xB800, 0), 0x55, 16);
    ChgGrMode(9);
    Printed();
    EXPECT_EQ(machine_->video().state().generation, gen);
    EXPECT_EQ(platform::Peek(0xB800, 0), 0x55);
}

TEST_F(Config, BoardModesNeedTheBoard) {
    Boot();
    // Boot left haveTec at 0, so both requests are ignored and the adapter stays in text mode 3.
    ChgGrMode(4);
    ChgGrMode(5);
    Printed();
    EXPECT_EQ(curGrMode, 10);
    EXPECT_EQ(machine_->video().state().bios_mode, 3);
}

TEST_F(Config, NoMemoryForTheHiddenPictureKeepsTheModeAndSaysSo) {
    Boot();
    ChgGrMode(6);  // Hercules: no DOS memory
    // Take everything DOS has, then ask for a mode that needs a block.
    uint16_t got = 0;
    // One call takes only the largest block, so the loop goes on until the smaller leftovers are
    // gone as well.
    while (ALLOCSOME(0xFFFF, &got) != 0) {
    }
    ChgGrMode(9);
    Printed();
    // The failed change must leave the old mode working, both in the program's variable and in the
    // adapter.
    EXPECT_EQ(curGrMode, 6);
    EXPECT_STREQ(DispErrText(), "Not enough memory to reconfig");
    EXPECT_EQ(machine_->video().Geometry().kind, platform::DisplayKind::Hercules);
}

}  // namespace
}  // namespace kalido
