// The emulated PC the converter runs the program's own picture code on:
// drive C: a folder of the converter's, a display mode entered the way the
// program enters it, and the program's ILBM reader and writer.
#pragma once

#include <memory>
#include <string>

#include "tools/kalconv/fit.h"
#include "tools/kalconv/image.h"
#include "tools/kalconv/modes.h"

namespace platform {
class Machine;
}

namespace kalconv {

class Workbench {
public:
    explicit Workbench(const std::string& drive);  // the host folder of drive C:
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // The bit planes of the picture in the file `name` on drive C:, as its
    // header gives them; -1 when the file holds no ILBM header. Needs no
    // display mode.
    int Planes(const char* name);

    // Enters a display mode (once); false with the reason.
    bool EnterMode(const Mode& mode, std::string& error);
    // The screen of the mode entered.
    int ScreenWidth() const;
    int ScreenHeight() const;

    // Reads the picture (or brush) `name` at its own size: its pixel values
    // indexing a palette of the file's colours (the mode's own for those it
    // lacks) and, where its mask hides a pixel, an index of the same colour
    // as its value past those: value + the mode's colours, alpha 0. False
    // with the reader's message.
    bool ReadPicture(const char* name, Image& out, std::string& error);

    // Writes a fitted picture of width x height pixels as the file `name`,
    // with a mask when some of it is transparent, its colours as the mode
    // saves them. False with the writer's message.
    bool WritePicture(const Fitted& fitted, int width, int height, const char* name, std::string& error);

private:
    std::unique_ptr<platform::Machine> machine_;
    const Mode* mode_ = nullptr;
};

}  // namespace kalconv
