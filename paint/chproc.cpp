/*
 * Turns each key press into a paint command and keeps the display consistent around it. mainCproc
 * takes the cursor and the tool's feedback off, offers the key to a plugged-in procedure, passes
 * it on to CharKey or FunKey if it was not taken, then feeds the window a pointer move so that the
 * feedback returns before the cursor does. The pen commands work on curpen, where -1 sends them to
 * the brush routines and other values pack a kind above a 12-bit size.
 */
#include "paint/chproc.h"

#include "brushes/brxform.h"
#include "brushes/spare.h"
#include "files/iomenu.h"
#include "graphics/cgraph.h"
#include "input/inpdev.h"
#include "objects/cursor.h"
#include "paint/airbrush.h"
#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "palette/ccycle.h"
#include "palette/cpalette.h"
#include "palette/tpalette.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/ctrpan.h"
#include "ui/setreq.h"
#include "ui/pdmenu.h"
#include "ui/window.h"

namespace kalido {

// While null, keys go straight to the command tables.
TempChProc tempChProc = nullptr;
// Looked at only after tempChProc has run, so a request made at another time waits for the next
// key that reaches a plugged-in procedure.
uint8_t chgToMode = kNoMode;

namespace {

constexpr int16_t kScrollLock = 0x10;
// The same number that the 'a' key passes to NewIMode; the two have to change together.
constexpr int16_t kAirBrushMode = 28;

// The mask also strips the copies of the sign bit that shifting a negative value brings in. 0x1003
// is kind 1, size 3.
int16_t PenKind(int16_t p) { return int16_t((p >> 12) & 0xF); }
int16_t PenSize(int16_t p) { return int16_t(p & 0x0FFF); }

// The airbrush is tested first, so in that mode the radius changes even when a brush is selected.
// For pens only the sign of d counts: 0 steps up to 0x1001, and size 1 of whatever kind steps down
// to 0.
void NextPen(int16_t d) {
    if (curIMode == kAirBrushMode) {
        ChgABRadius(d);
    } else if (curpen == -1) {
        if (d > 0) {
            BrBigger();
        } else {
            BrSmaller();
        }
    } else if (d > 0) {
        CPChgPen(curpen == 0 ? int16_t(0x1001) : int16_t(curpen + 1));
    } else {
        CPChgPen(PenSize(curpen) > 1 ? int16_t(curpen - 1) : int16_t(0));
    }
}

// With a brush, cycle painting and an unfilled tool, the brush's own colours step instead.
// Otherwise the colour wraps at both ends: with palsize 4, 3 goes on to 0 and 0 back to 3.
void StepFG(int16_t d) {
    if (curpen == -1 && cycPntOn && multiCyc && !(curIMFlags & IM_FILLED)) {
        BrCycleCols(d);
        return;
    }
    int16_t c = int16_t(curfgcol + d);
    if (c < 0) c = int16_t(palsize - 1);
    if (c >= palsize) c = 0;
    CPChgCol(c);
}

// Stepping back from colour 0 asks for -1, which the panel ignores.
void StepBG(int16_t d) {
    ClearFB();
    CPChgBG(int16_t((curbgcol + d) % nColors));
}

void Palette() {
    if (curGrMode == 0) {
        ToglCPaletteMenu();
    } else if (curGrMode == 4 || curGrMode == 9) {
        ToglPaletteMenu();
    }
}

// Upper and lower case are separate commands, and a key without a case is dropped.
void CharKey(int16_t key, int16_t buttons) {
    switch (key) {
    case '\t':
        if (curGrMode == 9) TogColCyc();
        break;
    case 27: DoPDKey(); break;
    case ' ': AbortIMode(); break;
    case '+':
    case '=': NextPen(1); break;
    case '-':
    case '_': NextPen(-1); break;
    case ',': NewIMode(19); break;
    case '.':
        if (curpen != 0) CPChgPen(0);
        break;
    case '/': TogSymSt(); break;
    case '<': Zoom(-1); break;
    case '>': Zoom(1); break;
    case '[': StepFG(-1); break;
    case ']': StepFG(1); break;
    case '{': StepBG(-1); break;
    case '}': StepBG(1); break;
    case '`': TogStencil(); break;
    case 'a': NewIMode(28); break;
    case 'b': StartSelBrush(); break;
    case 'c': NewIMode(8); break;
    case 'd': NewIMode(2); break;
    case 'e': StartOval(0); break;
    case 'f': NewIMode(14); break;
    case 'g': TogGridState(0); break;
    case 'h': Half(); break;
    case 'j': SwapSpare(); break;
    case 'm': ToggleMag(); break;
    case 'n': CenterPoint(pnts[0].x, pnts[0].y); break;
    case 'p': Palette(); break;
    case 'q': NewIMode(4); break;
    case 'r': NewIMode(6); break;
    case 's': NewIMode(1); break;
    case 't': NewIMode(15); break;
    case 'u': Undo(); break;
    case 'v': NewIMode(3); break;
    case 'w': whoa(); break;
    case 'x': BrFlipX(); break;
    case 'y': BrFlipY(); break;
    case 'z': BrRot90(); break;
    case 'A': DispAvailMem(); break;
    case 'B':
        // The saved brush comes back only while no mouse button is held.
        if (buttons == 0) {
            RestoreBrush();
            UserBrDefModes();
        }
        break;
    case 'C': NewIMode(9); break;
    case 'D':
        CPChgPen(0);
        NewIMode(2);
        break;
    case 'E': StartOval(1); break;
    case 'F': DoFillReq(); break;
    case 'G': TogGridState(1); break;
    case 'H': Dubl(); break;
    case 'K': mClearToBg(); break;
    case 'Q': WStop(); break;
    case 'R': NewIMode(7); break;
    case 'S': ShowBigPage(); break;
    case 'Z': NewIMode(20); break;
    default: break;
    }
}

// A pointer nudge with Scroll Lock on, else a scroll of the view.
void ArrowKey(int16_t* nudge, int16_t dx, int16_t dy) {
    if (KEYSDOWN(kScrollLock)) {
        *nudge = 1;
    } else {
        scrollKeys(dx, dy);
    }
}

}  // namespace

void mainCproc(Window* w, int16_t key, int16_t buttons) {
    const int16_t wasPainting = Painting;
    const uint8_t wasMode = curIMode;
    // Paired with the CursOn at the end, so a return in between would leave the cursor hidden one
    // level deep. It goes before the feedback because it puts back the pixels it covered, which
    // would be stale once the feedback under it had changed.
    CursOff();
    ClearFB();
    UpdtOFF();
    bool consumed = false;
    if (tempChProc) {
        consumed = tempChProc(key) == 0;
        // Honoured whether or not the key was taken, and before the key is handled, so a key that
        // was let through acts in the new mode. The reset makes the request count once.
        if (chgToMode != kNoMode) {
            NewIMode(chgToMode);
            chgToMode = kNoMode;
        }
    }
    if (!consumed) {
        if (key == 0) {
            FunKey(GETSPECH());
        } else {
            CharKey(key, buttons);
        }
    }
    ClearAbortFlag();
    const bool inView = w && w == msW && (w == &mainW || w == &magW);
    // A tool chosen with the button held goes on from the pointer as if
    // pressed there: what it paints is painting, committed and undone like
    // any stroke, and not feedback that the next redraw takes away.
    const bool takenOver = inView && buttons && dnPhase && curIMode != wasMode && curIMode != 0;
    if (takenOver) {
        button = buttons;
        TakeOverDrag();
    }
    // The feedback comes back at once, where the pointer is, without
    // waiting for the pointer to move.
    const int16_t every = everyTime;
    // Forced for this one event only; the saved value goes back right after it.
    everyTime = 1;
    if (inView) {
        // The procedure gets window coordinates: mouseX 300 in a box starting at 20 arrives as
        // 280.
        w->mproc(w, evMove, buttons, int16_t(mouseX - w->box.x), int16_t(mouseY - w->box.y));
    } else {
        WFakeMove();
    }
    everyTime = every;
    // A drag taken over paints live or not as the new mode's press set it.
    if (!takenOver) {
        // Puts live painting back as it was before the key, since UpdtOFF ran above.
        if (wasPainting) {
            UpdtON();
        } else {
            UpdtOFF();
        }
    }
    CursOn();
}

void FunKey(int16_t scan) {
    switch (scan) {
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x3E:
    // F1 to F5 give paint modes 0 to 4; F3, scan code 0x3D, gives 2.
    case 0x3F: DispAndSetMode(int16_t(scan - 0x3B)); break;
    case 0x40: ToglIOMenu(); break;
    case 0x41:
        if (curGrMode == 9) {
            ToglBgCol();
        } else if (curGrMode == 0) {
            CPalBg();
        }
        break;
    case 0x42: TogCursor(); break;
    case 0x43: PDTogl(); break;
    case 0x44: TogGrMenu(); break;
    case 0x4B: ArrowKey(&mouseLeft, 1, 0); break;
    case 0x4D: ArrowKey(&mouseRight, -1, 0); break;
    case 0x48: ArrowKey(&mouseUp, 0, 1); break;
    case 0x50: ArrowKey(&mouseDown, 0, -1); break;
    // Page Up, Page Down, Home and End only raise a flag, whatever the state of Scroll Lock.
    case 0x49: mousePgUp = 1; break;
    case 0x51: mousePgDown = 1; break;
    case 0x47: mousePgLeft = 1; break;
    case 0x4F: mousePgRight = 1; break;
    default: break;
    }
}

// There is a single slot: a new procedure replaces the one before, and null unplugs it.
void PlugChProc(TempChProc proc) { tempChProc = proc; }

void DispAndSetMode(int16_t m) {
    SetPaintMode(m);
    DispPntMode();
}

void HelpMe() {
    BasicBandW();
    CPChgPen(0);
    NewIMode(2);
    SetPaintMode(1);
    SymState(0);
    SetGridSt(0);
    SetGridXY(8, 8);
    SetGridOrg(0, 0);
    ShowCtrPan(1);
    // PDTogl is a toggle, so it is called only when the title is not showing; otherwise the reset
    // would hide it.
    if (!titleShowing) PDTogl();
    if (magOn) {
        RemoveMag();
        FlipMagIcon();
    }
    KillCCyc();
}

// The shifts turn the measure into screen pixels: with xShft 1 a step is 4 pixels across, with 0
// it is 8.
void scrollKeys(int16_t dx, int16_t dy) {
    MWScroll(curW, int16_t(dx * (8 >> xShft)), int16_t(dy * (8 >> yShft)));
}

void Half() {
    if (curpen == -1) {
        BrHalf();
        return;
    }
    // The kind stays and the size rounds down: 0x1005 becomes 0x1002, and 0x1001 becomes 0x1000,
    // which Dubl takes back to 0x1001.
    CPChgPen(int16_t((curpen & 0xF000) | (PenSize(curpen) / 2)));
}

void Dubl() {
    if (curpen == -1) {
        BrDubl();
    } else if (curpen == 0) {
        // Pen 0 has kind 0, which the general case would keep, so it gets kind 1 here.
        CPChgPen(0x1001);
    } else {
        int16_t size = int16_t(PenSize(curpen) * 2);
        // Doubling 0 would stay at 0 for ever, so a pen that Half took down to size 0 starts again
        // from 1.
        if (size < 1) size = 1;
        CPChgPen(int16_t((PenKind(curpen) << 12) | (size & 0x0FFF)));
    }
}

// Some of these are called from above, by the keys w, ` and S and by DispAndSetMode and HelpMe, so
// they must stay defined although they do nothing. The IM ones ignore their argument, which gives
// them the same signature as IMAirBrush.
void whoa() {}
void SelectMask() {}
void CursMode() {}
void NotCursMode() {}
void MenuAgain() {}
void FixDoTrans() {}
void DispPntMode() {}
void BasicBandW() {}
void CorralBr() {}
void SizePen() {}
void SizeAirBrush() {}
void DispFillType() {}
void DoSpaceReq() {}
void ShowPallet() {}
void IMPerspCenter(int16_t) {}
void IMPerspBrush(int16_t) {}
void DoPerspGridReq() {}
void OnPerspGrid(int16_t) {}
void OffPerspGrid() {}
void PerspFixGrid() {}
void PerspGridFromBrDims() {}
void ClearAngs() {}
void UpdtLegalModes() {}
void BrStrch() {}
void TogStencil() {}
void WantStencil() {}
void FreeStencil() {}
void FreeBG() {}
void IMSymCent(int16_t) {}
void IMGridSpec(int16_t) {}
void IMSizePen(int16_t) {}
void ShowBigPage() {}

}  // namespace kalido
