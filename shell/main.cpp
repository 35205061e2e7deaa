/*
 * Takes the program from its command line to its exit status. GetCmdLn turns the options into
 * global settings, DosMem and ChgGrMode use initMode to set up memory and display, MakeWindows
 * builds the windows and menus, and WListen then runs until AskQuit agrees to end. MakeWindows has
 * to follow ChgGrMode, because its layout depends on curGrMode, NWIDE and NHIGH. A failure during
 * start-up undoes just the steps taken so far, while the normal end goes through ShutDown.
 * SaveScrRect and RestScrRect work as a pair around anything drawn over the screen for a while.
 */
#include "shell/main.h"

#include <cstdlib>

#include "brushes/spare.h"
#include "files/iomenu.h"
#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "graphics/gr.h"
#include "graphics/rop.h"
#include "input/inpdev.h"
#include "input/keyjoy.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "palette/cpalette.h"
#include "palette/intr.h"
#include "palette/palette.h"
#include "palette/tpalette.h"
#include "platform/machine.h"
#include "print/print.h"
#include "render/patfill.h"
#include "shell/basics.h"
#include "shell/dosfuns.h"
#include "shell/gconfig.h"
#include "ui/ctrpan.h"
#include "ui/menus.h"
#include "ui/pdmenu.h"
#include "ui/tmpmen.h"
#include "ui/window.h"

namespace kalido {

int16_t initMode = -1;
int16_t devGiven = 0;
int16_t exclBox = 0;
int16_t initialLoad = 0;
int16_t pauseFlag = 0;
int16_t zapFlag = 0;
int16_t pauseTime = 360;  // 20 s of 18 ticks
Box mainBox;

namespace {

constexpr int kExitUsage = 2, kExitNoMouse = 3, kExitNoMemory = 4, kExitNoMode = 1;

const char* const kUsage[] = {
    "              Please enter one of the following \n",
    "              graphics modes after the program name:\n\n",
    "              /t      (TANDY 1000 320x200 16 color)\n",
    "              /h      (Hercules 720x348 2 color B/W)\n",
    "              /c      (CGA 320x200 4 color)\n",
    "              /b      (CGA 640x200 2 color B/W)\n\n",
    "              followed by one of the input devices below:\n\n",
    "              /j      (joystick)\n",
    "              /m      (MS mouse)\n",
    "              /k      (TANDY color mouse)\n\n",
    "              followed by any or none of the options below:\n\n",
    "              /f file (Load in picture file)\n",
    "              /p (n)  (Pause for n seconds and exit, default = 20 secs)\n",
    "              /z      (Pause then clear picture)\n\n",
    "              There must be at least one space before each choice.\n",
    "              Example: TANDY graphics mode with a MS mouse would be:\n",
    "              kalido /t /m \n",
};

// The DOS break key must not stop the program in the middle of a drawing.
void IgnoreBreak() {
    // The handler's address is made on the first call and kept, so a repeated call installs the
    // same one again.
    static platform::FarAddr ignore;
    if (ignore.IsNull()) ignore = platform::MakeFarProc([](platform::Regs&) {});
    SetVect(0x23, ignore);
}

// The timed pause: true to go on to painting, false to end the program.
bool TimedPause() {
    CursOff();
    const uint16_t t0 = rdtime();
    for (;;) {
        // The cast to 16 bits carries the wait over a wrap of the tick count: from 65500 to 100 it
        // gives 136 ticks.
        if (int16_t(rdtime() - t0) >= pauseTime) {
            if (!zapFlag) return false;
            mClearToBg();
            return true;
        }
        // A key ends the wait early and is taken here, so it does not reach the painting loop. It
        // clears the picture whether or not /z was given.
        if (kbhit()) {
            getch();
            mClearToBg();
            return true;
        }
    }
}

void ShutDown() {
    msgBoxesOn = 0;  // text mode from here on: nothing to show a notice on
    StopIntr();
    grmode(3);
    FreeCycTable();
    BMOBEnd();
    FreeBMOB(&curbr);
    FreeBMOB(&cursob);
    FreeBMOB(&curpenob);
    DropSpare();
    FreeScreen();
    grunfix();
    killMouse();
}

}  // namespace

// Options are handled from left to right and a later one wins: "/t /c" leaves initMode at 0.
// Unknown letters and stray words are skipped. The device starts as 3, so /m has nothing more to
// do than set devGiven.
void GetCmdLn(int argc, char** argv) {
    SetInDev(3);
    haveTec = 0;
    KeyBeJoy = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '/') continue;
        switch (a[1] | 0x20) {  // only the letter after '/' counts, in either case
        case 't': initMode = 9; break;
        case 'h': initMode = 6; break;
        case 'c': initMode = 0; break;
        case 'b': initMode = 3; break;
        case 'x': initMode = 4; haveTec = 1; break;
        case 'w': initMode = 5; haveTec = 1; break;
        case 'u': highMem = 1; break;
        case 'j': SetInDev(1); KeyBeJoy = 1; devGiven = 1; break;
        case 'm': devGiven = 1; break;
        case 'k': SetInDev(4); devGiven = 1; break;
        case 'e': exclBox = 1; break;
        case 'f':
            // A closing /f without a name is ignored. The next word is taken as the name whatever
            // it starts with, and the extra ++i keeps it from being read as an option.
            if (i + 1 < argc) {
                ++i;
                StrToUpper(argv[i]);
                SetCurName(argv[i]);
                initialLoad = 1;
            }
            break;
        case 'p':
            // The number is optional: a next word starting with '/' is left for the loop and
            // pauseTime keeps its 360 ticks. "/p 5" gives 90.
            if (i + 1 < argc && argv[i + 1][0] != '/') {
                ++i;
                pauseTime = int16_t(std::atoi(argv[i]) * 18);
            }
            pauseFlag = 1;
            break;
        case 'z': pauseFlag = 1; zapFlag = 1; break;
        default: break;
        }
    }
}

namespace {
void PaintMain(Window*, const Box*) { MainPaint(); }
void PaintMag(Window*, const Box*) { MagPaint(); }
}  // namespace

void MakeWindows() {
    // Counted in whole words, so that the magnifier window starts on a word boundary: 45 words of
    // 16 pixels give 22 * 16 = 352, not 360.
    const int16_t half = int16_t((SCRWPL / 2) * PPW);
    setpal(1, 1);
    SetColor(-1);
    BMOBInit();
    CursInit();
    WInit();
    MakeBox(&mainBox, 0, 0, NWIDE, NHIGH);
    pcbm.w = hidbm.w = NWIDE;
    pcbm.h = hidbm.h = NHIGH;
    mainGr = MagGroup{&hidbm, nullptr};
    CPInit();
    IOMenuInit();
    // The 16-colour modes get one palette menu and the four-colour mode another; the two-colour
    // modes 3 and 6 get neither.
    if (curGrMode == 9 || curGrMode == 4 || curGrMode == 5) PaletteMenuInit();
    if (curGrMode == 0) CPaletteMenuInit();
    PrMenuInit();
    PDInit();
    CreateMagW(&mainW, 0, 0, NWIDE, NHIGH, wfIdle, 0, 0, 0, 1, PaintMain);
    MWGrAdd(&mainGr, &mainW);
    CreateMagW(&magW, half, 0, half, NHIGH, wfIdle, 0, 0, 0, 6, PaintMag);
    // Both windows exist from here on, but mainW alone has joined mainGr and magOn is 0, so
    // painting begins without the magnifier.
    CurMagW(&mainW);
    magOn = 0;
    SymState(0);
    MWGrRefr(&mainGr);
    CPChgBG(0);
    CPChgCol(1);
    SymSet(3, 1, int16_t(NWIDE / 2), int16_t(NHIGH / 2));
    CPChgPen(0);
}

int16_t SaveScrRect(Bitmap* bm, const Box* box) {
    if (!NewBitmap(bm, int16_t(box->w + 3), int16_t(box->h + 3))) return 0;
    // The shift drops the low bits of box->x and whole words are copied. RestScrRect shifts bm->x
    // the same way, so the pixels return to where they came from.
    WordBlt(&pcbm, int16_t(box->x >> LGPPB), box->y, bm, 0, 0, bm->wpl, int16_t(box->h + 3),
            nullptr);
    bm->x = box->x;
    bm->y = box->y;
    return 1;
}

void RestScrRect(Bitmap* bm) {
    if (bm->seg == 0) return;
    WordBlt(bm, 0, 0, &pcbm, int16_t(bm->x >> LGPPB), bm->y, bm->wpl, bm->h, &pcbm);
    FreeBitmap(bm);
}

int16_t AskQuit() {
    if (!dirty) return 1;
    CursOff();
    MBShowTemp(&quitbox);
    CursOn();
    // "Yes" goes back to painting with the file requester open on the
    // pictures, so that the picture can be saved first. The answer is kept
    // before the requester opens: a notice it shows (a folder it cannot
    // list) answers too, and its discard key must not quit unsaved.
    const int16_t answer = menuAcc;
    if (answer == 1) IOMenuForPicture();
    // 1 is "Yes" and 0 is "Cancel"; any other answer ends the program and drops the changes.
    return answer == 1 || answer == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    initMode = -1;
    devGiven = 0;
    datseg = dataseg();
    GetCmdLn(argc, argv);
    if (initMode == -1 || devGiven == 0) {
        for (const char* line : kUsage) DosPrintf("%s", line);
        killMouse();  // /k may have put its driver in already
        return kExitUsage;
    }
    // Devices 3 and 4 are the mice. The joystick, device 1, goes on without this test.
    if ((inDevice == 3 || inDevice == 4) && !ismouse()) {
        DosPrintf("\nIs the mouse connected and the driver installed? It is not responding.\n");
        killMouse();
        return kExitNoMouse;
    }
    if (DosMem(initMode) != 0) {
        DosPrintf("Not enough memory\n");
        killMouse();
        return kExitNoMemory;
    }
    grfix();
    ChgGrMode(initMode);
    if (curGrMode == 10) {
        // No memory for the hidden picture: there is no graphics mode to run in.
        DosPrintf("Not enough memory to reconfig\n");
        grunfix();
        killMouse();
        return kExitNoMode;
    }
    if (curGrMode == 0) setcpalette(0, int16_t(curBg | 0x10));
    ismouse();
    FixMouse();
    // Has to come before MakeWindows, which refreshes mainGr, a group built on hidbm.
    SetBitmap(&hidbm, 0);
    MakeWindows();
    // Switched on before Load, so that loading can already show a notice.
    msgBoxesOn = 1;
    if (initialLoad) Load();

    // A stop raised during start-up skips both the pause and the painting and goes straight to
    // ShutDown.
    bool run = !stopFlag;
    if (run && pauseFlag) run = TimedPause();
    if (run) {
        PDTogl();
        doprefs(0);
        TogGrMenu();
        NewIMode(2);
        SelPen(0);
        gHLine = PatHLine;
        SetCycPaint();
        IgnoreBreak();
        install_crit();
        do {
            // Cleared on every round: after AskQuit has returned 0, the flag of the refused stop
            // must not end the next WListen.
            stopFlag = 0;
            WListen();
        } while (!AskQuit());
    }
    ShutDown();
    return 0;
}

}  // namespace kalido
