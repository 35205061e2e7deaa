// Screen shots as indexed PNG files: one image pixel per screen pixel, the
// pixel values as indices into a palette of the displayed colours.
#pragma once

#include <string>

#include "platform/render.h"

namespace host {

// Writes `frame` to `path`; on failure returns false with the reason in `error`.
bool WritePng(const std::string& path, const platform::Frame& frame, std::string& error);

}  // namespace host
