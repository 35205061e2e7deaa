#include "files/iomenu.h"

#include <cstring>

#include "shell/dosfuns.h"

namespace kalido {

int16_t BrOrPic = 1;

namespace {
char curName[66] = "";
}  // namespace

void SetCurName(const char* name) {
    std::strncpy(curName, name, sizeof curName - 1);
    curName[sizeof curName - 1] = 0;
    SetHostLabel(curName);
}

const char* CurName() { return curName; }

void ToglIOMenu() {}

}  // namespace kalido
