// Text output and the messages shown on the message line.
#pragma once

namespace kalido {

// Shows an error message on the message line.
// TODO: the message line itself is still to come; for now the text is only
// kept, where DispErrText can read it.
void DispErr(const char* msg);
// The last message DispErr was given ("" if none).
const char* DispErrText();

// Sets the character cell for the current display mode.
// TODO: the text font's cell geometry is still to come; nothing yet.
void SetTextSize();

}  // namespace kalido
