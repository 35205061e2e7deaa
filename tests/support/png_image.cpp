/*
 * Loads an indexed PNG through libpng into a flat array of palette indices plus the palette.
 * ReadPng owns the file and the libpng structures and releases them on success and failure alike,
 * while ReadInto does the decoding and is where libpng's error jumps land.
 */
#include "tests/support/png_image.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace testsupport {

namespace {

// libpng reports errors by longjmp; everything that needs cleaning up is
// owned outside the function that sets the jump.
bool ReadInto(FILE* f, png_structp png, png_infop info, PngImage& out, std::string& error) {
    std::vector<png_bytep> rows;  // declared before the jump point, so a jump destroys nothing
    // An error in any libpng call below comes back here with a non-zero value.
    if (setjmp(png_jmpbuf(png))) {
        error = "not a readable PNG";
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        error = "not an indexed PNG";
        return false;
    }
    png_colorp colours = nullptr;
    int n = 0;
    png_get_PLTE(png, info, &colours, &n);
    out.palette.clear();
    for (int i = 0; i < n; ++i) {
        out.palette.push_back(uint32_t(colours[i].red) << 16 | uint32_t(colours[i].green) << 8 | colours[i].blue);
    }
    // Must be set before png_read_update_info, which applies it; the rows below have room for
    // exactly one byte per pixel.
    png_set_packing(png);  // one byte per pixel whatever the depth
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    // Sized before the row pointers are taken, because they point into this buffer and a later
    // resize would leave them dangling.
    out.index.assign(size_t(out.width) * out.height, 0);
    rows.resize(size_t(out.height));
    for (int y = 0; y < out.height; ++y) rows[y] = out.index.data() + size_t(y) * out.width;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, PngImage& out, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // With null handlers libpng uses its default ones, which print the message and then jump.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info) {
        ok = ReadInto(f, png, info, out, error);
        if (!ok) error = path + ": " + error;
    } else {
        error = "out of memory";
    }
    // Reached on every path once the file is open, also when one of the structures could not be
    // created.
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

}  // namespace testsupport
