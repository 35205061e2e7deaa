// DOS names: reading a component as DOS does, which host names DOS can see,
// search patterns in the 11-character form, and paths against a current
// directory.
#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/dosnames.h"

namespace platform {
namespace {

// Checks the text rules that turn names and paths into what DOS sees, using tables of inputs and
// expected results. A typed component is upper-cased and cut to eight plus three characters, while
// a host name that does not already fit is hidden. A search pattern becomes an 11-character string
// that is compared with a name in the same form. A path is first split into a drive and parts,
// which are then applied to a current directory.
TEST(DosName, UpperCasedAndCutToEightThree) {
    const struct {
        const char* text;
        const char* name;  // nullptr: refused
    } cases[] = {
        {"paintcan.lbm", "PAINTCAN.LBM"},
        {"PaintCan.Lbm", "PAINTCAN.LBM"},
        {"LongFileName.text", "LONGFILE.TEX"},
        {"readme", "README"},
        {"foo.", "FOO"},
        {"my-pic_1.$$$", "MY-PIC_1.$$$"},
        {"\xe9t\xe9.lbm", "\xe9T\xe9.LBM"},  // bytes above 127 are letters to DOS
        {"", nullptr},
        {".lbm", nullptr},
        {"a.b.c", nullptr},
        {"a b.lbm", nullptr},
        {"a+b", nullptr},
        {"pic*.lbm", nullptr},
        {"pic?.lbm", nullptr},
        {"x[1]", nullptr},
        {"a:b", nullptr},
        {"tab\t", nullptr},
    };
    for (const auto& c : cases) {
        std::string name;
        const bool ok = MakeDosName(c.text, name);
        EXPECT_EQ(ok, c.name != nullptr) << c.text;
        // A refused case has a null name, which must not reach the string comparison.
        if (ok && c.name) {
            EXPECT_EQ(name, c.name) << c.text;
        }
    }
}

TEST(DosName, HostNamesOutsideEightThreeAreInvisible) {
    const struct {
        const char* host;
        const char* dos;
    } cases[] = {
        {"paintcan.lbm", "PAINTCAN.LBM"}, {"LORES", "LORES"},   {"a.b", "A.B"},
        {"longfilename.lbm", ""},         {"page.html", ""},    {".hidden", ""},
        {"trailing.", ""},                {"two.dots.x", ""},   {"with space", ""},
        {"a+b.txt", ""},                  {".", ""},            {"..", ""},
    };
    // An empty result means hidden. Unlike typed text, nothing is cut: longfilename.lbm is hidden,
    // not shown as LONGFILE.LBM.
    for (const auto& c : cases) EXPECT_EQ(DosNameOfHost(c.host), c.dos) << c.host;
}

TEST(DosPattern, MatchesInTheElevenCharacterForm) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.LBM", "PIC.LBM", true},   {"*.lbm", "PIC.LBM", true},  {"*.LBM", "PIC.LB", false},
        {"*.LBM", "PIC", false},      {"*", "README", true},       {"*", "A.TXT", false},
        {"*.*", "README", true},      {"*.*", ".", true},          {"*.*", "..", true},
        {"P?C.LBM", "PIC.LBM", true}, {"P?C.LBM", "PC.LBM", false}, {"???.?", "AB.C", true},
        {"A*B.*", "AXYZ.C", true},    {"*.L*", "X.LBM", true},     {"PIC.LBM", "PIC.LBM", true},
        {"LONGFILENAME.LBMX", "LONGFILE.LBM", true},               {"*.LBM", ".", false},
    };
    for (const auto& c : cases) {
        std::string p;
        ASSERT_TRUE(MakeFcbPattern(c.pattern, p)) << c.pattern;
        EXPECT_EQ(FcbMatch(p, FcbForm(c.name)), c.match) << c.pattern << " " << c.name;
    }
    std::string p;
    EXPECT_FALSE(MakeFcbPattern("a+*.lbm", p));
    EXPECT_FALSE(MakeFcbPattern("*.*.*", p));
}

TEST(DosPath, DrivesAndBothSeparators) {
    SplitPath p = Split("C:lores\\*.LBM");
    EXPECT_EQ(p.drive, 2);
    EXPECT_FALSE(p.absolute);
    EXPECT_EQ(p.parts, (std::vector<std::string>{"lores", "*.LBM"}));
    p = Split("c:/a\\b/");
    EXPECT_EQ(p.drive, 2);
    EXPECT_TRUE(p.absolute);
    // The trailing separator leaves an empty last part.
    EXPECT_EQ(p.parts, (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Split("a:x").drive, 0);
    // Drives count from 0 for A, so 26 is one past Z, the answer for a character that is no
    // letter; -1 means no drive was named.
    EXPECT_EQ(Split("1:x").drive, 26);
    EXPECT_EQ(Split("x").drive, -1);
}

TEST(DosPath, DotsAreAppliedToTheCurrentDirectory) {
    const std::vector<std::string> cwd = {"LORES", "OLD"};
    const struct {
        const char* path;
        uint16_t error;
        std::vector<std::string> dirs;
        const char* last;
    } cases[] = {
        {"pic.lbm", 0, {"LORES", "OLD"}, "pic.lbm"},
        {"..\\pic.lbm", 0, {"LORES"}, "pic.lbm"},
        {"\\brushes\\", 0, {"BRUSHES"}, ""},
        {".\\new\\.", 0, {"LORES", "OLD", "NEW"}, ""},
        {"..", 0, {"LORES"}, ""},
        {"..\\..\\..\\x", doserr::PathNotFound, {}, ""},
        {"\\..", doserr::PathNotFound, {}, ""},
        {"a\\\\b", doserr::PathNotFound, {}, ""},
        {"a+b\\c", doserr::PathNotFound, {}, ""},
        {"longdirectory\\x", 0, {"LORES", "OLD", "LONGDIRE"}, "x"},
    };
    // Directories come out upper-cased and cut, as LONGDIRE, but the last part stays as typed. A
    // final dot or dot-dot counts as a directory and leaves the last part empty. From the two-deep
    // cwd a third dot-dot would climb above the root and is refused.
    for (const auto& c : cases) {
        DosTarget t;
        EXPECT_EQ(Resolve(Split(c.path), cwd, t), c.error) << c.path;
        if (c.error) continue;
        EXPECT_EQ(t.dirs, c.dirs) << c.path;
        EXPECT_EQ(t.last, c.last) << c.path;
    }
}

}  // namespace
}  // namespace platform
