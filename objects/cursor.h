// The mouse cursor: built-in shapes made into a bitmap object in the
// screen's depth, shown and hidden with a nesting hide count.
#pragma once

#include <cstdint>

#include "objects/bmob.h"

namespace kalido {

extern BMOB cursob;
extern BMOB* actCurs;
extern int16_t cursHide;
extern int16_t curCursor;
extern int16_t curPaintCursor;

void CursInit();
int16_t MakeBMOB(BMOB* ob, int16_t op, int16_t xpcol, Bitmap* image, Bitmap* mask, int16_t derive);
int16_t JamCursor(int16_t n);
void SetCursor(int16_t n);
void CursUnShow();
void CursClear();
void CursOff();
void CursOn();
void CursUnHide();
void CursShow();
void CursMove(int16_t x, int16_t y);
void CursOnAt(int16_t x, int16_t y);
void ZZZCursor();
void UnZZZCursor();
void SetPaintCursor(int16_t n);
void DefaultPaintCursor();
void ResetCursor();
void TogCursor();
void BusyOn();
void BusyOff();

}  // namespace kalido
