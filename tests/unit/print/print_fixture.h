// What the printing tests share: a machine whose drive C: is a fresh folder
// holding the shipped printer descriptions, a 16-colour screen to paint a
// small picture on, and the byte stream printer 1 received.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/cgraph.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "print/pcdmp.h"
#include "shell/gconfig.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/graphics/gfx_fixture.h"

namespace kalido::test {

// Bytes as the printer gets them.
inline std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(char(v));
    return s;
}

// Pixel values 0-15 print as the colour numbers of the same value.
inline constexpr uint8_t kSameColours[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

class PrintTest : public ::testing::Test {
protected:
    PrintTest() { Boot(); }
    ~PrintTest() override { MAXSEG = 0xFFFF; }

    // A fresh machine (with these environment strings) in the Tandy mode,
    // the picture all white.
    void Boot(std::vector<std::pair<std::string, std::string>> env = {}) {
        machine_.reset();
        platform::Config c;
        c.root_dir = dir_.path();
        c.environment = std::move(env);
        machine_ = std::make_unique<platform::Machine>(c, nullptr);
        Enter(kTandy, 9);
    }
    void Enter(const Mode& mode, int16_t code) {
        EnterMode(mode);
        curGrMode = code;
        Fill(0, 0, NWIDE, NHIGH, 15);
    }
    // Copies a shipped description into printer\ of drive C:.
    void Ship(const std::string& name) {
        std::filesystem::create_directories(dir_.File("printer"));
        std::filesystem::copy_file(std::string(KALIDO_SOURCE_DIR) + "/data/printer/" + name,
                                   dir_.File("printer/" + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void ShipAll() {
        for (const char* n : {"dot9.lpt", "dot24.lpt", "colour9.lpt", "inkjet.lpt"}) Ship(n);
    }
    // A description file of our own in printer\.
    void WriteDesc(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(dir_.File("printer"));
        ASSERT_TRUE(dir_.Write("printer/" + name, bytes));
    }
    std::string ReadShipped(const std::string& name) const {
        return testsupport::ReadText(std::string(KALIDO_SOURCE_DIR) + "/data/printer/" + name);
    }

    static void Fill(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour) {
        SetColor(colour);
        const Box b{x, y, w, h};
        FastBox(&b);
    }

    // A request in printer dots: one dot per pixel of a w x h region.
    static PrRequest Dots(const char* name, int across, int down, float left = 0) {
        PrRequest r;
        r.name = name;
        r.units = 0;
        r.width = float(across);
        r.height = float(down);
        r.left = left;
        r.logW = int16_t(across);
        r.logH = int16_t(down);
        return r;
    }

    uint16_t DumpRegion(PrRequest req, int16_t w, int16_t h, const uint8_t* colours = kSameColours) {
        const PrRegion region{0, 0, w, h, colours};
        PrDesc desc;
        return grafprint(3, &req, &region, &desc);
    }

    // What printer 1 received since the last call.
    std::string Printed() {
        const std::string path = machine_->printers().OutputPath(0);
        std::string all = testsupport::ReadText(path);
        std::string fresh = all.substr(std::min(seen_, all.size()));
        seen_ = all.size();
        return fresh;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<platform::Machine> machine_;
    size_t seen_ = 0;
};

}  // namespace kalido::test
