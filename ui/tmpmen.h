// Notices and confirmations: the two-line message box, the yes/no question
// and the quit question.
#pragma once

#include <cstdint>

namespace kalido {

// Shows a two-line notice and waits for it to be dismissed.
// TODO: stand-in until menu boxes exist: the lines are only passed to
// DispErr, where DispErrText can read the first.
void InfoMessage(const char* first, const char* second);
// Asks `first` / `second` followed by " ?"; 1 for Yes, 0 for No, -1 for a
// discard key. Callers act only on 1.
// TODO: stand-in until menu boxes exist: always answers No.
int16_t Confirm(const char* first, const char* second);

}  // namespace kalido
