// Text output: characters from the ROM font in a cell that suits the
// display mode, strings, one-line text input for menu fields, the error
// messages, which end in the notice box, and the text tool, which types
// into the picture.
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

// --- the text tool: a click sets where typing goes in the picture (modes
// 15 and 16); characters land in the paint mode's way, Backspace takes them
// back within the line, Enter starts the next line at the left margin, Tab
// moves four cells on, Escape returns to the tool used before.
extern int16_t textX, textY;  // top-left corner of the next character's cell (picture)
extern int16_t textX0;        // the left margin
extern int16_t ptext;         // characters on the line that Backspace may take back
extern char txtLine[80];      // those characters, 78 at most
extern int16_t tblinkOn;      // the cursor frame is drawn
extern uint8_t txtRetMode;    // the mode Escape returns to

// Set-ups of modes 15 (the frame follows the pointer) and 16 (typing).
void IMText1(int16_t);
void IMText2(int16_t);
// The tool's cell: the character cell of the display mode.
void GetTextSizeParams();
// The keyboard procedure while typing; 0, as it takes every key.
int16_t TextChar(int16_t c);
// The next line: back to the left margin, one cell down.
void DoCRLF();
// Keeps the text position in the main view, scrolling it or moving on to
// the next line.
void TextAutoScroll();
// A character of the tool at picture point (x, y), not drawn when its cell
// would end beyond the view's right edge; the magnifier follows.
void mDispChar(int16_t c, int16_t x, int16_t y);
// Takes the tool down: frame, keyboard and periodic procedures.
void TextKill();
// The text position at the current point, a new line there.
void SetTextPos();
// The cursor frame, by exclusive-or: at the current point, at the text
// position; each drawing flips tblinkOn.
void InvTxtBox();
void TextCurs();
// The frame to the current point, which becomes the text position.
void MvTxtBox();
// Blinks the frame at the text position about twice a second.
void TextBlink();

}  // namespace kalido
