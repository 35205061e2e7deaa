/*
 * Turns ILBM files into the converter's images and fitted pictures into ILBM files by calling the
 * program's own reader and writer. The mode and its colours live in the program's global state, so
 * EnterMode has to succeed before ReadPicture or WritePicture. Reading walks a file twice, first
 * for the pixels and mask, then for its header and colour map. Writing paints values and mask into
 * bitmaps, sets the mode's colours and then saves.
 */
#include "tools/kalconv/workbench.h"

#include <algorithm>

#include "files/iff.h"
#include "files/iffr.h"
#include "files/ilbmio.h"
#include "files/ilbmr.h"
#include "files/ilbmw.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/color.h"
#include "palette/palette.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"

namespace kalconv {

namespace {

using namespace kalido;

// What a picture file says of itself before its BODY: the header and the
// colour map, found by the same walk through the file the picture reader
// makes, so that they are the picture's own.
struct Preamble : IffHandlers {
    bool haveHeader = false;
    BitMapHeader header;
    int colours = 0;
    uint8_t rgb[16][3] = {};
};

// Chunks of other kinds leave r as their id and the loop asks for the next header. Reaching BODY
// gives ieDone, the result ReadPreamble takes for success; a form that ends before its BODY gives
// ieBadForm.
int32_t TakePreamble(IffContext* parent) {
    if (parent->formType != idILBM) return ieOk;
    auto* p = static_cast<Preamble*>(parent->handlers);
    IffContext form;
    int32_t r = OpenRGroup(parent, &form);
    while (r >= 0) {
        r = GetFChunkHdr(&form);
        if (r == idBMHD) {
            uint8_t b[kBMHDSize];
            r = IFFReadBytes(&form, b, kBMHDSize);
            if (r == ieOk) {
                BMHdrFromBytes(b, &p->header);
                p->haveHeader = true;
            }
        } else if (r == idCMAP) {
            // Three bytes a colour, capped at the 16 rows of rgb: a 96-byte map holds 32 colours,
            // of which 16 are read.
            const int n = int(std::clamp<int32_t>(form.chunkSize / 3, 0, 16));
            r = n > 0 ? IFFReadBytes(&form, p->rgb, n * 3) : ieOk;
            if (r == ieOk) p->colours = n;
        } else if (r == idBODY) {
            r = ieDone;
        } else if (r == ieEndOfGroup) {
            r = ieBadForm;
        }
    }
    return r;
}

bool ReadPreamble(const char* name, Preamble& p) {
    p.onList = SkipGroup;
    p.onProp = SkipGroup;
    p.onForm = TakePreamble;
    p.onCat = ReadICat;
    const int16_t file = OPENDOS(name, 0);
    if (file < 0) return false;
    const int32_t r = ReadIFF(file, &p);
    CLOSEDOS(file);
    // ieDone only says a BODY was reached; the header may still have been missing.
    return r == ieDone && p.haveHeader;
}

// Codes are zero or negative and index the table negated, so -3 picks ILBMsg[3]. A code outside
// the table or an empty text gives otherwise.
std::string Message(int32_t code, const char* otherwise) {
    const char* text = code <= 0 && code > -kIffCodes ? ILBMsg[-code] : "";
    return *text ? text : otherwise;
}

// The colours a picture of the mode shows without a colour map of its own:
// what the program saves with a picture of the mode, the 16 IRGB colours
// where it saves none.
void ModeColours(int16_t code, Rgba out[16]) {
    const RgbEntry* table = irgbtab;
    if (code == 0 || code == 3 || code == 6) {
        if (code == 0) SaveCGAMap();
        if (code == 3) SaveHRBWMap();
        if (code == 6) SaveHercMap();
        table = IRGBPalette;
    }
    for (int i = 0; i < 16; ++i) out[i] = Rgba{table[i][0], table[i][1], table[i][2], 255};
}

// Paints row after row of `values` into bm in runs of one colour, through
// the program's own span writer: `colour_of` maps a value to the colour
// painted, -1 to leave the run as it is.
template <typename ColourOf>
void PaintRuns(Bitmap* bm, const std::vector<uint8_t>& values, ColourOf colour_of) {
    PushGrDest(bm, bm);
    const int w = bm->w;
    for (int y = 0; y < bm->h; ++y) {
        // values must hold bm->w entries a row without padding. A row of 5 5 5 2 is painted as a
        // span of 3 from x 0 and one of 1 from x 3.
        const uint8_t* row = values.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w;) {
            int end = x + 1;
            while (end < w && row[end] == row[x]) ++end;
            const int colour = colour_of(row[x]);
            if (colour >= 0) {
                // -1 from colour_of already means skip, so 0xFF stands for painting with colour
                // -1, which the mask uses.
                SetColor(int16_t(colour == 0xFF ? -1 : colour));
                DefHLine(int16_t(x), int16_t(y), int16_t(end - x));
            }
            x = end;
        }
    }
    PopGrDest();
}

}  // namespace

Workbench::Workbench(const std::string& drive) {
    platform::Config config;
    config.root_dir = drive;
    machine_ = std::make_unique<platform::Machine>(config, nullptr);
}

// Defined here, where Machine is a complete type, because unique_ptr needs that to delete it.
Workbench::~Workbench() = default;

int Workbench::Planes(const char* name) {
    Preamble p;
    return ReadPreamble(name, p) ? p.header.nPlanes : -1;
}

bool Workbench::EnterMode(const Mode& mode, std::string& error) {
    if (mode_) return mode_->code == mode.code;
    datseg = dataseg();
    haveTec = mode.code == 4 || mode.code == 5;
    if (DosMem(mode.code) != 0) {
        error = "not enough memory for the display mode";
        return false;
    }
    ChgGrMode(mode.code);
    // ChgGrMode's outcome is read from curGrMode, and mode_ is set only after this check, so a
    // failed try leaves no mode recorded.
    if (curGrMode != mode.code) {
        error = std::string("the ") + mode.name + " cannot be had";
        return false;
    }
    mode_ = &mode;
    return true;
}

int Workbench::ScreenWidth() const { return NWIDE; }
int Workbench::ScreenHeight() const { return NHIGH; }

bool Workbench::ReadPicture(const char* name, Image& out, std::string& error) {
    const int16_t file = OPENDOS(name, 0);
    if (file < 0) {
        error = "the picture cannot be opened";
        return false;
    }
    // Not a picture bitmap: it takes the file's own size, mask and all.
    Bitmap bm;
    uint16_t plane = 0;
    const int32_t r = kalido::ReadPicture(file, &bm, &plane);
    CLOSEDOS(file);
    Preamble p;
    const bool whole = r == ieDone && ReadPreamble(name, p);
    if (!whole || bm.w <= 0 || bm.h <= 0) {
        error = !whole ? Message(r, "There is no picture in the file.") : "The picture is empty.";
        FreeBitmap(&bm);
        FreePlane(plane);
        return false;
    }
    const int n = nColors;
    Rgba colours[16];
    ModeColours(curGrMode, colours);
    // The file's colours replace the mode's from the front: with 2 in the file and n of 4, entries
    // 2 and 3 stay the mode's.
    for (int i = 0; i < p.colours && i < n; ++i) colours[i] = Rgba{p.rgb[i][0], p.rgb[i][1], p.rgb[i][2], 255};
    out = Image{};
    out.width = bm.w;
    out.height = bm.h;
    out.indexed = true;
    out.palette.assign(colours, colours + n);
    Bitmap mask;
    if (plane) {
        // The mask view shares bm's wpl, so x and y address the same pixel in both.
        MakeBM(&mask, plane, 0, bm.wpl, 0, 0, bm.w, bm.h, kPlainRows);
        for (int i = 0; i < n; ++i) out.palette.push_back(Rgba{colours[i].r, colours[i].g, colours[i].b, 0});
    }
    out.index.resize(size_t(bm.w) * size_t(bm.h));
    for (int16_t y = 0; y < bm.h; ++y) {
        for (int16_t x = 0; x < bm.w; ++x) {
            int v = BMReadPix(&bm, x, y);
            // With 4 colours, a hidden pixel of value 2 becomes 6, the transparent copy of entry
            // 2.
            if (plane && BMReadPix(&mask, x, y) == 0) v += n;
            out.index[size_t(y) * size_t(bm.w) + size_t(x)] = uint8_t(v);
        }
    }
    FreeBitmap(&bm);
    FreePlane(plane);
    return true;
}

bool Workbench::WritePicture(const Fitted& fitted, int width, int height, const char* name, std::string& error) {
    Bitmap bm;
    if (!NewBitmap(&bm, int16_t(width), int16_t(height))) {
        error = ILBMsg[-ieNoMemory];
        return false;
    }
    bm.xpcol = 0;
    SetBitmap(&bm, 0);
    PaintRuns(&bm, fitted.values, [](uint8_t v) { return int(v); });
    uint16_t plane = 0;
    if (!fitted.opaque.empty()) {
        plane = AllocPlane(&bm);
        if (!plane) {
            FreeBitmap(&bm);
            error = ILBMsg[-ieNoMemory];
            return false;
        }
        // PaintRuns skips transparent runs, so their bits have to be 0 beforehand.
        ClearPlane(plane, uint16_t(bm.wpl * bm.h));
        Bitmap mask;
        MakeBM(&mask, plane, 0, bm.wpl, 0, 0, bm.w, bm.h, kPlainRows);
        PaintRuns(&mask, fitted.opaque, [](uint8_t shown) { return shown ? 0xFF : -1; });
    }
    // kalido::WritePicture is handed no colours, so they have to be in place in the program's
    // state before it runs.
    if (curGrMode == 9) {
        for (int16_t i = 0; i < 16; ++i) SetPaletteReg(i, fitted.registers[i]);
    } else if (curGrMode == 0) {
        LoadCGAMap(fitted.cgaMap);
    }
    int32_t r = ieWriteError;
    const int16_t file = CREATDOS(name);
    if (file >= 0) {
        r = kalido::WritePicture(&bm, platform::FarAddr{plane, 0}, file);
        // A failed close turns success into a write error but does not hide an earlier one.
        if (CLOSEDOS(file) < 0 && r == ieOk) r = ieWriteError;
    }
    FreeBitmap(&bm);
    FreePlane(plane);
    if (r == ieOk) return true;
    error = Message(r, "The picture cannot be written.");
    return false;
}

}  // namespace kalconv
