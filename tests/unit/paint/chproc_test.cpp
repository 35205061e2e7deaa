// The keyboard commands: what each key of the table changes, the colour and
// pen steps at their ends, the extended keys, a tool's own key procedure
// seeing keys first, and the feedback back at once after every key.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "input/inpdev.h"
#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

// Boots the paint program, sends keys through Key and FunKey, and reads the outcome from globals
// such as curIMode, curpen and paintMode, or from pixels on the screen and in the picture. A table
// covers single commands; the later tests follow keys whose effect depends on earlier strokes, an
// open magnifier, Scroll Lock or a plugged-in procedure. The state is global, so every test boots
// before it sends a key, and whatever a key needs beyond the booted state is set up between the
// two.
class KeyCommands : public PaintTest {};

// One row of the table: before runs on the freshly booted program, the key is sent, and after must
// then hold. Both are functions because the table is built before Boot runs; palsize and nColors
// are thus read only when the row is played.
struct KeyCase {
    const char* what;
    std::function<void()> before;
    int16_t key;  // a character, or -scan for an extended key
    std::function<bool()> after;
};


// Sets the pen by its code, whose low byte is the size: doubling takes 0x2003 to 0x2006, halving
// takes 0x2005 to 0x2002 with the remainder dropped. Code 0 is the single pixel, where steps down
// from size one end.
void Pen(int16_t p) { CPChgPen(p); }

TEST_F(KeyCommands, EachKeyChangesWhatItNames) {
    const KeyCase cases[] = {
        {"v line", [] {}, 'v', [] { return curIMode == 3; }},
        {"d freehand", [] { NewIMode(3); }, 'd', [] { return curIMode == 2; }},
        {"s dotted", [] {}, 's', [] { return curIMode == 1; }},
        {"q curve", [] {}, 'q', [] { return curIMode == 4; }},
        {"f fill", [] {}, 'f', [] { return curIMode == 14; }},
        {"a airbrush", [] {}, 'a', [] { return curIMode == 28; }},
        {"b pick up", [] {}, 'b', [] { return curIMode == 12; }},
        {", colour pick", [] {}, ',', [] { return curIMode == 19; }},
        {"D pixel and freehand", [] { NewIMode(3); Pen(0x1002); }, 'D',
         [] { return curIMode == 2 && curpen == 0; }},
        {"/ symmetry", [] {}, '/', [] { return symON == 1; }},
        {"g grid", [] {}, 'g', [] { return gridON == 1; }},
        {"+ from the pixel", [] {}, '+', [] { return curpen == 0x1001; }},
        {"= on a round pen", [] { Pen(0x1001); }, '=', [] { return curpen == 0x1002; }},
        {"- at size one", [] { Pen(0x1001); }, '-', [] { return curpen == 0; }},
        {"- to square 1, the pixel", [] { Pen(0x2002); }, '-', [] { return curpen == 0; }},
        {"_ on a round pen", [] { Pen(0x1003); }, '_', [] { return curpen == 0x1002; }},
        {". the pixel", [] { Pen(0x3001); }, '.', [] { return curpen == 0; }},
        {"h halves a square pen", [] { Pen(0x2005); }, 'h', [] { return curpen == 0x2002; }},
        {"h on size one", [] { Pen(0x1001); }, 'h', [] { return curpen == 0; }},
        {"H on the pixel", [] {}, 'H', [] { return curpen == 0x1001; }},
        {"H doubles", [] { Pen(0x2003); }, 'H', [] { return curpen == 0x2006; }},
        {"] steps the colour", [] {}, ']', [] { return curfgcol == 2 && cpfgcol == 2; }},
        {"] wraps to the first box", [] { CPChgCol(int16_t(palsize - 1)); }, ']', [] { return curfgcol == 0; }},
        {"[ wraps to the last box", [] { CPChgCol(0); }, '[', [] { return curfgcol == palsize - 1; }},
        {"} steps the background", [] {}, '}', [] { return curbgcol == 1; }},
        {"} wraps on the last colour", [] { CPChgBG(int16_t(nColors - 1)); }, '}', [] { return curbgcol == 0; }},
        {"{ stays on colour 0", [] {}, '{', [] { return curbgcol == 0; }},
        {"K clears", [] { SetBGCol(4); }, 'K', [] { return didType == 1; }},
        {"Q quits", [] {}, 'Q', [] { return stopFlag == 1; }},
        {"w does nothing", [] {}, 'w', [] { return curIMode == 2 && curpen == 0; }},
        {"an unlisted key does nothing", [] {}, 'k', [] { return curIMode == 2; }},
        {"F1 matte", [] {}, -0x3B, [] { return paintMode == 0; }},
        {"F3 replace", [] {}, -0x3D, [] { return paintMode == 2; }},
        {"F4 cycle", [] {}, -0x3E, [] { return paintMode == 3 && cycPntOn == 1; }},
        {"F5 needs a brush", [] {}, -0x3F, [] { return paintMode == 1; }},
        {"PgUp nudges", [] {}, -0x49, [] { return mousePgUp == 1; }},
        {"End nudges", [] {}, -0x4F, [] { return mousePgRight == 1; }},
        {"< zooms out", [] { ShowMag(100, 100); }, '<', [] { return magW.mag == 5; }},
        {"> zooms in", [] { ShowMag(100, 100); }, '>', [] { return magW.mag == 7; }},
        {"m opens the magnifier", [] {}, 'm', [] { return magOn == 1; }},
        {"m closes it", [] { ShowMag(100, 100); }, 'm', [] { return magOn == 0; }},
    };
    for (const KeyCase& c : cases) {
        // Without a new Boot a row would inherit the mode, pen and colours its predecessor left;
        // the 'w' row, for one, counts on mode 2 and pen 0.
        Boot();
        c.before();
        // Scan codes are stored negated so that one field serves both kinds of key: -0x3B reaches
        // FunKey as 0x3B, while 'v' goes to Key unchanged.
        if (c.key < 0) {
            FunKey(int16_t(-c.key));
        } else {
            Key(c.key);
        }
        EXPECT_TRUE(c.after()) << c.what;
    }
}

TEST_F(KeyCommands, TheArrowsScrollTheViewOrWithScrollLockMoveThePointer) {
    Boot();
    ShowMag(200, 100);
    // The arrows act on the current view, so the magnifier is made current before its scroll
    // position is taken as the reference.
    CurMagW(&magW);
    const int16_t x = magW.scrollX;
    FunKey(0x4B);  // left
    EXPECT_EQ(magW.scrollX, x - 4) << "8 units of the 640-wide measure are 4 pixels here";
    FunKey(0x4D);
    EXPECT_EQ(magW.scrollX, x);
    // A press and a release switch the lock on, and it stays on afterwards: the same left arrow
    // now leaves scrollX alone and sets mouseLeft instead.
    machine_->keyboard().HostKey({platform::scan::ScrollLock, true, false});
    machine_->keyboard().HostKey({platform::scan::ScrollLock, false, false});
    platform::Delay(1);
    FunKey(0x4B);
    EXPECT_EQ(magW.scrollX, x);
    EXPECT_EQ(mouseLeft, 1);
    mouseLeft = 0;
}

TEST_F(KeyCommands, UndoTakesBackTheLastStrokeAndTheNextUndoRedoesIt) {
    Boot();
    Drag(20, 20, 120, 20);
    Drag(20, 30, 120, 30);
    // Parks the pointer away from rows 20 and 30, since the pen shown under it would otherwise be
    // counted with the strokes.
    Move(300, 190);
    Key('u');
    EXPECT_EQ(CountOnRow(30, 20, 120, 1), 0);
    EXPECT_EQ(CountOnRow(20, 20, 120, 1), 101) << "only the last stroke";
    Key('u');
    EXPECT_EQ(CountOnRow(30, 20, 120, 1), 101);
    // This third 'u' removes the stroke on row 30 again. The dot painted next makes that state
    // final, so of the two undos that follow, the first takes back the dot and the second restores
    // it; neither can reach row 30.
    Key('u');
    Press(200, 150);  // commits the undone state
    Release(200, 150);
    Move(300, 190);
    Key('u');
    Key('u');
    EXPECT_EQ(CountOnRow(30, 20, 120, 1), 0) << "lost for good";
    EXPECT_EQ(Screen(200, 150), 1);
}

TEST_F(KeyCommands, ClearIsUndoneWholeEvenWhereTheViewDoesNotShowIt) {
    Boot();
    Drag(250, 50, 310, 50);
    ShowMag(30, 100);  // the main view scrolls left of the stroke
    // The test proves something only if the stroke, from x 250 on, lies beyond the main view's
    // right edge; otherwise an undo that restored just the visible part would pass too.
    ASSERT_LT(mainW.scrollX + mainW.box.w, 250);
    Key('K');
    Key('u');
    RemoveMag();
    EXPECT_EQ(Picture(280, 50), 1);
    EXPECT_EQ(Screen(280, 50), 1);
}

TEST_F(KeyCommands, ColourExchangesOfThePictureAreNotUndone) {
    Boot();
    Drag(20, 20, 120, 20);
    SetFGCol(3);
    // Colour 0 becomes 3 over the whole picture while the stroke in colour 1 stays. The later
    // exchange swaps 0 and 3, which turns the same pixel back to 0.
    PicBGtoFG();
    EXPECT_EQ(Screen(200, 100), 3);
    EXPECT_EQ(Screen(60, 20), 1);
    Key('u');
    EXPECT_EQ(Screen(200, 100), 3);
    PicBGxFG();
    EXPECT_EQ(Screen(200, 100), 0);
}

// Returning 0 means the key is used up, 1 passes it on to the key table.
int16_t takeV(int16_t key) { return key == 'v' ? 0 : 1; }

TEST_F(KeyCommands, APluggedInProcedureSeesEveryKeyFirst) {
    Boot();
    PlugChProc(takeV);
    Key('v');
    EXPECT_EQ(curIMode, 2) << "taken by the tool";
    Key('s');
    EXPECT_EQ(curIMode, 1) << "declined, so the table has it";
    // Plugged in again because 's' changed the mode, which drops the procedure. The test sets
    // chgToMode itself, in place of a procedure that would set it while handling the key.
    PlugChProc(takeV);
    chgToMode = 3;
    Key('v');
    EXPECT_EQ(curIMode, 3) << "the mode the procedure asked for";
    EXPECT_EQ(chgToMode, kNoMode);
    EXPECT_EQ(tempChProc, nullptr) << "a mode change unplugs it";
}

TEST_F(KeyCommands, TheFeedbackIsBackAtOnceAfterAKey) {
    Boot();
    Move(60, 60);
    ASSERT_EQ(fbOn, 1);
    // 'v' enters another mode, yet the flag and the pixel at the pointer must be back when Key
    // returns, with no further mouse event sent.
    Key('v');
    EXPECT_EQ(fbOn, 1);
    EXPECT_EQ(Screen(60, 60), 1) << "the pen under the pointer";
}

}  // namespace
}  // namespace kalido
