/*
 * Translates between DOS paths and the host's directory tree. Split cuts a path into a drive and
 * components, Resolve applies these to a current directory without touching the disk, and DirPath
 * then walks the resulting names on the host, one Find per level. List and Find read the host
 * directory afresh on each call and keep only entries that DosNameOfHost accepts and Visible lets
 * through. For searches, patterns and names both take an 11-character form that FcbMatch compares
 * position by position.
 */
#include "platform/dosnames.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>
#include <map>

#include "platform/dos.h"

namespace platform {

namespace {

bool IsNameChar(char ch) {
    // Unsigned, so that bytes from 0x80 up pass instead of counting as negative control
    // characters. The test below also keeps 0 away from strchr, which would find it as the
    // string's terminator.
    const uint8_t c = uint8_t(ch);
    if (c < 0x20) return false;
    return std::strchr(" \"*+,./:;<=>?[\\]|", c) == nullptr;
}

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Name and extension of a component: false when there is a second dot.
bool SplitExt(std::string_view text, std::string_view& base, std::string_view& ext) {
    const size_t dot = text.find('.');
    base = text.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    return ext.find('.') == std::string_view::npos;
}

bool AllNameChars(std::string_view s) {
    for (char ch : s)
        if (!IsNameChar(ch)) return false;
    return true;
}

std::string UpperCut(std::string_view s, size_t n) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < n; ++i) out += Upper(s[i]);
    return out;
}

// One field of a search pattern, `width` characters wide.
bool PatternField(std::string_view text, size_t width, std::string& out) {
    std::string field;
    for (char ch : text) {
        if (ch == '*') {
            field.resize(width, '?');
            break;
        }
        // Checked before the width, so a forbidden character fails the pattern even where it would
        // be cut off.
        if (ch != '?' && !IsNameChar(ch)) return false;
        if (field.size() < width) field += Upper(ch);
    }
    field.resize(width, ' ');
    out += field;
    return true;
}

// base.ext in upper case, each cut to its width; the dot only when asked.
std::string Join83(std::string_view base, std::string_view ext, bool dot) {
    std::string name = UpperCut(base, 8);
    if (dot) name.push_back('.');
    for (size_t i = 0; i < ext.size() && i < 3; ++i) name.push_back(Upper(ext[i]));
    return name;
}

}  // namespace

bool MakeDosName(std::string_view text, std::string& name) {
    std::string_view base, ext;
    if (!SplitExt(text, base, ext) || base.empty()) return false;
    if (!AllNameChars(base) || !AllNameChars(ext)) return false;
    // "readme.text" becomes "README.TEX", and a trailing dot is dropped: "foo." becomes "FOO".
    name = Join83(base, ext, !ext.empty());
    return true;
}

std::string DosNameOfHost(std::string_view host_name) {
    std::string_view base, ext;
    if (!SplitExt(host_name, base, ext)) return {};
    const bool has_dot = host_name.find('.') != std::string_view::npos;
    // Names that are too long are refused rather than cut, so two long host names never fall
    // together under one DOS name. The empty base also hides "." and host names that start with a
    // dot.
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (has_dot && ext.empty())) return {};
    if (!AllNameChars(base) || !AllNameChars(ext)) return {};
    return Join83(base, ext, has_dot);
}

std::string FcbForm(std::string_view dos_name) {
    if (dos_name == "." || dos_name == "..") {
        std::string out(dos_name);
        out.resize(11, ' ');
        return out;
    }
    std::string_view base, ext;
    SplitExt(dos_name, base, ext);
    // The name must already fit 8.3, as nothing is cut to its field here: "README.TXT" becomes
    // "README", two blanks, "TXT".
    std::string out(base);
    out.resize(8, ' ');
    out += ext;
    out.resize(11, ' ');
    return out;
}

bool MakeFcbPattern(std::string_view text, std::string& pattern) {
    if (text == "." || text == "..") {
        pattern = FcbForm(text);
        return true;
    }
    std::string_view base, ext;
    if (!SplitExt(text, base, ext) || base.empty()) return false;
    pattern.clear();
    // "*.*" gives eleven "?", which also match the blanks of a name without extension; "*" alone
    // leaves the extension blank and so matches only names that have none.
    return PatternField(base, 8, pattern) && PatternField(ext, 3, pattern);
}

bool FcbMatch(std::string_view pattern, std::string_view fcb) {
    if (pattern.size() != 11 || fcb.size() != 11) return false;
    for (size_t i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != fcb[i]) return false;
    return true;
}

SplitPath Split(std::string_view text) {
    SplitPath p;
    if (text.size() >= 2 && text[1] == ':') {
        const char d = Upper(text[0]);
        p.drive = (d >= 'A' && d <= 'Z') ? d - 'A' : 26;  // 26: no such drive
        text.remove_prefix(2);
    }
    if (!text.empty() && IsSeparator(text[0])) {
        p.absolute = true;
        text.remove_prefix(1);
    }
    size_t start = 0;
    // Runs one step past the end so that the last component is stored too, even an empty one:
    // "A\B\" gives "A", "B" and "". An empty component in the middle is kept as well, and Resolve
    // refuses it as a bad name.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparator(text[i])) {
            p.parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return p;
}

// With current directory GAMES, "..\SAVE\A.DAT" gives the directories {SAVE} and the last
// component "A.DAT". A path ending in "." or ".." leaves `last` empty. The last component is not
// checked here, so it may still hold wildcards. After an error the target is only partly filled.
uint16_t Resolve(const SplitPath& path, const std::vector<std::string>& cwd, DosTarget& target) {
    target.dirs = path.absolute ? std::vector<std::string>{} : cwd;
    target.last.clear();
    for (size_t i = 0; i < path.parts.size(); ++i) {
        const std::string& part = path.parts[i];
        const bool last = i + 1 == path.parts.size();
        if (part == ".") continue;
        if (part == "..") {
            if (target.dirs.empty()) return doserr::PathNotFound;
            target.dirs.pop_back();
            continue;
        }
        if (last) {
            target.last = part;
            break;
        }
        std::string name;
        if (!MakeDosName(part, name)) return doserr::PathNotFound;
        target.dirs.push_back(name);
    }
    return 0;
}

HostDrive::HostDrive(std::string root) : root_(std::move(root)) {
    if (root_.empty()) root_.push_back('.');
    char buf[PATH_MAX];
    // Visible compares resolved link targets with this path, so it has to be resolved as well; a
    // root that cannot be resolved is kept as given.
    if (realpath(root_.c_str(), buf)) {
        root_real_.assign(buf);
    } else {
        root_real_ = root_;
    }
}

bool HostDrive::Visible(const std::string& dir, const std::string& host_name, struct stat& st) const {
    const std::string path = dir + "/" + host_name;
    // lstat looks at the entry itself, so that a link is noticed before it is followed.
    struct stat lst {};
    if (lstat(path.c_str(), &lst) != 0) return false;
    if (S_ISLNK(lst.st_mode)) {
        // A link is followed only while it stays inside the drive.
        char buf[PATH_MAX];
        if (!realpath(path.c_str(), buf)) return false;
        const std::string real = buf;
        // The added "/" keeps a sibling out: with root /data/c, /data/cd/x does not match. Root
        // "/" needs its own case, because "//" would match nothing.
        const bool inside = root_real_ == "/" || real == root_real_ ||
                            real.compare(0, root_real_.size() + 1, root_real_ + "/") == 0;
        if (!inside || stat(path.c_str(), &st) != 0) return false;
    } else {
        st = lst;
    }
    // Devices, pipes and sockets stay hidden from DOS.
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

std::vector<HostEntry> HostDrive::List(const std::string& dir) const {
    std::map<std::string, HostEntry> best;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string host_name = e->d_name;
            std::string dos_name = DosNameOfHost(host_name);
            if (dos_name.empty()) continue;
            auto it = best.find(dos_name);
            // readdir gives no fixed order, so the choice is made by comparing names: "README"
            // wins over "readme" whichever comes first. An entry that is not visible never
            // replaces one already found.
            if (it != best.end() && it->second.host_name < host_name) continue;
            HostEntry entry;
            if (!Visible(dir, host_name, entry.st)) continue;
            entry.dos_name = dos_name;
            entry.host_name = host_name;
            best[dos_name] = std::move(entry);
        }
        closedir(d);
    }
    std::vector<HostEntry> out;
    out.reserve(best.size());
    for (auto& [name, entry] : best) out.push_back(std::move(entry));
    return out;
}

std::optional<HostEntry> HostDrive::Find(const std::string& dir, std::string_view dos_name) const {
    std::optional<HostEntry> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string host_name = e->d_name;
            // Compared exactly, so `dos_name` has to be in upper case, as MakeDosName makes it.
            if (DosNameOfHost(host_name) != dos_name) continue;
            if (found && found->host_name < host_name) continue;
            HostEntry entry;
            if (!Visible(dir, host_name, entry.st)) continue;
            entry.dos_name = std::string(dos_name);
            entry.host_name = host_name;
            found = std::move(entry);
        }
        closedir(d);
    }
    return found;
}

uint16_t HostDrive::DirPath(const std::vector<std::string>& dirs, std::string& host) const {
    host = root_;
    for (const std::string& name : dirs) {
        const std::optional<HostEntry> e = Find(host, name);
        if (!e || !e->IsDir()) return doserr::PathNotFound;
        // Appends the host's own spelling, since its file system may tell cases apart: GAMES may
        // lie in "Games". Each level passes through Visible, so a link leading out of the root
        // stops the walk. On error `host` holds the path as far as it got.
        host += "/" + e->host_name;
    }
    return 0;
}

}  // namespace platform
