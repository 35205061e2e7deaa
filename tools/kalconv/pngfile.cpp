/*
 * Decodes a PNG held in memory into an indexed or RGBA image, and writes indexed images to an open
 * file. ReadPng owns the libpng structures and the row buffers, while Decode makes the calls that
 * may fail part way. ReadBytes and OnError both work on one Source, which carries the read
 * position and the error text between libpng and ReadPng. WritePng uses libpng's simplified
 * interface and needs none of this.
 */
#include "tools/kalconv/pngfile.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace kalconv {

namespace {

// An interlaced picture is only whole after its last pass, so cropping one
// needs all of it at once; past this many pixels that is refused.
constexpr uint64_t kMaxInterlacedPixels = uint64_t(16) << 20;

struct Source {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    char message[200] = {};
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    // Comparing with what is left cannot wrap, since at never passes size; at + n could. With size
    // 10 and at 8, a request for 4 bytes fails as 4 > 2.
    if (n > src->size - src->at) png_error(png, "the file ends too soon");
    std::memcpy(out, src->data + src->at, n);
    src->at += n;
}

// libpng requires an error handler not to return. The text is copied first, cut to 199 characters
// if longer, and an error while decoding then lands at the setjmp in Decode.
void OnError(png_structp png, png_const_charp message) {
    auto* src = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(src->message, sizeof src->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Where the decoded rows go: the caller owns every buffer, so a jump out of
// libpng leaves nothing behind to clean up.
struct Rows {
    Image* out = nullptr;
    std::vector<uint8_t>* row = nullptr;       // one decoded row
    std::vector<png_bytep>* whole = nullptr;   // row pointers of an interlaced picture
    std::vector<uint8_t>* store = nullptr;     // an interlaced picture, whole
};

// Everything that may jump, with nothing of its own to destroy.
PngResult Decode(png_structp png, png_infop info, int max_w, int max_h, bool crop, const Rows& rows) {
    if (setjmp(png_jmpbuf(png))) return PngResult::Damaged;
    png_read_info(png, info);
    Image& out = *rows.out;
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Filled in ahead of the size check because a TooBig result still has to report the whole
    // picture's size.
    out.width = int(std::min<uint32_t>(w, 0x7FFFFFFF));
    out.height = int(std::min<uint32_t>(h, 0x7FFFFFFF));
    const bool bigger = w > uint32_t(max_w) || h > uint32_t(max_h);
    if (bigger && !crop) return PngResult::TooBig;
    const int type = png_get_color_type(png, info);
    out.indexed = type == PNG_COLOR_TYPE_PALETTE;
    if (out.indexed) {
        png_colorp colours = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &colours, &n);
        png_bytep alpha = nullptr;
        // Stays 0 when there is no tRNS chunk. The chunk may also be shorter than the palette:
        // with 4 colours and 1 alpha, entries 1 to 3 become 255.
        int n_alpha = 0;
        png_get_tRNS(png, info, &alpha, &n_alpha, nullptr);
        out.palette.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            out.palette[size_t(i)] = Rgba{colours[i].red, colours[i].green, colours[i].blue,
                                          uint8_t(i < n_alpha ? alpha[i] : 255)};
        // Spreads indices of 1, 2 or 4 bits to a byte each, which the one byte a pixel below
        // relies on.
        png_set_packing(png);
    } else {
        png_set_expand(png);  // grey of 1, 2 or 4 bits to 8, a transparent colour key to alpha
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        // Adds opaque alpha only to pictures that have none, so that each pixel takes four bytes.
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t bytes = out.indexed ? 1 : 4;
    // The row buffers and keep_row count on exactly this width in bytes, so another layout stops
    // here before a row is written.
    if (png_get_rowbytes(png, info) != size_t(w) * bytes) png_error(png, "unexpected pixel layout");
    // Without crop the picture already fits and nothing changes; a 700x100 picture cropped to
    // 640x200 keeps 640x100.
    const int keep_w = int(std::min<uint32_t>(w, uint32_t(max_w)));
    const int keep_h = int(std::min<uint32_t>(h, uint32_t(max_h)));
    out.width = keep_w;
    out.height = keep_h;
    const size_t kept = size_t(keep_w) * size_t(keep_h);
    if (out.indexed) {
        out.index.assign(kept, 0);
    } else {
        out.pixels.assign(kept, Rgba{});
    }
    const auto keep_row = [&](int y, const uint8_t* src) {
        if (out.indexed) {
            std::memcpy(out.index.data() + size_t(y) * size_t(keep_w), src, size_t(keep_w));
        } else {
            Rgba* dst = out.pixels.data() + size_t(y) * size_t(keep_w);
            for (int x = 0; x < keep_w; ++x, src += 4) dst[x] = Rgba{src[0], src[1], src[2], src[3]};
        }
    };
    if (passes == 1) {
        // Row by row: of a picture that is cropped only the rows kept are decoded.
        rows.row->resize(size_t(w) * bytes);
        for (int y = 0; y < keep_h; ++y) {
            png_read_row(png, rows.row->data(), nullptr);
            keep_row(y, rows.row->data());
        }
        return PngResult::Ok;
    }
    // Counted over the full picture in 64 bits: 4096x4096 is exactly the limit and passes,
    // 4096x4097 does not. At four bytes a pixel the store stays within 64 MiB.
    if (uint64_t(w) * h > kMaxInterlacedPixels) png_error(png, "an interlaced picture too big to crop");
    rows.store->resize(size_t(w) * h * bytes);
    rows.whole->resize(h);
    // The pointers go into store, so it must not be resized after this.
    for (uint32_t y = 0; y < h; ++y) (*rows.whole)[y] = rows.store->data() + size_t(y) * w * bytes;
    png_read_image(png, rows.whole->data());
    for (int y = 0; y < keep_h; ++y) keep_row(y, (*rows.whole)[size_t(y)]);
    return PngResult::Ok;
}

}  // namespace

bool IsPng(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

PngResult ReadPng(const uint8_t* data, size_t size, int max_width, int max_height, bool crop, Image& out,
                  std::string& error) {
    out = Image{};
    Source src;
    src.data = data;
    src.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "out of memory";
        return PngResult::Damaged;
    }
    png_set_read_fn(png, &src, ReadBytes);
    std::vector<uint8_t> row, store;
    std::vector<png_bytep> whole;
    const PngResult r = Decode(png, info, max_width, max_height, crop, Rows{&out, &row, &whole, &store});
    png_destroy_read_struct(&png, &info, nullptr);
    if (r == PngResult::Damaged) error = src.message[0] ? src.message : "not readable";
    return r;
}

bool WritePng(std::FILE* file, const Image& image, std::string& error) {
    if (!image.indexed || image.palette.empty() || image.palette.size() > 256 ||
        image.index.size() != size_t(image.width) * size_t(image.height)) {
        error = "nothing to write";
        return false;
    }
    std::vector<uint8_t> colormap;
    for (const Rgba& c : image.palette) colormap.insert(colormap.end(), {c.r, c.g, c.b, c.a});
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA_COLORMAP;
    png.colormap_entries = png_uint_32(image.palette.size());
    // The stride equals the width, as index rows have no padding. Closing the file is left to the
    // caller.
    const bool ok = png_image_write_to_stdio(&png, file, 0, image.index.data(), image.width, colormap.data()) != 0;
    if (!ok) error = png.message;
    png_image_free(&png);
    return ok;
}

}  // namespace kalconv
