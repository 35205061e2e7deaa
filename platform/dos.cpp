/*
 * Serves the DOS calls of a program running in emulated memory, mapping its drives onto host
 * directories. Install lays out memory, the program's environment and prefix, and the interrupt
 * entries, and has to run before the program makes a call. From then on INT 21 enters Service,
 * which passes through Dispatch to RunFunction, where AH picks a handler. Handlers take arguments
 * from Regs and emulated memory and answer in registers, with carry and a code in AX on failure.
 * Device failures travel as DeviceFault exceptions back to Service, which consults vector 0x24.
 * Handles, current directories, the transfer area and search snapshots persist between calls.
 */
#include "platform/dos.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/printer.h"
#include "platform/video.h"

namespace platform {

namespace {

// Critical-error codes DOS hands its handler in DI.
constexpr uint8_t kCritWriteProtect = 0x00, kCritNotReady = 0x02, kCritGeneral = 0x0C;
// A failure of the device itself: the call ends up at the critical-error handler.
struct DeviceFault {
    // Reaches the handler in DI, and is added to doserr::WriteProtect for the caller's AX when the
    // call fails.
    uint8_t code = kCritGeneral;
    bool writing = false;
    // Counted from 0, so 2 is C:.
    uint8_t drive = 2;
};

constexpr uint8_t kAttrReadOnly = 0x01, kAttrVolume = 0x08, kAttrDir = 0x10, kAttrArchive = 0x20;
constexpr size_t kMaxCwdChars = 63;     // what function 0x47's 64-byte buffer holds
// The terminating zero must come within this many bytes, so 127 characters is the longest path
// ReadString accepts.
constexpr size_t kMaxPathChars = 128;
constexpr size_t kMaxSearches = 32;     // snapshots kept for find-next
// Read and Write test the position against this before each host transfer, so a position from 2 GB
// up moves no bytes.
constexpr uint32_t kMaxFilePos = 0x7FFFFFFF;
// 16 sectors of 512 bytes make the 8192-byte cluster in which DiskFree counts.
constexpr uint16_t kClusterSectors = 16, kSectorBytes = 512;

// Turns a host errno into a DOS error code. EROFS and EIO throw instead of returning, so they
// leave the calling handler at once and surface in Service.
uint16_t HostError(int e, bool writing) {
    switch (e) {
    case ENOENT: return doserr::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return doserr::PathNotFound;
    case EMFILE:
    case ENFILE: return doserr::TooManyOpen;
    case EROFS: throw DeviceFault{kCritWriteProtect, true, 2};
    case EIO: throw DeviceFault{kCritGeneral, writing, 2};
    default: return doserr::AccessDenied;  // EACCES, EPERM, EISDIR, EEXIST, ENOTEMPTY, ...
    }
}

// The owner's write bit alone decides, the same bit Attributes sets to make a file writable again.
bool ReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// A directory reports its directory bit alone, even when the host has it unwritable. A file
// carries the archive bit in any case, so a read-only one gives 0x21.
uint8_t AttrOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return kAttrDir;
    return uint8_t(kAttrArchive | (ReadOnly(st) ? kAttrReadOnly : 0));
}

// DOS's packed local date and time, clamped to the years it can hold.
void DosStamp(time_t t, uint16_t& time, uint16_t& date) {
    struct tm tm {};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and DOS from 1980 in seven bits, so 80 to 207 (1980 to 2107) fit.
    // Anything earlier becomes midnight on 1 January 1980.
    if (tm.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1;
        return;
    }
    // Later dates stop at 31 December 2107, 23:59:58; the seconds field counts in twos, so 29
    // stands for 58.
    if (tm.tm_year > 207) {
        time = uint16_t((23 << 11) | (59 << 5) | 29);
        date = uint16_t((127 << 9) | (12 << 5) | 31);
        return;
    }
    // Hours take bits 11-15, minutes 5-10 and half-seconds 0-4: 14:30:10 packs to 0x73C5. An odd
    // second is lost.
    time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    // Years since 1980 take bits 9-15, the month 5-8 and the day 0-4: 15 March 1990 packs to
    // 0x146F.
    date = uint16_t(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

// The reverse of DosStamp. mktime normalises fields out of range instead of refusing them, so
// month 0 becomes December of the year before.
time_t HostStamp(uint16_t time, uint16_t date) {
    struct tm tm {};
    tm.tm_sec = (time & 31) * 2;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_hour = time >> 11;
    tm.tm_mday = date & 31;
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_year = (date >> 9) + 80;
    // Lets the C library work out whether daylight saving applied on that date, as the DOS stamp
    // doesn't record it.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// The segment just past the program's memory. A kilobyte is 64 paragraphs, so 640 KB gives 0xA000,
// where the PC's video memory begins; more configured memory does not raise it.
uint16_t DosTopSeg(const Config& c) {
    const uint32_t kb = std::min<uint32_t>(c.memory_kb, 640);
    // However little memory is configured, the program itself is loaded.
    return uint16_t(std::max<uint32_t>(kb * 64, kProgramEndSeg + 1u));
}

void SetError(Regs& r, uint16_t err) {
    r.cflag = true;
    r.ax = err;
}

// Calls that answer nothing in AX leave it 0 on success, as DOS does; the
// program's simple-call wrapper takes a nonzero AX for an error.
bool ClearsAx(uint8_t fn, uint8_t sub) {
    switch (fn) {
    case 0x39: case 0x3A: case 0x3B: case 0x3E: case 0x41: case 0x4E: case 0x4F: case 0x56: return true;
    // Subfunction 0 of these two reads a value and subfunction 1 sets it, so the answer of a read
    // is left alone.
    case 0x43: case 0x57: return sub == 1;
    default: return false;
    }
}

// Emulated memory is little-endian. Writing byte by byte gives the right order on any host and
// needs no alignment.
void PutWord(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

uint16_t GetWord(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Offset first, then segment, which is how the 8086 stores a far pointer.
void PutFar(uint8_t* p, FarAddr a) {
    PutWord(p, a.off);
    PutWord(p + 2, a.seg);
}

}  // namespace

Dos::Dos(Machine& m) : m_(m), arena_(m.memory()), disk_room_(m.config().disk_room) {
    // C: has a disk in every configuration. A floppy slot gets one only if a directory is
    // configured for it; otherwise it stays empty and CheckDisk reports the drive as not ready.
    drives_[2].disk.emplace(m.config().root_dir);
    for (int d = 0; d < 2; ++d) {
        const FloppyDisk& f = m.config().floppy[d];
        if (!f.dir.empty()) drives_[size_t(d)].disk.emplace(f.dir);
        drives_[size_t(d)].write_protected = f.write_protected;
    }
    // The five handles DOS opens before a program starts. NewHandle gives out the lowest closed
    // one, so files start at 5 unless the program closes one of these.
    handles_[0].kind = HandleKind::Stdin;
    handles_[1].kind = HandleKind::Stdout;
    handles_[2].kind = HandleKind::Stderr;
    handles_[3].kind = HandleKind::Aux;
    handles_[4].kind = HandleKind::Prn;
}

Dos::~Dos() {
    // Files the program left open are closed here, as its end does not pass through Close.
    for (OpenFile& f : handles_)
        if (f.fd >= 0) close(f.fd);
    // A carriage return at the very end had no line feed to join.
    if (cr_held_[0]) std::fputc('\r', stdout);
    if (cr_held_[1]) std::fputc('\r', stderr);
}

void Dos::Install() {
    m_.PlaceCode(FarAddr{kDosSeg, kDosInt21Off}, [this](Regs& r) { Service(r); });
    // Ending the program is an exception, so it unwinds out of whatever nested calls are active.
    // INT 20 carries no exit code and gives 0.
    m_.PlaceCode(FarAddr{kDosSeg, kDosInt20Off}, [](Regs&) { throw RunEnd{0}; });
    m_.PlaceCode(FarAddr{kDosSeg, kDosBreakOff}, [](Regs&) {});
    // Without a handler of the program's, a critical error simply fails the call.
    m_.PlaceCode(FarAddr{kDosSeg, kDosCritOff}, [](Regs& r) { r.set_al(3); });
    m_.SetVector(0x20, FarAddr{kDosSeg, kDosInt20Off});
    m_.SetVector(0x21, FarAddr{kDosSeg, kDosInt21Off});
    m_.SetVector(0x23, FarAddr{kDosSeg, kDosBreakOff});
    m_.SetVector(0x24, FarAddr{kDosSeg, kDosCritOff});

    // The results of both allocations are ignored: the builders below write at the fixed segments
    // kArenaSeg + 1 and kPspSeg. The environment therefore has to be allocated first and the
    // program second, or the contents would land outside their blocks.
    arena_.Init(kArenaSeg, DosTopSeg(m_.config()));
    arena_.Allocate(kEnvParas, kPspSeg);
    arena_.Allocate(uint16_t(kProgramEndSeg - kPspSeg), kPspSeg);
    BuildEnvironment();
    // Runs after the vectors are set and the arena is ready, because the prefix records vectors
    // 0x23 and 0x24 and the arena's end.
    BuildPsp();
    // DOS's default transfer area is the second half of the prefix, which also holds the command
    // tail. A search made before function 0x1A moves the area overwrites that tail.
    dta_ = FarAddr{kPspSeg, 0x80};
}

void Dos::BuildEnvironment() {
    const uint16_t seg = kArenaSeg + 1;
    const uint32_t room = uint32_t(kEnvParas) * 16;
    const std::string program = "C:\\KALIDO.EXE";
    // The strings, the empty one that ends them, the count word and the program's name.
    const uint32_t tail = 1 + 2 + uint32_t(program.size()) + 1;
    uint8_t* env = m_.memory() + Linear(seg, 0);
    // The zero fill supplies the terminator of each string, so only the text is copied below.
    std::memset(env, 0, room);
    uint32_t at = 0;
    for (const auto& [name, value] : m_.config().environment) {
        const std::string s = name + "=" + value;
        if (at + s.size() + 1 + tail > room) break;  // what does not fit is left out whole
        std::memcpy(env + at, s.data(), s.size());
        at += uint32_t(s.size()) + 1;
    }
    // A zero byte ends the list, then the word 1, low byte first, says that one string follows:
    // the program's path.
    env[at++] = 0;
    env[at++] = 1;
    env[at++] = 0;
    std::memcpy(env + at, program.data(), program.size());
}

void Dos::BuildPsp() {
    uint8_t* psp = m_.memory() + Linear(kPspSeg, 0);
    std::memset(psp, 0, 0x100);
    psp[0x00] = 0xCD;  // INT 20: a return to offset 0 ends the program
    psp[0x01] = 0x20;
    // The first segment past the program's memory, from which programs work out how much they
    // have.
    PutWord(psp + 0x02, arena_.end_seg());
    PutFar(psp + 0x0E, m_.GetVector(0x23));
    PutFar(psp + 0x12, m_.GetVector(0x24));
    PutWord(psp + 0x16, kPspSeg);  // its own parent: nothing to return to
    // Handle table: standard input, output and error on the console, aux, printer.
    const uint8_t jft[20] = {1, 1, 1, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // 0xFF marks a closed entry. SetJft updates this table as files open and close, so a program
    // that inspects it sees the current state.
    std::memcpy(psp + 0x18, jft, sizeof jft);
    PutWord(psp + 0x2C, kArenaSeg + 1);
    // The size of the handle table, followed by a far pointer to it at offset 0x18 of this same
    // prefix.
    PutWord(psp + 0x32, 20);
    PutFar(psp + 0x34, FarAddr{kPspSeg, 0x18});
    psp[0x50] = 0xCD;  // INT 21, RETF
    psp[0x51] = 0x21;
    psp[0x52] = 0xCB;
    std::memset(psp + 0x5D, ' ', 11);  // the two default FCBs name nothing
    std::memset(psp + 0x6D, ' ', 11);
    // The length byte at 0x80 is already 0 from the fill; the carriage return ends the empty line.
    psp[0x81] = 0x0D;  // an empty command tail
}

uint16_t Dos::LargestFree() const { return arena_.LargestFree(); }

void Dos::Memory(Regs& r) {
    MemResult res;
    switch (r.ah()) {
    case 0x48: res = arena_.Allocate(r.bx, kPspSeg); break;
    case 0x49: res.error = arena_.Free(r.es); break;
    default: res = arena_.Resize(r.es, r.bx); break;
    }
    if (res.error) {
        SetError(r, res.error);
        // A request that is too large also learns the largest block it could have. Programs
        // commonly ask for 0xFFFF paragraphs just to get this number.
        if (res.error == doserr::NoMemory) r.bx = res.largest;
    } else if (r.ah() == 0x48) {
        r.ax = res.seg;
    }
}

// --- the call and its critical errors ---------------------------------------

void Dos::Service(Regs& r) {
    // Handlers overwrite registers as they go, so each attempt has to start from the caller's own
    // values.
    const Regs call = r;
    // Runs the call until it completes, fails or ends the program. The handler may ask for three
    // retries, which makes four attempts at most.
    for (int retries = 0;; ++retries) {
        try {
            r = call;
            r.cflag = false;
            Dispatch(r);
            return;
        } catch (const DeviceFault& f) {
            // Ask the handler the way DOS does: AH bit 0 = writing, bits 3-5 =
            // fail, retry and ignore allowed; AL the drive, DI the error.
            Regs c;
            // 0x38 sets bits 3, 4 and 5; a failed write gives 0x39.
            c.set_ah(uint8_t(0x38 | (f.writing ? 1 : 0)));
            c.set_al(f.drive);
            c.di = f.code;
            // Goes through the vector and not straight to the default, so a handler the program
            // installed gets to answer.
            m_.CallVector(0x24, c);
            const uint8_t answer = c.al();
            // The answers are 0 ignore, 1 retry, 2 abort and 3 fail. Abort ends the program with
            // code 1; ignore, fail and a fourth retry all fall through to failing the call.
            if (answer == 2) throw RunEnd{1};
            if (answer == 1 && retries < 3) continue;
            // Drops whatever the failed attempt left in the registers. Changes it made to memory
            // or to host files are not undone.
            r = call;
            if (call.ah() == 0x36) {
                r.ax = 0xFFFF;  // disk free space has no error flag
            } else {
                // Critical codes run in the same order as the DOS errors that begin at
                // WriteProtect, so not ready (2) becomes WriteProtect + 2.
                SetError(r, uint16_t(doserr::WriteProtect + f.code));
            }
            return;
        }
    }
}

void Dos::Dispatch(Regs& r) {
    // Taken before the call, because the handler may replace AX with its answer.
    const uint8_t fn = r.ah(), sub = r.al();
    RunFunction(r);
    if (!r.cflag && ClearsAx(fn, sub)) r.ax = 0;
}

void Dos::RunFunction(Regs& r) {
    switch (r.ah()) {
    case 0x02:
    case 0x09: Console(r); break;
    case 0x0E:
        // Choosing a drive that is not fitted changes nothing and raises no error; a program finds
        // out by asking with function 0x19.
        if (Fitted(r.dl()) >= 0) current_drive_ = r.dl();
        r.set_al(3);  // drives A:, B: and C:
        break;
    case 0x19: r.set_al(current_drive_); break;
    // Only the address is kept. Whether the area fits in memory is checked when a search uses it.
    case 0x1A: dta_ = FarAddr{r.ds, r.dx}; break;
    case 0x25: m_.SetVector(r.al(), FarAddr{r.ds, r.dx}); break;
    case 0x2F:
        r.es = dta_.seg;
        r.bx = dta_.off;
        break;
    case 0x30:
        // The major version is in AL and the minor in AH: 3 and 0x1E, which is 30.
        r.ax = 0x1E03;  // 3.30
        r.bx = 0;
        r.cx = 0;
        break;
    case 0x35: {
        const FarAddr v = m_.GetVector(r.al());
        r.es = v.seg;
        r.bx = v.off;
        break;
    }
    case 0x36: DiskFree(r); break;
    case 0x39: MakeDir(r); break;
    case 0x3A: RemoveDir(r); break;
    case 0x3B: ChangeDir(r); break;
    case 0x3C: Create(r); break;
    case 0x3D: Open(r); break;
    case 0x3E: Close(r); break;
    case 0x3F: Read(r); break;
    case 0x40: Write(r); break;
    case 0x41: Delete(r); break;
    case 0x42: Seek(r); break;
    case 0x43: Attributes(r); break;
    case 0x44: DeviceInfo(r); break;
    case 0x47: GetDir(r); break;
    case 0x48:
    case 0x49:
    case 0x4A: Memory(r); break;
    case 0x4C: throw RunEnd{r.al()};
    case 0x4E: FindFirst(r); break;
    case 0x4F: FindNext(r); break;
    case 0x56: Rename(r); break;
    case 0x57: FileTime(r); break;
    case 0x62: r.bx = kPspSeg; break;
    default: SetError(r, doserr::InvalidFunction); break;
    }
}

// --- console, drives and names ----------------------------------------------

void Dos::HostOut(HandleKind kind, const uint8_t* p, size_t n) {
    // DOS text ends lines with CR LF and the host with LF alone. A carriage return is held until
    // the next byte: a line feed replaces it, anything else lets it out first. "A", CR, LF writes
    // "A", LF.
    const bool err = kind == HandleKind::Stderr;
    std::FILE* out = err ? stderr : stdout;
    // Each stream remembers its held carriage return between calls, so a CR ending one write still
    // joins an LF that starts the next.
    bool& cr_held = cr_held_[err ? 1 : 0];
    for (size_t i = 0; i < n; ++i) {
        if (cr_held && p[i] != '\n') std::fputc('\r', out);
        cr_held = p[i] == '\r';
        if (!cr_held) std::fputc(p[i], out);
    }
    // Flushing on each call keeps the two host streams in the order the program wrote them.
    std::fflush(out);
    // The emulated screen gets the bytes unchanged, carriage returns included. Standard error goes
    // to the host alone.
    if (kind != HandleKind::Stderr)
        for (size_t i = 0; i < n; ++i) m_.video().Teletype(p[i]);
}

void Dos::Console(Regs& r) {
    // Neither console function looks at the handle table, so output goes on even if the program
    // has closed handle 1.
    if (r.ah() == 0x02) {
        const uint8_t ch = r.dl();
        HostOut(HandleKind::Stdout, &ch, 1);
        r.set_al(ch);
        return;
    }
    // Up to the '$', never past the end of memory.
    const uint32_t start = Linear(r.ds, r.dx);
    const uint8_t* p = m_.memory() + start;
    size_t n = 0;
    while (start + n < kMemBytes && n < 0x10000 && p[n] != '$') ++n;
    HostOut(HandleKind::Stdout, p, n);
    r.set_al('$');
}

// Reads a zero-terminated string from emulated memory. False means no terminator came within the
// length limit or before memory ended, and out then holds only a part. The address runs on
// linearly and does not wrap at the end of the segment.
bool Dos::ReadString(uint16_t seg, uint16_t off, std::string& out) const {
    out.clear();
    for (uint32_t at = Linear(seg, off); at < kMemBytes && out.size() < kMaxPathChars; ++at) {
        const char ch = char(m_.memory()[at]);
        if (ch == 0) return true;
        out += ch;
    }
    return false;
}

// Maps a drive letter, counted from 0, to the drive that serves it, or -1 if there is none. With
// one floppy drive both 0 and 1 give 0; with two, 1 gives 1; with no floppies both give -1.
int Dos::Fitted(int drive) const {
    if (drive == 2) return 2;
    const int floppies = m_.config().floppy_drives;
    if (drive < 0 || drive > 1 || floppies == 0) return -1;
    // One drive answers to both letters, as DOS lets a single drive stand in for B:.
    return drive < floppies ? drive : 0;
}

// The drive picks the disk and must come from Fitted, as it indexes the table. The named letter
// serves only the report, so a program that asked for B: on a one-drive machine is told about B:.
void Dos::CheckDisk(int drive, int named, bool writing) const {
    const Drive& d = drives_[size_t(drive)];
    if (!d.disk) throw DeviceFault{kCritNotReady, writing, uint8_t(named)};
    if (writing && d.write_protected) throw DeviceFault{kCritWriteProtect, true, uint8_t(named)};
}

// The first step for every path argument: read it, split it, find its drive, check the disk, then
// resolve it against that drive's own current directory. An unknown drive is an ordinary error,
// but a missing or protected disk throws. On an error, drive may be -1 and must not be used.
uint16_t Dos::Locate(uint16_t seg, uint16_t off, bool writing, DosTarget& t, int& drive) {
    std::string text;
    if (!ReadString(seg, off, text)) return doserr::PathNotFound;
    const SplitPath path = Split(text);
    const int named = path.drive < 0 ? current_drive_ : path.drive;
    drive = Fitted(named);
    if (drive < 0) return doserr::InvalidDrive;
    CheckDisk(drive, named, writing);
    return Resolve(path, drives_[size_t(drive)].cwd, t);
}

// Takes the whole path as a directory by moving its last part onto the end of dirs. The root gives
// an empty list, which callers test for. Nothing here checks that the last directory exists.
uint16_t Dos::LocateDir(uint16_t seg, uint16_t off, bool writing, std::vector<std::string>& dirs, int& drive) {
    DosTarget t;
    if (const uint16_t err = Locate(seg, off, writing, t, drive)) return err;
    dirs = std::move(t.dirs);
    if (t.last.empty()) return 0;
    std::string name;
    if (!MakeDosName(t.last, name)) return doserr::PathNotFound;
    dirs.push_back(name);
    return 0;
}

// Splits a path into the host directory that holds the file and the file's DOS name. The file
// itself is not looked up, so Create can use this for a name that does not exist yet.
uint16_t Dos::LocateFile(uint16_t seg, uint16_t off, bool writing, DosTarget& t, std::string& dir,
                         std::string& name, int& drive) {
    if (const uint16_t err = Locate(seg, off, writing, t, drive)) return err;
    if (t.last.empty()) return doserr::PathNotFound;  // the path ends in a separator
    if (const uint16_t err = Disk(drive).DirPath(t.dirs, dir)) return err;
    if (!MakeDosName(t.last, name)) return doserr::FileNotFound;
    return 0;
}

// True if dirs is the current directory or one above it. With GAMES\SAVE current, GAMES matches
// and SAVE alone does not; the empty root list matches always. The size test must come first, as
// std::equal would otherwise read past the end of cwd.
bool Dos::HoldsCurrentDir(int drive, const std::vector<std::string>& dirs) const {
    const std::vector<std::string>& cwd = drives_[size_t(drive)].cwd;
    return dirs.size() <= cwd.size() && std::equal(dirs.begin(), dirs.end(), cwd.begin());
}

void Dos::DiskFree(Regs& r) {
    // In DL 0 means the current drive and 1 means A:, one more than the numbering used here.
    const int named = r.dl() == 0 ? current_drive_ : r.dl() - 1;
    const int drive = Fitted(named);
    struct statvfs vfs {};
    if (drive >= 0) CheckDisk(drive, named, false);
    if (drive < 0 || statvfs(Disk(drive).root().c_str(), &vfs) != 0) {
        r.ax = 0xFFFF;
        return;
    }
    const uint64_t cluster = uint64_t(kClusterSectors) * kSectorBytes;
    uint64_t free_clusters = uint64_t(vfs.f_bavail) * vfs.f_frsize / cluster;
    // A negative disk_room_ means no limit is set, and the limit concerns C: alone. A room of
    // 100000 bytes reports 12 free clusters.
    if (drive == 2 && disk_room_ >= 0) free_clusters = std::min(free_clusters, uint64_t(disk_room_) / cluster);
    const uint64_t total_clusters = uint64_t(vfs.f_blocks) * vfs.f_frsize / cluster;
    r.ax = kClusterSectors;
    // The answer is a 16-bit count, so anything from 65535 clusters up, just under 512 MB, reports
    // as 65535.
    r.bx = uint16_t(std::min<uint64_t>(free_clusters, 0xFFFF));
    r.cx = kSectorBytes;
    r.dx = uint16_t(std::min<uint64_t>(total_clusters, 0xFFFF));
}

// --- directories -------------------------------------------------------------

void Dos::MakeDir(Regs& r) {
    std::vector<std::string> dirs;
    int drive = 2;
    uint16_t err = LocateDir(r.ds, r.dx, true, dirs, drive);
    if (!err && dirs.empty()) err = doserr::AccessDenied;  // the root exists
    if (err) return SetError(r, err);
    const std::string name = dirs.back();
    dirs.pop_back();
    std::string dir;
    if ((err = Disk(drive).DirPath(dirs, dir))) return SetError(r, err);
    // The lookup goes by DOS name, and a host entry may be spelt differently. mkdir alone would
    // miss such a clash and create a second entry with the same DOS name.
    if (Disk(drive).Find(dir, name)) return SetError(r, doserr::AccessDenied);
    if (mkdir((dir + "/" + name).c_str(), 0777) != 0) SetError(r, HostError(errno, true));
}

void Dos::RemoveDir(Regs& r) {
    std::vector<std::string> dirs;
    int drive = 2;
    uint16_t err = LocateDir(r.ds, r.dx, true, dirs, drive);
    if (!err && dirs.empty()) err = doserr::AccessDenied;
    // Also refuses a directory that the current one lies beneath.
    if (!err && HoldsCurrentDir(drive, dirs)) err = doserr::CurrentDirectory;
    std::string dir;
    if (!err) err = Disk(drive).DirPath(dirs, dir);
    if (err) return SetError(r, err);
    if (rmdir(dir.c_str()) != 0) SetError(r, HostError(errno, true));
}

void Dos::ChangeDir(Regs& r) {
    std::vector<std::string> dirs;
    int drive = 2;
    uint16_t err = LocateDir(r.ds, r.dx, false, dirs, drive);
    std::string dir;
    if (!err) err = Disk(drive).DirPath(dirs, dir);
    size_t chars = 0;
    // Counts one separator for each part, one more than the joined text has, hence the + 1 in the
    // limit. GAMES\SAVE counts 11 for its 10 characters.
    for (const std::string& d : dirs) chars += d.size() + 1;
    if (!err && chars > kMaxCwdChars + 1) err = doserr::PathNotFound;
    if (err) return SetError(r, err);
    // Stored only once every check has passed. It moves the named drive's directory and leaves the
    // current drive as it is.
    drives_[size_t(drive)].cwd = dirs;
}

void Dos::GetDir(Regs& r) {
    // DOS knows each drive's current directory without asking the disk.
    const int drive = Fitted(r.dl() == 0 ? current_drive_ : r.dl() - 1);
    if (drive < 0) return SetError(r, doserr::InvalidDrive);
    std::string path;
    // The answer has no drive letter and no leading backslash, so the root is an empty string.
    for (const std::string& d : drives_[size_t(drive)].cwd) path += (path.empty() ? "" : "\\") + d;
    const uint32_t at = Linear(r.ds, r.si);
    if (at + path.size() + 1 > kMemBytes) return SetError(r, doserr::InvalidAccess);
    std::memcpy(m_.memory() + at, path.c_str(), path.size() + 1);
    r.ax = 0x0100;
}

// --- files ---------------------------------------------------------------------

int Dos::NewHandle() const {
    // Hands out the lowest free handle, as DOS does. Programs that redirect output by closing
    // handle 1 and then opening a file depend on it.
    for (size_t h = 0; h < handles_.size(); ++h)
        if (handles_[h].kind == HandleKind::Closed) return int(h);
    return -1;
}

Dos::OpenFile* Dos::HandleOf(uint16_t h) {
    if (h >= handles_.size() || handles_[h].kind == HandleKind::Closed) return nullptr;
    return &handles_[h];
}

// The table in the prefix has 20 entries. Handle 20 would already fall on offset 0x2C, the
// environment's segment, so the handle table must not grow past that.
void Dos::SetJft(int h, uint8_t v) { m_.memory()[Linear(kPspSeg, uint16_t(0x18 + h))] = v; }

void Dos::Create(Regs& r) {
    DosTarget t;
    std::string dir, name;
    int drive = 2;
    uint16_t err = LocateFile(r.ds, r.dx, true, t, dir, name, drive);
    // Looked up before the path's error is examined, but a bad path is reported ahead of a full
    // table.
    const int h = NewHandle();
    if (!err && h < 0) err = doserr::TooManyOpen;
    if (err) return SetError(r, err);
    int fd = -1;
    if (const std::optional<HostEntry> e = Disk(drive).Find(dir, name)) {
        if (e->IsDir() || ReadOnly(e->st)) return SetError(r, doserr::AccessDenied);
        // An existing file is emptied under its host spelling and keeps its permissions; the
        // attributes asked for in CX apply to new files only.
        fd = open((dir + "/" + e->host_name).c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    } else {
        // O_EXCL makes the call fail if the name has appeared since Find looked, so such a file is
        // not overwritten.
        fd = open((dir + "/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 && (r.cx & kAttrReadOnly)) fchmod(fd, 0444);  // this handle may still write
    }
    if (fd < 0) return SetError(r, HostError(errno, true));
    // Access 2 is reading and writing, which Create gives whatever attributes were asked for.
    handles_[h] = OpenFile{HandleKind::File, fd, 2, 0, false, uint8_t(drive)};
    SetJft(h, uint8_t(h));
    r.ax = uint16_t(h);
}

void Dos::Open(Regs& r) {
    // The low three bits hold the access mode. The sharing and inheritance bits above them are
    // ignored.
    const uint8_t access = r.al() & 7;
    if (access > 2) return SetError(r, doserr::InvalidAccess);
    DosTarget t;
    std::string dir, name;
    int drive = 2;
    // Located as a read even when write access is asked for, so a file on a protected disk opens
    // and the fault waits for the first write.
    uint16_t err = LocateFile(r.ds, r.dx, false, t, dir, name, drive);
    const int h = NewHandle();
    if (!err && h < 0) err = doserr::TooManyOpen;
    if (err) return SetError(r, err);
    const std::optional<HostEntry> e = Disk(drive).Find(dir, name);
    if (!e) return SetError(r, doserr::FileNotFound);
    if (e->IsDir() || (access != 0 && ReadOnly(e->st))) return SetError(r, doserr::AccessDenied);
    const int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
    const int fd = open((dir + "/" + e->host_name).c_str(), flags | O_CLOEXEC);
    if (fd < 0) return SetError(r, HostError(errno, access != 0));
    handles_[h] = OpenFile{HandleKind::File, fd, access, 0, false, uint8_t(drive)};
    SetJft(h, uint8_t(h));
    r.ax = uint16_t(h);
}

void Dos::Close(Regs& r) {
    OpenFile* f = HandleOf(r.bx);
    if (!f) return SetError(r, doserr::InvalidHandle);
    if (f->fd >= 0) close(f->fd);
    *f = OpenFile{};
    SetJft(r.bx, 0xFF);
}

void Dos::Read(Regs& r) {
    OpenFile* f = HandleOf(r.bx);
    if (!f) return SetError(r, doserr::InvalidHandle);
    if (f->kind != HandleKind::File) {
        r.ax = 0;  // no console input behind the standard handles
        return;
    }
    if (f->access == 1) return SetError(r, doserr::AccessDenied);
    const uint32_t at = Linear(r.ds, r.dx);
    // A transfer that would run past the end of memory is cut short there.
    const uint32_t want = std::min<uint32_t>(r.cx, kMemBytes - at);
    uint32_t got = 0;
    // The host may return fewer bytes than asked, so the loop goes on until the request is met or
    // the file ends.
    while (got < want && f->pos <= kMaxFilePos) {
        const ssize_t n = pread(f->fd, m_.memory() + at + got, want - got, off_t(f->pos) + got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return SetError(r, HostError(errno, false));
        }
        if (n == 0) break;
        got += uint32_t(n);
    }
    // The position is kept here and not in the host descriptor, which pread leaves alone. It moves
    // only when the whole read went without an error.
    f->pos += got;
    r.ax = uint16_t(got);
}

void Dos::Write(Regs& r) {
    OpenFile* f = HandleOf(r.bx);
    if (!f) return SetError(r, doserr::InvalidHandle);
    const uint32_t at = Linear(r.ds, r.dx);
    const uint32_t want = std::min<uint32_t>(r.cx, kMemBytes - at);
    const uint8_t* src = m_.memory() + at;
    switch (f->kind) {
    case HandleKind::Stdin:  // the console: output goes to the screen
    case HandleKind::Stdout:
    case HandleKind::Stderr:
        // Handle 0 is the console too, so a write to it appears as standard output.
        HostOut(f->kind == HandleKind::Stderr ? HandleKind::Stderr : HandleKind::Stdout, src, want);
        r.ax = uint16_t(want);
        return;
    // Nothing is attached to the auxiliary port: the bytes are dropped and reported as written.
    case HandleKind::Aux: r.ax = uint16_t(want); return;
    case HandleKind::Prn: {
        uint32_t sent = 0;
        for (; sent < want; ++sent) {
            Regs p;
            p.set_al(src[sent]);
            m_.CallVector(0x17, p);
            // The bytes the printer took; the count tells the caller the rest failed.
            if (p.ah() & (kPrnTimeout | kPrnIoError | kPrnOutOfPaper)) break;
        }
        r.ax = uint16_t(sent);
        return;
    }
    default: break;
    }
    if (f->access == 0) return SetError(r, doserr::AccessDenied);
    // A file opened on a protected disk may be read; the first write finds the notch covered.
    CheckDisk(f->drive, f->drive, true);
    if (r.cx == 0) {
        // A write of nothing sets the file's end at the position.
        if (f->pos > kMaxFilePos) return SetError(r, doserr::AccessDenied);
        // Works in both directions: a position past the end extends the file, which the host fills
        // with zeros.
        if (ftruncate(f->fd, off_t(f->pos)) != 0) return SetError(r, HostError(errno, true));
        f->written = true;
        r.ax = 0;
        return;
    }
    // A disk with little room left takes what fits and no more.
    uint32_t fits = want;
    uint64_t size = 0;
    const bool counted = f->drive == 2 && disk_room_ >= 0;
    if (counted) {
        struct stat st {};
        if (fstat(f->fd, &st) != 0) return SetError(r, HostError(errno, true));
        size = uint64_t(st.st_size);
        // Only growth uses up room; overwriting existing bytes is free. With size 1000, room 500
        // and position 900, the end is 1500, so a write of 1000 bytes puts 600.
        const uint64_t end = size + uint64_t(disk_room_);
        fits = uint32_t(std::min<uint64_t>(want, f->pos < end ? end - f->pos : 0));
    }
    uint32_t put = 0;
    while (put < fits && f->pos <= kMaxFilePos) {
        const ssize_t n = pwrite(f->fd, src + put, fits - put, off_t(f->pos) + put);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOSPC || errno == EFBIG) break;  // disk full: a short write
            return SetError(r, HostError(errno, true));
        }
        put += uint32_t(n);
    }
    // Charges the growth alone: in that case 900 + 600 - 1000 = 500, leaving no room. A write that
    // starts beyond the old end pays for the gap as well.
    if (counted && f->pos + put > size) disk_room_ -= int64_t(f->pos + put - size);
    f->pos += put;
    f->written = true;
    // A full disk is not an error to DOS: carry stays clear and the caller sees it from a count
    // below the one it asked for.
    r.ax = uint16_t(put);
}

void Dos::Delete(Regs& r) {
    DosTarget t;
    std::string dir, name;
    int drive = 2;
    uint16_t err = LocateFile(r.ds, r.dx, true, t, dir, name, drive);
    if (err) return SetError(r, err);
    const std::optional<HostEntry> e = Disk(drive).Find(dir, name);
    if (!e) return SetError(r, doserr::FileNotFound);
    // The host's unlink looks at the directory's permissions, not the file's, so a read-only file
    // has to be refused here.
    if (e->IsDir() || ReadOnly(e->st)) return SetError(r, doserr::AccessDenied);
    if (unlink((dir + "/" + e->host_name).c_str()) != 0) SetError(r, HostError(errno, true));
}

void Dos::Seek(Regs& r) {
    OpenFile* f = HandleOf(r.bx);
    if (!f) return SetError(r, doserr::InvalidHandle);
    if (r.al() > 2) return SetError(r, doserr::InvalidFunction);
    if (f->kind != HandleKind::File) {
        r.ax = r.dx = 0;
        return;
    }
    // AL picks the base: 0 the start, 1 the current position, 2 the end. The offset CX:DX is added
    // as 32 bits, so FFFF:FFF6 from the end of a 100-byte file lands on 90.
    uint32_t base = 0;
    if (r.al() == 1) base = f->pos;
    if (r.al() == 2) {
        struct stat st {};
        if (fstat(f->fd, &st) != 0) return SetError(r, HostError(errno, false));
        base = uint32_t(st.st_size);
    }
    // 32-bit arithmetic: a position before the start wraps as it does on DOS.
    f->pos = base + ((uint32_t(r.cx) << 16) | r.dx);
    r.dx = uint16_t(f->pos >> 16);
    r.ax = uint16_t(f->pos);
}

void Dos::Attributes(Regs& r) {
    if (r.al() > 1) return SetError(r, doserr::InvalidFunction);
    DosTarget t;
    std::string dir, name;
    int drive = 2;
    // Only setting attributes counts as writing, so they can still be read on a protected disk.
    if (const uint16_t err = LocateFile(r.ds, r.dx, r.al() == 1, t, dir, name, drive)) return SetError(r, err);
    const std::optional<HostEntry> e = Disk(drive).Find(dir, name);
    if (!e) return SetError(r, doserr::FileNotFound);
    if (r.al() == 0) {
        r.ax = r.cx = AttrOf(e->st);
        return;
    }
    if (r.cx & (kAttrVolume | kAttrDir)) return SetError(r, doserr::AccessDenied);
    // A directory accepts the call but its permissions stay as they are.
    if (e->IsDir()) return;
    // Read-only is the one attribute the host can keep: the owner's write bit.
    const mode_t mode = (r.cx & kAttrReadOnly) ? (e->st.st_mode & ~mode_t(0222)) : (e->st.st_mode | S_IWUSR);
    // The mask strips the file-type bits from st_mode, which chmod does not take.
    if (chmod((dir + "/" + e->host_name).c_str(), mode & 07777) != 0) SetError(r, HostError(errno, true));
}

void Dos::DeviceInfo(Regs& r) {
    if (r.al() != 0) return SetError(r, doserr::InvalidFunction);
    const OpenFile* f = HandleOf(r.bx);
    if (!f) return SetError(r, doserr::InvalidHandle);
    switch (f->kind) {
    case HandleKind::Stdin:  // the console: a character device for input and output
    case HandleKind::Stdout:
    case HandleKind::Stderr: r.dx = 0x80D3; break;
    case HandleKind::Aux: r.dx = 0x80C0; break;
    case HandleKind::Prn: r.dx = 0xA0C0; break;
    // Bit 7 is clear for a file and set for the devices above. Bit 6 means not yet written: a
    // fresh file on C: gives 0x42, and 2 after its first write.
    default: r.dx = uint16_t(f->drive | (f->written ? 0 : 0x40)); break;  // a file: its drive
    }
    r.ax = r.dx;
}

void Dos::FileTime(Regs& r) {
    if (r.al() > 1) return SetError(r, doserr::InvalidFunction);
    const OpenFile* f = HandleOf(r.bx);
    if (!f) return SetError(r, doserr::InvalidHandle);
    if (f->kind != HandleKind::File) {
        // Devices have no stamp: reading gives zeros, and setting does nothing and succeeds.
        if (r.al() == 0) r.cx = r.dx = 0;
        return;
    }
    if (r.al() == 0) {
        struct stat st {};
        if (fstat(f->fd, &st) != 0) return SetError(r, HostError(errno, false));
        DosStamp(st.st_mtime, r.cx, r.dx);
        return;
    }
    CheckDisk(f->drive, f->drive, true);
    struct timespec times[2] = {};
    // Leaves the host's access time alone; only the modification time, the one DOS knows, is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = HostStamp(r.cx, r.dx);
    if (futimens(f->fd, times) != 0) SetError(r, HostError(errno, true));
}

void Dos::Rename(Regs& r) {
    std::string from_text, to_text;
    if (!ReadString(r.ds, r.dx, from_text) || !ReadString(r.es, r.di, to_text))
        return SetError(r, doserr::PathNotFound);
    const int from_named = Split(from_text).drive, to_named = Split(to_text).drive;
    // Compares the drives that serve the letters, so A: and B: on a one-floppy machine count as
    // the same. It comes before the disk checks, so a mismatch does not call the critical-error
    // handler.
    if (Fitted(from_named < 0 ? current_drive_ : from_named) != Fitted(to_named < 0 ? current_drive_ : to_named))
        return SetError(r, doserr::NotSameDevice);
    DosTarget from, to;
    std::string from_dir, from_name, to_dir, to_name;
    int drive = 2;
    if (const uint16_t err = LocateFile(r.ds, r.dx, true, from, from_dir, from_name, drive))
        return SetError(r, err);
    const std::optional<HostEntry> e = Disk(drive).Find(from_dir, from_name);
    if (!e) return SetError(r, doserr::FileNotFound);
    if (const uint16_t err = LocateFile(r.es, r.di, true, to, to_dir, to_name, drive)) return SetError(r, err);
    // DOS refuses a target that exists, while the host's rename would silently replace it.
    if (Disk(drive).Find(to_dir, to_name)) return SetError(r, doserr::AccessDenied);
    if (e->IsDir()) {
        // Directories keep their place; the current one keeps its name.
        if (to_dir != from_dir) return SetError(r, doserr::AccessDenied);
        std::vector<std::string> named = from.dirs;
        named.push_back(from_name);
        // Covers a rename of any directory on the current path, since the stored parts would no
        // longer match the disk.
        if (HoldsCurrentDir(drive, named)) return SetError(r, doserr::CurrentDirectory);
    }
    if (rename((from_dir + "/" + e->host_name).c_str(), (to_dir + "/" + to_name).c_str()) != 0)
        SetError(r, HostError(errno, true));
}

// --- directory search -----------------------------------------------------------
//
// The transfer area's first 0x15 bytes are ours: the drive, the pattern and
// attributes as DOS keeps them, then the id of the snapshot taken at find
// first and the index of the next entry.

namespace {
// The name field takes 13 bytes, 12 characters and a zero, so the area ends at 0x1E + 13 = 0x2B.
constexpr uint16_t kDtaDrive = 0x00, kDtaPattern = 0x01, kDtaAttrMask = 0x0C, kDtaSearch = 0x0D,
                   kDtaNext = 0x11, kDtaAttr = 0x15, kDtaTime = 0x16, kDtaDate = 0x18,
                   kDtaSize = 0x1A, kDtaName = 0x1E, kDtaBytes = 0x2B;
}  // namespace

// Writes only from offset 0x15 on, leaving the search's own fields untouched. Both callers have
// already checked that the area fits in memory.
void Dos::PutFound(const Found& f) {
    uint8_t* d = m_.memory() + Linear(dta_.seg, dta_.off);
    d[kDtaAttr] = f.attr;
    PutWord(d + kDtaTime, f.time);
    PutWord(d + kDtaDate, f.date);
    PutWord(d + kDtaSize, uint16_t(f.size));
    PutWord(d + kDtaSize + 2, uint16_t(f.size >> 16));
    std::memset(d + kDtaName, 0, 13);
    std::memcpy(d + kDtaName, f.name.data(), std::min<size_t>(f.name.size(), 12));
}

void Dos::FindFirst(Regs& r) {
    DosTarget t;
    std::string dir, pattern;
    int drive = 2;
    // Locate is used and not LocateFile, because the last part may hold wildcards and is turned
    // into a pattern instead of a name.
    uint16_t err = Locate(r.ds, r.dx, false, t, drive);
    if (!err) err = Disk(drive).DirPath(t.dirs, dir);
    if (!err && t.last.empty()) err = doserr::NoMoreFiles;
    if (!err && !MakeFcbPattern(t.last, pattern)) err = doserr::FileNotFound;
    if (!err && Linear(dta_.seg, dta_.off) + kDtaBytes > kMemBytes) err = doserr::InvalidAccess;
    if (err) return SetError(r, err);

    // The directory bit adds directories to the files; it does not leave the files out.
    const bool dirs = (r.cx & kAttrDir) != 0;
    auto found_of = [](const std::string& name, const struct stat& st) {
        Found f;
        f.name = name;
        f.attr = AttrOf(st);
        DosStamp(st.st_mtime, f.time, f.date);
        f.size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<uint64_t>(uint64_t(st.st_size), 0xFFFFFFFF));
        return f;
    };
    std::vector<Found> found;
    struct stat here {};
    if (dirs && !t.dirs.empty() && stat(dir.c_str(), &here) == 0) {
        // A subdirectory begins with its two links, as on a DOS disk.
        for (const char* dot : {".", ".."})
            if (FcbMatch(pattern, FcbForm(dot))) found.push_back(found_of(dot, here));
    }
    for (const HostEntry& e : Disk(drive).List(dir)) {
        if (e.IsDir() && !dirs) continue;
        if (FcbMatch(pattern, FcbForm(e.dos_name))) found.push_back(found_of(e.dos_name, e.st));
    }
    if (found.empty()) return SetError(r, doserr::NoMoreFiles);

    // Ids only grow, so with the searches kept in order of id the first one is the oldest, and
    // that is what the limit below drops.
    const uint32_t id = next_search_++;
    // Has to come before the move on the next line, which empties found.
    PutFound(found.front());
    searches_[id] = std::move(found);
    while (searches_.size() > kMaxSearches) searches_.erase(searches_.begin());
    uint8_t* d = m_.memory() + Linear(dta_.seg, dta_.off);
    d[kDtaDrive] = uint8_t(drive + 1);  // counted from 1
    std::memcpy(d + kDtaPattern, pattern.data(), 11);
    d[kDtaAttrMask] = r.cl();
    PutWord(d + kDtaSearch, uint16_t(id));
    PutWord(d + kDtaSearch + 2, uint16_t(id >> 16));
    // Entry 0 has just been delivered, so the next call starts at 1.
    PutWord(d + kDtaNext, 1);
}

void Dos::FindNext(Regs& r) {
    if (Linear(dta_.seg, dta_.off) + kDtaBytes > kMemBytes) return SetError(r, doserr::NoMoreFiles);
    uint8_t* d = m_.memory() + Linear(dta_.seg, dta_.off);
    // The id travels in the transfer area, so a program can run several searches at once by
    // switching areas. Files it deletes or creates meanwhile do not disturb the snapshot.
    const uint32_t id = GetWord(d + kDtaSearch) | (uint32_t(GetWord(d + kDtaSearch + 2)) << 16);
    const uint16_t next = GetWord(d + kDtaNext);
    auto it = searches_.find(id);
    // A search already finished, or dropped to keep within the limit, looks the same to the
    // program as one with nothing left.
    if (it == searches_.end()) return SetError(r, doserr::NoMoreFiles);
    // The snapshot is released as soon as it runs out. A further call with the same area no longer
    // finds the id and gets the same error.
    if (next >= it->second.size()) {
        searches_.erase(it);
        return SetError(r, doserr::NoMoreFiles);
    }
    PutFound(it->second[next]);
    PutWord(d + kDtaNext, uint16_t(next + 1));
}

}  // namespace platform
