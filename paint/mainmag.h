// The screen and the hidden picture: change recording, commit, undo and the
// whole-picture operations.
#pragma once

namespace kalido {

// Clears the picture to the background colour.
// TODO: stand-in until undo and the paint views exist: clears the screen's
// picture area only, with no commit and no undo.
void mClearToBg();

// Redraws the main view from the hidden picture.
// TODO: stand-in until the paint views exist: the view is the whole picture.
void MainPaint();

// Takes back everything drawn since the last commit: both views redrawn from
// the hidden picture.
// TODO: stand-in until undo and the paint views exist: redraws the main view.
void UnDisplay();

}  // namespace kalido
