/*
 * Writes a frame as a colour-mapped PNG through libpng's simplified interface, giving the reason
 * for a failure as text.
 */
#include "host/headless/png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

bool WritePng(const std::string& path, const platform::Frame& frame, std::string& error) {
    // The colour table has room for 16 entries, and a frame with a colour count of 0 still gets
    // one.
    const int entries = std::max(1, std::min(frame.colours, 16));
    unsigned char colormap[16 * 3];
    for (int i = 0; i < entries; ++i) {
        // Red is in the top byte of the 24 bits: 0xAA5500 is stored as 0xAA, 0x55, 0x00.
        colormap[3 * i] = uint8_t(frame.palette[i] >> 16);
        colormap[3 * i + 1] = uint8_t(frame.palette[i] >> 8);
        colormap[3 * i + 2] = uint8_t(frame.palette[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(frame.width);
    image.height = png_uint_32(frame.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = png_uint_32(entries);
    // A missing folder or a read-only one shows up here, with errno's reason.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = png_image_write_to_stdio(&image, f, 0, frame.index.data(), frame.width, colormap) != 0;
    if (!ok) error = image.message;
    png_image_free(&image);
    // Buffered data may reach the disk only at fclose, so its failure counts too, but it does not
    // replace libpng's own message.
    if (std::fclose(f) != 0 && ok) {
        error = std::strerror(errno);
        return false;
    }
    return ok;
}

}  // namespace host
