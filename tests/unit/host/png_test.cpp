// Shots as indexed PNG files: pixel values and displayed colours survive
// the round trip at every depth.
#include <gtest/gtest.h>

#include "host/headless/png.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

TEST(PngShot, IndicesAndPaletteReadBackAtEachDepth) {
    testsupport::TempDir dir;
    for (int colours : {2, 4, 16}) {
        SCOPED_TRACE(colours);
        platform::Frame f;
        f.width = 13;  // not a whole number of bytes at any depth
        f.height = 3;
        f.colours = colours;
        for (int i = 0; i < f.width * f.height; ++i) f.index.push_back(uint8_t((i * 7) % colours));
        for (int i = 0; i < colours; ++i) f.palette[i] = 0x010203u * uint32_t(i + 1);
        std::string error;
        ASSERT_TRUE(WritePng(dir.File("f.png"), f, error)) << error;
        testsupport::PngImage back;
        ASSERT_TRUE(testsupport::ReadPng(dir.File("f.png"), back, error)) << error;
        EXPECT_EQ(back.width, 13);
        EXPECT_EQ(back.height, 3);
        EXPECT_EQ(back.index, f.index);
        ASSERT_EQ(back.palette.size(), size_t(colours));
        for (int i = 0; i < colours; ++i) EXPECT_EQ(back.palette[i], f.palette[i]);
    }
}

TEST(PngShot, UnwritablePathIsAnErrorNotACrash) {
    platform::Frame f;
    f.width = f.height = 1;
    f.colours = 2;
    f.index = {0};
    std::string error;
    EXPECT_FALSE(WritePng("/no/such/folder/x.png", f, error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace host
