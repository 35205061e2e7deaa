// Where an installed kalido keeps the user's pictures: the shipped data
// found beside the executable, the user's folder by the base-directory
// conventions, and the first start that copies one into the other.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "host/userdata.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Checks on real folders, inside a temporary one, how an installed program finds its data and gets
// a copy for the user. ShippedDataFolder looks for share and the program's name next to the folder
// above the executable, and UserDataFolder picks the user's place from two environment-like
// values. SeedUserFolder copies the first into the second when the user has none yet.
// InstalledDrive is tested last, as it gives the outcome of all three: a folder, whether it was
// just filled, and an error text.
TEST(ShippedData, FoundInTheShareFolderBesideBin) {
    testsupport::TempDir dir;
    const std::string prefix = dir.path() + "/usr";
    fs::create_directories(prefix + "/bin");
    fs::create_directories(prefix + "/share/kalido");
    fs::create_directories(dir.path() + "/build/dev");
    // The folder of the executable is replaced: usr/bin/kalido leads to usr/share/kalido. The
    // result has to exist, so the same executable with the name other gives an empty string.
    EXPECT_EQ(ShippedDataFolder(prefix + "/bin/kalido", "kalido"), prefix + "/share/kalido");
    EXPECT_EQ(ShippedDataFolder(prefix + "/bin/kalido", "other"), "");
    EXPECT_EQ(ShippedDataFolder(dir.path() + "/build/dev/kalido", "kalido"), "");
    EXPECT_EQ(ShippedDataFolder(dir.path() + "/bin/kalido", "kalido"), "");  // no share/kalido there
    EXPECT_EQ(ShippedDataFolder("", "kalido"), "");
}

// An absolute xdg value wins and gets the name appended. A null, empty or relative one falls back
// to .local/share below home. Home must be absolute as well, so the pair data and home gives an
// empty result.
TEST(UserData, FollowsTheBaseDirectoryConventions) {
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data/kalido"},
        {nullptr, "/home/u", "/home/u/.local/share/kalido"},
        {"", "/home/u", "/home/u/.local/share/kalido"},
        {"relative/data", "/home/u", "/home/u/.local/share/kalido"},  // only absolute paths count
        {nullptr, nullptr, ""},
        {"data", "home", ""},
    };
    for (const auto& c : cases) {
        // The message tells a null value, shown as (unset), from an empty one, which are separate
        // cases in the table.
        EXPECT_EQ(UserDataFolder(c.xdg, c.home, "kalido"), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// Provides a small shipped tree and the path of a user folder that does not exist yet. The tree
// has an empty folder, a nested one and a read-only file, each of which a plain file copy could
// get wrong.
class Seeding : public ::testing::Test {
protected:
    // The initialisers call dir_.File, which works because dir_ is declared before the strings and
    // so is built first.
    Seeding() : shipped_(dir_.File("share/kalido")), user_(dir_.File("home/.local/share/kalido")) {
        fs::create_directories(shipped_ + "/lores");
        fs::create_directories(shipped_ + "/brushes");
        fs::create_directories(shipped_ + "/printer/extra");
        Put(shipped_ + "/lores/paintcan.lbm", "FORM picture");
        Put(shipped_ + "/printer/dot9.lpt", "printer");
        Put(shipped_ + "/printer/extra/a.lpt", "more");
        // Replaces all permission bits, so the file has no write bit that the copy could inherit.
        fs::permissions(shipped_ + "/lores/paintcan.lbm", fs::perms::owner_read | fs::perms::group_read);
    }
    // Writes a file at a path inside the test's folder.
    void Put(const std::string& path, const std::string& text) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. It matters because the next line cuts off that many characters to get the
        // relative path that Write takes. A failed ASSERT leaves Put but not the test that called
        // it.
        ASSERT_EQ(path.rfind(dir_.path() + "/", 0), 0u) << path;
        ASSERT_TRUE(dir_.Write(path.substr(dir_.path().size() + 1), text)) << path;
    }
    bool Seed(bool& seeded) {
        // Cleared before each call, so that the text found afterwards belongs to this call and not
        // to an earlier failure.
        error_.clear();
        return SeedUserFolder(shipped_, user_, seeded, error_);
    }

    testsupport::TempDir dir_;
    std::string shipped_, user_, error_;
};

TEST_F(Seeding, FirstStartCopiesTheShippedTree) {
    bool seeded = false;
    ASSERT_TRUE(Seed(seeded)) << error_;
    EXPECT_TRUE(seeded);
    EXPECT_EQ(testsupport::ReadText(user_ + "/lores/paintcan.lbm"), "FORM picture");
    EXPECT_EQ(testsupport::ReadText(user_ + "/printer/dot9.lpt"), "printer");
    EXPECT_EQ(testsupport::ReadText(user_ + "/printer/extra/a.lpt"), "more");
    EXPECT_TRUE(fs::is_directory(user_ + "/brushes"));
    // The user may change the pictures that came read-only with the program.
    const fs::perms p = fs::status(user_ + "/lores/paintcan.lbm").permissions();
    // The shipped file is read-only, so a copy that kept its permissions would fail here.
    EXPECT_NE(p & fs::perms::owner_write, fs::perms::none);
    // The folders made on the user's behalf are the user's alone.
    for (const char* made : {"home", "home/.local", "home/.local/share"}) {
        // The word struct is needed because the function stat, called on the next line, has the
        // same name.
        struct stat st {};
        ASSERT_EQ(stat(dir_.File(made).c_str(), &st), 0) << made;
        // The mask drops the file type bits and leaves the permissions, which must be exactly
        // 0700.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    // Nothing is left beside the folder.
    for (const auto& e : fs::directory_iterator(dir_.File("home/.local/share")))
        EXPECT_EQ(e.path().filename(), "kalido");
}

// An existing user folder counts as done, whatever it holds. The user's own file stays, a deleted
// one does not come back and a newly shipped one is not added. The second call still returns true,
// since there is nothing wrong, and it must reset seeded, which is true from the first.
TEST_F(Seeding, LaterStartsLeaveTheUsersFolderAsItIs) {
    bool seeded = false;
    ASSERT_TRUE(Seed(seeded)) << error_;
    Put(user_ + "/lores/mine.lbm", "my picture");
    fs::remove(user_ + "/printer/dot9.lpt");
    Put(shipped_ + "/lores/new.lbm", "a later release");
    ASSERT_TRUE(Seed(seeded)) << error_;
    EXPECT_FALSE(seeded);
    EXPECT_EQ(testsupport::ReadText(user_ + "/lores/mine.lbm"), "my picture");
    EXPECT_FALSE(fs::exists(user_ + "/printer/dot9.lpt"));
    EXPECT_FALSE(fs::exists(user_ + "/lores/new.lbm"));
}

TEST_F(Seeding, FailuresSayWhyAndLeaveNothingBehind) {
    // Starts as true, so the check below shows that a failing call clears it.
    bool seeded = true;
    // The user's folder is a file.
    fs::create_directories(dir_.File("home/.local/share"));
    Put(user_, "not a folder");
    EXPECT_FALSE(Seed(seeded));
    EXPECT_FALSE(seeded);
    EXPECT_NE(error_.find("is not a folder"), std::string::npos) << error_;
    fs::remove(user_);
    // A file where a folder above it must go.
    fs::remove_all(dir_.File("home"));
    // With a file named home, the folders below it cannot be made, and the error has to mention
    // that name.
    Put(dir_.File("home"), "in the way");
    EXPECT_FALSE(Seed(seeded));
    EXPECT_NE(error_.find("home"), std::string::npos) << error_;
    fs::remove(dir_.File("home"));
    // Shipped data that is not there.
    fs::remove_all(shipped_);
    EXPECT_FALSE(Seed(seeded));
    EXPECT_FALSE(error_.empty());
    EXPECT_FALSE(fs::exists(user_));
    // The iterator throws if the folder does not exist, and home was removed above. So the failing
    // call is expected to have made the parent folders and to leave them empty, with no partial
    // copy.
    for (const auto& e : fs::directory_iterator(dir_.File("home/.local/share"))) ADD_FAILURE() << e.path();
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(InstalledDrive, TheUsersFolderForAnInstalledProgramOnly) {
    testsupport::TempDir dir;
    fs::create_directories(dir.File("usr/bin"));
    fs::create_directories(dir.File("usr/share/kalido/lores"));
    fs::create_directories(dir.File("build"));
    ASSERT_TRUE(dir.Write("usr/share/kalido/lores/a.lbm", "picture"));
    const std::string home = dir.File("home");
    // The starting values are deliberately wrong: the first call has to overwrite both folder and
    // seeded.
    std::string folder = "x", error;
    bool seeded = true;
    // A program with no shipped data near it is no error: the call returns true with an empty
    // folder and does not even create home.
    ASSERT_TRUE(InstalledDrive(dir.File("build/kalido"), nullptr, home.c_str(), "kalido", folder, seeded, error));
    EXPECT_EQ(folder, "");
    EXPECT_FALSE(seeded);
    EXPECT_FALSE(fs::exists(home));
    const std::string exe = dir.File("usr/bin/kalido");
    ASSERT_TRUE(InstalledDrive(exe, nullptr, home.c_str(), "kalido", folder, seeded, error)) << error;
    EXPECT_EQ(folder, home + "/.local/share/kalido");
    EXPECT_TRUE(seeded);
    EXPECT_EQ(testsupport::ReadText(folder + "/lores/a.lbm"), "picture");
    ASSERT_TRUE(InstalledDrive(exe, nullptr, home.c_str(), "kalido", folder, seeded, error)) << error;
    EXPECT_FALSE(seeded);
    // With neither value set there is no place for the user's folder. For an installed program
    // that is a failure, and the message has to point to --root.
    EXPECT_FALSE(InstalledDrive(exe, nullptr, nullptr, "kalido", folder, seeded, error));
    EXPECT_NE(error.find("--root"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
