// The printer panel and the page-setup requester as they are used: the
// descriptions of the printer folder listed, one picked and selected into
// "my.lpt", the page setup preset from the settings and kept only when it
// is not cancelled.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "print/print.h"
#include "tests/unit/files/requester_fixture.h"

namespace kalido::filetest {
namespace {

class PrinterPanel : public PanelTest {
protected:
    PrinterPanel() {
        for (const char* n : {"dot9.lpt", "dot24.lpt", "colour9.lpt", "inkjet.lpt"})
            Put(std::string("printer/") + n, testsupport::ReadText(std::string(KALIDO_SOURCE_DIR) + "/data/printer/" + n));
        Boot();
        protation = prcenter = colribbon = printerNo = 0;
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> v;
        for (int16_t i = 0; i < prNames.n; ++i) v.emplace_back(prNames.names[i]);
        return v;
    }
    // The entries lit in the requester's four lists.
    static std::vector<int16_t> Lit() {
        std::vector<int16_t> v;
        for (MenuItem* it = psbox.items; it; it = it->next)
            if (it->kind == miMarquee) v.insert(v.begin(), static_cast<MIMarquee*>(it)->sel);
        return v;
    }
};

TEST_F(PrinterPanel, PickedDescriptionIsSelectedIntoMyLpt) {
    EXPECT_STREQ(prDrive, "C:");
    ToglPrMenu();
    ASSERT_TRUE(prmbox.showing);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"COLOUR9", "DOT24", "DOT9", "INKJET"}));
    Click(&prmbox, 20, 96 + 11 + 5);
    EXPECT_STREQ(prName, "DOT24");
    Click(&prmbox, 40, 72);  // Select
    EXPECT_EQ(Read("printer/MY.LPT"), Read("printer/dot24.lpt"));
    // The chosen printer is among the descriptions from now on.
    UpdtPrMenu();
    EXPECT_EQ(Listed().size(), 5u);
    Click(&prmbox, 40, 86);  // Done!
    EXPECT_FALSE(prmbox.showing);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(PrinterPanel, MyLptOnTheFloppyThatIsNotThereIsRefused) {
    const uint16_t equipment = platform::PeekW(platform::kBiosDataSeg, 0x10);
    platform::PokeW(platform::kBiosDataSeg, 0x10, uint16_t(equipment & ~0xC0));
    std::snprintf(prDrive, sizeof prDrive, "B:");
    char buf[kPrPathLen];
    EXPECT_EQ(MakeMyName(buf), 0);
    EXPECT_EQ(unanswered, 1);  // the message
}

TEST_F(PrinterPanel, PageSetupKeepsTheChoicesUnlessCancelled) {
    // Landscape picked, then Accept; the requester stands at (4, 30).
    rdInDev = test::ScriptedRead;
    test::samples = {{214, 55, 0}, {214, 55, 1}, {214, 55, 0}, {254, 135, 0}, {254, 135, 1}, {254, 135, 0}};
    colribbon = 1;
    printerNo = 1;
    PageSetup();
    EXPECT_FALSE(test::starved);
    EXPECT_EQ(protation, 1);
    EXPECT_EQ(prcenter, 0);
    EXPECT_EQ(colribbon, 1);
    EXPECT_EQ(printerNo, 1);
    // Portrait and Center picked, then Cancel: nothing changes.
    test::samples = {{150, 55, 0}, {150, 55, 1}, {150, 55, 0}, {200, 75, 1},
                     {200, 75, 0}, {28, 135, 0}, {28, 135, 1}, {28, 135, 0}};
    PageSetup();
    EXPECT_FALSE(test::starved);
    EXPECT_EQ(protation, 1);
    EXPECT_EQ(prcenter, 0);
    // Opened again, the settings are what is lit.
    test::samples = {{28, 135, 0}, {28, 135, 1}, {28, 135, 0}};
    protation = 0;
    prcenter = 1;
    PageSetup();
    EXPECT_EQ(Lit(), (std::vector<int16_t>{0, 1, 1, 1}));
    test::samples.clear();
}

}  // namespace
}  // namespace kalido::filetest
