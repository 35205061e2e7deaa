/*
 * Turns a frame of palette indices into the bytes of a complete PNG file, held in memory.
 * StoredPng gathers header, palette and rows as plain byte vectors, and Chunk appends each with
 * its length and checksum. The rows first pass through Stored, which wraps them as a zlib stream
 * without making them smaller. Put32 writes the high byte first, as PNG and the zlib checksum want
 * it.
 */
#include "host/stored_png.h"

#include <algorithm>

namespace host {

namespace {

uint32_t Crc32(const uint8_t* p, size_t n) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// `start` is taken after the length is written, because the checksum covers type and data but not
// the length. `type` must have four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks holding `raw`.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    constexpr size_t kBlock = 65535;  // the most a stored block holds
    size_t at = 0;
    // The body runs once even for empty `raw`, as the stream needs a block marked last. 70000
    // bytes give a block of 65535 and a last one of 4465.
    do {
        const size_t n = std::min(kBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        // Deflate wants the length low byte first, followed by its complement.
        z.insert(z.end(), {uint8_t(last ? 1 : 0), uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes; reducing at each step keeps both sums below 65521, so
    // `b` fits the upper half.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, b << 16 | a);
    return z;
}

}  // namespace

std::vector<uint8_t> StoredPng(const platform::Frame& frame) {
    // At least one entry, so that `entries - 1` below is a valid index.
    const int entries = std::max(1, std::min(frame.colours, 16));
    std::vector<uint8_t> header;
    Put32(header, uint32_t(frame.width));
    Put32(header, uint32_t(frame.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices, no interlace
    std::vector<uint8_t> palette;
    for (int i = 0; i < entries; ++i) {
        const uint32_t c = frame.palette[size_t(i)];
        palette.insert(palette.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    std::vector<uint8_t> raw;
    raw.reserve(size_t(frame.width + 1) * size_t(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);  // no filter
        const uint8_t* row = frame.index.data() + size_t(y) * size_t(frame.width);
        // A value beyond the palette would make the file unreadable.
        for (int x = 0; x < frame.width; ++x) raw.push_back(uint8_t(std::min<int>(row[x], entries - 1)));
    }

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG fixes this order: header first, palette before the pixels that use it, an empty IEND
    // last.
    Chunk(png, "IHDR", header);
    Chunk(png, "PLTE", palette);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace host
