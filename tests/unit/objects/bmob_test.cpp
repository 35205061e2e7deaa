// Bitmap objects in every display mode: showing and clearing against a
// per-pixel model with the whole adapter memory as canary, the overlap-
// optimised move against a plain clear-and-redraw, the frame that stands in
// when memory is short, stamping, and making objects from a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "platform/machine.h"
#include "shell/dosfuns.h"
#include "tests/unit/objects/obj_fixture.h"
#include "ui/text.h"

namespace kalido {
namespace {

using test::kModes;
using test::ObjPixels;
using test::ObjTest;
using test::Rng;

// The combining codes an object is shown with; 3 with and without a mask.
struct OpCase {
    int op;
    bool masked;
};
// The move test picks from this table by n % 9 over twelve rounds, so the first three entries run
// twice in each mode and the others once.
constexpr OpCase kOps[] = {{3, true}, {3, false}, {0, false}, {1, false}, {1, true},
                           {2, false}, {4, false}, {5, false}, {5, true}};

// The tests work on the fixture's object ob_ with its image image_. The helpers here read the
// object's save-under and compare it with the screen bytes it should hold, so that an error shows
// at the move that made it and not just at a later clear.
class Objects : public ObjTest {
protected:
    // A random box inside the screen, or the screen itself.
    Box RandomClip(Rng& rng) const {
        if (rng.In(0, 1)) return Box{0, 0, NWIDE, NHIGH};
        // The size is drawn from what is left beyond the corner, so the box does not reach past
        // the right or bottom edge and is never empty.
        const int16_t x = int16_t(rng.In(0, NWIDE / 2)), y = int16_t(rng.In(0, NHIGH / 2));
        return Box{x, y, int16_t(rng.In(1, NWIDE - x)), int16_t(rng.In(1, NHIGH - y))};
    }

    // The save-under's bytes that lie on the screen (the others were read
    // from beyond its rows and mean nothing), row by row.
    std::vector<uint8_t> SaveOnScreen() const {
        std::vector<uint8_t> v;
        // The save-under holds whole bytes, so its left edge is a byte column. For an object
        // hanging off the left edge the shift rounds down to a negative column, which the loop
        // then skips.
        const int bx = ob_.save.x >> LGPPB;
        for (int r = 0; r < ob_.save.h; ++r) {
            const int y = ob_.save.y + r;
            if (y < 0 || y >= NHIGH) continue;
            // wpl counts words, hence two bytes for each.
            for (int c = 0; c < 2 * ob_.save.wpl; ++c) {
                if (bx + c < 0 || bx + c >= 2 * SCRWPL) continue;
                v.push_back(platform::Peek(ob_.save.seg, uint16_t(ob_.save.off + 2 * ob_.save.wpl * r + c)));
            }
        }
        return v;
    }
    // What lies under the object's box on a screen `s`, in SaveOnScreen's order.
    std::vector<uint8_t> UnderBox(const std::vector<uint8_t>& s, int x, int y) const {
        // BMRowOff addresses live adapter memory, so the old screen `s` is put back for the
        // reading. The present contents are kept and restored at the end, as the caller is still
        // testing them.
        const std::vector<uint8_t> now = Screen();
        SetScreen(s);
        std::vector<uint8_t> v;
        const int bx = (x + image_.x) >> LGPPB;
        for (int r = 0; r < image_.h; ++r) {
            const int py = y + image_.y + r;
            if (py < 0 || py >= NHIGH) continue;
            for (int c = 0; c < 2 * image_.wpl; ++c) {
                // The same skipping as in SaveOnScreen. The two vectors can be compared only while
                // both leave out the same bytes.
                if (bx + c < 0 || bx + c >= 2 * SCRWPL) continue;
                v.push_back(platform::Peek(pcbm.seg, uint16_t(BMRowOff(&pcbm, int16_t(py)) + bx + c)));
            }
        }
        SetScreen(now);
        return v;
    }

    // A move to (x, y) of the shown object: the optimised move, then from
    // the same start a clear and a fresh showing; both must leave the same
    // screen and the same save-under.
    void CheckMove(int x, int y, const char* kind) {
        const std::vector<uint8_t> start = Screen();
        // This copies the description alone. The bytes it points to change during the move, so
        // they are taken separately on the next line.
        const Bitmap save = ob_.save;
        const std::vector<uint8_t> saved = Snap(save.seg, save.off, uint32_t(2 * save.wpl * save.h));

        MoveBMOB(&ob_, int16_t(x), int16_t(y));
        const std::vector<uint8_t> moved = Screen();
        const std::vector<uint8_t> movedSave = SaveOnScreen();
        const Box movedBox{ob_.save.x, ob_.save.y, ob_.save.w, ob_.save.h};
        EXPECT_EQ(ob_.flags, obShown) << kind;
        // The save-under lies at the object's position plus the image's offset, so taking the
        // offset off gives the position before the move.
        if (x == save.x - image_.x && y == save.y - image_.y) {
            EXPECT_TRUE(SameScreen(moved, start)) << "a move by nothing changes nothing";
        }

        // Winds everything back to the start: the screen, the bytes saved from under the object
        // and where they belong. All three are needed, because ClearBMOB puts the saved bytes back
        // at save.x, save.y. They go to wherever ob_.save points now, which need not be the block
        // they were read from.
        SetScreen(start);
        Restore(ob_.save.seg, ob_.save.off, saved);
        ob_.save.x = save.x;
        ob_.save.y = save.y;
        ClearBMOB(&ob_);
        // The object has just been cleared, so this call shows it afresh and has no old image to
        // overlap. It also leaves the object shown at (x, y), ready for the next CheckMove.
        MoveBMOB(&ob_, int16_t(x), int16_t(y));

        EXPECT_TRUE(SameScreen(moved, Screen())) << kind << " move to " << x << ", " << y;
        EXPECT_EQ(movedSave, SaveOnScreen()) << mode_.name << ", " << kind << " move to " << x << ", " << y;
        EXPECT_EQ(movedBox.x, ob_.save.x);
        EXPECT_EQ(movedBox.y, ob_.save.y);
    }
};

TEST_F(Objects, ShowingComposesOverTheScreenAndClearingRestoresEveryByte) {
    for (const auto& mode : kModes) {
        Enter(mode);
        // The seed depends on the mode alone, so a failing case comes up again in the next run.
        Rng rng(uint32_t(mode.wpl * 7 + mode.depth));
        for (const OpCase& c : kOps) {
            for (int k = 0; k < 6; ++k) {
                NoiseScreen(rng);
                SetColor(int16_t(rng.In(0, PixMask())));
                const int w = rng.In(1, 40), h = rng.In(1, 24);
                const ObjPixels o = MakeObject(rng, w, h, rng.In(0, w - 1), rng.In(0, h - 1), c.op, c.masked);
                const Box clip = RandomClip(rng);
                PushGrDest(&pcbm, &clip);
                // Positions reach a whole object's size beyond the edges, so some objects lie
                // partly or wholly off the screen.
                const int x = rng.In(-w, NWIDE + w), y = rng.In(-h, NHIGH + h);
                const std::vector<uint8_t> start = Screen();

                MoveBMOB(&ob_, int16_t(x), int16_t(y));
                EXPECT_EQ(ob_.flags, obShown);
                EXPECT_TRUE(SameScreen(Screen(), ModelShow(start, o, x, y, clip, c.op)))
                    << "op " << c.op << (c.masked ? " masked" : "") << " at " << x << ", " << y;
                // UnderBox knows nothing of the clip: the save-under holds all of the box that is
                // on the screen, also where the clip kept the object from being drawn.
                EXPECT_EQ(SaveOnScreen(), UnderBox(start, x, y)) << mode.name << ", op " << c.op;

                // The clear runs before PopGrDest, so it has the same destination and clip as the
                // showing.
                ClearBMOB(&ob_);
                EXPECT_EQ(ob_.flags, 0);
                EXPECT_TRUE(SameScreen(Screen(), start)) << "op " << c.op << " cleared";
                PopGrDest();
            }
        }
    }
}

TEST_F(Objects, ShowingOnAPlainBitmapStaysInsideItsMemory) {
    for (const auto& mode : test::kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth + 1));
        // A small bitmap with guards around it. A row or byte too many would spoil a guard, where
        // on the screen it might land in other visible pixels.
        test::Guarded dst(48, 20);
        Randomize(dst.bm, rng);
        const std::vector<int> before = Pixels(dst.bm);
        for (const OpCase& c : kOps) {
            MakeObject(rng, 20, 9, 3, 2, c.op, c.masked);
            // Hanging off each edge in turn.
            for (const Point at : {Point{-6, 5}, Point{40, 5}, Point{20, -4}, Point{20, 17}}) {
                MvBMOB(&ob_, &dst.bm, &dst.bm, at.x, at.y);
                // The object is already shown, so this second call is a move, and its old and new
                // boxes overlap across the edge.
                MvBMOB(&ob_, &dst.bm, &dst.bm, int16_t(at.x + 3), int16_t(at.y + 1));
                EXPECT_TRUE(dst.GuardsIntact()) << mode.name << ", op " << c.op;
                ClrBMOB(&ob_, &dst.bm, &dst.bm);
                EXPECT_EQ(Pixels(dst.bm), before) << mode.name << ", op " << c.op;
            }
        }
    }
}

TEST_F(Objects, MoveLeavesWhatAClearAndRedrawLeaves) {
    for (const auto& mode : kModes) {
        Enter(mode);
        Rng rng(uint32_t(mode.wpl + 100 * mode.depth));
        for (int n = 0; n < 12; ++n) {
            const OpCase& c = kOps[n % std::size(kOps)];
            NoiseScreen(rng);
            SetColor(int16_t(rng.In(0, PixMask())));
            const int w = rng.In(1, 40), h = rng.In(1, 24);
            MakeObject(rng, w, h, rng.In(0, w - 1), rng.In(0, h - 1), c.op, c.masked);
            const Box clip = RandomClip(rng);
            PushGrDest(&pcbm, &clip);
            MoveBMOB(&ob_, int16_t(rng.In(0, NWIDE - 1)), int16_t(rng.In(0, NHIGH - 1)));
            for (int m = 0; m < 30; ++m) {
                int x = ob_.x, y = ob_.y;
                const char* kind = "";
                // Random positions alone would seldom give a move by nothing or within one byte,
                // so each kind of move is asked for by name.
                switch (rng.In(0, 5)) {
                case 0: kind = "zero"; break;
                case 1:
                    kind = "one pixel within a byte";
                    // Steps left from the last pixel of a byte and right from the others, so x
                    // stays in its byte. With eight pixels a byte, 6 goes to 7 and 7 goes to 6.
                    x += ((x & PPBM1) < PPBM1) ? 1 : -1;
                    break;
                case 2:
                    kind = "one row";
                    y += rng.In(0, 1) ? 1 : -1;
                    break;
                case 3:
                    kind = "overlapping";
                    x += rng.In(-w, w);
                    y += rng.In(-h, h);
                    break;
                case 4:
                    kind = "no overlap";
                    // At least PPB pixels lie between the old and the new box, so the two share no
                    // screen byte even when their edges are rounded out to bytes.
                    x += (rng.In(0, 1) ? 1 : -1) * rng.In(w + PPB, 2 * w + 3 * PPB);
                    y += rng.In(-2 * h, 2 * h);
                    break;
                default:
                    kind = "anywhere";
                    x = rng.In(-w, NWIDE + w);
                    y = rng.In(-h, NHIGH + h);
                    break;
                }
                CheckMove(x, y, kind);
            }
            ClearBMOB(&ob_);
            PopGrDest();
        }
    }
}

TEST_F(Objects, ClearingAnObjectNeverShownDoesNothing) {
    Rng rng(5);
    NoiseScreen(rng);
    MakeObject(rng, 12, 7, 0, 0, 3, true);
    // Gives the object a position on the screen, so that a clear which went by the position and
    // not by the flags would leave a mark.
    ob_.x = 30;
    ob_.y = 40;
    const std::vector<uint8_t> start = Screen();
    ClearBMOB(&ob_);
    EXPECT_TRUE(SameScreen(Screen(), start));
    EXPECT_STRNE(DispErrText(), "Error in ClearBMOB");
}

TEST_F(Objects, ClearingWithoutDestinationMemorySaysSoAndForgetsTheObject) {
    Rng rng(6);
    NoiseScreen(rng);
    MakeObject(rng, 12, 7, 0, 0, 3, true);
    // Shown on the real screen first: an object that is not shown would make the clear below do
    // nothing, and no message would come.
    MoveBMOB(&ob_, 30, 40);
    Bitmap none;
    // A full description, 20 rows of 10 words, but with segment 0 and so no memory behind it.
    MakeBM(&none, 0, 0, 10, 0, 0, 160, 20, kPlainRows);
    ClrBMOB(&ob_, &none, &none);
    EXPECT_STREQ(DispErrText(), "Error in ClearBMOB");
    // The flags go to 0 although nothing could be restored, so the object does not stay marked as
    // shown.
    EXPECT_EQ(ob_.flags, 0);
}

// --- memory short ------------------------------------------------------------

TEST_F(Objects, WithoutMemoryAnInvertedFrameStandsInAndComesOffExactly) {
    for (const auto& mode : kModes) {
        Enter(mode);
        Rng rng(uint32_t(mode.wpl + 3));
        NoiseScreen(rng);
        MakeObject(rng, 14, 9, 2, 1, 3, true);
        const std::vector<uint8_t> start = Screen();
        // Taken after MakeObject, so the image and its save-under exist already. What cannot be
        // had is the further memory that showing needs.
        const std::vector<uint16_t> taken = TakeDosMemory();

        MoveBMOB(&ob_, 40, 30);
        EXPECT_EQ(ob_.flags, obShown | obFrame) << mode.name;
        EXPECT_EQ(ob_.save.seg, 0) << "the save-under gives its memory up";
        // The box is the position less the hot spot: 40 - 2 and 30 - 1.
        EXPECT_TRUE(SameScreen(Screen(), Framed(start, Box{38, 29, 14, 9}, pcbm))) << "the frame";

        MoveBMOB(&ob_, 45, 33);
        EXPECT_EQ(ob_.flags, obShown | obFrame);
        // Modelled from the untouched start, not from the first frame, so the old frame must have
        // gone. Inverting the same pixels a second time takes it off, which is why it needs no
        // save-under.
        EXPECT_TRUE(SameScreen(Screen(), Framed(start, Box{43, 32, 14, 9}, pcbm))) << "the frame moved";

        ClearBMOB(&ob_);
        EXPECT_EQ(ob_.flags, 0);
        EXPECT_TRUE(SameScreen(Screen(), start)) << "cleared";

        GiveDosMemory(taken);
        // The save-under was given up above, so this showing has to get memory for it again before
        // it can draw the image.
        MoveBMOB(&ob_, 45, 33);
        EXPECT_EQ(ob_.flags, obShown) << "with memory back the image shows again";
        ClearBMOB(&ob_);
        EXPECT_TRUE(SameScreen(Screen(), start));
        FreeBMOB(&ob_);
        BMOBEnd();
    }
}

TEST_F(Objects, FrameIsClippedAndComesOffExactly) {
    Rng rng(8);
    NoiseScreen(rng);
    MakeObject(rng, 14, 9, 0, 0, 3, false);
    const std::vector<uint8_t> start = Screen();
    // The clip begins two columns and one row inside the box at (40, 30), so the frame's left and
    // top edges are cut off while the right and bottom ones show.
    const Box clip{42, 31, 30, 30};
    TakeDosMemory();
    MvBMOB(&ob_, &pcbm, &clip, 40, 30);
    EXPECT_TRUE(SameScreen(Screen(), Framed(start, Box{40, 30, 14, 9}, clip)));
    // The same clip as for the showing. Inverting under another one would touch pixels that were
    // not inverted before and leave part of the frame standing.
    ClrBMOB(&ob_, &pcbm, &clip);
    EXPECT_TRUE(SameScreen(Screen(), start));
}

// Without memory for the next save-under, or for the composition, a move
// falls back to clearing and redrawing: the screen ends the same.
TEST_F(Objects, MoveShortOfScratchMemoryEndsLikeAClearAndRedraw) {
    // With true, one showing has left the composition but no next save-under. With false it is the
    // other way round: a second move gets the save-under, and BMOBFreeTmp gives the composition
    // back.
    for (const bool keepComposition : {true, false}) {
        Rng rng(keepComposition ? 9 : 10);
        NoiseScreen(rng);
        const ObjPixels o = MakeObject(rng, 17, 11, 4, 4, 3, true);
        const std::vector<uint8_t> start = Screen();
        MoveBMOB(&ob_, 60, 50);
        if (!keepComposition) {
            MoveBMOB(&ob_, 61, 52);  // now there is a next save-under
            BMOBFreeTmp();
        }
        const std::vector<uint16_t> taken = TakeDosMemory();
        MoveBMOB(&ob_, 66, 55);
        // obFrame must not be set: the shortage costs the quick move but not the image.
        EXPECT_EQ(ob_.flags, obShown) << keepComposition;
        // pcbm stands in as the clip here, which makes it the whole screen.
        EXPECT_TRUE(SameScreen(Screen(), ModelShow(start, o, 66, 55, pcbm, 3))) << keepComposition;
        ClearBMOB(&ob_);
        EXPECT_TRUE(SameScreen(Screen(), start));
        GiveDosMemory(taken);
        FreeBMOB(&ob_);
        BMOBEnd();
    }
}

TEST_F(Objects, FreeingGivesAllMemoryBack) {
    // Measured before MakeObject, so the image and the save-under count as well as the scratch
    // memory.
    const uint16_t before = MEMAVAIL();
    Rng rng(11);
    MakeObject(rng, 30, 20, 0, 0, 3, true);
    MoveBMOB(&ob_, 10, 10);
    // Moves the shown object by (4, 2), so the overlapping move gets its own scratch memory too.
    // That is freed by BMOBEnd and not by the object's own FreeBMOB.
    MoveBMOB(&ob_, 14, 12);
    ClearBMOB(&ob_);
    FreeBMOB(&ob_);
    BMOBEnd();
    EXPECT_EQ(MEMAVAIL(), before);
}

// --- stamping ------------------------------------------------------------------

struct StampCase {
    int op;
    bool masked;
    bool erasing;
    // The code the model draws with. -1 stands for op 3 with the mask left out of the model as
    // well.
    int asOp;  // what lands on the screen
};

TEST_F(Objects, StampingLeavesTheImageAndTouchesNoSaveUnder) {
    // Op 3 is a transparent copy through the image's own transparent colour,
    // mask or no mask; erasing paints the colour wherever the object is.
    const StampCase cases[] = {{3, false, false, 3}, {3, true, false, -1}, {1, false, false, 1},
                               {1, true, false, 1},  {0, false, false, 0}, {5, true, false, 5},
                               {3, false, true, 5},  {3, true, true, 5},   {0, false, true, 5}};
    for (const auto& mode : test::kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth + 20));
        for (const StampCase& c : cases) {
            NoiseScreen(rng);
            SetColor(int16_t(rng.In(0, PixMask())));
            // Not const, because the model's copy may lose its mask further down. The object
            // itself keeps it.
            ObjPixels o = MakeObject(rng, rng.In(1, 30), rng.In(1, 20), 2, 3, c.op, c.masked);
            const Box clip = RandomClip(rng);
            // Marks that a stamp must leave alone: it is given its own x and y and may not store
            // them in the object.
            ob_.x = 7;
            ob_.y = 9;
            // The object is not shown, so these bytes mean nothing in themselves. They are kept to
            // prove that stamping does not write over them.
            const std::vector<uint8_t> save = Snap(ob_.save.seg, 0, uint32_t(2 * ob_.save.wpl * ob_.save.h));
            const std::vector<uint8_t> start = Screen();
            const int x = rng.In(-o.w, NWIDE), y = rng.In(-o.h, NHIGH);
            erasing = int16_t(c.erasing);
            PushGrDest(&pcbm, &clip);
            DispBMOB(&ob_, int16_t(x), int16_t(y));
            PopGrDest();
            // erasing is a global, so it is reset before the next case, whose DispBMOB would
            // otherwise erase too.
            erasing = 0;
            if (c.asOp < 0) o.masked = false;  // the mask plays no part
            EXPECT_TRUE(SameScreen(Screen(), ModelShow(start, o, x, y, clip, c.asOp < 0 ? 3 : c.asOp)))
                << "op " << c.op << (c.masked ? " masked" : "") << (c.erasing ? " erasing" : "");
            EXPECT_EQ(ob_.x, 7);
            EXPECT_EQ(ob_.y, 9);
            EXPECT_EQ(ob_.flags, 0);
            EXPECT_EQ(Snap(ob_.save.seg, 0, uint32_t(save.size())), save);
        }
    }
}

// --- making objects ------------------------------------------------------------

TEST_F(Objects, CreatedObjectHoldsTheRectangleWithItsHotSpot) {
    for (const auto& mode : test::kDepths) {
        Enter(mode);
        Rng rng(uint32_t(mode.depth + 30));
        NoiseScreen(rng);
        // A background colour other than 0, so that padding which was merely zeroed does not pass.
        // A pixel mask of 15 gives 14, and at depth 0 a mask of 1 gives 1 - 1 + 1 = 1.
        curbgcol = int16_t(PixMask() - 1 + (mode.depth == 0));
        ob_.image = &image_;
        ASSERT_TRUE(CreateBMOB(&ob_, 3, &pcbm, 33, 21, 19, 7, 5, 6));
        // The object's position is that of its hot spot on the screen, 33 + 5 and 21 + 6. The
        // image keeps the hot spot negated, so position plus image offset leads back to the corner
        // (33, 21).
        EXPECT_EQ(ob_.x, 38);
        EXPECT_EQ(ob_.y, 27);
        EXPECT_EQ(ob_.flags, 0);
        EXPECT_EQ(ob_.op, 3);
        EXPECT_EQ(image_.x, -5);
        EXPECT_EQ(image_.y, -6);
        EXPECT_EQ(image_.xpcol, curbgcol);
        EXPECT_EQ(ob_.save.wpl, image_.wpl);
        EXPECT_EQ(ob_.save.h, image_.h);
        EXPECT_NE(ob_.save.seg, 0);
        for (int y = 0; y < 7; ++y) {
            // Runs over the full words of a row, beyond the 19 columns asked for. The rest must
            // hold the background colour, which is also the image's transparent colour.
            for (int x = 0; x < image_.wpl * PPW; ++x) {
                const int want = x < 19 ? Pix(pcbm, 33 + x, 21 + y) : curbgcol;
                ASSERT_EQ(Pix(image_, x, y), want) << mode.name << " pixel " << x << ", " << y;
            }
        }
        // Shown where it came from, replacing, it leaves the screen as it was.
        ob_.op = 0;
        const std::vector<uint8_t> start = Screen();
        ShowBMOB(&ob_);
        EXPECT_TRUE(SameScreen(Screen(), start));
        ClearBMOB(&ob_);
        FreeBMOB(&ob_);
    }
}

TEST_F(Objects, CreatingWithoutMemoryFailsWithTheObjectFreed) {
    Rng rng(12);
    NoiseScreen(rng);
    ob_.image = &image_;
    // This first object is made just to learn how large its image is. The size is worked out below
    // before FreeBMOB gives the memory back.
    EXPECT_TRUE(CreateBMOB(&ob_, 3, &pcbm, 0, 0, 24, 24, 0, 0));
    // Exactly the room of one image: the save-under finds none.
    const uint16_t paras = uint16_t((2 * image_.wpl * image_.h + 15) >> 4);
    FreeBMOB(&ob_);
    // The order makes the hole: one block is set aside, everything else is taken, and then that
    // block alone is freed. CreateBMOB finds room for the image and none after it.
    const uint16_t hole = ALLOCDOS(paras);
    const std::vector<uint16_t> taken = TakeDosMemory();
    freedos(hole);
    EXPECT_FALSE(CreateBMOB(&ob_, 3, &pcbm, 0, 0, 24, 24, 0, 0));
    EXPECT_EQ(image_.seg, 0);
    EXPECT_EQ(ob_.save.seg, 0);
    // The image had been allocated when the save-under failed, so the whole hole is free again
    // only if CreateBMOB gave the image back.
    EXPECT_EQ(MEMAVAIL(), paras) << "nothing kept";

    // Takes the hole as well, so that now the first of the two allocations fails.
    TakeDosMemory();
    EXPECT_FALSE(CreateBMOB(&ob_, 3, &pcbm, 0, 0, 24, 24, 0, 0)) << "no room for the image";
    EXPECT_EQ(image_.seg, 0);
}

}  // namespace
}  // namespace kalido
