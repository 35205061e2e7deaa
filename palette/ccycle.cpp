#include "palette/ccycle.h"

#include "platform/machine.h"

namespace kalido {

ColorRange cycles[4] = {{0, 2730, 1, 1, 14}, {0, 2730, 0, 0, 0}, {0, 2730, 0, 0, 0}, {0, 2730, 0, 0, 0}};
uint16_t cycXlatTab = 0;

void FreeCycTable() {
    if (cycXlatTab != 0) platform::NearFree(cycXlatTab);
    cycXlatTab = 0;
}

void CycleIntr() {}

}  // namespace kalido
