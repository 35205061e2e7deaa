// What the tests of the two side panels with a list of files share: the
// program's start-up into a display mode on a machine whose drive C: is a
// fresh folder, a host that hands over the keys a confirmation is answered
// with, clicks on a panel's items, and host-side files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/iomenu.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "paint/magwin.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "print/print.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/paint/paint_boot.h"
#include "tests/unit/ui/ui_fixture.h"
#include "ui/text.h"
#include "ui/tmpmen.h"
#include "ui/window.h"

namespace kalido::filetest {

// The pointer while a question waits: still, no button. A question nobody
// answers with a key is cancelled after a while, and counted.
inline int unanswered = 0;
inline int16_t StillPointer(int16_t* x, int16_t* y) {
    static int reads = 0;
    *x = 300;
    *y = 190;
    if (++reads >= 200) {
        reads = 0;
        ++unanswered;
        Cancel();
    }
    return 0;
}

class PanelTest : public ::testing::Test {
protected:
    ~PanelTest() override { ShutPanels(); }

    // Start-up in `mode` as far as the paint views, with notices and
    // confirmations shown (and answered by the keys given to Answer).
    void Boot(const painttest::PaintMode& mode = painttest::kTandy) {
        ShutPanels();
        machine_.reset();
        platform::Config c;
        c.root_dir = dir_.path();
        machine_ = std::make_unique<platform::Machine>(c, &host_);
        BrOrPic = 1;
        std::snprintf(picDir, sizeof picDir, "lores\\");
        std::snprintf(brDir, sizeof brDir, "brushes\\");
        std::snprintf(prDir, sizeof prDir, "printer\\");
        picName[0] = brName[0] = prName[0] = 0;
        ASSERT_TRUE(painttest::BootPaint(mode)) << mode.name;
        rdInDev = StillPointer;
        unanswered = 0;
        DispErr("");  // forget the last notice, before notices are shown
        msgBoxesOn = 1;
        CursOff();
    }
    // The panels closed again, their lists freed while the machine exists.
    void ShutPanels() {
        if (!machine_) return;
        if (iombox.showing) ToglIOMenu();
        if (prmbox.showing) ToglPrMenu();
        msgBoxesOn = 0;
        painttest::EndPaint();
    }

    // The next questions are answered with these keys, one each.
    void Answer(const char* keys) {
        for (; *keys; ++keys) host_.Key(platform::KeyForChar(*keys)->scan);
    }
    // Line 0 or 1 of the last question asked.
    static std::string Asked(int line) {
        std::vector<std::string> texts;
        for (MenuItem* it = confbox.items; it; it = it->next)
            if (it->kind == miText) texts.insert(texts.begin(), static_cast<MIText*>(it)->text);
        return line < int(texts.size()) ? texts[size_t(line)] : "";
    }
    // A press and a release over an item of a panel, x and y relative to it.
    static void Click(MenuBox* mb, int16_t x, int16_t y) {
        MBMouseDo(mb, evDown, 1, x, y);
        MBMouseDo(mb, evUp, 0, x, y);
    }

    // --- host files of drive C:
    void Put(const std::string& name, const std::string& bytes = "x") const {
        std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
        ASSERT_TRUE(dir_.Write(name, bytes));
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }
    std::string Read(const std::string& name) const { return testsupport::ReadText(dir_.File(name)); }

    test::ClockHost host_;
    testsupport::TempDir dir_;
    std::unique_ptr<platform::Machine> machine_;
};

}  // namespace kalido::filetest
