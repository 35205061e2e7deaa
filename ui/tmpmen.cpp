#include "ui/tmpmen.h"

#include "ui/text.h"

namespace kalido {

void InfoMessage(const char* first, const char*) { DispErr(first); }

int16_t Confirm(const char*, const char*) { return 0; }

}  // namespace kalido
