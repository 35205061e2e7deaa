// Text output and the messages shown on the message line.
#pragma once

#include <cstdint>

namespace kalido {

// Shows an error message on the message line.
// TODO: the message line itself is still to come; for now the text is only
// kept, where DispErrText can read it.
void DispErr(const char* msg);
// The last message DispErr was given ("" if none).
const char* DispErrText();

// Shows a file error: the text of DOS error `code` (1 ... 31), or of the
// critical error that is pending.
// TODO: stand-in until the message texts exist: keeps "File Error" only.
void DispDosErr(int16_t code);

// Sets the character cell for the current display mode.
// TODO: the text font's cell geometry is still to come; nothing yet.
void SetTextSize();

}  // namespace kalido
