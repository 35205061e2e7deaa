// The keyboard commands of the paint views, the control panel and every
// menu box without a character procedure of its own, and the empty entry
// points that the key table, the menus and the mode table name.
#pragma once

#include <cstdint>

namespace kalido {

struct Window;

// Sees each key first while a tool has plugged it in; 0 when it took the key.
using TempChProc = int16_t (*)(int16_t key);
extern TempChProc tempChProc;
// A mode the plugged-in procedure asks to enter once it returns; 255 none.
extern uint8_t chgToMode;

// key: the character, or 0 for an extended key (its scan code is read with
// GETSPECH); buttons: the mouse buttons held.
void mainCproc(Window* w, int16_t key, int16_t buttons);
// The extended keys by scan code.
void FunKey(int16_t scan);
void PlugChProc(TempChProc proc);
void DispAndSetMode(int16_t m);
// Back to the defaults: pen, tool, paint mode, symmetry, grid, panels,
// magnifier, colour cycling.
void HelpMe();
// Scrolls the current view by 8 units of the 640 x 400 measure per step.
void scrollKeys(int16_t dx, int16_t dy);
// Halves or doubles the pen or the brush.
void Half();
void Dubl();

// Entry points that do nothing.
void whoa();
void SelectMask();
void CursMode();
void NotCursMode();
void MenuAgain();
void FixDoTrans();
void DispPntMode();
void BasicBandW();
void CorralBr();
void SizePen();
void SizeAirBrush();
void DispFillType();
void DoSpaceReq();
void ShowPallet();
void IMPerspCenter(int16_t);
void IMPerspBrush(int16_t);
void DoPerspGridReq();
void OnPerspGrid(int16_t anchor);
void OffPerspGrid();
void PerspFixGrid();
void PerspGridFromBrDims();
void ClearAngs();
void UpdtLegalModes();
void BrStrch();
void TogStencil();
void WantStencil();
void FreeStencil();
void FreeBG();
void IMSymCent(int16_t);
void IMGridSpec(int16_t);
void IMSizePen(int16_t);
void ShowBigPage();

}  // namespace kalido
