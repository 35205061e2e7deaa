/*
 * Draws points, lines, curves, ovals, boxes and polygons given in picture coordinates: xorg and
 * yorg are added for drawing on the screen, then the touched box is reported through UpdtScreen or
 * UpdtWithBrush. Curved outlines go point by point through a procedure that PathProc picks; under
 * cycle paint the path is walked twice, first to count its points and then to stamp them. Filled
 * circles and ellipses use the same walks to gather the ends of their rows. UpdtSplatFunc and
 * UpdtLineFunc choose the basic procedures from the pen and paint state, and must run again when
 * that state changes.
 */
#include "paint/magops.h"

#include <algorithm>
#include <utility>

#include "graphics/bitmap.h"
#include "graphics/cgraph.h"
#include "objects/bmob.h"
#include "objects/cursor.h"
#include "paint/curbrush.h"
#include "paint/magwin.h"
#include "paint/mainmag.h"
#include "paint/modes.h"
#include "paint/paintw.h"
#include "paint/sym.h"
#include "palette/ccycle.h"
#include "platform/machine.h"
#include "render/conic.h"
#include "render/fill.h"
#include "render/geom.h"
#include "render/patfill.h"
#include "render/polyfill.h"
#include "shell/basics.h"

namespace kalido {

int16_t xorg = 0, yorg = 0, xscrn = 0, yscrn = 0;

PointProc unitFunc = DefWritePix;
PointProc splatFunc = DefWritePix;
LineProc lineFunc = Line;
int16_t trajN = 0;
int16_t cycOn = 0;
PointProc trajFunc = DefWritePix;
int32_t cycStep = 0, cycAcc = 0;
int16_t cycCol = 0;
int16_t penX = 0, penY = 0;

namespace {

// A row the outline misses keeps these values; hi - lo + 1 is then -19999, so no span is drawn for
// it.
constexpr int16_t kNoSpanMin = 10000, kNoSpanMax = -10000;

// The curve's extent while it is drawn, screen coordinates.
int16_t crvMinX, crvMinY, crvMaxX, crvMaxY;
PointProc crvFunc = DefWritePix;

// One entry per screen row for the filled circle and ellipse.
uint16_t spanMin = 0, spanMax = 0;

// The polygon handed to every symmetric copy.
Point* symPolyPts = nullptr;
int16_t symPolyN = 0, symPolyFill = 0;

void dispob(int16_t x, int16_t y) { DispBMOB(curob, x, y); }

// splatFunc is read when the line is drawn, which lets mLine swap it for the length of one call.
void splatLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1) { LineWith(x0, y0, x1, y1, splatFunc); }

// Where an object's image covers the destination now, in picture coordinates.
Box ObjectBox(const BMOB* ob) {
    return Box{int16_t(ob->x + ob->image->x - xorg), int16_t(ob->y + ob->image->y - yorg),
               ob->image->w, ob->image->h};
}

void CurveTrack(int16_t x, int16_t y) {
    crvMinX = std::min(crvMinX, x);
    crvMinY = std::min(crvMinY, y);
    crvMaxX = std::max(crvMaxX, x);
    crvMaxY = std::max(crvMaxY, y);
    crvFunc(x, y);
}

// CurveTrack from here on hands its points to f, its extent empty.
void StartCurveTrack(PointProc f) {
    crvFunc = std::move(f);
    crvMinX = crvMinY = 20000;
    crvMaxX = crvMaxY = -21000;
}

// The extent CurveTrack saw, in picture coordinates; false if no point came.
bool TrackedBox(Box* out) {
    if (crvMaxX < crvMinX) return false;
    *out = Box{int16_t(crvMinX - xorg), int16_t(crvMinY - yorg), int16_t(crvMaxX - crvMinX + 1),
               int16_t(crvMaxY - crvMinY + 1)};
    return true;
}

int16_t* SpanRow(uint16_t table, int16_t y) {
    return reinterpret_cast<int16_t*>(platform::MemPtr(platform::DataSeg(), uint16_t(table + 2 * y)));
}

void spanAdd(int16_t x, int16_t y) {
    // The tables have hidbm.h entries, so points on rows above or below must be dropped before
    // indexing.
    if (y < 0 || y >= hidbm.h) return;
    int16_t* lo = SpanRow(spanMin, y);
    int16_t* hi = SpanRow(spanMax, y);
    if (x < *lo) *lo = x;
    if (x > *hi) *hi = x;
}

// The shape's row extents collected by `outline`, then one span a row in
// the fill type. Nothing is drawn when the tables do not fit.
template <typename Outline>
void FillBySpans(Outline outline) {
    const uint16_t bytes = uint16_t(2 * hidbm.h);
    spanMin = platform::NearAlloc(bytes);
    spanMax = platform::NearAlloc(bytes);
    if (spanMin && spanMax) {
        for (int16_t y = 0; y < hidbm.h; ++y) {
            *SpanRow(spanMin, y) = kNoSpanMin;
            *SpanRow(spanMax, y) = kNoSpanMax;
        }
        outline();
        if (Painting) ZZZCursor();
        for (int16_t y = std::max<int16_t>(clipBox.y, 0); y <= clymax && y < hidbm.h; ++y) {
            // An abort leaves the loop rather than the function, so that the cursor comes back and
            // both tables are freed.
            if (CheckAbort()) break;
            const int16_t lo = *SpanRow(spanMin, y), hi = *SpanRow(spanMax, y);
            if (hi - lo + 1 > 0) PatHLine(lo, y, int16_t(hi - lo + 1));
        }
        if (Painting) UnZZZCursor();
    }
    if (spanMax) platform::NearFree(spanMax);
    if (spanMin) platform::NearFree(spanMin);
    spanMin = spanMax = 0;
}

// The vertical radius of a circle's box. The smallest circles are true
// pixel circles, taller than XtoY makes them on the 640 x 200 screens: a
// box that missed their top and bottom rows would leave them out of the
// magnifier and out of undo.
int16_t CircleBoxRY(int16_t r) {
    constexpr int16_t kPixelCircles = 4;  // radii below this ignore the aspect
    // If XtoY(3) is 1, r = 3 still gives 3; from r = 4 on the result is XtoY(r).
    return r < kPixelCircles && r > XtoY(r) ? r : XtoY(r);
}

void symPolyProc() { mDoPoly(symPolyPts, symPolyN, symPolyFill); }

// A new path that walk(proc) draws, and the point procedure to draw it
// with: when cycle paint applies, the path is walked once first to count
// its points, so that the range spreads evenly along it.
template <typename Walk>
PointProc PathProc(Walk walk) {
    StartTraj();
    if (!NeedTrajL()) return splatFunc;
    walk(TrajCount);
    InitTrajLength(trajN);
    return trajFunc;
}

}  // namespace

// --- update areas

void UpdtPtBox(int16_t x, int16_t y) {
    const Box b{x, y, 1, 1};
    UpdtWithBrush(&b);
}

void UpdtTwoPts(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    Box b;
    BoxTwoPts(&b, Point{x0, y0}, Point{x1, y1});
    UpdtWithBrush(&b);
}

int16_t OBCurX(const BMOB* ob) { return int16_t(ob->x - xorg); }

int16_t OBCurY(const BMOB* ob) { return int16_t(ob->y - yorg); }

void OvalBox(Box* box, int16_t x, int16_t y, int16_t rx, int16_t ry) {
    // The extra 3 pixels are a margin: x = 50 and rx = 10 give columns 40 to 63, though the rim
    // should end at 60.
    MakeBox(box, int16_t(x - rx), int16_t(y - ry), int16_t(2 * rx + 4), int16_t(2 * ry + 4));
}

void OvalUpdt(int16_t x, int16_t y, int16_t rx, int16_t ry) {
    Box b;
    OvalBox(&b, x, y, rx, ry);
    UpdtWithBrush(&b);
}

void ROvalBox(Box* box, const Point* pts) {
    // pts[0] is the centre, the other two are ends of the radii, and their summed offsets bound
    // the tilted ellipse. Centre (50, 50) with (60, 55) and (47, 56) gives rx = 10 + 3 = 13 and ry
    // = 5 + 6 = 11.
    const int16_t rx = int16_t(iabs(pts[1].x - pts[0].x) + iabs(pts[2].x - pts[0].x));
    const int16_t ry = int16_t(iabs(pts[1].y - pts[0].y) + iabs(pts[2].y - pts[0].y));
    OvalBox(box, pts[0].x, pts[0].y, rx, ry);
}

void ROvalUpdt(const Point* pts) {
    Box b;
    ROvalBox(&b, pts);
    UpdtWithBrush(&b);
}

namespace {

// The walk round a flat ellipse can run past the ends of its radii: the
// update area takes in every point the walk gave (tracked by CurveTrack),
// so none of what it painted escapes the magnifier, undo and the commit.
void ROvalUpdtWalked(const Point* pts) {
    Box b, walked;
    ROvalBox(&b, pts);
    if (TrackedBox(&walked)) EncloseBox(&b, &walked);
    UpdtWithBrush(&b);
}

}  // namespace

void ShiftPoints(Point* pts, int16_t n, int16_t dx, int16_t dy) {
    for (int16_t i = 0; i < n; ++i) {
        pts[i].x = int16_t(pts[i].x + dx);
        pts[i].y = int16_t(pts[i].y + dy);
    }
}

void PMapPoints(const Point* src, Point* dst, int16_t n) {
    for (int16_t i = 0; i < n; ++i) dst[i] = Point{int16_t(src[i].x + xorg), int16_t(src[i].y + yorg)};
}

// --- point and line procedures, paths and cycle paint

void UpdtSplatFunc() {
    unitFunc = usePen == 0 ? gWrPix : dispob;
    splatFunc = unitFunc;
}

void UpdtLineFunc() {
    // With the single pixel, feedback, erasing and paint mode 1 can use Line; the other cases go
    // point by point through splatFunc.
    const bool plain = usePen == 0 && (erasing || !Painting || paintMode == 1);
    lineFunc = plain ? Line : splatLine;
}

void StartTraj() { trajN = 0; }

int16_t DoColCyc() {
    return cycPntOn && (curCyc || multiCyc) && !erasing && (Painting || !fastFB);
}

int16_t NeedTrajL() {
    cycOn = DoColCyc();
    trajFunc = cycOn ? CycSplat : splatFunc;
    return cycOn;
}

void InitTrajLength(int16_t n) {
    // The range is spread in 16.16 fixed point. With curlow 4, curhigh 7 and n = 6 the step is 4 *
    // 65536 / 8, half a colour a point, so cycAcc reaches 7.0 after the last one. The added 2
    // keeps the sum below curhigh + 1 and the divisor above 0 for an empty path.
    cycStep = (int32_t(curhigh - curlow + 1) << 16) / (int32_t(n) + 2);
    SetFGCol(cycInc == -1 ? curhigh : curlow);
    // cycCol counts up from curlow even when the colours start at curhigh; it tells when to step,
    // not which colour is set.
    cycCol = curlow;
    cycAcc = int32_t(curlow) << 16;
}

void TrajCount(int16_t, int16_t) { ++trajN; }

void CycSplat(int16_t x, int16_t y) {
    // Stamping comes first, so the opening point has the colour InitTrajLength set. A point causes
    // one CycPaint at most, even if the high half jumped further: a range of 0 to 15 over 2 points
    // has a step of 4.
    splatFunc(x, y);
    cycAcc += cycStep;
    const int16_t c = highHalf(cycAcc);
    if (c != cycCol && cycCol != curhigh) {
        cycCol = c;
        CycPaint();
    }
}

void CycAdvance() {
    if (Painting) CycPaint();
}

// --- operations

void mDrawDot(int16_t x, int16_t y) {
    gWrPix(int16_t(x + xorg), int16_t(y + yorg));
    UpdtPtBox(x, y);
}

void mDispOB(int16_t x, int16_t y) {
    unitFunc(int16_t(x + xorg), int16_t(y + yorg));
    UpdtPtBox(x, y);
}

int16_t mReadPix(int16_t x, int16_t y) {
    PushGrDest(&pcbm, &pcbm);
    const int16_t c = ReadPix(int16_t(x + xorg), int16_t(y + yorg));
    PopGrDest();
    return c;
}

void mClearOB() {
    if (!curob || !curob->image) return;
    const bool shown = curob->flags & obShown;
    // The saved box is copied before ClearBMOB runs, because the magnifier must redraw that spot
    // once the object has gone.
    const Box was{int16_t(curob->save.x - xorg), int16_t(curob->save.y - yorg), curob->save.w,
                  curob->save.h};
    ClearBMOB(curob);
    if (shown) UpdtScreen(&was);
}

void mMoveOB(int16_t x, int16_t y) {
    if (!curob || !curob->image) return;
    const bool shown = curob->flags & obShown;
    const Box was{int16_t(curob->save.x - xorg), int16_t(curob->save.y - yorg), curob->save.w,
                  curob->save.h};
    MoveBMOB(curob, int16_t(x + xorg), int16_t(y + yorg));
    // The old place is reported too, or the magnifier would go on showing the object there.
    if (shown) UpdtScreen(&was);
    const Box now = ObjectBox(curob);
    UpdtScreen(&now);
}

void mLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    const PointProc saved = splatFunc;
    // splatLine draws with splatFunc, but a plain line must stamp with unitFunc, whatever
    // splatFunc holds at the time.
    splatFunc = unitFunc;
    lineFunc(int16_t(x0 + xorg), int16_t(y0 + yorg), int16_t(x1 + xorg), int16_t(y1 + yorg));
    splatFunc = saved;
    UpdtTwoPts(x0, y0, x1, y1);
}

void mCycLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    // Counting can run in picture coordinates, since shifting a line by whole pixels leaves its
    // number of points unchanged.
    const PointProc proc = PathProc([&](PointProc p) { LineWith(x0, y0, x1, y1, p); });
    if (!cycOn) {
        mLine(x0, y0, x1, y1);
        return;
    }
    LineWith(int16_t(x0 + xorg), int16_t(y0 + yorg), int16_t(x1 + xorg), int16_t(y1 + yorg), proc);
    UpdtTwoPts(x0, y0, x1, y1);
}

void mMove(int16_t x, int16_t y) {
    penX = x;
    penY = y;
}

void mDraw(int16_t x, int16_t y) {
    // Under cycle paint the range starts afresh on each segment, as mCycLine counts and spreads it
    // by itself.
    mCycLine(penX, penY, x, y);
    penX = x;
    penY = y;
}

void mCurve(const Point* pts) {
    Point mapped[3];
    PMapPoints(pts, mapped, 3);
    // PathProc finishes its counting walk before tracking starts, so the extent comes from the
    // drawing walk alone.
    StartCurveTrack(PathProc([&](PointProc p) { Curve(mapped, p); }));
    Curve(mapped, CurveTrack);
    Box b;
    if (TrackedBox(&b)) UpdtWithBrush(&b);
}

void mCircle(int16_t xc, int16_t yc, int16_t r) {
    if (NeedTrajL()) {
        // Under cycle paint the circle becomes an ellipse with its radii along the axes, so that
        // mREllps does the counting.
        const Point pts[3] = {{xc, yc}, {int16_t(xc + r), yc}, {xc, int16_t(yc + XtoY(r))}};
        mREllps(pts);
        return;
    }
    StartTraj();
    CircleWith(int16_t(xc + xorg), int16_t(yc + yorg), r, splatFunc);
    OvalUpdt(xc, yc, r, CircleBoxRY(r));
}

void mFillCircle(int16_t xc, int16_t yc, int16_t r) {
    Box b;
    OvalBox(&b, xc, yc, r, CircleBoxRY(r));
    VSetGradBox(&b);
    FillBySpans([&] { CircleWith(int16_t(xc + xorg), int16_t(yc + yorg), r, spanAdd); });
    UpdtScreen(&b);
}

void mREllps(const Point* pts) {
    Point mapped[3];
    PMapPoints(pts, mapped, 3);
    StartCurveTrack(PathProc([&](PointProc p) { REllpsWith(mapped, p); }));
    REllpsWith(mapped, CurveTrack);
    ROvalUpdtWalked(pts);
}

void mFillRotEllps(const Point* pts) {
    Box b;
    ROvalBox(&b, pts);
    VSetGradBox(&b);
    Point mapped[3];
    PMapPoints(pts, mapped, 3);
    // Outline points pass through CurveTrack to spanAdd, so one walk gives both the row ends and
    // the update box. If the span tables cannot be allocated, no walk happens and the box of
    // ROvalBox alone is reported.
    StartCurveTrack(spanAdd);
    FillBySpans([&] { REllpsWith(mapped, CurveTrack); });
    ROvalUpdtWalked(pts);
}

void mRect(const Box* box) {
    const Box b{int16_t(box->x + xorg), int16_t(box->y + yorg), box->w, box->h};
    if (Painting) ZZZCursor();
    FillBox(&b);
    if (Painting) UnZZZCursor();
    UpdtWithBrush(box);
}

void mFrame(const Box* box) {
    StartTraj();
    const Box b{int16_t(box->x + xorg), int16_t(box->y + yorg), box->w, box->h};
    FrameBox(&b, 1);
    UpdtScreen(box);
}

void mOBFrame(const Box* box) {
    const int16_t x1 = int16_t(box->x + box->w - 1), y1 = int16_t(box->y + box->h - 1);
    // mDoPoly starts its outline at the last point, so the top-left corner stands last.
    Point corners[4] = {{x1, box->y}, {x1, y1}, {box->x, y1}, {box->x, box->y}};
    mDoPoly(corners, 4, 0);
}

void mDoPoly(Point* pts, int16_t n, int16_t fill) {
    // An empty polygon has no last point to start from.
    if (n <= 0) return;
    ClearAbortFlag();
    Box box;
    BoxPoints(&box, pts, n);
    if (fill) {
        VSetGradBox(&box);
        ShiftPoints(pts, n, xorg, yorg);
        ZZZCursor();
        PolyFill(pts, n);
        UnZZZCursor();
        // The caller's points stay in picture coordinates.
        ShiftPoints(pts, n, int16_t(-xorg), int16_t(-yorg));
    } else {
        // Starting at the last point closes the outline with the first segment.
        mMove(pts[n - 1].x, pts[n - 1].y);
        for (int16_t i = 0; i < n; ++i) {
            if (CheckAbort()) break;
            mDraw(pts[i].x, pts[i].y);
        }
    }
    UpdtWithBrush(&box);
}

void mSymPoly(Point* pts, int16_t n, int16_t fill) {
    if (symON) {
        ClearAbortFlag();
        symPolyPts = pts;
        symPolyN = n;
        symPolyFill = fill;
        SymDo(n, pts, symPolyProc);
    } else {
        mDoPoly(pts, n, fill);
    }
    // This step comes once, after all the symmetric copies, not between them.
    if (Painting && (!fill || fillType == 0)) CycPaint();
}

void mFillArea(int16_t x, int16_t y) {
    if (Painting) ZZZCursor();
    UpdtON();
    Box box;
    FillArea(int16_t(x + xorg), int16_t(y + yorg), &box);
    if (Painting) UnZZZCursor();
    // FillArea gives the box in screen coordinates, while UpdtScreen takes picture coordinates.
    box.x = int16_t(box.x - xorg);
    box.y = int16_t(box.y - yorg);
    UpdtScreen(&box);
    UpdtOFF();
}

// --- XOR feedback in the current view

void DestScreen() { PushGrDest(&pcbm, &curW->box); }

namespace {

void XorScreenBox(const Box* box) {
    DestScreen();
    // In XOR mode a second identical call takes the box off again.
    TempXor();
    FastBox(box);
    RestoreMode();
    PopGrDest();
}

}  // namespace

void magInvBox(const Box* box) {
    const Box b{magXCoord(box->x), magYCoord(box->y), int16_t(box->w * curMag), int16_t(box->h * curMag)};
    XorScreenBox(&b);
}

void minvXHair(int16_t x, int16_t y) {
    if (curMag == 1) {
        DestScreen();
        InvCrossHair(int16_t(x + xscrn), int16_t(y + yscrn));
        PopGrDest();
        return;
    }
    const Box column{magXCoord(x), 0, curMag, pcbm.h};
    const Box row{0, magYCoord(y), pcbm.w, curMag};
    XorScreenBox(&column);
    // Where column and row cross, the pixel is inverted twice and so keeps its colour.
    XorScreenBox(&row);
}

void minvFrame(const Box* box) {
    TempXor();
    if (curMag == 1) {
        const Box b{int16_t(box->x + xscrn), int16_t(box->y + yscrn), box->w, box->h};
        DestScreen();
        FrameBox(&b, 1);
        PopGrDest();
    } else {
        // In a magnified view the frame is drawn in the main view, and UpdtScreen inside mFrame
        // carries it over to the magnifier.
        mFrame(box);
    }
    RestoreMode();
}

}  // namespace kalido
