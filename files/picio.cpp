#include "files/picio.h"

#include <cstdio>

#include "files/iff.h"
#include "files/ilbmio.h"
#include "files/ilbmr.h"
#include "files/ilbmw.h"
#include "graphics/rop.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "shell/dosfuns.h"
#include "shell/msg.h"
#include "ui/text.h"
#include "ui/tmpmen.h"

namespace kalido {

namespace {

constexpr int16_t kFileNotFound = 2, kAccessDenied = 5;
constexpr size_t kPathMax = 160;

const char* Msg(int32_t code) { return code <= 0 && code > -kIffCodes ? ILBMsg[-code] : ""; }

void ShowFailure(int32_t code) { InfoMessage(Msg(code), ""); }

// A name in the directory of `name` that no file has yet, for a file that
// lives only while a save is under way.
bool SpareName(const char* name, char* out) {
    size_t dir = 0;
    for (size_t i = 0; name[i]; ++i)
        if (name[i] == ':' || name[i] == '\\' || name[i] == '/') dir = i + 1;
    for (int d = 0; d < 10; ++d) {
        if (std::snprintf(out, kPathMax, "%.*sKDSAVE%d.$$$", int(dir), name, d) >= int(kPathMax))
            return false;
        // Anything but an open file is not in the way (creating it tells why).
        const int16_t h = OPENDOS(out, 0);
        if (h < 0) return true;
        CLOSEDOS(h);
    }
    return false;
}

// Gives the finished file `temp` the name `name`; an old file of that name
// is moved aside until the new one has its place. 0, or the DOS error.
int16_t PutInPlace(const char* temp, const char* name, bool exists) {
    if (!exists) {
        const int16_t r = RENAMEDOS(temp, name);
        return r < 0 ? int16_t(-r) : 0;
    }
    char backup[kPathMax];
    if (!SpareName(name, backup)) return kAccessDenied;
    if (const int16_t r = RENAMEDOS(name, backup); r < 0) return int16_t(-r);
    if (const int16_t r = RENAMEDOS(temp, name); r < 0) {
        RENAMEDOS(backup, name);
        return int16_t(-r);
    }
    DELDOS(backup);
    return 0;
}

// Writes a file under a spare name and gives it `name` only once all of it
// is on the disk and closed, so a save that fails half-way (a full disk)
// leaves the file that had the name before. write(file) shows its own
// failure and gives 1/0.
template <typename Write>
int16_t SafeSave(const char* name, Write write) {
    // A file that could not be written over is refused as creating it would be.
    const int16_t old = OPENDOS(name, 1);
    const bool exists = old >= 0;
    if (exists) {
        CLOSEDOS(old);
    } else if (old != -kFileNotFound) {
        DispDosErr(int16_t(-old));
        return 0;
    }
    char temp[kPathMax];
    if (!SpareName(name, temp)) {
        DispDosErr(kAccessDenied);
        return 0;
    }
    const int16_t file = CREATDOS(temp);
    if (file < 0) {
        DispDosErr(int16_t(-file));
        return 0;
    }
    const int16_t written = write(file);
    const int16_t closed = CLOSEDOS(file);
    if (written) {
        const int16_t err = closed < 0 ? int16_t(-closed) : PutInPlace(temp, name, exists);
        if (err == 0) return 1;
        DispDosErr(err);
    }
    DELDOS(temp);
    return 0;
}

}  // namespace

int16_t getbm(const char* name, Bitmap* bm) {
    const int16_t file = OPENDOS(name, 0);
    if (file < 0) {
        DispDosErr(int16_t(-file));
        return 0;
    }
    const int16_t res = getbmfi(file, bm);
    CLOSEDOS(file);
    return res;
}

int16_t getbmfi(int16_t file, Bitmap* bm) {
    // The picture is read aside and copied in only when all of it was read,
    // so a damaged file cannot leave half a picture behind. The copy has
    // bm's shape and counts as a picture bitmap, so the file's colours come
    // with it.
    Bitmap scratch;
    if (!AllocBM(&scratch, bm->wpl, bm->h)) {
        ShowFailure(ieNoMemory);
        return 0;
    }
    scratch.x = bm->x;
    scratch.y = bm->y;
    scratch.w = bm->w;
    scratch.xpcol = bm->xpcol;
    scratch.ytab = kFixedRows;
    const int32_t r = ReadPicture(file, &scratch, nullptr);
    if (r == ieDone) WordBlt(&scratch, 0, 0, bm, 0, 0, bm->wpl, bm->h, nullptr);
    FreeBitmap(&scratch);
    if (r == ieDone) return 1;
    ShowFailure(r);
    return 0;
}

int16_t wrpcbm(int16_t file, const Bitmap* bm) {
    const int32_t r = WritePicture(bm, platform::FarAddr{}, file);
    if (r == ieOk) return 1;
    ShowFailure(r);
    return 0;
}

int16_t savebm(const char* name, Bitmap* bm) {
    return SafeSave(name, [&](int16_t file) {
        ZAlignBM(bm);
        return wrpcbm(file, bm);
    });
}

int16_t GetBMOB(const char* name, BMOB* brush) {
    if (!brush->image) return 0;
    const int16_t file = OPENDOS(name, 0);
    if (file < 0) {
        DispDosErr(int16_t(-file));
        DispErr(OpenFail);
        return 0;
    }
    // Read beside the old brush, which stays if the file is no good; only
    // when memory is too short for both does the old one go first.
    Bitmap image;
    uint16_t plane = 0;
    int32_t r = ReadPicture(file, &image, &plane);
    if (r == ieNoMemory && brush->image->seg) {
        FreeBMOB(brush);
        r = ReadPicture(file, &image, &plane);
    }
    CLOSEDOS(file);
    if (r != ieDone) {
        FreeBitmap(&image);
        FreePlane(plane);
        ShowFailure(r);
        return 0;
    }
    FreeBMOB(brush);
    *brush->image = image;
    if (brush->mask && plane) {
        MakeBM(brush->mask, plane, 0, image.wpl, image.x, image.y, image.w, image.h, kPlainRows);
    } else {
        FreePlane(plane);
    }
    SelPen(0);
    MakeBMOB(brush, 3, image.xpcol, brush->image, brush->mask, 0);
    return 1;
}

int16_t SaveBMOB(const char* name, BMOB* brush) {
    if (!brush->image) return 0;
    return SafeSave(name, [&](int16_t file) {
        AlignBMOB(brush);
        platform::FarAddr mask;
        if (brush->mask && brush->mask->seg) mask = platform::FarAddr{brush->mask->seg, brush->mask->off};
        const int32_t r = WritePicture(brush->image, mask, file);
        if (r == ieOk) return int16_t(1);
        ShowFailure(r);
        return int16_t(0);
    });
}

}  // namespace kalido
