// Text output and the messages shown on the message line.
#pragma once

namespace kalido {

// Shows an error message on the message line.
// TODO: the message line itself is still to come; for now the text is only
// kept, where DispErrText can read it.
void DispErr(const char* msg);
// The last message DispErr was given ("" if none).
const char* DispErrText();

}  // namespace kalido
