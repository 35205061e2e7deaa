#include "ui/text.h"

#include <cstdio>

namespace kalido {

namespace {
char lastErr[80] = "";
}  // namespace

void DispErr(const char* msg) { std::snprintf(lastErr, sizeof lastErr, "%s", msg); }

const char* DispErrText() { return lastErr; }

void DispDosErr(int16_t) { DispErr("File Error"); }

void SetTextSize() {}

}  // namespace kalido
