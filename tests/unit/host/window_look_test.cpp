// The window's looks: its title names the display mode the adapters are in
// and the program's label; the scan-line look darkens every second line of
// the scaled picture and nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "platform/render.h"
#include "platform/video.h"

namespace host {
namespace {

using platform::VideoState;

VideoState Bios(uint8_t mode) {
    VideoState v;
    v.bios_mode = mode;
    return v;
}
VideoState Hercules() {
    VideoState v;
    v.hercules_active = true;
    v.herc_config = 1;
    v.herc_mode = 2;
    return v;
}
VideoState Board(uint8_t r1) {
    VideoState v = Bios(9);
    v.tecmar_on = true;
    v.crtc[1] = r1;
    return v;
}

TEST(WindowTitle, NamesTheModeShownAndTheLabel) {
    const struct {
        VideoState video;
        const char* label;
        const char* title;
    } cases[] = {
        {Bios(3), "", "kalido"},
        {Bios(9), "", "kalido - Tandy 320x200 16 colours"},
        {Bios(9), "LORES\\PAINTCAN", "kalido - Tandy 320x200 16 colours - LORES\\PAINTCAN"},
        {Bios(4), "A.LBM", "kalido - CGA 320x200 4 colours - A.LBM"},
        {Bios(6), "A.LBM", "kalido - CGA 640x200 2 colours - A.LBM"},
        {Hercules(), "A.LBM", "kalido - Hercules 720x348 monochrome - A.LBM"},
        {Board(0x50), "X", "kalido - colour board 320x200 16 colours - X"},
        {Board(0xA0), "X", "kalido - colour board 640x200 16 colours - X"},
        {Bios(3), "NAME", "kalido - NAME"},
        // A name is text, never a way to put control codes into the title.
        {Bios(4), "A\nB\x1b[2J\x7f\xc3\xa9", "kalido - CGA 320x200 4 colours - A?B?[2J???"},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowTitle("kalido", c.video, c.label), c.title) << c.label;
    EXPECT_EQ(WindowTitle("kalido", Bios(9), std::string(300, 'N')).size(),
              std::string("kalido - Tandy 320x200 16 colours - ").size() + 80);
}

// A white 320 x 200 screen in a 640 x 600 output: the 4:3 picture is
// 640 x 480, centred, black bars of 60 rows above and below.
class ScanLines : public ::testing::Test {
protected:
    ScanLines() {
        frame_.width = 320;
        frame_.height = 200;
        frame_.colours = 4;
        frame_.palette[1] = 0xFFFFFF;
        frame_.index.assign(320 * 200, 1);
    }
    std::vector<uint32_t> Draw(bool crt) {
        WindowOptions options;
        options.crt = crt;
        std::vector<uint32_t> rgb;
        EXPECT_TRUE(DrawWindowPicture(frame_, options, kW, kH, rgb));
        EXPECT_EQ(rgb.size(), size_t(kW) * kH);
        return rgb;
    }
    static uint32_t At(const std::vector<uint32_t>& rgb, int x, int y) { return rgb[size_t(y) * kW + x]; }

    static constexpr int kW = 640, kH = 600, kTop = 60, kBottom = 540;
    platform::Frame frame_;
};

TEST_F(ScanLines, OffTheScaledPictureIsEven) {
    const std::vector<uint32_t> rgb = Draw(false);
    for (int y = 0; y < kH; y += 7) {
        const uint32_t expected = y >= kTop && y < kBottom ? 0xFFFFFFu : 0u;
        EXPECT_EQ(At(rgb, 0, y), expected) << y;
        EXPECT_EQ(At(rgb, kW - 1, y), expected) << y;
    }
}

TEST_F(ScanLines, OnEverySecondLineOfThePictureIsDarker) {
    const std::vector<uint32_t> rgb = Draw(true);
    for (int y = 0; y < kH; ++y) {
        const uint32_t px = At(rgb, 321, y);
        for (int x = 0; x < kW; x += 80) ASSERT_EQ(At(rgb, x, y), px) << x << "," << y;  // whole lines alike
        if (y < kTop || y >= kBottom) {
            EXPECT_EQ(px, 0u) << y;  // the bars stay black
        } else if ((y - kTop) % 2 == 0) {
            EXPECT_EQ(px, 0xFFFFFFu) << y;
        } else {
            // Darker, still grey: the line is there, only dimmer.
            const uint32_t r = px >> 16, g = (px >> 8) & 0xFF, b = px & 0xFF;
            EXPECT_TRUE(r == g && g == b && r > 0x60 && r < 0xC0) << std::hex << px << " at " << std::dec << y;
        }
    }
}

}  // namespace
}  // namespace host
