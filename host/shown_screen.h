// What a host last put on its screen, so that it draws again only when what
// the adapters show has changed: their registers or the memory on display.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render.h"
#include "platform/video.h"

namespace host {

class ShownScreen {
public:
    // True when the adapters show something other than what was taken
    // last (always the first time); takes what they show now.
    bool Take(const platform::VideoState& video) {
        uint32_t linear = 0, bytes = 0;
        platform::DisplayedMemory(video, linear, bytes);
        const uint8_t* mem = video.memory + linear;
        if (taken_ && video.generation == generation_ && linear == linear_ && memory_.size() == bytes &&
            std::memcmp(memory_.data(), mem, bytes) == 0) {
            return false;
        }
        taken_ = true;
        generation_ = video.generation;
        linear_ = linear;
        memory_.assign(mem, mem + bytes);
        return true;
    }

private:
    bool taken_ = false;
    uint64_t generation_ = 0;
    uint32_t linear_ = 0;
    std::vector<uint8_t> memory_;
};

}  // namespace host
