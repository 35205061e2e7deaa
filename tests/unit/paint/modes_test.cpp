// The interaction-mode machine: the order in which a gesture calls the
// mode's slots, idle ticks with the button held, the right-button eraser,
// aborts, one-shot tools and the symmetric feedback images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/paint/paint_fixture.h"

namespace kalido {
namespace {

using painttest::PaintTest;

// Feeds mouse events to the mode machine and checks which slots run, what is left on the screen
// and which mode comes next. A mode has one set of slots for the button up and one for the button
// down, with WentDn and WentUp between them. Some tests replace the slots with recorders that
// append their names to calls, so that the order itself can be compared; others use the real tools
// and count pixels. The recorders are plain functions, and so what they write to is global.
std::vector<std::string> calls;
int dnMoves = 0;

void RecUpShow() { calls.push_back("upShow"); }
void RecUpClear() { calls.push_back("upClear"); }
void RecUpXor() { calls.push_back("upXor"); }
void RecWentDn() { calls.push_back("WentDn"); }
void RecDnShow() { calls.push_back("dnShow"); }
void RecDnClear() { calls.push_back("dnClear"); }
void RecWentUp() { calls.push_back("WentUp"); }
void CountDnMove() { ++dnMoves; }

class ModeMachine : public PaintTest {
protected:
    // Only the recorders are reset here; each test boots for itself, some of them once per case.
    void SetUp() override { calls.clear(); dnMoves = 0; }

    // Mode m's flags with slots that only record their calls.
    void RecordingMode(uint8_t m) {
        // The mode has to be entered first, because entering it installs its own slots and would
        // overwrite the recorders. upXorFunc is not among the arguments of IModeProcs and is set
        // separately.
        NewIMode(m);
        IModeProcs(RecUpShow, NOOP, RecUpClear, RecWentDn, RecDnShow, NOOP, RecDnClear, RecWentUp);
        upXorFunc = RecUpXor;
    }
};

TEST_F(ModeMachine, PressAndReleaseWithoutMovingRunTheWholeGesture) {
    Boot();
    RecordingMode(3);
    Press(50, 50);
    Release(50, 50);
    // The feedback is cleared before WentDn and again before WentUp, so real painting never lands
    // on top of it. upXor comes in a pair because a second xor takes the first one away.
    const std::vector<std::string> want = {"upShow", "upXor",  "upXor",   "upClear",
                                           "WentDn", "dnShow", "dnClear", "WentUp"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(curIMode, 3) << "the line tool is entered again for the next line";
    EXPECT_EQ(pnts[2].x, 50);
    EXPECT_EQ(pnts[3].x, 50);
}

TEST_F(ModeMachine, MovingWithTheButtonHeldRedrawsTheRubberBandAtTheNewPoint) {
    Boot();
    RecordingMode(3);
    Press(50, 50);
    calls.clear();
    Move(60, 50, 1);
    // The old rubber band must go before the new one is drawn. pnts[0] holds the current point and
    // pnts[1] the one before it.
    EXPECT_EQ(calls, (std::vector<std::string>{"dnClear", "dnShow"}));
    EXPECT_EQ(pnts[0].x, 60);
    EXPECT_EQ(pnts[1].x, 50);
    calls.clear();
    Send(evIdle, 1, 60, 50);
    EXPECT_TRUE(calls.empty()) << "nothing moved";
}

TEST_F(ModeMachine, IdleTicksWithTheButtonHeldRunTheDownMoveOnlyInEveryTimeModes) {
    struct Case {
        uint8_t mode;
        // Mode 28 is the airbrush, which goes on spraying while the pointer rests: five ticks,
        // five moves. Modes 1 and 2 have nothing to add at the same point.
        int moves;
    } cases[] = {{28, 5}, {1, 0}, {2, 0}};
    for (const Case& c : cases) {
        Boot();
        NewIMode(c.mode);
        IModeDnFB(NOOP, CountDnMove, NOOP);
        // Keeps the press itself from painting, so that just the ticks are measured.
        WentDn = NOOP;
        dnMoves = 0;
        Press(70, 70);
        for (int i = 0; i < 5; ++i) Send(evIdle, 1, 70, 70);
        EXPECT_EQ(dnMoves, c.moves) << "mode " << int(c.mode);
        Release(70, 70);
        EXPECT_EQ(everyTime, 0);
    }
}

TEST_F(ModeMachine, TheRightButtonErasesUntilTheReleaseExceptWhereTheModeKeepsIt) {
    struct Case {
        uint8_t mode;
        int16_t buttons;
        int16_t erasingWhileHeld;
    } cases[] = {{2, 2, 1}, {3, 2, 1}, {19, 2, 1}, {23, 2, 0}, {2, 3, 0}, {2, 1, 0}};
    for (const Case& c : cases) {
        Boot();
        NewIMode(c.mode);
        Press(80, 80, c.buttons);
        EXPECT_EQ(erasing, c.erasingWhileHeld) << "mode " << int(c.mode) << " buttons " << c.buttons;
        if (c.erasingWhileHeld) {
            EXPECT_EQ(curcol, curbgcol);
        }
        Release(80, 80);
        EXPECT_EQ(erasing, 0);
        EXPECT_EQ(curcol, 1) << "the colour comes back, whatever mode follows";
    }
}

TEST_F(ModeMachine, ARightButtonStrokePaintsTheBackgroundAndTheNextStrokeTheColourAgain) {
    Boot();
    Drag(20, 40, 100, 40);
    ASSERT_EQ(CountOnRow(40, 20, 100, 1), 81);
    Drag(40, 40, 60, 40, 2);
    Move(300, 190);  // the pen under the pointer elsewhere
    // Of the 81 pixels, x 40 to 60 are erased, 21 in number, and 20 to 39 keep their colour.
    EXPECT_EQ(CountOnRow(40, 40, 60, 0), 21);
    EXPECT_EQ(CountOnRow(40, 20, 39, 1), 20);
    Drag(20, 50, 30, 50);
    EXPECT_EQ(CountOnRow(50, 20, 30, 1), 11);
}

TEST_F(ModeMachine, AnAbortWhileHeldSwallowsTheDragThenReturnsToThePermanentMode) {
    Boot();
    NewIMode(3);
    Press(30, 30);
    Move(90, 30, 1);
    ASSERT_GT(CountOnRow(30, 30, 90, 1), 50) << "the rubber band";
    abortFlag = 1;
    Send(evIdle, 1, 90, 30);
    // Mode 0 stands in while the button is still down. It swallows the move and the release below,
    // and only then is mode 3 entered again; the counts stop at 89 to leave out the pointer's
    // pixel at 90.
    EXPECT_EQ(curIMode, 0);
    EXPECT_EQ(CountOnRow(30, 30, 89, 1), 0) << "the rubber band is gone";
    Move(100, 60, 1);
    Release(100, 60);
    EXPECT_EQ(curIMode, 3);
    EXPECT_EQ(CountOnRow(30, 30, 89, 1), 0) << "no line is drawn at the release";
}

TEST_F(ModeMachine, AnAbortBetweenStagesGoesToThePermanentModeNotToTheNextStage) {
    Boot();
    NewIMode(4);
    abortFlag = 1;
    Send(evIdle, 0, 40, 40);
    EXPECT_EQ(curIMode, 4) << "not on to the curve's second stage";
    Drag(20, 100, 120, 100);
    // The first drag draws the chord and leads on to stage 5, which is not a permanent mode. An
    // abort there must also remove the chord, although its own gesture has already ended.
    ASSERT_EQ(curIMode, 5);
    abortFlag = 1;
    Send(evIdle, 0, 70, 60);
    EXPECT_EQ(curIMode, lastPermMode);
    EXPECT_EQ(CountOnRow(100, 20, 120, 1), 0) << "neither chord nor curve is left";
}

TEST_F(ModeMachine, AOneShotToolReturnsToTheToolUsedBeforeIt) {
    Boot();
    SetFGCol(3);
    Drag(10, 10, 20, 10);
    // The foreground must differ from the stroke's colour 3, or the pick that follows would change
    // nothing that can be seen.
    SetFGCol(1);
    Key(',');
    EXPECT_EQ(curIMode, 19);
    Press(15, 10);
    Release(15, 10);
    EXPECT_EQ(curfgcol, 3);
    EXPECT_EQ(curIMode, 2);
    Key(',');
    Press(15, 10, 2);
    Release(15, 10);
    EXPECT_EQ(curbgcol, 3) << "the right button picks the background";
    // A right press in mode 19 turns erasing on, so the release has to end it and bring the
    // foreground 3 back into curcol, even though the background has just changed.
    EXPECT_EQ(erasing, 0);
    EXPECT_EQ(curcol, 3);
    EXPECT_EQ(curIMode, 2);
}

TEST_F(ModeMachine, LeavingTheViewRemovesTheFeedbackAndEnteringStartsAfresh) {
    Boot();
    NewIMode(3);
    Press(30, 150);
    Move(120, 150, 1);
    ASSERT_GT(CountOnRow(150, 30, 120, 1), 50);
    Send(evLeave, 1, 120, 150);
    EXPECT_EQ(CountOnRow(150, 0, 319, 1), 0);
    EXPECT_EQ(inside, 0);
    Send(evEnter, 0, 200, 20);
    EXPECT_EQ(inside, 1);
    // The older points are overwritten too; otherwise the next feedback could stretch from where
    // the pointer left the view to where it came back.
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(pnts[i].x, 200) << i;
        EXPECT_EQ(pnts[i].y, 20) << i;
    }
}

TEST_F(ModeMachine, SymmetricImagesOfTheBrushLeaveNothingBehind) {
    Boot();
    SymState(1);
    for (int16_t x = 20; x < 200; x += 13) Move(x, int16_t(30 + x / 3));
    int shown = 0;
    for (int16_t y = 0; y < 200; ++y) shown += CountOnRow(y, 0, 319, 0) < 320;
    // The rows touched by feedback are counted: more than two of them means that images stand away
    // from the pointer's own place.
    EXPECT_GT(shown, 2) << "the pointer's images stand at their symmetric places";
    ClearFB();
    for (int16_t y = 0; y < 200; ++y) ASSERT_EQ(CountOnRow(y, 0, 319, 0), 320) << "row " << y;
}

// A requester takes the pointer without the view being told it left; the
// view hears of it again by an enter somewhere else, with its feedback still
// shown where the pointer was.
TEST_F(ModeMachine, AnEnterWithoutALeaveBeforeItLeavesNoFeedbackBehind) {
    Boot();
    SymState(1);
    Move(84, 91);
    // The feedback at (84, 91) and its symmetric images are still shown when the new position
    // arrives, so they must be erased at the old point before the points are set to the new one.
    Send(evEnter, 0, 76, 77);
    CursOff();  // entering shows the pointer's image
    Move(200, 150);
    ClearFB();
    for (int16_t y = 0; y < 200; ++y) ASSERT_EQ(CountOnRow(y, 0, 319, 0), 320) << "row " << y;
}

TEST_F(ModeMachine, UsePenIsThePixelForFastFeedbackOnly) {
    Boot();
    CPChgPen(0x1002);
    // Set before the mode is entered, so that the choice of usePen already takes it into account.
    fastFB = 1;
    NewIMode(3);
    EXPECT_EQ(usePen, 0x1002) << "the pen under the pointer is the real one";
    Press(50, 50);
    EXPECT_EQ(usePen, 0) << "the rubber band is one pixel wide";
    UpdtON();
    EXPECT_EQ(usePen, 0x1002) << "real painting uses the pen";
    UpdtOFF();
    Release(50, 50);
    // Changing the flag alone does not alter usePen; FixUsePen works it out anew and returns to
    // the real pen.
    fastFB = 0;
    FixUsePen();
    EXPECT_EQ(usePen, 0x1002);
}

}  // namespace
}  // namespace kalido
