// Memory running short, as the user of a small machine meets it. In every
// display mode kalido starts with the memory the BIOS reports swept from
// the least it starts with up to 640 KB, and at each size one script uses,
// one after another, the features that take memory: the magnifier, the
// spare page, a brush picked up, stamped and turned every way the program
// can, fills, a filled polygon, the menus and requesters that keep the
// screen beneath them, a picture and a brush saved and loaded back through
// the file requester, and printing. Each feature either works or says
// that memory is short; either way the picture is left as it was, pixel
// for pixel, painting goes on, and the run ends with the program's own
// Quit and the text screen back. From the transforms on, a brush of the
// whole paint area is held, with the brush it was stretched from, so that
// the later features meet memory already short. Beside the sweep: the
// least memory that starts, and a refusal at that size that is made good
// once the memory is given back.
//
// The menu bar and the control panel stay up all the time; the pointer
// rests on the control panel for every shot that is compared, where
// neither it nor the brush it carries covers the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/soak/layout.h"
#include "tests/support/headless_run.h"
#include "tests/support/png_image.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::PngImage;
using testsupport::ShowsText;

// What the program says when memory is short, and where.
const char kSpareShort[] = "for Spare page";
const char kBrushShort[] = "to change the brush";
const char kFillShort[] = "Fill aborted: out of memory.";
const char kPolygonShort[] = "Polygon not filled:";
const char kOutOfMemory[] = "Out of memory";
const char kAllocError[] = "Memory allocation error.";
const char kDosShort[] = "Insufficient memory";
// Said where there is nothing to act on.
const char kNoSpare[] = "No spare page to delete";
const char kNoBrush[] = "No brush to save";
// What it must never say.
const char* const kNeverSaid[] = {"NewBitmap:NIL ptr", "NewBMEquiv:NIL ptr", "Free Error in", "Error in ClearBMOB",
                                  "CursMove:actCurs=NIL"};

struct Point {
    int x, y;
};

std::string N(int v) { return std::to_string(v); }

// Shots are named by what they show; their files have no blanks.
std::string ShotFile(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// A rectangle of pixel values, row by row, and where it came from.
struct Patch {
    int w = 0, h = 0;
    std::vector<int> px;
    int at(int x, int y) const { return px[size_t(y * w + x)]; }
};

Patch Cut(const PngImage& shot, int x0, int y0, int w, int h) {
    Patch p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.px.push_back(shot.At(x0 + x, y0 + y));
    return p;
}
Patch MirrorAcross(const Patch& a) {
    Patch p{a.w, a.h, {}};
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) p.px.push_back(a.at(a.w - 1 - x, y));
    return p;
}
Patch MirrorDown(const Patch& a) {
    Patch p{a.w, a.h, {}};
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) p.px.push_back(a.at(x, a.h - 1 - y));
    return p;
}
// A quarter turn clockwise: the top row becomes the right column.
Patch TurnRight(const Patch& a) {
    Patch p{a.h, a.w, {}};
    for (int y = 0; y < a.w; ++y)
        for (int x = 0; x < a.h; ++x) p.px.push_back(a.at(y, a.h - 1 - x));
    return p;
}

// The script of one run and the names of its shots, laid out for a mode.
class Script {
public:
    explicit Script(const soak::Layout& l) : l_(l), area_(l.PaintArea(true, true)) {}

    const soak::Layout& layout() const { return l_; }
    const soak::Rect& area() const { return area_; }
    const std::string& text() const { return text_; }

    // A point of the paint area by its fractions.
    Point At(double fx, double fy) const {
        return {area_.x + int(area_.w * fx), area_.y + int(area_.h * fy)};
    }

    void Line(const std::string& s) { text_ += s + "\n"; }
    void Key(const std::string& k) { Line("key " + k); }
    void Move(Point p) { Line("move " + N(p.x) + " " + N(p.y)); }
    void Click(Point p) { Line("click " + N(p.x) + " " + N(p.y)); }
    void Drag(Point a, Point b, int moves = 8) {
        Line("drag " + N(a.x) + " " + N(a.y) + " " + N(b.x) + " " + N(b.y) + " " + N(moves));
    }
    void Click(const soak::Rect& r) { Click(Point{r.cx(), r.cy()}); }
    // The pointer onto the control panel's swatches, off the picture.
    void Park() { Move(Point{l_.width - 2, l_.height - 2}); }
    // A shot with the pointer parked.
    void Shot(const std::string& name) {
        Park();
        Line("shot " + ShotFile(name));
    }
    // Whatever notices are up are answered (a file that cannot be opened
    // has two); without one Enter does nothing.
    void Answer() {
        Key("Enter");
        Key("Enter");
    }
    // An entry of a menu by the keyboard.
    void Menu(int menu, int entry) {
        Key("Esc");
        for (int i = 0; i < menu; ++i) Key("Right");
        for (int i = 0; i < entry; ++i) Key("Down");
        Key("Enter");
    }
    // An item of a side panel open at the left edge.
    soak::Rect Side(const soak::Panel& p, const char* name) const {
        for (const soak::Item& it : p.items)
            if (std::string(it.name) == name) return l_.ItemOn(l_.Side(p, true), it.at);
        ADD_FAILURE() << "no " << name << " in " << p.name;
        return {};
    }
    void Field(const soak::Panel& p, const char* name, const char* text) {
        Click(Side(p, name));
        Key("Delete");
        Line(std::string("type \"") + text + "\"");
        Key("Enter");
    }

private:
    const soak::Layout& l_;
    soak::Rect area_;
    std::string text_;
};

// Where things are, in fractions of the paint area.
struct Box {
    double x0, y0, x1, y1;
};
constexpr Box kPickedTurned{0.02, 0.02, 0.97, 0.97};  // the brush that is turned
constexpr Box kOutline{0.55, 0.20, 0.85, 0.45};       // an outlined rectangle, filled inside
// A comb of upright lines with one-pixel gaps: filled with a pattern, more
// spans than the fill keeps account of.
constexpr Box kComb{0.26, 0.60, 0.48, 0.97};

// Where a brush of the whole paint area is stamped: a quarter of it away
// from where it was picked up.
Point Aside(const soak::Rect& a) { return Point{a.x + a.w / 2 + a.w / 4, a.y + a.h / 2 + a.h / 4}; }

// The transforms of the turned brush, in order: a key or a Brush menu
// entry (with the drag that shapes it), and what its stamp must show.
enum class Expect { Same, Across, Down, Turned, Other };
struct Transform {
    const char* name;
    const char* key;  // or nullptr: the Brush menu's entry
    int entry;
    double dx, dy;    // the drag that shapes it, from the stamp point
    Expect expect;
    double scale = 0;  // a stretch by keys: the factor
};
const Transform kTransforms[] = {
    // Stretches are made from the brush as it was before the first of them;
    // one that would make it larger than the screen is not made.
    {"halve", "h", 0, 0, 0, Expect::Other, 0.5},
    {"double", "H", 0, 0, 0, Expect::Other, 2.0},
    {"bigger", "+", 0, 0, 0, Expect::Other, 12.0 / 11},
    {"smaller", "-", 0, 0, 0, Expect::Other, 11.0 / 12},
    {"as picked up", "B", 0, 0, 0, Expect::Same},
    {"flip across", "x", 0, 0, 0, Expect::Across},
    {"flip down", "y", 0, 0, 0, Expect::Down},
    {"quarter turn", "z", 0, 0, 0, Expect::Turned},
    {"stretch", "Z", 0, 0.10, 0.12, Expect::Other},
    {"rotate", nullptr, 6, 0.06, -0.15, Expect::Other},
    {"bend across", nullptr, 7, 0.10, 0.03, Expect::Other},
    {"bend down", nullptr, 8, 0.03, 0.10, Expect::Other},
    {"shear", nullptr, 9, 0.10, 0.0, Expect::Other},
};

// The whole script of a run; every shot it takes is checked below.
std::string Build(Script& s) {
    // The picture: lines, the comb, a filled and an outlined rectangle, a circle.
    s.Key("D");
    s.Drag(s.At(0.03, 0.06), s.At(0.45, 0.12));
    const Point comb0 = s.At(kComb.x0, kComb.y0), comb1 = s.At(kComb.x1, kComb.y1);
    for (int x = comb0.x; x <= comb1.x; x += 2) s.Drag(Point{x, comb0.y}, Point{x, comb1.y}, 1);
    s.Key("]");
    s.Drag(s.At(0.03, 0.18), s.At(0.48, 0.52));
    s.Key("]");
    s.Key("R");
    s.Drag(s.At(0.06, 0.58), s.At(0.20, 0.90));
    s.Key("]");
    s.Key("r");
    s.Drag(s.At(kOutline.x0, kOutline.y0), s.At(kOutline.x1, kOutline.y1));
    s.Key("]");
    s.Key("c");
    s.Drag(s.At(0.30, 0.30), s.At(0.34, 0.33));
    s.Key("D");
    s.Shot("painted");

    // The magnifier, on and off again.
    s.Move(s.At(0.5, 0.5));
    s.Key("m");
    s.Shot("magnified");
    s.Key("m");
    s.Shot("unmagnified");

    // The spare page: made, painted on, the stroke taken back, left.
    s.Key("j");
    s.Shot("spare");
    s.Answer();
    s.Drag(s.At(0.05, 0.30), s.At(0.90, 0.35));
    s.Shot("spare stroke");
    s.Key("u");
    s.Key("j");
    s.Shot("spare left");
    s.Answer();
    s.Shot("back from the spare");

    // The whole paint area as the brush, stamped a quarter away.
    const soak::Rect& a = s.area();
    const Point aside = Aside(a);
    s.Key("b");
    s.Drag(Point{a.x, a.y}, Point{a.x + a.w - 1, a.y + a.h - 1});
    s.Click(aside);
    s.Shot("whole stamped");
    s.Key("u");
    s.Shot("whole taken back");

    // A brush a little smaller (every stretch it is given still fits the
    // screen), turned every way, stamped in the middle after each turn.
    s.Key("b");
    s.Drag(s.At(kPickedTurned.x0, kPickedTurned.y0), s.At(kPickedTurned.x1, kPickedTurned.y1));
    const Point stamp = s.At(0.5, 0.5);
    s.Click(stamp);
    s.Shot("picked stamped");
    s.Key("u");
    for (const Transform& t : kTransforms) {
        if (t.key) {
            s.Key(t.key);
        } else {
            s.Menu(3, t.entry);
        }
        s.Shot(std::string(t.name) + " chosen");
        s.Answer();
        if (t.dx != 0 || t.dy != 0) {
            s.Drag(stamp, Point{stamp.x + int(a.w * t.dx), stamp.y + int(a.h * t.dy)});
            s.Shot(std::string(t.name) + " shaped");
            s.Answer();
            // Where the transform was refused the drag painted.
            s.Key("u");
        }
        s.Click(stamp);
        s.Shot(std::string(t.name) + " stamped");
        s.Key("u");
        // The next transform starts from the brush as picked up.
        if (!t.key) s.Key("B");
    }
    s.Shot("brushes done");

    // From here on the whole paint area is the brush again, halved and
    // doubled back, so that the brush it is stretched from is kept beside
    // it: memory the rest has to do without.
    s.Key("b");
    s.Drag(Point{a.x, a.y}, Point{a.x + a.w - 1, a.y + a.h - 1});
    s.Key("h");
    s.Shot("held halved");
    s.Answer();
    s.Key("H");
    s.Shot("held doubled");
    s.Answer();
    s.Click(aside);
    s.Shot("held stamped");
    s.Key("u");
    // The brush carried about the picture, and in the magnifier; then the
    // largest pen, for which the brush may have to make room.
    for (double f : {0.2, 0.5, 0.8}) s.Move(s.At(f, f));
    s.Key("m");
    for (double f : {0.3, 0.6, 0.9}) s.Move(s.At(f, 1 - f));
    s.Key("m");
    s.Shot("carried");
    s.Key(".");
    for (int i = 0; i < 7; ++i) s.Key("H");
    s.Click(s.At(0.75, 0.75));
    s.Shot("big pen");
    s.Key("u");
    s.Key("B");
    s.Shot("brush again");

    // The spare page once more: visited, deleted, made again with less room.
    s.Key("j");
    s.Shot("to the spare");
    s.Answer();
    s.Menu(1, 2);
    s.Shot("delete asked");
    s.Key("y");
    s.Shot("spare deleted");
    s.Key("j");
    s.Shot("spare again");
    s.Answer();
    s.Key("j");
    s.Shot("spare left again");
    s.Answer();
    s.Shot("back again");

    // Fills: inside the outline, the whole background, and the comb with
    // the brush, which runs out of room for its spans.
    const soak::Rect fill_box = s.layout().On(soak::FillBox().box);
    const auto fill_type = [&](int item) {
        s.Key("F");
        s.Shot(item == 1 ? "fill types" : "fill types again");
        s.Click(s.layout().ItemOn(fill_box, soak::FillBox().items[size_t(item)].at));
        s.Click(s.layout().ItemOn(fill_box, soak::FillBox().items[6].at));  // Accept
    };
    s.Key("f");
    const std::pair<const char*, Point> fills[] = {
        {"fill", s.At(0.70, 0.32)}, {"big fill", s.At(0.75, 0.75)}, {"comb fill", Point{comb0.x + 1, comb1.y - 4}}};
    for (const auto& [name, at] : fills) {
        if (std::string(name) == "comb fill") fill_type(1);
        s.Click(at);
        s.Shot(name);
        s.Answer();
        s.Key("u");
        s.Shot(std::string(name) + " taken back");
    }
    fill_type(0);

    // A filled polygon, closed with the space bar.
    const soak::Rect polygon = s.layout().Cell(soak::cell::Polygon, true);
    s.Click(Point{polygon.x + polygon.w - 2, polygon.y + polygon.h - 2});
    s.Click(s.At(0.55, 0.55));
    s.Click(s.At(0.70, 0.95));
    s.Click(s.At(0.95, 0.55));
    s.Click(s.At(0.72, 0.65));
    s.Key("Space");
    s.Shot("polygon");
    s.Answer();
    s.Key("u");
    s.Shot("polygon taken back");
    s.Key("D");

    // Each menu pulled down from the bar, let go beside it.
    for (int m = 0; m < soak::kNumMenus; ++m) {
        const soak::Rect t = s.layout().Title(m), e = s.layout().Entry(m, 1);
        s.Move(Point{t.cx(), t.cy()});
        s.Line("press");
        s.Move(Point{e.cx(), e.cy()});
        s.Line("shot " + ShotFile("menu " + N(m)));
        s.Move(s.At(0.5, 0.9));
        s.Line("release");
    }
    s.Shot("menus done");
    // The requesters that come up over the picture.
    s.Key("F");
    s.Shot("fill requester");
    s.Key("Delete");
    s.Key("A");
    s.Shot("memory report");
    s.Answer();
    s.Menu(0, 0);
    s.Shot("about");
    s.Answer();
    s.Shot("requesters done");

    // Files: the picture and a brush saved, the picture cleared, both
    // loaded back, the brush stamped.
    // The brush held is the pen again, stretched as before.
    s.Key("B");
    s.Key("h");
    s.Answer();
    s.Key("H");
    s.Answer();
    s.Click(aside);
    s.Shot("brush before save");
    s.Key("u");
    const soak::Panel& f = soak::FileRequester();
    s.Key("F6");
    s.Shot("file requester");
    // The kind chosen, the name typed, the button clicked; what it said, shot
    // and answered.
    const auto fileStep = [&](const char* kind, const char* name, const char* button, const char* shot) {
        s.Click(s.Side(f, kind));
        s.Field(f, "name", name);
        s.Click(s.Side(f, button));
        s.Shot(shot);
        s.Answer();
    };
    fileStep("Pict", "SWEEP", "Save", "picture saved");
    fileStep("Brush", "SWTIP", "Save", "brush saved");
    s.Key("K");
    s.Shot("cleared");
    fileStep("Pict", "SWEEP", "Load", "load asked");
    s.Shot("picture loaded");
    s.Answer();
    fileStep("Brush", "SWTIP", "Load", "brush loaded");
    s.Click(s.Side(f, "Done!"));
    s.Shot("files done");
    s.Click(aside);
    s.Shot("loaded stamped");
    s.Key("u");

    // A printer chosen in its panel, the picture printed.
    const soak::Panel& p = soak::PrinterPanel();
    s.Menu(0, 4);
    s.Shot("printer panel");
    s.Field(p, "name", "DOT9");
    s.Click(s.Side(p, "Select"));
    s.Shot("printer chosen");
    s.Answer();
    s.Click(s.Side(p, "Done!"));
    s.Menu(0, 6);
    s.Line("wait 100");
    s.Shot("printed");
    s.Answer();
    s.Shot("printing done");

    // A last stroke, and Quit without saving it.
    s.Key("D");
    s.Drag(s.At(0.6, 0.9), s.At(0.9, 0.9));
    s.Key("Q");
    s.Shot("quit");
    s.Key("n");
    return "final end\n" + s.text();
}

// --- checks on the shots ---------------------------------------------------------

// The part of a shot inside r, as a shot of its own.
PngImage Crop(const PngImage& shot, const soak::Rect& r) {
    PngImage out;
    out.width = r.w;
    out.height = r.h;
    out.palette = shot.palette;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) out.index.push_back(uint8_t(std::max(0, shot.At(x, y))));
    return out;
}

// Pixels of the area where two shots differ, leaving out `skip`.
int Differ(const PngImage& a, const PngImage& b, const soak::Rect& area, const soak::Rect& skip = {}) {
    if (a.width != b.width || a.height != b.height) return area.w * area.h;
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (!skip.Holds(x, y) && a.At(x, y) != b.At(x, y)) ++n;
    return n;
}

// Pixels of the area where `shot` is not `base` with the brush stamped, its
// top-left corner at (x0, y0), its colour 0 letting the picture through.
int StampDiffer(const PngImage& shot, const PngImage& base, const Patch& brush, int x0, int y0,
                const soak::Rect& area) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int bx = x - x0, by = y - y0;
            const bool on = bx >= 0 && by >= 0 && bx < brush.w && by < brush.h && brush.at(bx, by) != 0;
            n += shot.At(x, y) != (on ? brush.at(bx, by) : base.At(x, y));
        }
    return n;
}

// Where a pen, however large, paints a dot at p.
soak::Rect Around(Point p) { return soak::Rect{p.x - 20, p.y - 20, 41, 41}; }

// Pixels of the area not of colour 0.
int Inked(const PngImage& shot, const soak::Rect& area) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) n += shot.At(x, y) != 0;
    return n;
}

// The notice box over the picture, with its shadow.
soak::Rect NoticeArea(const soak::Layout& l) {
    const soak::Rect b = l.On(soak::NoticeBox().box);
    return soak::Rect{b.x, b.y, b.w + 3 * l.sx, b.h + 3};
}

// What the notice that is up says: one of the texts we know, "?" for
// another, "" when no notice is up.
std::string Notice(const PngImage& shot, const soak::Layout& l) {
    const soak::Rect b = l.On(soak::NoticeBox().box);
    const int white = l.colours - 1;
    for (int y : {b.y + 2, b.y + b.h - 3})
        for (int x = b.x + 2 * l.sx; x < b.x + b.w - 2 * l.sx; ++x)
            if (shot.At(x, y) != white) return "";
    const PngImage inside = Crop(shot, b);
    for (const char* text : kNeverSaid)
        if (ShowsText(inside, text)) return text;
    for (const char* text : {kSpareShort, kBrushShort, kFillShort, kPolygonShort, kAllocError, kDosShort, kOutOfMemory,
                             kNoSpare, kNoBrush})
        if (ShowsText(inside, text)) return text;
    return "?";
}

// --- one run ------------------------------------------------------------------------

// The sizes swept in every mode: every 8 KB from the least the program
// starts with, where memory runs out first, then coarser, with the sizes
// at which it places the top of its memory by a table of its own.
const int kSizes[] = {300, 308, 316, 324, 332, 340, 348, 356, 364, 368, 384, 416, 448, 496, 512, 576, 624, 640};

// What the program said at one size, feature by feature.
using Sayings = std::map<std::string, std::string>;

// A drive C: with the shipped printer descriptions.
class Drive {
public:
    Drive() {
        for (const char* d : {"lores", "brushes"}) std::filesystem::create_directory(dir_.File(d));
        std::filesystem::copy(std::string(KALIDO_SOURCE_DIR) + "/data/printer", dir_.File("printer"));
    }
    const std::string& path() const { return dir_.path(); }
    bool Has(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }
    uintmax_t Size(const std::string& name) const {
        std::error_code ec;
        const uintmax_t n = std::filesystem::file_size(dir_.File(name), ec);
        return ec ? 0 : n;
    }

private:
    testsupport::TempDir dir_;
};

class Checker {
public:
    Checker(headless::Run& run, const Script& s, Sayings& said)
        : run_(run), s_(s), l_(s.layout()), a_(s.area()), said_(said) {}

    const PngImage& Shot(const std::string& name) { return run_.Frame(ShotFile(name)); }

    // The notice up in a shot, which must be one of `allowed`; recorded
    // under the feature's name.
    std::string NoticeIn(const std::string& shot, const std::string& feature,
                         std::initializer_list<const char*> allowed) {
        const std::string text = Notice(Shot(shot), l_);
        if (text.empty()) return text;
        said_[feature] = text;
        bool known = false;
        for (const char* a : allowed) known |= text == a;
        EXPECT_TRUE(known) << shot << ": the notice says \"" << text << "\"";
        return text;
    }
    // The picture in a shot is the one painted (outside a notice, if one is up).
    void Unchanged(const std::string& shot, const PngImage& base) {
        const PngImage& im = Shot(shot);
        const soak::Rect skip = Notice(im, l_).empty() ? soak::Rect{} : NoticeArea(l_);
        EXPECT_EQ(Differ(im, base, a_, skip), 0) << shot << ": the picture changed";
    }
    int Changed(const std::string& shot, const PngImage& base, const soak::Rect& where) {
        return Differ(Shot(shot), base, where, NoticeArea(l_));
    }
    soak::Rect Area(const Box& b) const {
        const Point p = s_.At(b.x0, b.y0), q = s_.At(b.x1, b.y1);
        return soak::Rect{p.x, p.y, q.x - p.x + 1, q.y - p.y + 1};
    }

private:
    headless::Run& run_;
    const Script& s_;
    const soak::Layout& l_;
    soak::Rect a_;
    Sayings& said_;
};

void CheckRun(headless::Run& run, const Drive& c, const Script& s, int kb, Sayings& said) {
    const soak::Layout& l = s.layout();
    const soak::Rect& a = s.area();
    Checker k(run, s, said);
    const PngImage& painted = k.Shot("painted");
    ASSERT_EQ(painted.width, l.width);
    ASSERT_GT(Inked(painted, a), 1000) << "nothing painted";

    // The magnifier shows the picture larger; off, the picture is back.
    EXPECT_GT(k.Changed("magnified", painted, a), 0) << "no magnified view";
    k.Unchanged("unmagnified", painted);

    // The spare page: empty, or the notice; the picture back after it.
    const bool spare = k.NoticeIn("spare", "spare page", {kSpareShort}).empty();
    if (spare) {
        EXPECT_EQ(Inked(k.Shot("spare"), a), 0) << "the spare page is not empty";
        EXPECT_GT(k.Changed("spare stroke", k.Shot("spare"), a), 0);
        EXPECT_TRUE(k.NoticeIn("spare left", "spare page", {}).empty());
    } else {
        EXPECT_EQ(k.NoticeIn("spare left", "spare page", {kSpareShort}), kSpareShort);
    }
    k.Unchanged("back from the spare", painted);

    // The whole paint area as the brush, stamped a quarter away; or, with
    // too little memory for it, no brush and a dot.
    const Patch whole = Cut(painted, a.x, a.y, a.w, a.h);
    const int whole_off = StampDiffer(k.Shot("whole stamped"), painted, whole, a.x + a.w / 4, a.y + a.h / 4, a);
    if (whole_off != 0) {
        said["whole brush"] = "(not picked up)";
        EXPECT_LE(Differ(k.Shot("whole stamped"), painted, a), 1) << "neither the brush stamped nor a dot";
    }
    k.Unchanged("whole taken back", painted);

    // The smaller brush and its transforms.
    const soak::Rect pick = k.Area(kPickedTurned);
    const Patch picked = Cut(painted, pick.x, pick.y, pick.w, pick.h);
    const Point stamp = s.At(0.5, 0.5), aside = Aside(a);
    const auto stamp_off = [&](const std::string& shot, const Patch& b) {
        return StampDiffer(k.Shot(shot), painted, b, stamp.x - b.w / 2, stamp.y - b.h / 2, a);
    };
    const bool brush = stamp_off("picked stamped", picked) == 0;
    if (!brush) {
        said["brush"] = "(not picked up)";
        EXPECT_LE(Differ(k.Shot("picked stamped"), painted, a), 1) << "neither the brush stamped nor a dot";
    }
    std::optional<Patch> model = picked;
    double scale = 1;  // of the stretched brush to the one it is stretched from
    std::string previous = "picked stamped";
    for (const Transform& t : kTransforms) {
        SCOPED_TRACE(t.name);
        const std::string name = t.name;
        const bool shaped = t.dx != 0 || t.dy != 0;
        bool short_of_memory = !k.NoticeIn(name + " chosen", "brush: " + name, {kBrushShort}).empty();
        if (t.key) k.Unchanged(name + " chosen", painted);
        if (shaped) short_of_memory |= !k.NoticeIn(name + " shaped", "brush: " + name, {kBrushShort}).empty();
        const std::string stamped = name + " stamped";
        if (!brush) {
            // Without a brush the keys size the pen, which paints a dot.
            EXPECT_FALSE(short_of_memory) << "a notice without a brush";
            EXPECT_EQ(Differ(k.Shot(stamped), painted, a, Around(stamp)), 0);
            continue;
        }
        if (t.scale != 0) {
            const double next = scale * t.scale;
            if (next * pick.w * next * pick.h > double(l.width) * l.height) {
                EXPECT_FALSE(short_of_memory);
                EXPECT_EQ(Differ(k.Shot(stamped), k.Shot(previous), a), 0) << "a brush larger than the screen";
                previous = stamped;
                continue;
            }
            // Refused, the brush is the one it was stretched from again.
            scale = short_of_memory ? 1 : next;
        }
        if (t.expect == Expect::Same) scale = 1;
        if (!short_of_memory) {
            if (t.expect == Expect::Same) model = picked;
            else if (!model || t.expect == Expect::Other) model.reset();
            else if (t.expect == Expect::Across) model = MirrorAcross(*model);
            else if (t.expect == Expect::Down) model = MirrorDown(*model);
            else model = TurnRight(*model);
        } else if (t.expect == Expect::Other) {
            model.reset();
        }
        if (model) {
            EXPECT_EQ(stamp_off(stamped, *model), 0) << "the stamp is not the brush " << name;
        } else if (!short_of_memory) {
            EXPECT_GT(Differ(k.Shot(stamped), k.Shot(previous), a), 0) << "the brush did not change";
        }
        previous = stamped;
    }
    k.Unchanged("brushes done", painted);

    // The brush held from here on, unless there was no room for it.
    k.NoticeIn("held halved", "held brush: halve", {kBrushShort});
    k.NoticeIn("held doubled", "held brush: double", {kBrushShort});
    const bool held = Differ(k.Shot("held stamped"), painted, a, Around(aside)) > 0;
    if (!held) said["held brush"] = "(not picked up)";
    k.Unchanged("carried", painted);
    EXPECT_GT(k.Changed("big pen", painted, a), 1000) << "no large dot";
    k.Unchanged("brush again", painted);

    // The spare page visited and deleted, then made again.
    const bool visited = k.NoticeIn("to the spare", "spare page again", {kSpareShort}).empty();
    if (visited) {
        EXPECT_EQ(Inked(k.Shot("to the spare"), a), 0) << "the spare page is not empty";
        EXPECT_TRUE(ShowsText(k.Shot("delete asked"), "Are you sure you want"));
    } else {
        EXPECT_EQ(k.NoticeIn("delete asked", "delete page", {kNoSpare}), kNoSpare);
    }
    k.Unchanged("spare deleted", painted);
    if (k.NoticeIn("spare again", "spare page again", {kSpareShort}).empty()) {
        EXPECT_EQ(Inked(k.Shot("spare again"), a), 0) << "the spare page is not empty";
        EXPECT_EQ(k.NoticeIn("spare left again", "spare page again", {}), "");
    } else {
        EXPECT_EQ(k.NoticeIn("spare left again", "spare page again", {kSpareShort}), kSpareShort);
    }
    k.Unchanged("back again", painted);

    // Fills: each fills or says the memory ran out; undo takes it back.
    const soak::Rect outline = k.Area(kOutline);
    const soak::Rect inside{outline.x + 2, outline.y + 2, outline.w - 4, outline.h - 4};
    for (const char* fill : {"fill", "big fill", "comb fill"}) {
        const bool stopped = !k.NoticeIn(fill, fill, {kFillShort}).empty();
        if (!stopped) {
            const soak::Rect where = std::string(fill) == "fill" ? inside : a;
            EXPECT_GT(k.Changed(fill, painted, where), 10) << fill << ": nothing filled";
        }
        k.Unchanged(std::string(fill) + " taken back", painted);
    }
    EXPECT_TRUE(ShowsText(k.Shot("fill types"), "Fill Type"));
    EXPECT_TRUE(ShowsText(k.Shot("fill types again"), "Fill Type"));

    // The polygon: filled, or the notice.
    if (k.NoticeIn("polygon", "polygon", {kPolygonShort}).empty()) {
        EXPECT_GT(k.Changed("polygon", painted, a), 10) << "no polygon";
    }
    k.Unchanged("polygon taken back", painted);

    // Menus are shown, or without the memory to keep the screen not at all.
    const char* const firsts[] = {"About Kalido", "Swap Pages", "Matte", "Flip Horiz", "Palette...", "Fast FB"};
    for (int m = 0; m < soak::kNumMenus; ++m) {
        const std::string shot = "menu " + std::to_string(m);
        if (!ShowsText(k.Shot(shot), firsts[m])) said["menu " + std::string(firsts[m])] = "(not shown)";
    }
    k.Unchanged("menus done", painted);
    EXPECT_TRUE(ShowsText(k.Shot("fill requester"), "Fill Type"));
    char total[40];
    std::snprintf(total, sizeof total, "Total memory size is %3dk bytes.", kb);
    EXPECT_TRUE(ShowsText(k.Shot("memory report"), total)) << total;
    EXPECT_TRUE(ShowsText(k.Shot("about"), "Written by the kalido team"));
    k.Unchanged("requesters done", painted);

    // Files: the requester, or the notice, and nothing more to check.
    if (k.NoticeIn("file requester", "file requester", {kOutOfMemory}).empty()) {
        EXPECT_TRUE(ShowsText(k.Shot("file requester"), "File I/O"));
        const auto file_short = {kAllocError, kOutOfMemory, kDosShort};
        const bool saved = k.NoticeIn("picture saved", "picture save", file_short).empty();
        EXPECT_EQ(c.Has("lores/SWEEP.LBM"), saved);
        const bool brush_saved =
            k.NoticeIn("brush saved", "brush save", {kAllocError, kOutOfMemory, kDosShort, kNoBrush}).empty();
        EXPECT_EQ(c.Has("brushes/SWTIP.LBM"), brush_saved);
        if (!held) {
            EXPECT_FALSE(brush_saved);
        }
        const int panel = l.Side(soak::FileRequester(), true).w;
        const soak::Rect right{panel, a.y, a.w - panel, a.h};
        EXPECT_EQ(Inked(k.Shot("cleared"), right), 0) << "the picture is not cleared";
        // A cleared picture is no unsaved change: the load need not ask.
        const bool asked = ShowsText(k.Shot("load asked"), "load anyway");
        const bool loaded =
            saved && (asked || k.NoticeIn("load asked", "picture load", file_short).empty()) &&
            k.NoticeIn("picture loaded", "picture load", file_short).empty();
        if (brush_saved) k.NoticeIn("brush loaded", "brush load", file_short);
        const PngImage& done = k.Shot("files done");
        if (loaded) {
            EXPECT_EQ(Differ(k.Shot("picture loaded"), k.Shot("picture saved"), right), 0)
                << "the picture loaded is not the one saved";
            k.Unchanged("files done", painted);
            // The brush loaded back, or where that failed the one held
            // before: either stamps as the brush did before it was saved.
            EXPECT_EQ(Differ(k.Shot("loaded stamped"), k.Shot("brush before save"), a), 0);
        }

        // Printing, once the printer is chosen.
        if (k.NoticeIn("printer panel", "printer panel", {kOutOfMemory}).empty()) {
            const bool chosen = k.NoticeIn("printer chosen", "printer choice", {kOutOfMemory}).empty();
            EXPECT_EQ(c.Has("printer/MY.LPT"), chosen);
            if (chosen && k.NoticeIn("printed", "print", {kOutOfMemory}).empty()) {
                EXPECT_GT(c.Size("LPT1.PRN"), 1000u) << "nothing printed";
            }
            k.Unchanged("printing done", done);
        }
    }
    EXPECT_TRUE(ShowsText(k.Shot("quit"), "Save current changes?"));
}

class MemorySweep : public ::testing::TestWithParam<char> {};

TEST_P(MemorySweep, EveryFeatureWorksOrSaysMemoryIsShort) {
    const soak::Layout& l = *soak::LayoutOf(GetParam());
    std::map<int, Sayings> sweep;
    for (int kb : kSizes) {
        SCOPED_TRACE(std::to_string(kb) + " KB");
        Drive c;
        Script s(l);
        const std::string script = Build(s);
        headless::Run run{std::string("/") + l.mode, "/m"};
        run.Root(c.path()).HostOptions({"--memory", std::to_string(kb)}).TimeLimit(30).Script(script);
        ASSERT_EQ(run.status(), 0) << run.err();
        ASSERT_EQ(run.err(), "");
        Sayings& said = sweep[kb];
        CheckRun(run, c, s, kb, said);
        // The program's own Quit left the text screen.
        const PngImage& end = run.Frame("end");
        EXPECT_EQ(end.width, 640);
        EXPECT_EQ(end.height, 200);
        EXPECT_EQ(int(end.palette.size()), 16);
    }
    // What was said where, for the record.
    std::map<std::string, std::vector<int>> where;
    for (const auto& [kb, said] : sweep)
        for (const auto& [feature, text] : said) where[feature + ": " + text].push_back(kb);
    for (const auto& [what, sizes] : where) {
        std::string list;
        for (int kb : sizes) list += " " + std::to_string(kb);
        std::cout << "/" << l.mode << " " << what << " at" << list << " KB\n";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, MemorySweep, ::testing::ValuesIn(soak::AllModes()),
                         [](const auto& p) { return std::string(1, p.param); });

// Below 300 KB the program says what DOS has free and that it is not
// enough, and ends with status 4 before it changes the screen; from 300 KB
// on it starts, in every mode.
TEST(MemoryEdge, ThreeHundredKilobytesIsTheLeastThatStarts) {
    for (char mode : soak::AllModes()) {
        SCOPED_TRACE(std::string("/") + mode);
        headless::Run refused{std::string("/") + mode, "/m"};
        refused.HostOptions({"--memory", "299"}).Script("");
        EXPECT_EQ(refused.status(), 4);
        EXPECT_TRUE(refused.out().rfind(" Memory available = ", 0) == 0) << refused.out();
        EXPECT_NE(refused.out().find("H paragraphs\nNot enough memory\n"), std::string::npos) << refused.out();
        headless::Run started{std::string("/") + mode, "/m"};
        started.HostOptions({"--memory", "300"}).Script("shot started\nkey Q\nfinal end\n");
        ASSERT_EQ(started.status(), 0) << started.err();
        EXPECT_EQ(started.Frame("started").width, soak::LayoutOf(mode)->width);
        EXPECT_EQ(started.Frame("end").width, 640);
    }
}

// On the smallest machine a brush of the whole paint area of the 640-wide
// 16-colour screen leaves too little room for the spare page: it is refused
// with its notice and the picture stays as it was. Once a small brush takes
// the big one's place the spare page is made, empty.
TEST(MemoryEdge, AWholeScreenBrushLeavesNoRoomForTheSparePageUntilItIsGivenUp) {
    const soak::Layout& l = *soak::LayoutOf('w');
    Script s(l);
    const soak::Rect& a = s.area();
    s.Key("D");
    s.Drag(s.At(0.05, 0.10), s.At(0.90, 0.70));
    s.Key("R");
    s.Drag(s.At(0.20, 0.50), s.At(0.50, 0.90));
    s.Shot("painted");
    s.Key("b");
    s.Drag(Point{a.x, a.y}, Point{a.x + a.w - 1, a.y + a.h - 1});
    s.Key("j");
    s.Shot("spare refused");
    s.Answer();
    s.Shot("refused");
    s.Key("b");
    s.Drag(s.At(0.30, 0.60), s.At(0.35, 0.65));
    s.Key("j");
    s.Shot("spare made");
    s.Answer();
    s.Key("j");
    s.Shot("back");
    s.Key("Q");
    s.Key("n");
    headless::Run run{"/w", "/m"};
    run.HostOptions({"--memory", "300"}).Script("final end\n" + s.text());
    ASSERT_EQ(run.status(), 0) << run.err();
    const PngImage& painted = run.Frame("painted");
    EXPECT_EQ(Notice(run.Frame("spare_refused"), l), kSpareShort);
    EXPECT_EQ(Differ(run.Frame("refused"), painted, a), 0);
    EXPECT_EQ(Notice(run.Frame("spare_made"), l), "");
    EXPECT_EQ(Inked(run.Frame("spare_made"), a), 0) << "the spare page is not empty";
    EXPECT_EQ(Differ(run.Frame("back"), painted, a), 0);
    EXPECT_EQ(run.Frame("end").width, 640) << "the program's own Quit left the text screen";
}

}  // namespace
