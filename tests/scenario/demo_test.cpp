// The demonstration picture: its event script paints again exactly the
// picture and brushes we ship, and the kd that kalsetup writes shows the
// picture when it starts the program.
//
// When painting changes on purpose, the first test fails: remake the
// picture with `make demo`, look at it, and commit it with the change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/netpbm.h"
#include "tests/support/png_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kData = std::string(KALIDO_SOURCE_DIR) + "/data/";
const char* const kMade[] = {"lores/PAINTCAN.LBM", "brushes/CAN.LBM", "brushes/BIRD.LBM", "brushes/PALM.LBM",
                             "brushes/TITLE.LBM"};

TEST(Demo, TheScriptPaintsThePictureAndTheBrushesWeShip) {
    testsupport::TempDir c;
    std::filesystem::create_directory(c.File("lores"));
    std::filesystem::create_directory(c.File("brushes"));
    headless::Run run{"/t", "/m"};
    run.Root(c.path()).ScriptFile(kData + "demo/paintcan.ks");
    ASSERT_EQ(run.status(), 0) << run.err();
    for (const char* name : kMade) {
        const std::string made = testsupport::ReadText(c.File(name));
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == testsupport::ReadText(kData + name)) << name << " is not what make demo paints";
    }
}

TEST(Demo, TheScriptIsWhatItsGeneratorWrites) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3";
    testsupport::Launch l;
    l.argv = {"/usr/bin/python3", "paintcan.py"};
    l.cwd = kData + "demo";
    const testsupport::ProcessResult r = testsupport::RunProcess(l);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == testsupport::ReadText(kData + "demo/paintcan.ks")) << "run make demo";
}

TEST(Demo, KdFromKalsetupShowsThePicture) {
    const std::string toppm = testsupport::NetpbmTool("ilbmtoppm");
    if (toppm.empty()) GTEST_SKIP() << "netpbm is not installed";
    testsupport::TempDir dir;
    std::filesystem::copy(kData + "lores", dir.File("lores"));
    // kalsetup, answered Tandy and MS mouse, writes kd beside kd.bat.
    testsupport::Launch setup;
    setup.argv = {"/bin/sh", "-c", std::string("printf 11 | '") + KALSETUP_BIN + "'"};
    setup.cwd = dir.path();
    ASSERT_EQ(testsupport::RunProcess(setup).status, 0);
    std::ofstream(dir.File("look.ks")) << "wait 20\nshot shown\n";
    testsupport::Launch kd;
    kd.argv = {dir.File("kd"), "--headless", "--script", "look.ks"};
    kd.cwd = dir.path();
    const testsupport::ProcessResult r = testsupport::RunProcess(kd);
    ASSERT_EQ(r.status, 0) << r.err;

    testsupport::PngImage shot;
    std::string error;
    ASSERT_TRUE(testsupport::ReadPng(dir.File("shown.png"), shot, error)) << error;
    testsupport::Launch decode;
    decode.argv = {toppm, "lores/PAINTCAN.LBM"};
    decode.cwd = dir.path();
    testsupport::NetpbmImage picture;
    ASSERT_TRUE(testsupport::ParseNetpbm(testsupport::RunProcess(decode).out, picture));
    ASSERT_EQ(shot.width, picture.w);
    ASSERT_EQ(shot.height, picture.h);
    int wrong = 0;
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x) wrong += shot.Rgb(x, y) != picture.At(x, y);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
