/*
 * Finds the data installed along with an executable and gives the user a copy to work in.
 * InstalledDrive runs the steps in order: the shipped folder from the executable's path, the
 * user's folder from the two base paths handed in, then SeedUserFolder to make the copy if nothing
 * is there yet. The folder lookups answer with an empty string when there is no such folder, while
 * the steps that write return false and put the reason in `error`.
 */
#include "host/userdata.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

namespace fs = std::filesystem;

bool Absolute(const char* path) { return path && path[0] == '/'; }

// Creates the folders leading to `dir` that are missing, each with mode 0700
// as the base-directory conventions ask for folders made on the user's behalf.
bool MakeParents(const fs::path& dir, std::string& error) {
    fs::path at;
    for (const fs::path& part : dir) {
        at /= part;
        // EEXIST also comes back for a plain file of that name, so the last part is checked with
        // stat after the loop.
        if (mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = "cannot make " + at.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    error = dir.string() + " is not a folder";
    return false;
}

// The shipped tree into `to`: folders and the files in them, each file
// the user's to change whatever mode it was installed with.
bool CopyTree(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    if (fs::create_directory(to, ec); ec) {
        error = "cannot make " + to.string() + ": " + ec.message();
        return false;
    }
    // A folder is visited before what is in it, so the target's parent exists by the time a file
    // is copied. The first error ends the walk.
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (ec) break;
        if (it->is_directory(ec)) {
            fs::create_directory(target, ec);
        } else if (it->is_regular_file(ec)) {
            // Fails if the target exists, so the copy has to start from an empty folder.
            fs::copy_file(it->path(), target, ec);
            // The copy takes over the source's mode, and adding to it keeps the other bits: 0444
            // becomes 0644.
            if (!ec) fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        }
        if (ec) break;
    }
    if (!ec) return true;
    error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return false;
}

}  // namespace

std::string ExecutablePath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    if (n <= 0) return "";
    return std::string(buf, size_t(n));
}

std::string ShippedDataFolder(const std::string& exe, const std::string& app) {
    if (exe.empty()) return "";
    // For app "kalido", /usr/bin/kalido leads to /usr/share/kalido.
    const fs::path bin = fs::path(exe).parent_path();
    if (bin.filename() != "bin") return "";
    const fs::path data = bin.parent_path() / "share" / app;
    std::error_code ec;
    return fs::is_directory(data, ec) ? data.string() : "";
}

std::string UserDataFolder(const char* xdg_data_home, const char* home, const std::string& app) {
    if (Absolute(xdg_data_home)) return (fs::path(xdg_data_home) / app).string();
    if (Absolute(home)) return (fs::path(home) / ".local" / "share" / app).string();
    return "";
}

bool SeedUserFolder(const std::string& shipped, const std::string& user, bool& seeded, std::string& error) {
    seeded = false;
    // Resolves ".." parts by text, so that for /a/b/../c MakeParents does not create /a/b on the
    // way.
    const fs::path dest = fs::path(user).lexically_normal();
    struct stat st {};
    if (stat(dest.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = user + " is not a folder";
        return false;
    }
    if (!MakeParents(dest.parent_path(), error)) return false;
    // Being in the same parent folder keeps the rename within one file system, and the process id
    // keeps two simultaneous starts out of each other's copy.
    const fs::path fresh = dest.parent_path() / (dest.filename().string() + ".new-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(fresh, ec);  // left by an earlier start of this process id that was cut short
    const bool copied = CopyTree(shipped, fresh, error);
    if (copied && rename(fresh.c_str(), dest.c_str()) == 0) {
        seeded = true;
        return true;
    }
    // Saved at once, since remove_all may change errno. It is used only when the rename failed; a
    // failed copy has already filled `error`.
    const int why = errno;
    fs::remove_all(fresh, ec);
    if (!copied) return false;
    // Another start got there first: its folder is as good as ours.
    if (stat(dest.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    error = "cannot make " + user + ": " + std::strerror(why);
    return false;
}

bool InstalledDrive(const std::string& exe, const char* xdg_data_home, const char* home, const std::string& app,
                    std::string& folder, bool& seeded, std::string& error) {
    folder.clear();
    seeded = false;
    const std::string shipped = ShippedDataFolder(exe, app);
    // Checked before the user's folder is looked up, so a program that is not installed runs
    // without HOME.
    if (shipped.empty()) return true;
    const std::string user = UserDataFolder(xdg_data_home, home, app);
    if (user.empty()) {
        error = "no folder for your pictures: set HOME (or XDG_DATA_HOME), or give --root DIR";
        return false;
    }
    if (!SeedUserFolder(shipped, user, seeded, error)) return false;
    // Set only after seeding succeeded, so `folder` stays empty on failure.
    folder = user;
    return true;
}

}  // namespace host
