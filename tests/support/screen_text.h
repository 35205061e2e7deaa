// Reading the program's words off a shot: a line of text as the program
// draws it with the ROM's 8 x 8 font, one glyph pixel to one or two screen
// pixels across, in one colour on whatever is beneath.
#pragma once

#include <string>

#include "tests/support/png_image.h"

namespace testsupport {

// The whole of `text` stands somewhere in the shot, on one line of cells.
bool ShowsText(const PngImage& shot, const std::string& text);

}  // namespace testsupport
