#include "ui/setreq.h"

namespace kalido {

void DoFillReq() {}

void DispAvailMem() {}

void DoSymReq() {}

void DoGridRequest() {}

void About() {}

}  // namespace kalido
