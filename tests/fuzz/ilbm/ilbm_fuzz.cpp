/*
 * Puts one input through the picture reader in four display modes, each on a newly booted machine,
 * and aborts with a message as soon as a rule is broken. IlbmFuzzOne stores the bytes on the
 * drive, reads them into the hidden picture, the screen and a new brush, and hands a brush that
 * was read in full to RoundTrip. After each mode the free DOS memory and the top of the near heap
 * must be back where they were after booting. WriteIlbmSeeds uses the same Boot and WriteFile to
 * make the starting files.
 */
#include "tests/fuzz/ilbm/ilbm_fuzz.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "files/iff.h"
#include "files/ilbmr.h"
#include "files/ilbmw.h"
#include "graphics/gr.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "platform/machine.h"
#include "tests/fuzz/ilbm/ilbm_machine.h"

namespace kalido::files_test {

namespace {

// A fault the fuzzer should keep: said, then the run ends.
[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "ilbm fuzz: %s\n", why);
    std::abort();
}

// One display mode of each depth, and the Hercules screen, taller than the rest.
constexpr int16_t kModes[] = {3, 0, 9, 6};

// Drive C: of every run: a folder of its own, removed at exit.
struct TempDrive {
    TempDrive() {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X in place, so the name is built in a string it can write to.
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalido-fuzz-XXXXXX";
        if (!mkdtemp(path.data())) Fail("no temporary folder");
    }
    ~TempDrive() {
        // With an error code, a folder that cannot be removed is passed over instead of throwing
        // out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

const std::string& Drive() {
    // Made on first use and shared by all inputs of the run, so IN.LBM and OUT.LBM are overwritten
    // each time.
    static const TempDrive drive;
    return drive.path;
}

// A fresh machine in display mode `mode`, so that every input meets the
// same machine and a failure can be replayed from the input alone.
std::unique_ptr<platform::Machine> Boot(int16_t mode) {
    platform::Config c;
    c.root_dir = Drive();
    auto m = std::make_unique<platform::Machine>(c, nullptr);
    // StartMode sets up the current machine, so the machine has to be made first.
    if (!StartMode(mode)) Fail("the display mode cannot be had");
    return m;
}

// A file that does not open is a fault, since it was written just before. A failed read is handed
// back, because a damaged input may rightly be refused.
int32_t ReadFile(const char* name, Bitmap* bm, uint16_t* mask) {
    const int16_t h = OPENDOS(name, 0);
    if (h < 0) Fail("the input cannot be opened");
    const int32_t r = ReadPicture(h, bm, mask);
    CLOSEDOS(h);
    return r;
}

int32_t WriteFile(const char* name, const Bitmap* bm, uint16_t mask) {
    const int16_t h = CREATDOS(name);
    if (h < 0) Fail("the brush cannot be written");
    const int32_t r = WritePicture(bm, platform::FarAddr{mask, 0}, h);
    CLOSEDOS(h);
    return r;
}

// Loops over the size of a alone, so the caller has to know that both sizes agree; RoundTrip
// compares them first.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    for (int16_t y = 0; y < a.h; ++y)
        for (int16_t x = 0; x < a.w; ++x)
            if (BMReadPix(&a, x, y) != BMReadPix(&b, x, y)) return false;
    return true;
}

// What the brush reader took from the file, written and read back.
void RoundTrip(const Bitmap& image, uint16_t plane) {
    if (WriteFile("OUT.LBM", &image, plane) != ieOk) return;  // too wide to write: refused, fine
    Bitmap again;
    uint16_t againPlane = 0;
    if (ReadFile("OUT.LBM", &again, &againPlane) != ieDone) Fail("a written brush does not read back");
    if (again.w != image.w || again.h != image.h || again.xpcol != image.xpcol) Fail("a brush comes back another size");
    if (!SamePixels(image, again)) Fail("a brush comes back with other pixels");
    // A mask must be there on both sides or on neither; the segments themselves may differ.
    if ((plane != 0) != (againPlane != 0)) Fail("a brush's mask comes and goes");
    if (plane) {
        Bitmap m1, m2;
        // The planes are wrapped as bitmaps just for the comparison, each with its own brush's
        // words per line. They are not freed through m1 and m2: againPlane is released below and
        // plane by the caller.
        MakeBM(&m1, plane, 0, image.wpl, 0, 0, image.w, image.h, kPlainRows);
        MakeBM(&m2, againPlane, 0, again.wpl, 0, 0, again.w, again.h, kPlainRows);
        if (!SamePixels(m1, m2)) Fail("a brush's mask comes back changed");
    }
    FreeBitmap(&again);
    FreePlane(againPlane);
}

bool WriteHost(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // The file is closed even after a short write, and the result of closing counts too, because
    // buffered bytes may fail to reach the disk until then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

void IlbmFuzzOne(const uint8_t* data, size_t size) {
    if (!WriteHost(Drive() + "/IN.LBM", data, size)) Fail("the input cannot be put on the drive");
    for (const int16_t mode : kModes) {
        const auto machine = Boot(mode);
        // Taken after booting, so that the mode's own memory is part of the baseline and just what
        // the reads leave behind shows.
        const uint16_t dosFree = MEMAVAIL(), nearTop = platform::Machine::Current().NearHeapTop();
        // The result is ignored: a refused file is fine here, and the read just has to return.
        ReadFile("IN.LBM", &hidbm, nullptr);
        ReadFile("IN.LBM", &pcbm, nullptr);  // the banked screen's rows
        Bitmap image;
        uint16_t plane = 0;
        if (ReadFile("IN.LBM", &image, &plane) == ieDone) RoundTrip(image, plane);
        // Released whatever the read returned, so a refused file must not leave memory behind
        // either.
        FreeBitmap(&image);
        FreePlane(plane);
        if (MEMAVAIL() != dosFree || platform::Machine::Current().NearHeapTop() != nearTop)
            Fail("memory was not given back");
    }
}

bool WriteIlbmSeeds(const std::string& dir) {
    // The brush widths are not multiples of 8, so their rows end in the middle of a byte. The
    // pictures fill the whole screen of their mode.
    const struct {
        const char* name;
        int16_t mode, w, h;
        bool masked, picture;
    } seeds[] = {
        {"CGA2BR.LBM", 3, 21, 5, false, false},    {"CGA4BR.LBM", 0, 13, 6, false, false},
        {"TANDYBR.LBM", 9, 9, 4, false, false},    {"CGA2MASK.LBM", 3, 17, 3, true, false},
        {"CGA4MASK.LBM", 0, 11, 4, true, false},   {"TANDYMSK.LBM", 9, 7, 5, true, false},
        {"HERCPIC.LBM", 6, 720, 348, false, true}, {"TANDYPIC.LBM", 9, 320, 200, false, true},
    };
    for (const auto& s : seeds) {
        const auto machine = Boot(s.mode);
        for (int16_t i = 0; i < 16; ++i) SetPaletteReg(i, int16_t(15 - i));
        Bitmap brush, mask;
        Bitmap* bm = &hidbm;
        if (!s.picture) {
            if (!NewBitmap(&brush, s.w, s.h)) return false;
            bm = &brush;
        }
        // Blocks rather than noise: runs and literals both, and small files.
        PushGrDest(bm, bm);
        for (int16_t y = 0; y < s.h; ++y)
            for (int16_t x = 0; x < s.w; ++x) {
                // Splits the image into eight parts each way. At 320 x 200, x = 100 is in part 2
                // and y = 30 in part 1, and 2 ^ 1 gives colour 3, reduced to the colours of the
                // mode.
                SetColor(int16_t(((x * 8 / s.w) ^ (y * 8 / s.h)) % nColors));
                DefWritePix(x, y);
            }
        PopGrDest();
        bm->xpcol = uint8_t(nColors - 1);
        uint16_t plane = 0;
        if (s.masked) {
            SetXPCol(0);
            XlatBM(bm, &mask, xpmask);
            // Just the segment is passed on; mask keeps the memory and is freed once the file is
            // written.
            plane = mask.seg;
        }
        const int32_t r = WriteFile(s.name, bm, plane);
        FreeBitmap(&brush);
        FreeBitmap(&mask);
        std::error_code ec;
        std::filesystem::copy_file(Drive() + "/" + s.name, dir + "/" + s.name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (r != ieOk || ec) return false;
    }
    return true;
}

}  // namespace kalido::files_test
