// kalconv: pictures between kalido's ILBM files and PNG, both ways, through
// kalido's own picture reader and writer on the emulated PC.
//
//   kalconv [--mode t|c|b|h|x|w] [--crop] IN OUT
//
// What IN holds decides the direction: a PNG becomes a picture file of the
// display mode (the Tandy mode unless --mode says otherwise), anything else
// is read as a picture file and becomes an indexed PNG. OUT is written only
// once the whole conversion has worked; until then an older OUT stays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/kalconv/fit.h"
#include "tools/kalconv/image.h"
#include "tools/kalconv/modes.h"
#include "tools/kalconv/pngfile.h"
#include "tools/kalconv/workbench.h"

namespace kalconv {
namespace {

// The exit statuses besides 0: kFailed when a file could not be converted, kUsage when the command
// line itself was wrong.
constexpr int kFailed = 1, kUsage = 2;

// Nothing a picture of the program's can need; a file this long is refused
// rather than copied.
constexpr size_t kMaxInput = size_t(256) << 20;

const char kHelp[] =
    "usage: kalconv [--mode t|c|b|h|x|w] [--crop] IN OUT\n"
    "  A PNG becomes a picture file of kalido's display mode (default t):\n"
    "    t Tandy 320x200 16 colours    c CGA 320x200 4 colours    b CGA 640x200 2 colours\n"
    "    h Hercules 720x348            x colour board 320x200     w colour board 640x200\n"
    "  --crop keeps the top left of a PNG bigger than the mode's screen.\n"
    "  A picture or brush file becomes an indexed PNG with its colours (read in\n"
    "  the mode given, or the one its bit planes need); a mask becomes transparency.\n";

// Files to remove if the run is stopped half-way: the private drive's and
// the output's temporary. Fixed buffers, so that the signal handler only
// reads memory and calls unlink and rmdir.
char cleanup_paths[4][4096];

// An empty first byte marks a free slot; it is the one thing OnSignal tests before it uses a slot.
void Forget(int slot) { cleanup_paths[slot][0] = 0; }
// The path must leave room for its terminating zero, so 4095 characters is the longest that fits;
// a longer one is not recorded and a signal would leave that file behind.
void Remember(int slot, const std::string& path) {
    if (path.size() >= sizeof cleanup_paths[slot]) return;
    std::memcpy(cleanup_paths[slot], path.c_str(), path.size() + 1);
}

// The files go first because rmdir removes only an empty folder. Restoring the default action and
// raising the signal again lets the process end by that signal, so whoever started it sees the
// real cause.
void OnSignal(int sig) {
    for (int i = 0; i < 3; ++i)
        if (cleanup_paths[i][0]) unlink(cleanup_paths[i]);
    if (cleanup_paths[3][0]) rmdir(cleanup_paths[3]);
    signal(sig, SIG_DFL);
    raise(sig);
}

// The order matters: OnSignal unlinks slots 0 to 2 as files and removes slot 3 as a folder, so
// kDrive has to stay last.
enum Slot { kDriveIn, kDriveOut, kOutTemp, kDrive };

// Drive C: of the emulated PC: a fresh folder, gone when the run ends.
class Drive {
public:
    bool Make(std::string& error) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as an unset one. mkdtemp replaces the six X in place, so path_
        // holds the real name afterwards.
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalconv-XXXXXX";
        if (!mkdtemp(path_.data())) {
            error = "cannot make a temporary folder: " + std::string(std::strerror(errno));
            // An empty path tells the destructor that there is no folder to remove.
            path_.clear();
            return false;
        }
        Remember(kDrive, path_);
        // The two files are recorded before they exist; unlinking a name that is not there does no
        // harm.
        Remember(kDriveIn, File("IN.LBM"));
        Remember(kDriveOut, File("OUT.LBM"));
        return true;
    }
    ~Drive() {
        if (path_.empty()) return;
        // With an error code remove_all reports failure without a filesystem exception, which must
        // not leave a destructor. The slots are cleared only afterwards, so a signal during the
        // removal still finds the names.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        Forget(kDriveIn);
        Forget(kDriveOut);
        Forget(kDrive);
    }
    std::string File(const char* name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Reads to the end of the data instead of trusting a size given beforehand, so a pipe works as
// input too. On failure the bytes may hold a part of the file.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // A folder can be opened for reading, so it has to be refused separately.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        error = std::strerror(EISDIR);
        return false;
    }
    bytes.clear();
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            // Checked before the chunk is added: exactly kMaxInput bytes are still accepted, one
            // more is not.
            if (bytes.size() + size_t(n) > kMaxInput) {
                close(fd);
                error = "too big to be a picture";
                return false;
            }
            bytes.insert(bytes.end(), buf, buf + n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // The reason is taken before close, which may change errno.
            error = std::strerror(errno);
            close(fd);
            return false;
        }
    }
    close(fd);
    return true;
}

// write may take less than it is given: of 100000 bytes it might take 65536, and the next round
// offers the other 34464. An interrupted call is simply repeated.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The output takes its name only when all of it is on the disk: it is
// written beside its place under a temporary name and renamed.
template <typename Write>
bool Publish(const std::string& out, Write write, std::string& error) {
    const std::filesystem::path target(out);
    // The temporary file must be in the folder of the output, since rename cannot move a file to
    // another file system. A bare name such as "a.png" has no parent and gives ".".
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string temp = dir + "/.kalconv-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    Remember(kOutTemp, temp);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // mkstemp makes the file private to its owner; this gives it the rights a normally created
    // file would have, for example 0644 with a mask of 022. fsync comes before the rename so that
    // the name does not reach the disk ahead of the data.
    bool ok = fchmod(fd, 0666 & ~mask) == 0 && write(fd, error) && fsync(fd) == 0;
    // A reason given by the callback is kept; errno stands in when there is none.
    if (!ok && error.empty()) error = std::strerror(errno);
    // close can still report a failed write, but it must not replace an earlier error.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && rename(temp.c_str(), out.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) unlink(temp.c_str());
    Forget(kOutTemp);
    return ok;
}

struct Options {
    // Null means that no --mode was given: FromPng then takes 't', FromPicture the mode that suits
    // the bit planes.
    const Mode* mode = nullptr;
    bool crop = false;
    std::string in, out;
};

int Fail(const std::string& name, const std::string& why) {
    std::fprintf(stderr, "kalconv: %s: %s\n", name.c_str(), why.c_str());
    return kFailed;
}

// The file begins like an IFF file: a group's header.
bool LooksIff(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    const std::string id(bytes.begin(), bytes.begin() + 4);
    return id == "FORM" || id == "LIST" || id == "CAT ";
}

// The picture is fitted in memory, written by the workbench to OUT.LBM on the private drive, read
// back from there and only then published under the user's name.
int FromPng(const Options& o, const std::vector<uint8_t>& bytes, const Drive& drive) {
    const Mode& mode = o.mode ? *o.mode : *ModeByLetter('t');
    Workbench bench(drive.path());
    std::string error;
    if (!bench.EnterMode(mode, error)) return Fail(o.in, error);
    // The screen size is that of the mode just entered, and it limits what ReadPng accepts.
    const int sw = bench.ScreenWidth(), sh = bench.ScreenHeight();
    Image image;
    switch (ReadPng(bytes.data(), bytes.size(), sw, sh, o.crop, image, error)) {
    case PngResult::Damaged: return Fail(o.in, "damaged PNG: " + error);
    case PngResult::TooBig: {
        char why[256];
        std::snprintf(why, sizeof why,
                      "%dx%d is bigger than the %dx%d screen of the %s (--crop keeps its top left %dx%d)",
                      image.width, image.height, sw, sh, mode.name, sw, sh);
        return Fail(o.in, why);
    }
    case PngResult::Ok: break;
    }
    Fitted fitted;
    if (!Fit(image, mode, fitted)) {
        char why[256];
        std::snprintf(why, sizeof why, "%d colours, more than the %d of the %s", fitted.colours, mode.colours,
                      mode.name);
        return Fail(o.in, why);
    }
    if (!bench.WritePicture(fitted, image.width, image.height, "OUT.LBM", error)) return Fail(o.out, error);
    std::vector<uint8_t> lbm;
    if (!ReadWhole(drive.File("OUT.LBM"), lbm, error)) return Fail(o.out, error);
    const bool ok = Publish(
        o.out, [&](int fd, std::string& why) {
            if (WriteAll(fd, lbm.data(), lbm.size())) return true;
            why = std::strerror(errno);
            return false;
        },
        error);
    return ok ? 0 : Fail(o.out, error);
}

int FromPicture(const Options& o, const std::vector<uint8_t>& bytes, const Drive& drive) {
    // The workbench reads from its own drive, so the input is copied there first. The folder is
    // fresh, and O_EXCL makes an existing IN.LBM an error.
    const int fd = open(drive.File("IN.LBM").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || !WriteAll(fd, bytes.data(), bytes.size()) || close(fd) != 0) {
        return Fail(o.in, "cannot copy it for reading: " + std::string(std::strerror(errno)));
    }
    Workbench bench(drive.path());
    // The planes are looked up before any mode is entered, because without --mode they decide
    // which one it is.
    const int planes = bench.Planes("IN.LBM");
    const Mode& mode = o.mode ? *o.mode : ModeForPlanes(planes);
    std::string error;
    if (!bench.EnterMode(mode, error)) return Fail(o.in, error);
    Image image;
    if (!bench.ReadPicture("IN.LBM", image, error)) {
        // This message is for input with neither readable planes nor an IFF header; otherwise the
        // reader's own reason says more.
        if (planes < 0 && !LooksIff(bytes)) return Fail(o.in, "neither a PNG nor an ILBM picture file");
        return Fail(o.in, error);
    }
    const bool ok = Publish(
        o.out, [&](int out_fd, std::string& why) {
            // fclose closes the descriptor it was given, so it gets a duplicate; Publish still
            // needs the original for fsync and close.
            std::FILE* f = fdopen(dup(out_fd), "wb");
            if (!f) {
                why = std::strerror(errno);
                return false;
            }
            const bool written = WritePng(f, image, why);
            // fclose stands first so that it runs even after a failed WritePng; it also flushes
            // the last buffered bytes before Publish calls fsync.
            return std::fclose(f) == 0 && written;
        },
        error);
    return ok ? 0 : Fail(o.out, error);
}

int Usage(const char* why) {
    if (why) std::fprintf(stderr, "kalconv: %s\n", why);
    std::fputs(kHelp, stderr);
    return kUsage;
}

bool ParseMode(const std::string& value, Options& o) {
    // Anything but a single known letter leaves the mode null, which counts as failure. With
    // several --mode options the last one wins.
    o.mode = value.size() == 1 ? ModeByLetter(value[0]) : nullptr;
    return o.mode != nullptr;
}

int Run(int argc, char** argv) {
    Options o;
    std::vector<std::string> files;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-" is taken as a file name, and so is everything after "--", which allows names
        // that begin with a dash.
        if (options_end || a.size() < 2 || a[0] != '-') {
            files.push_back(a);
        } else if (a == "--") {
            options_end = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "--crop") {
            o.crop = true;
        } else if (a == "--mode" || a.rfind("--mode=", 0) == 0) {
            std::string value;
            if (a == "--mode") {
                if (++i >= argc) return Usage("--mode needs a letter");
                value = argv[i];
            } else {
                // "--mode=" has 7 characters, so "--mode=c" gives "c" and "--mode=" an empty value
                // that ParseMode refuses.
                value = a.substr(7);
            }
            if (!ParseMode(value, o)) return Usage(("--mode: expected t, c, b, h, x or w, not '" + value + "'").c_str());
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    if (files.size() != 2) return Usage("expected an input and an output file");
    o.in = files[0];
    o.out = files[1];

    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWhole(o.in, bytes, error)) return Fail(o.in, error);
    struct stat in_st {}, out_st {};
    if (stat(o.out.c_str(), &out_st) == 0) {
        if (S_ISDIR(out_st.st_mode)) return Fail(o.out, std::strerror(EISDIR));
        // Device and inode together identify a file, so the input is recognised under another
        // spelling of its path or through a link.
        if (stat(o.in.c_str(), &in_st) == 0 && in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino)
            return Fail(o.out, "is the input; the picture would be lost");
    }
    // signal returns the previous handler, which shows whether the signal was being ignored. The
    // handlers are in place before Make creates the first temporary.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        if (signal(sig, OnSignal) == SIG_IGN) signal(sig, SIG_IGN);  // a run told to ignore them still does
    Drive drive;
    if (!drive.Make(error)) return Fail(o.in, error);
    // The drive outlives the call in this return, so its folder goes only after the conversion and
    // its workbench have finished.
    return IsPng(bytes.data(), bytes.size()) ? FromPng(o, bytes, drive) : FromPicture(o, bytes, drive);
}

}  // namespace
}  // namespace kalconv

int main(int argc, char** argv) { return kalconv::Run(argc, argv); }
