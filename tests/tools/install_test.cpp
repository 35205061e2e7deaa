// `make install` as a user meets it: the tree it lays out under DESTDIR,
// and the installed kalido started headless from somewhere else, keeping
// drive C: in the user's own folder made from the shipped data.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every file under `dir`, as paths relative to it.
std::set<std::string> Files(const fs::path& dir) {
    // Folders are left out, so an empty one makes no difference to a comparison, and the set takes
    // the order of the walk out of it.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
    return out;
}

// Looks in these two folders only, not along PATH. The result is the full path, or "" if neither
// has the tool, on which the callers skip their test.
std::string Tool(const std::string& name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
        if (fs::exists(std::string(dir) + name)) return std::string(dir) + name;
    return "";
}

// One install serves all the tests: SetUpTestSuite runs it once into a staging folder, SetUp
// checks its status before each test, and Prefix() is where the tree then stands. The tests only
// read that tree; Start gives kalido a temporary folder of the test's own to write in.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        stage_ = new testsupport::TempDir;
        testsupport::Launch l;
        l.argv = {CMAKE_BIN, "--install", KALIDO_BUILD_DIR, "--prefix", "/usr"};
        // CMake puts DESTDIR in front of the prefix, so the files land in usr inside the staging
        // folder and not in the system's /usr.
        l.set_env = {{"DESTDIR", stage_->path()}};
        // Every install writes its list of files into the build folder:
        // one at a time, however many tests run at once.
        const int lock = open((std::string(KALIDO_BUILD_DIR) + "/install-test.lock").c_str(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // flock waits here while another test process holds the lock; closing the descriptor lets
        // the next one in. O_CLOEXEC keeps the program started below from inheriting it. If the
        // lock file cannot be opened, the install runs without the lock.
        if (lock >= 0) flock(lock, LOCK_EX);
        install_ = new testsupport::ProcessResult(testsupport::RunProcess(l));
        if (lock >= 0) close(lock);
    }
    static void TearDownTestSuite() {
        delete install_;
        delete stage_;
    }
    // A fatal assertion in SetUp keeps the test's body from running, so a failed install shows up
    // as its own output and not as a row of absent files.
    void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->out << install_->err; }

    static fs::path Prefix() { return fs::path(stage_->path()) / "usr"; }

    // The installed kalido, headless, started in a folder of its own.
    testsupport::ProcessResult Start(const testsupport::TempDir& home, std::vector<std::string> args,
                                     std::vector<std::pair<std::string, std::string>> env = {}) {
        fs::create_directories(home.File("cwd"));
        EXPECT_TRUE(home.Write("s.ks", "idle 4\nshot s.png\n"));
        testsupport::Launch l;
        l.argv = {(Prefix() / "bin/kalido").string(), "--headless", "--script", home.File("s.ks")};
        l.argv.insert(l.argv.end(), args.begin(), args.end());
        l.cwd = home.File("cwd");
        // Only cwd is made above, not this folder: a test can tell from its existence whether
        // kalido used HOME.
        l.set_env = {{"HOME", home.File("home")}};
        l.set_env.insert(l.set_env.end(), env.begin(), env.end());
        // An XDG_DATA_HOME inherited from whoever runs the tests must not decide the folder, so it
        // is unset, except when `env` brings one of its own.
        l.unset_env = {"XDG_DATA_HOME"};
        for (const auto& [name, value] : env)
            if (name == "XDG_DATA_HOME") l.unset_env.clear();
        return testsupport::RunProcess(l);
    }

    static testsupport::TempDir* stage_;
    static testsupport::ProcessResult* install_;
};
testsupport::TempDir* Installed::stage_ = nullptr;
testsupport::ProcessResult* Installed::install_ = nullptr;

TEST_F(Installed, LaysOutTheTree) {
    const fs::path p = Prefix();
    for (const char* bin : {"kalido", "kalsetup", "kalconv"}) {
        const fs::path f = p / "bin" / bin;
        ASSERT_TRUE(fs::is_regular_file(f)) << f;
        // The bit for others is the one that counts: a program only its owner may run is of no use
        // in a shared /usr.
        EXPECT_NE(fs::status(f).permissions() & fs::perms::others_exec, fs::perms::none) << f;
    }
    // The shipped data: the repository's pictures, brushes and printers,
    // without the placeholders and the tools that made them.
    std::set<std::string> shipped;
    for (const char* dir : {"lores", "brushes", "printer"}) {
        EXPECT_TRUE(fs::is_directory(p / "share/kalido" / dir)) << dir;
        for (const std::string& f : Files(fs::path(KALIDO_SOURCE_DIR) / "data" / dir))
            if (f != ".keep" && fs::path(f).extension() != ".py") shipped.insert(std::string(dir) + "/" + f);
    }
    // Comparing whole sets finds a file too many as well as one too few. The check after it keeps
    // two empty sets from passing.
    EXPECT_EQ(Files(p / "share/kalido"), shipped);
    EXPECT_FALSE(shipped.empty());
    for (const std::string& f : shipped)
        EXPECT_EQ(testsupport::ReadText((p / "share/kalido" / f).string()),
                  testsupport::ReadText(std::string(KALIDO_SOURCE_DIR) + "/data/" + f))
            << f;
    for (const char* page : {"kalido.1", "kalsetup.1", "kalconv.1"})
        EXPECT_TRUE(fs::is_regular_file(p / "share/man/man1" / page)) << page;
    // Icons at four sizes, each a PNG of its size.
    for (const int size : {32, 64, 128, 256}) {
        const std::string s = std::to_string(size);
        const std::string png = testsupport::ReadText((p / "share/icons/hicolor" / (s + "x" + s) / "apps/kalido.png").string());
        // Width and height end at byte 24, so the length is checked before they are read. The
        // signature's letters start at byte 1.
        ASSERT_GE(png.size(), 24u) << size;
        EXPECT_EQ(png.compare(1, 3, "PNG"), 0) << size;
        // Four bytes, highest first: 00 00 01 00 gives 256. Without the uint8_t casts, a byte of
        // 0x80 or more could become negative and spoil the bits above it.
        const auto be32 = [&](size_t at) {
            return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                   uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
        };
        EXPECT_EQ(be32(16), uint32_t(size));
        EXPECT_EQ(be32(20), uint32_t(size));
    }
}

// The desktop menu starts programs that are installed, with an icon that is.
TEST_F(Installed, DesktopEntryNamesWhatIsInstalled) {
    std::ifstream in(Prefix() / "share/applications/kalido.desktop");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Desktop Entry]");
    int execs = 0;
    std::string icon;
    for (; std::getline(in, line);) {
        if (line.rfind("Exec=", 0) == 0) {
            ++execs;
            // "Exec=kalido /t /m" splits into kalido, /t and /m. Words that are missing stay empty
            // and fail the checks below.
            std::istringstream words(line.substr(5));
            std::string program, mode, device;
            words >> program >> mode >> device;
            EXPECT_TRUE(fs::exists(Prefix() / "bin" / program)) << line;
            EXPECT_EQ(mode.size(), 2u) << line;
            EXPECT_EQ(device, "/m") << line;
        } else if (line.rfind("Icon=", 0) == 0) {
            icon = line.substr(5);
        }
    }
    // The loop checks only lines it finds, so an entry without programs or without an icon has to
    // be caught here.
    EXPECT_GE(execs, 1);
    ASSERT_FALSE(icon.empty());
    EXPECT_TRUE(fs::exists(Prefix() / "share/icons/hicolor/32x32/apps" / (icon + ".png"))) << icon;
}

TEST_F(Installed, ManPagesFormatWithoutWarnings) {
    const std::string groff = Tool("groff");
    if (groff.empty()) GTEST_SKIP() << "groff is not installed";
    for (const char* page : {"kalido.1", "kalsetup.1", "kalconv.1"}) {
        testsupport::Launch l;
        // -z formats without printing and -ww turns all warnings on. A warning need not change the
        // exit status, so standard error has to be empty too.
        l.argv = {groff, "-man", "-Tutf8", "-ww", "-z", (Prefix() / "share/man/man1" / page).string()};
        const auto r = testsupport::RunProcess(l);
        EXPECT_EQ(r.status, 0) << page;
        EXPECT_EQ(r.err, "") << page;
    }
}

TEST_F(Installed, StartsFromAnyFolderWithTheUsersOwnDrive) {
    testsupport::TempDir home;
    auto r = Start(home, {"/t", "/m"});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path user = fs::path(home.File("home")) / ".local/share/kalido";
    EXPECT_EQ(r.err, "kalido: your pictures, brushes and printers are kept in " + user.string() + "\n");
    EXPECT_EQ(Files(user), Files(Prefix() / "share/kalido"));
    // Nothing but the shot lands where it was started.
    EXPECT_EQ(Files(home.File("cwd")), std::set<std::string>{"s.png"});
    // A later start keeps the folder and says nothing.
    fs::remove(user / "printer/dot9.lpt");
    // The file removed above tells a folder that is kept from one that is filled again: copying
    // the shipped data a second time would bring it back.
    r = Start(home, {"/t", "/m"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(user / "printer/dot9.lpt"));
}

TEST_F(Installed, DataHomeAndRootChooseTheFolder) {
    testsupport::TempDir home;
    // Both variables are set here; the data must go by XDG_DATA_HOME, and the folder HOME names
    // must not even appear.
    auto r = Start(home, {"/c", "/m"}, {{"XDG_DATA_HOME", home.File("data")}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(home.File("data/kalido/printer")));
    EXPECT_FALSE(fs::exists(home.File("home")));
    fs::create_directories(home.File("mine"));
    // --root in turn goes before XDG_DATA_HOME, so nothing may appear under "other".
    r = Start(home, {"--root", home.File("mine"), "/c", "/m"}, {{"XDG_DATA_HOME", home.File("other")}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(home.File("other")));
    // No folder of the user's to be had: said, and nothing runs.
    testsupport::Launch l;
    // Start would set HOME, so this run is put together by hand.
    l.argv = {(Prefix() / "bin/kalido").string(), "--headless", "/t", "/m"};
    l.unset_env = {"HOME", "XDG_DATA_HOME"};
    const auto none = testsupport::RunProcess(l);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "kalido: no folder for your pictures: set HOME (or XDG_DATA_HOME), or give --root DIR\n");
}

// The installed converter is the one that works.
TEST_F(Installed, ConverterRuns) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.Write("a.ppm", "P3 2 1 255 0 0 0 255 255 255\n"));
    testsupport::Launch l;
    l.cwd = dir.path();
    const std::string pnmtopng = Tool("pnmtopng");
    if (pnmtopng.empty()) GTEST_SKIP() << "netpbm is not installed";
    l.argv = {pnmtopng, "a.ppm"};
    auto r = testsupport::RunProcess(l);
    // pnmtopng writes the PNG to standard output, so the test stores it. Its two pixels, black and
    // white, fit the two values of mode b.
    ASSERT_TRUE(dir.Write("a.png", r.out));
    l.argv = {(Prefix() / "bin/kalconv").string(), "--mode", "b", "a.png", "A.LBM"};
    r = testsupport::RunProcess(l);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::ReadText(dir.File("A.LBM")).compare(0, 4, "FORM"), 0);
}

}  // namespace
