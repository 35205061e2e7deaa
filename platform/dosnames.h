// DOS names and the host directory behind drive C:. Names are read the way
// DOS reads them (upper-cased, cut to 8.3), matched case-insensitively
// against the host's entries, and never lead out of the drive's root.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One path component as DOS reads it: upper-cased, the name cut to 8 and
// the extension to 3 characters. False for a character DOS forbids, a
// second dot or an empty name.
bool MakeDosName(std::string_view text, std::string& name);

// The DOS name of a host entry when the host name already is a valid 8.3
// name in any letter case; empty when DOS cannot see the entry.
std::string DosNameOfHost(std::string_view host_name);

// The 11-character directory form: name padded to 8, extension to 3.
// "." and ".." keep their dots.
std::string FcbForm(std::string_view dos_name);
// A search pattern in that form: `*` fills the rest of its field with `?`.
// False for a forbidden character.
bool MakeFcbPattern(std::string_view text, std::string& pattern);
bool FcbMatch(std::string_view pattern, std::string_view fcb);

// A path as typed, before it is applied to a current directory.
struct SplitPath {
    int drive = -1;         // 0 = A:; -1 when the path names no drive
    bool absolute = false;  // starts at the root
    std::vector<std::string> parts;  // text between separators; the last may be empty
};
SplitPath Split(std::string_view text);

// Where a path leads: the directories from the root and the last component
// as typed (empty when the path itself names a directory).
struct DosTarget {
    std::vector<std::string> dirs;
    std::string last;
};
// Applies the path to the current directory `cwd`. Error 3 for a bad
// directory name or ".." above the root.
uint16_t Resolve(const SplitPath& path, const std::vector<std::string>& cwd, DosTarget& target);

// An entry of a host directory that DOS can see.
struct HostEntry {
    std::string dos_name;
    std::string host_name;
    struct stat st {};  // of the entry, links followed
    bool IsDir() const { return S_ISDIR(st.st_mode); }
};

// The host directory of drive C:.
class HostDrive {
public:
    explicit HostDrive(std::string root);
    const std::string& root() const { return root_; }

    // The host path of the directory named by `dirs`, or error 3.
    uint16_t DirPath(const std::vector<std::string>& dirs, std::string& host) const;
    // The visible entry of host directory `dir` with this DOS name; among
    // host names that differ only in case the first in byte order.
    std::optional<HostEntry> Find(const std::string& dir, std::string_view dos_name) const;
    // All visible entries, one per DOS name, sorted by DOS name.
    std::vector<HostEntry> List(const std::string& dir) const;

private:
    // The entry is a file or directory that stays inside the root.
    bool Visible(const std::string& dir, const std::string& host_name, struct stat& st) const;

    std::string root_;
    std::string root_real_;  // links resolved, for the fence
};

}  // namespace platform
