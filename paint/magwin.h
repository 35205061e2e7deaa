// The paint views: the main view and the magnifier over the picture.
#pragma once

#include "ui/window.h"

namespace kalido {

// The main paint view.
// TODO: stand-in until the paint views exist: a plain window over the whole
// picture, repainted from the hidden picture.
extern Window mainW;

// Creates the main view over the paint area and puts it on the screen.
void CreateMainView();

}  // namespace kalido
