#include "ui/text.h"

#include <cstdio>

namespace kalido {

namespace {
char lastErr[80] = "";
}  // namespace

void DispErr(const char* msg) { std::snprintf(lastErr, sizeof lastErr, "%s", msg); }

const char* DispErrText() { return lastErr; }

void SetTextSize() {}

}  // namespace kalido
