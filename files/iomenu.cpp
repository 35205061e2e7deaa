#include "files/iomenu.h"

#include <cstring>

namespace kalido {

int16_t BrOrPic = 1;

namespace {
char curName[66] = "";
}  // namespace

void SetCurName(const char* name) {
    std::strncpy(curName, name, sizeof curName - 1);
    curName[sizeof curName - 1] = 0;
}

const char* CurName() { return curName; }

void ToglIOMenu() {}

}  // namespace kalido
