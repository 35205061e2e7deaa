#include "ui/setreq.h"

namespace kalido {

void DoFillReq() {}

void DispAvailMem() {}

}  // namespace kalido
