// Text output: characters from the ROM font in a cell that suits the
// display mode, strings, one-line text input for menu fields, and the
// error messages, which end in the notice box.
#pragma once

#include <cstdint>

#include "graphics/box.h"

namespace kalido {

struct Window;

// Width in pixels of a character cell (8, or 16 in the 640-wide two-colour
// mode); cells are always 8 lines high.
extern int16_t cwidth;

// Texts of DOS error codes 1 ... 31 at index code - 1; critical-error codes
// 0 ... 11 at index 18 + code.
extern const char* const dosErrTbl[32];

// Sets the character cell for the current display mode (textRes and depth).
void SetTextSize();
// Draws character c with its cell's top-left corner at (x, y) in the
// current destination, clipped: only the glyph's pixels in the current
// colour, or, in write mode 0, an opaque cell on the background colour.
void DispChar(int16_t c, int16_t x, int16_t y);
// The characters of s left to right, one cell apart.
void DispStr(const char* s, int16_t x, int16_t y);
// DispStr at (x, y) relative to window w's corner.
void WDispStr(const Window* w, const char* s, int16_t x, int16_t y);
int16_t CharWidth();               // cwidth
int16_t TextWidth(const char* s);  // cwidth x the length of s

// Edits the NUL-terminated text in buf (size bytes, NUL included) on the
// screen at (x, y), clipped to clip: typed characters are upper-cased and
// drawn in colour, Backspace wipes the last one, Delete all of them (in the
// erase colour); Enter or Escape ends. Characters beyond size - 1 are ignored.
void InpString(int16_t x, int16_t y, char* buf, const Box* clip, int16_t size, int16_t colour,
               int16_t erase);
// Blinks a cell frame at (x, y) until a key is waiting; the key's character
// code (0 for an extended key: GETSPECH gives its scan code).
int16_t waitChr(int16_t x, int16_t y);
// Inverts the one-pixel frame of a cell at (x, y); twice restores.
void txtbox(int16_t x, int16_t y);

// A message with an empty second line, in the notice box.
void DispErr(const char* text);
// The first line of the last notice ("" before the first).
const char* DispErrText();
// "File Error" with the text of DOS error `code` (1 ... 31; anything else
// counts as 31), or of the critical error that is pending, which is cleared.
void DispDosErr(int16_t code);
// Waits until a key is waiting (it stays waiting) or a button is down,
// then until no button is down.
void WaitUser();
// Complements n bytes at p.
void InvertBytes(uint8_t* p, int16_t n);

// TODO: the text tool (typing into the picture) comes with the
// interaction-mode machine it plugs into.

}  // namespace kalido
