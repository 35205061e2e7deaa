#include "tools/kalconv/fit.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "graphics/color.h"

namespace kalconv {

namespace {

using kalido::DSquared;
using kalido::IRGB;
using kalido::rgbtab;

// The CGA colour sets as the program shows them, always intensified:
// set 0 green, red, yellow; set 1 cyan, magenta, white.
constexpr int16_t kCgaSets[2][3] = {{10, 12, 14}, {11, 13, 15}};

// One colour of the picture: a palette index, or an RGB value.
struct Colour {
    Rgba rgba;
    uint64_t shown = 0;  // opaque pixels of this colour
    int first_pixel = 0; // the first of them, row by row
    int value = -1;
};

int16_t Match(const Rgba& c) { return IRGB(c.r, c.g, c.b); }

uint32_t Distance(const Rgba& c, int16_t irgb) { return DSquared(c.r, c.g, c.b, rgbtab[irgb]); }

// The pixel value, of those the mode shows as shown[v], nearest to c; on a
// tie `preferred` (-1: none) if it is among the nearest, else the lowest.
int Nearest(const Rgba& c, const std::vector<int16_t>& shown, int preferred) {
    int best = -1;
    uint32_t best_d = 0;
    for (int v = 0; v < int(shown.size()); ++v) {
        if (shown[size_t(v)] < 0) continue;
        const uint32_t d = Distance(c, shown[size_t(v)]);
        if (best < 0 || d < best_d || (d == best_d && preferred == v && best != v)) {
            best = v;
            best_d = d;
        }
    }
    return std::max(best, 0);
}

// The CGA background and colour set nearest the picture's shown colours,
// each counted as often as it is shown. Between equals, the one whose
// colours are nearest those of a palette image's first four entries, so
// that colours the picture has but does not use come back too; then set 1
// before set 0 and the lower background, which is how the program starts.
std::vector<int16_t> ChooseCga(const Image& image, const std::map<uint32_t, Colour>& colours, int16_t map[4]) {
    std::pair<uint64_t, uint64_t> best{};
    bool any = false;
    for (const int set : {1, 0}) {
        for (int16_t bg = 0; bg < 16; ++bg) {
            const int16_t shown[4] = {bg, kCgaSets[set][0], kCgaSets[set][1], kCgaSets[set][2]};
            std::pair<uint64_t, uint64_t> cost{};
            for (const auto& [key, c] : colours) {
                if (!c.shown) continue;
                uint32_t d = Distance(c.rgba, shown[0]);
                for (int v = 1; v < 4; ++v) d = std::min(d, Distance(c.rgba, shown[v]));
                cost.first += c.shown * d;
            }
            if (image.indexed)
                for (size_t v = 0; v < image.palette.size() && v < 4; ++v)
                    cost.second += Distance(image.palette[v], shown[v]);
            if (!any || cost < best) {
                any = true;
                best = cost;
                std::copy(shown, shown + 4, map);
            }
        }
    }
    return std::vector<int16_t>(map, map + 4);
}

// The Tandy registers: a palette image whose shown indices are all below
// 16 keeps them, each register the match of its entry; otherwise every
// colour takes the value of its own IRGB match where no other colour has
// taken it first (so the registers stay as the program starts them), and
// the lowest value left when it has been.
std::vector<int16_t> ChooseTandy(const Image& image, std::map<uint32_t, Colour>& colours, uint8_t registers[16]) {
    for (int v = 0; v < 16; ++v) registers[v] = uint8_t(v);
    const bool keep = image.indexed && std::all_of(colours.begin(), colours.end(), [](const auto& kc) {
                          return !kc.second.shown || kc.first < 16;  // the key: an index
                      });
    if (keep) {
        for (size_t i = 0; i < image.palette.size() && i < 16; ++i) registers[i] = uint8_t(Match(image.palette[i]));
        for (auto& [key, c] : colours)
            if (c.shown) c.value = int(key);
    } else {
        std::vector<Colour*> order;
        for (auto& [key, c] : colours)
            if (c.shown) order.push_back(&c);
        std::stable_sort(order.begin(), order.end(), [](const Colour* a, const Colour* b) {
            const int16_t ma = Match(a->rgba), mb = Match(b->rgba);
            return ma != mb ? ma < mb : a->first_pixel < b->first_pixel;
        });
        std::array<bool, 16> taken{};
        for (Colour* c : order) {
            const int16_t m = Match(c->rgba);
            if (!taken[size_t(m)]) c->value = m, taken[size_t(m)] = true;
        }
        for (Colour* c : order) {
            if (c->value >= 0) continue;
            const int v = int(std::find(taken.begin(), taken.end(), false) - taken.begin());
            c->value = v;
            taken[size_t(v)] = true;
            registers[v] = uint8_t(Match(c->rgba));
        }
    }
    return std::vector<int16_t>(registers, registers + 16);
}

}  // namespace

bool Fit(const Image& image, const Mode& mode, Fitted& fitted) {
    fitted = Fitted{};
    const size_t n = size_t(image.width) * size_t(image.height);
    // A palette image's colours are its indices, so that two entries of the
    // same colour stay two pixel values.
    const auto key_of = [&](size_t i) {
        if (image.indexed) return uint32_t(image.index[i]);
        const Rgba& c = image.pixels[i];
        return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    };
    std::map<uint32_t, Colour> colours;
    bool all_shown = true;
    for (size_t i = 0; i < n; ++i) {
        Colour& c = colours[key_of(i)];
        const Rgba rgba = image.Colour(i);
        if (rgba.a < kOpaqueFrom) {
            all_shown = false;
            if (!c.shown) c.rgba = rgba;
            continue;
        }
        if (!c.shown++) {
            c.rgba = rgba;
            c.first_pixel = int(i);
            ++fitted.colours;
        }
    }
    if (fitted.colours > mode.colours) return false;

    std::vector<int16_t> shown;
    switch (mode.code) {
    case 9: shown = ChooseTandy(image, colours, fitted.registers); break;
    case 0: shown = ChooseCga(image, colours, fitted.cgaMap); break;
    case 3:
    case 6: shown = {0, 15}; break;
    default:
        for (int16_t v = 0; v < 16; ++v) shown.push_back(v);
        break;
    }
    // Our own PNGs keep the value under a transparent pixel at index
    // (colours + value), an entry of the same colour as the value's own.
    for (auto& [key, c] : colours) {
        if (c.value >= 0) continue;
        c.value = Nearest(c.rgba, shown, image.indexed ? int(key) % mode.colours : -1);
    }
    fitted.values.resize(n);
    for (size_t i = 0; i < n; ++i) fitted.values[i] = uint8_t(colours[key_of(i)].value);
    if (!all_shown) {
        fitted.opaque.resize(n);
        for (size_t i = 0; i < n; ++i) fitted.opaque[i] = image.Colour(i).a >= kOpaqueFrom;
    }
    return true;
}

}  // namespace kalconv
