// The polygon tools: hollow and filled polygons drawn a vertex at a time.
#pragma once

#include <cstdint>

namespace kalido {

// TODO: the polygon tools are still to come; until then their set-ups leave
// every slot empty and there is no polygon undo data to take back.
void IMPoly(int16_t);
void IMPoly2(int16_t);
void IMFPoly(int16_t flag);
void IMFPoly2(int16_t);
// Enters the filled polygon tool.
void StartFPoly();
// After undo of a polygon step: the last vertex as it was before it.
void UndoHPoly();

}  // namespace kalido
