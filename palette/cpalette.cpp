/*
 * Builds the four-colour panel as a chain of items whose callbacks change the colour set or
 * background through the BIOS, while opening, closing and fitting go through the helpers shared
 * with the other palette panel.
 */
#include "palette/cpalette.h"

#include "palette/palette.h"
#include "palette/tpalette.h"

namespace kalido {

int16_t cpalWidth = 0;

namespace {

void Foreground(MenuItem*) {
    curFg = int16_t(1 - curFg);
    setcpalette(1, curFg);
}

void Background(MenuItem*) { CPalBg(); }
void Done(MenuItem*) { ToglCPaletteMenu(); }
void NoPick(MIMarquee*, int16_t, int16_t, int16_t, int16_t) {}
void CPalPaint(Window* w, const Box* area);

MIButton titleItem({0, 0, 100, 11}, "  Palette", nullptr);
MIButton fgItem({8, 100, 84, 11}, "Foreground", Foreground, &titleItem);
MIButton bgItem({8, 120, 84, 11}, "Background", Background, &fgItem);
MIMarquee barsItem({38, 49, 25, 22}, nullptr, 1, 0, 24, 0, NoPick, &bgItem);
MIButton doneItem({32, 170, 36, 11}, "Done", Done, &barsItem);

// The four colours as bars inside their frame. Drawn with every painting of
// the panel, so that a repaint of the whole screen keeps them.
void CPalPaint(Window* w, const Box* area) {
    // Refit first, since the box follows the top of the paint area.
    PalPanelFit(&cpalMbox);
    MBPaint(w, area);
    if (!cpalMbox.showing) return;
    Box b;
    MakeMIBox(&b, &barsItem);
    // Inset by the frame: four bars at 5-line steps fill its 20 inner lines.
    PalSwatches(int16_t(b.x + 1), int16_t(b.y + 1), 4);
}

}  // namespace

MenuBox cpalMbox({0, 0, 100, 200}, &doneItem, nullptr, CPalPaint);

void CPaletteMenuInit() { cpalWidth = PalPanelInit(&cpalMbox); }

void ToglCPaletteMenu() {
    if (PalPanelBlocked()) return;
    if (cpalMbox.showing) {
        PalPanelClose(&cpalMbox, cpalWidth);
    } else {
        // Kept because closing must give back exactly the width taken here.
        cpalWidth = PalPanelOpen(&cpalMbox);
    }
}

void CPalBg() {
    curBg = int16_t((curBg + 1) % 16);
    // Bit 4 goes only to the BIOS: curBg 3 is sent as 0x13.
    setcpalette(0, int16_t(curBg | 0x10));
}

}  // namespace kalido
