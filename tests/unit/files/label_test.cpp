// The name of the picture being worked on is what the machine's owner sees
// beside it: every new current name becomes the host's label.
#include <gtest/gtest.h>

#include <string>

#include "files/iomenu.h"
#include "platform/machine.h"

namespace kalido {
namespace {

TEST(CurrentName, BecomesTheHostsLabel) {
    platform::Machine m(platform::Config{}, nullptr);
    for (const char* name : {"LORES\\PAINTCAN", "C:\\BRUSHES\\STAR.LBM", ""}) {
        SetCurName(name);
        EXPECT_EQ(m.label(), name);
    }
    const std::string longName(100, 'A');  // kept as the program keeps it: cut to its buffer
    SetCurName(longName.c_str());
    EXPECT_EQ(m.label(), CurName());
    EXPECT_LT(m.label().size(), longName.size());
}

}  // namespace
}  // namespace kalido
