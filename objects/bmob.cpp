// TEMPORARY stand-in: bitmap objects are built by their own module.
#include "objects/bmob.h"

namespace kalido {

BMOB curbr;
BMOB curpenob;

void BMOBInit() {}
void BMOBEnd() {}
void BMOBFreeTmp() {}
void FreeBMOB(BMOB*) {}

}  // namespace kalido
