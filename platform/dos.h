// DOS (interrupt 0x21 and its neighbours 0x20, 0x23, 0x24): files on drive
// C: (a host directory) and on the floppy disks in A: and B: (host
// directories too, when a disk is in), directory search through the disk transfer area,
// memory blocks in an arena of control blocks, interrupt vectors, the
// program segment prefix and the environment.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dosmem.h"
#include "platform/dosnames.h"
#include "platform/machine.h"

namespace platform {

// DOS error numbers.
namespace doserr {
constexpr uint16_t InvalidFunction = 1, FileNotFound = 2, PathNotFound = 3, TooManyOpen = 4,
                   AccessDenied = 5, InvalidHandle = 6, ArenaTrashed = 7, NoMemory = 8,
                   InvalidBlock = 9, InvalidAccess = 12, InvalidDrive = 15, CurrentDirectory = 16,
                   NotSameDevice = 17, NoMoreFiles = 18, WriteProtect = 19, NotReady = 21,
                   GeneralFailure = 31;
}

// Where DOS's own entry points live (segment kDosSeg).
constexpr uint16_t kDosInt21Off = 0x0000, kDosInt20Off = 0x0010, kDosBreakOff = 0x0020,
                   kDosCritOff = 0x0030;

class Dos {
public:
    explicit Dos(Machine& m);
    ~Dos();
    // Vectors 0x20, 0x21, 0x23, 0x24; the memory arena (environment block,
    // the program's block from its PSP to the end of its data segment, and
    // the free rest up to the top of DOS memory); the PSP with its default
    // disk transfer area; the environment strings of the configuration.
    void Install();

    // The largest block DOS could hand out now, in paragraphs.
    uint16_t LargestFree() const;

    const Arena& arena() const { return arena_; }

private:
    enum class HandleKind : uint8_t { Closed, Stdin, Stdout, Stderr, Aux, Prn, File };
    struct OpenFile {
        HandleKind kind = HandleKind::Closed;
        int fd = -1;
        uint8_t access = 0;    // 0 read, 1 write, 2 both
        uint32_t pos = 0;      // DOS keeps a 32-bit position, whatever the host's is
        bool written = false;  // since it was opened
        uint8_t drive = 2;     // where the file lies: 0 A:, 1 B:, 2 C:
    };
    // A drive and what is in it.
    struct Drive {
        std::optional<HostDrive> disk;  // none: a floppy drive without a disk
        bool write_protected = false;
        std::vector<std::string> cwd;   // DOS names from the root
    };
    // One entry of a directory search, as the transfer area gets it.
    struct Found {
        std::string name;
        uint8_t attr = 0;
        uint16_t time = 0, date = 0;
        uint32_t size = 0;
    };

    void Service(Regs& r);  // interrupt 0x21: retries and fails after critical errors
    void Dispatch(Regs& r);
    void RunFunction(Regs& r);  // one service by AH
    void BuildEnvironment();
    void BuildPsp();
    void Memory(Regs& r);

    // Files and directories; each sets the error itself.
    void Console(Regs& r);
    void DiskFree(Regs& r);
    void MakeDir(Regs& r);
    void RemoveDir(Regs& r);
    void ChangeDir(Regs& r);
    void GetDir(Regs& r);
    void Create(Regs& r);
    void Open(Regs& r);
    void Close(Regs& r);
    void Read(Regs& r);
    void Write(Regs& r);
    void Delete(Regs& r);
    void Seek(Regs& r);
    void Attributes(Regs& r);
    void DeviceInfo(Regs& r);
    void FindFirst(Regs& r);
    void FindNext(Regs& r);
    void Rename(Regs& r);
    void FileTime(Regs& r);

    // The ASCIIZ string at seg:off, or false when it has no end in reach.
    bool ReadString(uint16_t seg, uint16_t off, std::string& out) const;
    // The drive a drive number (0 = A:) reaches on this machine, or -1.
    int Fitted(int drive) const;
    // A floppy without a disk, or one that must not be written, raises its
    // critical error (`named` is the drive as the call gave it).
    void CheckDisk(int drive, int named, bool writing) const;
    // Drive checks and the walk through the drive's current directory;
    // `drive` is where the path leads.
    uint16_t Locate(uint16_t seg, uint16_t off, bool writing, DosTarget& t, int& drive);
    // A path naming a directory: its drive and its names from the root.
    uint16_t LocateDir(uint16_t seg, uint16_t off, bool writing, std::vector<std::string>& dirs, int& drive);
    // A path naming a file: its drive, the host directory it lies in and its DOS name.
    uint16_t LocateFile(uint16_t seg, uint16_t off, bool writing, DosTarget& t, std::string& dir,
                        std::string& name, int& drive);
    HostDrive& Disk(int drive) { return *drives_[size_t(drive)].disk; }
    // The current directory of the drive is `dirs` or lies inside it.
    bool HoldsCurrentDir(int drive, const std::vector<std::string>& dirs) const;
    int NewHandle() const;  // -1 when all 20 are in use
    OpenFile* HandleOf(uint16_t h);
    void SetJft(int h, uint8_t v);
    // Console output: to the screen as it is, to the host's stream with
    // DOS's CR LF line ends as the host's LF.
    void HostOut(HandleKind kind, const uint8_t* p, size_t n);
    void PutFound(const Found& f);

    Machine& m_;
    bool cr_held_[2] = {};  // stdout, stderr: a CR whose line feed may still come
    Arena arena_;
    std::array<Drive, 3> drives_;  // A:, B:, C:
    FarAddr dta_{};
    uint8_t current_drive_ = 2;
    std::array<OpenFile, 20> handles_{};
    std::map<uint32_t, std::vector<Found>> searches_;  // snapshots by id
    uint32_t next_search_ = 1;
    int64_t disk_room_ = -1;  // what the configuration leaves of drive C:; -1 = no limit of ours
};

}  // namespace platform
