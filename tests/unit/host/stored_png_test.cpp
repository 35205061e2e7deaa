// PNG files written without a compression library read back whole, also
// when the pixels fill more than one stored block.
#include <gtest/gtest.h>

#include <cstdio>

#include "host/stored_png.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

TEST(StoredPng, ReadsBackAtEachDepthAndAcrossBlocks) {
    testsupport::TempDir dir;
    struct Case {
        int width, height, colours;
    };
    // 13 x 3: a small one; 720 x 348: the Hercules screen, four blocks.
    for (const Case c : {Case{13, 3, 2}, Case{13, 3, 16}, Case{720, 348, 4}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.colours << " colours");
        platform::Frame f;
        f.width = c.width;
        f.height = c.height;
        f.colours = c.colours;
        for (int i = 0; i < f.width * f.height; ++i) f.index.push_back(uint8_t((i * 7 + i / 5) % c.colours));
        for (int i = 0; i < c.colours; ++i) f.palette[size_t(i)] = 0x0F0E0Du * uint32_t(i + 1);
        const std::vector<uint8_t> png = StoredPng(f);
        const std::string path = dir.File("f.png");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(png.data(), 1, png.size(), out), png.size());
        ASSERT_EQ(std::fclose(out), 0);

        testsupport::PngImage back;
        std::string error;
        ASSERT_TRUE(testsupport::ReadPng(path, back, error)) << error;
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_EQ(back.index, f.index);
        ASSERT_EQ(back.palette.size(), size_t(c.colours));
        for (int i = 0; i < c.colours; ++i) EXPECT_EQ(back.palette[size_t(i)], f.palette[size_t(i)]);
    }
}

}  // namespace
}  // namespace host
