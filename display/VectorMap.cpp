// The river maps: reading the vector map files, finding where each reach begins on the river
// line, fitting the map into its picture, drawing it reach by reach in the legend's colours,
// and turning a click into the river points under the mouse.
#include "VectorMap.h"

#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/map_query.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/Util_forms.h"
#include "state/Main_state.h"

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace VectorMap {

using basic::Bnd;

namespace {

std::array<std::unique_ptr<ui::Picture>, 6>& pictures() {
    static std::array<std::unique_ptr<ui::Picture>, 6> maps;
    return maps;
}

int count(const basic::Array<MapPoint>& a) {
    return a.IsDimensioned() ? a.UBound() : 0;
}
int count(const basic::Array<MapObject>& a) {
    return a.IsDimensioned() ? a.UBound() : 0;
}

std::string after(const std::string& line, std::size_t n) {
    return line.size() > n ? line.substr(n) : std::string();
}

bool isBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// A map file the maps cannot use, told as "<file>, line N: why" by the layer that read it.
struct MapFileRefused : std::runtime_error {
    MapFileRefused(std::string f, const std::string& why)
        : std::runtime_error(why), file(std::move(f)) {}
    std::string file;
};

[[noreturn]] void refuse(const std::string& file, int line, const std::string& why) {
    throw MapFileRefused(file, (line > 0 ? "line " + std::to_string(line) + ": " : "") + why);
}

// A coordinate times MapScale must fit a 32-bit world point.
constexpr inputs::Domain Coordinate = inputs::within(-2147483, 2147483);

bool separatesCoordinates(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

// The x and y of a coordinate line ("x y", also comma-separated), each a finite number the
// world points can hold, in world units; a line that holds anything else is refused. The items
// are looked at where they stand in the line: a river line's points are read by the thousand.
MapPoint worldPoint(std::string_view text, const std::string& file, int line) {
    std::string_view items[3];
    std::size_t n = 0;
    for (std::size_t i = 0; n < 3;) {
        while (i < text.size() && separatesCoordinates(text[i]))
            ++i;
        if (i == text.size())
            break;
        const std::size_t start = i;
        while (i < text.size() && !separatesCoordinates(text[i]))
            ++i;
        items[n++] = text.substr(start, i - start);
    }
    double xy[2] = {0, 0};
    if (n != 2 || !basic::NumberItem(items[0], xy[0]) || !basic::NumberItem(items[1], xy[1]))
        refuse(file, line, basic::quoteToken(basic::Trim(text)) + " is no x and y of a point");
    const char* names[] = {"the x coordinate", "the y coordinate"};
    for (int i = 0; i < 2; ++i)
        if (!Coordinate.holds(xy[i]))
            refuse(file, line, Coordinate.why(names[i], xy[i]));
    MapPoint p;
    p.X = basic::CLng(float(xy[0]) * MapScale);
    p.Y = basic::CLng(float(xy[1]) * MapScale);
    return p;
}

void takeIntoExtent(const MapPoint& p) {
    MapMinX = MinSingle(MapMinX, float(p.X));
    MapMinY = MinSingle(MapMinY, float(p.Y));
    MapMaxX = MaxSingle(MapMaxX, float(p.X));
    MapMaxY = MaxSingle(MapMaxY, float(p.Y));
}

// The most vertices a river line holds: the reach index and the map query number them in
// 16 bits.
constexpr int MaxRiverPoints = 32767;

MapPoint toScreen(const MapPoint& w, float sx, float sy) {
    MapPoint p;
    p.X = basic::CLng(std::fabs(float(w.X) - ViewLeft) * sx);
    p.Y = basic::CLng(std::fabs(float(w.Y) - ViewTop) * sy);
    return p;
}

void transformObjects(const basic::Array<MapObject>& world, basic::Array<MapObject>& screen,
                      float sx, float sy) {
    int m = count(world);
    if (m == 0) {
        screen.Erase();
        return;
    }
    screen.ReDim(Bnd(1, m));
    for (int j = 1; j <= m; ++j) {
        const MapObject& w = world(j);
        MapObject& s = screen(j);
        s.Kind = w.Kind;
        s.NPts = w.NPts;
        if (w.NPts > 0) {
            s.Pts.ReDim(Bnd(1, w.NPts));
            for (int k = 1; k <= w.NPts; ++k)
                s.Pts(k) = toScreen(w.Pts(k), sx, sy);
        } else {
            s.Pts.Erase();
        }
    }
}

std::vector<ui::PointPx> pixels(const basic::Array<MapPoint>& pts, int from, int to) {
    std::vector<ui::PointPx> out;
    out.reserve(std::size_t(std::max(0, to - from + 1)));
    for (int k = from; k <= to; ++k)
        out.push_back({int(pts(k).X), int(pts(k).Y)});
    return out;
}

const std::vector<ui::PointPx>& reachPixels(int r, int from, int to) {
    auto& cache = ReachPixelCache;
    if (r >= int(cache.size()))
        cache.resize(std::size_t(r) + 1);
    ReachPixels& c = cache[std::size_t(r)];
    if (c.generation != ScreenGeneration || c.from != from || c.to != to) {
        c.pts = pixels(RiverPtsScreen, from, to);
        c.generation = ScreenGeneration;
        c.from = from;
        c.to = to;
    }
    return c.pts;
}

// A value of the store, or 0 where a map or profile asks for a place outside it: month slot
// 0 before the first month, a year's slot past the run, a legend of no catalogue graph.
float storedValue(Integer slot, Integer g, Integer s, Integer r, Integer t) {
    return Main::Results.Covers(slot, g, s, r, t) ? Main::Results(slot, g, s, r, t) : 0.0f;
}

bool validLegend(Integer k) {
    return k >= 1 && k <= Legend::LegendCount();
}

// The catalogue graph that map slot i shows through its legend, 0 when the slot shows none.
Integer graphOfMapSlot(int i) {
    Integer k = Main::MapSel(i);
    if (!validLegend(k))
        return 0;
    Integer g = Legend::GraphOfLegend(k);
    return g >= 1 && g <= Main::NGraphs ? g : Integer(0);
}

// The month slot a map of graph g shows on a redraw (0: not drawn).
Integer redrawSlot(Integer g) {
    Integer type = Main::GraphStep(g);
    if (type == 2)
        return Main::CumMonth;
    if (type == 3)
        return Integer(Main::YearsDone * 12 + 1);
    return 0;
}

} // namespace

float StoredValue(Integer slot, Integer g, Integer s, Integer r, Integer t) {
    return storedValue(slot, g, s, r, t);
}

int RiverPointCount() {
    return count(RiverPtsWorld);
}

ui::Picture& Maps(int slot) {
    if (slot < 1 || slot > 6)
        basic::raise(basic::ErrSubscript, "map slot " + std::to_string(slot));
    auto& p = pictures()[slot - 1];
    if (!p) {
        p = std::make_unique<ui::Picture>();
        p->Index = slot;
        p->SetScaleMode(ui::vbPixels);
        p->FillStyle = ui::vbFSSolid;
    }
    return *p;
}

float MinSingle(float a, float b) {
    return a >= b ? b : a;
}
float MaxSingle(float a, float b) {
    return a > b ? a : b;
}

namespace {

// The river line's .mif after its 9 header lines: two-line point records, the point's
// keyword and its x and y, then its symbol line. Blank lines are no points.
std::vector<MapPoint> readRiverPoints(const std::string& mif) {
    basic::TextIn in(mif);
    int line = 0;
    for (; line < 9; ++line) {
        if (in.eof())
            refuse(mif, 0,
                   line == 0 ? std::string("the file is empty; it holds no river line")
                             : "it ends after line " + std::to_string(line) +
                                   ", within its 9 header lines, and holds no river points");
        in.lineInput();
    }
    std::vector<MapPoint> pts;
    while (!in.eof()) {
        const std::string text = in.lineInput();
        ++line;
        if (isBlankLine(text))
            continue;
        if (int(pts.size()) == MaxRiverPoints)
            refuse(mif, line,
                   "a river line holds at most " + std::to_string(MaxRiverPoints) + " points");
        pts.push_back(worldPoint(
            std::string_view(text).substr(std::min<std::size_t>(5, text.size())), mif, line));
        // Its symbol line: the next one that holds anything.
        while (!in.eof()) {
            ++line;
            if (!isBlankLine(in.lineInput()))
                break;
        }
    }
    if (pts.empty())
        refuse(mif, 0, "it holds no river points after its 9 header lines");
    return pts;
}

// A .mid line's id and river mile: two comma-separated numbers, false for anything else.
bool idAndMile(const std::string& text, double& id, double& mile) {
    if (text.find('"') != std::string::npos) {
        const std::vector<std::string> items = inputs::commaItems(text);
        return items.size() == 2 && basic::NumberItem(items[0], id) &&
               basic::NumberItem(items[1], mile);
    }
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return false;
    const std::string_view t = text;
    return basic::NumberItem(t.substr(0, comma), id) &&
           basic::NumberItem(t.substr(comma + 1), mile);
}

// The .mid beside it: one line per point, in their order, its id and river mile. The ids
// number the points 1, 2, 3 ... (every part of the maps takes an id for its point's place)
// and the miles do not fall along the line.
std::vector<RiverPoint> readRiverAttributes(const std::string& mid, const std::string& mif, int n) {
    basic::TextIn in(mid);
    std::vector<RiverPoint> info;
    int line = 0;
    const std::string points = "the " + std::to_string(n) + " points of " + mif;
    while (!in.eof()) {
        const std::string text = in.lineInput();
        ++line;
        if (isBlankLine(text))
            continue;
        const int i = int(info.size()) + 1;
        if (i > n)
            refuse(mid, line, "it holds more lines than " + points);
        double id = 0, mile = 0;
        if (!idAndMile(text, id, mile))
            refuse(mid, line,
                   basic::quoteToken(text) + " is no id and river mile of point " +
                       std::to_string(i));
        if (id != i)
            refuse(mid, line,
                   "point " + std::to_string(i) + " has the id " + basic::GenD(id) +
                       "; the ids number the points 1, 2, 3 ... in their order");
        RiverPoint p;
        p.Id = i;
        p.RiverMile = float(mile);
        if (!inputs::AnySingle.holds(mile))
            refuse(mid, line, inputs::AnySingle.why("the river mile", mile));
        if (i > 1 && !(p.RiverMile >= info.back().RiverMile))
            refuse(
                mid, line,
                inputs::notAscending("the river mile", info.back().RiverMile, p.RiverMile, false));
        info.push_back(p);
    }
    if (int(info.size()) < n)
        refuse(mid, 0,
               "it gives " + std::to_string(info.size()) + " ids and river miles for " + points);
    return info;
}

} // namespace

void LoadRiverLine(const std::string& mifPath) {
    // The extent is the new line's own, also when a river line was read before.
    MapMinX = 3.402823E+38f;
    MapMinY = 3.402823E+38f;
    MapMaxX = 0;
    MapMaxY = 0;
    RiverPtsWorld.Erase();
    RiverPtsScreen.Erase();
    RiverPointInfo.Erase();
    ++ScreenGeneration;
    std::string mid = mifPath.size() >= 3 ? Util::CutExtension(mifPath) + "mid" : mifPath;
    if (!Util::FileExists(mifPath, std::string("Failed to find file Loading Map Data")) ||
        !Util::FileExists(mid, std::string("Failed to find file Loading Map Data")))
        return;
    // Both files are read whole before anything is kept: a refused line leaves no river.
    const std::vector<MapPoint> pts = readRiverPoints(mifPath);
    const int n = int(pts.size());
    const std::vector<RiverPoint> info = readRiverAttributes(mid, mifPath, n);
    RiverPtsWorld.ReDim(Bnd(1, n));
    RiverPtsScreen.ReDim(Bnd(1, n));
    RiverPointInfo.ReDim(Bnd(1, n));
    for (int i = 1; i <= n; ++i) {
        RiverPtsWorld(i) = pts[std::size_t(i - 1)];
        RiverPointInfo(i) = info[std::size_t(i - 1)];
        takeIntoExtent(RiverPtsWorld(i));
    }
}

namespace {

// A lake or tributary file read line by line, each line's number counted as it is read.
class MifLines {
public:
    explicit MifLines(const std::string& path) : path_(path), in_(path) {}
    bool eof() const { return in_.eof(); }
    std::string next() {
        ++line_;
        return in_.lineInput();
    }
    int line() const { return line_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    basic::TextIn in_;
    int line_ = 0;
};

// A count of a map file's line ("Columns n", "Pline n", a region's point count): a whole number
// of 0 to 32767, the most a map object holds; anything else is refused naming the line.
Integer countOf(const MifLines& in, const std::string& text, const char* what) {
    double v = 0;
    if (!basic::NumberItem(basic::Trim(text), v) || !(v >= 0 && v <= 32767) || v != std::floor(v))
        refuse(in.path(), in.line(),
               std::string(what) + " " + basic::Trim(text) + " is not a count of 0 to 32767");
    return Integer(v);
}

} // namespace

void LoadMifObjects(const std::string& path, basic::Array<MapObject>& objs) {
    objs.Erase();
    if (!Util::FileExists(path, std::string("Failed to find file Loading Map Data")))
        return;
    MifLines in(path);
    for (int i = 0; i < 4 && !in.eof(); ++i)
        in.next();
    if (in.eof())
        refuse(path, 0,
               in.line() == 0 ? std::string("the file is empty")
                              : "it ends after line " + std::to_string(in.line()) +
                                    ", before its Columns line");
    const int c = countOf(in, after(in.next(), 7), "the Columns value");
    for (int i = 0; i < c + 2 && !in.eof(); ++i)
        in.next();
    std::vector<MapObject> found;
    while (!in.eof()) {
        std::string line = in.next();
        // A blank line is no object (and leaves none).
        if (isBlankLine(line))
            continue;
        std::string key = line.substr(0, std::min<std::size_t>(6, line.size()));
        MapObject o;
        if (key == "Pline " || key == "Region") {
            bool region = key == "Region";
            const Integer k = region ? countOf(in, in.next(), "the region's point count")
                                     : countOf(in, after(line, 6), "the line's point count");
            o.Kind = region ? 2 : 1;
            o.NPts = k;
            if (o.NPts > 0)
                o.Pts.ReDim(Bnd(1, o.NPts));
            for (int j = 1; j <= o.NPts; ++j) {
                if (in.eof())
                    refuse(path, 0,
                           "it ends after line " + std::to_string(in.line()) + ", at point " +
                               std::to_string(j) + " of the " + std::to_string(o.NPts) +
                               " its object gives");
                const std::string xy = in.next();
                o.Pts(j) = worldPoint(xy, path, in.line());
            }
            for (int j = 0; j < (region ? 3 : 1) && !in.eof(); ++j)
                in.next();
        }
        found.push_back(std::move(o));
    }
    if (found.empty())
        return;
    objs.ReDim(Bnd(1, int(found.size())));
    for (std::size_t j = 0; j < found.size(); ++j) {
        for (int k = 1; k <= found[j].NPts; ++k)
            takeIntoExtent(found[j].Pts(k));
        objs(int(j) + 1) = std::move(found[j]);
    }
}

void LoadMapLabels(const std::string& path) {
    MapLabels.Erase();
    if (!Util::FileExists(path, std::string("Failed to find file Loading Map Labels")))
        return;
    basic::TextIn in(path);
    in.lineInput();
    Integer n = in.inputInteger();
    if (n <= 0)
        return;
    // Read whole before the list is made: a short file would leave unnamed labels at mile 0.
    std::vector<MapLabel> read;
    for (int i = 1; i <= n; ++i) {
        MapLabel l;
        l.RiverMile = in.inputSingle();
        l.Label = in.inputString();
        read.push_back(std::move(l));
    }
    MapLabels.ReDim(Bnd(1, n));
    for (int i = 1; i <= n; ++i)
        MapLabels(i) = std::move(read[i - 1]);
}

Long PointAtRiverMile(float mile) {
    int n = RiverPointCount();
    if (n == 0 || Main::NReaches < 1)
        return 0;
    float len = std::fabs(Main::ReachMiles(1).StartRM - Main::ReachMiles(Main::NReaches).EndRM);
    float step = len / float(n);
    int i = n;
    if (step > 0) {
        double guess = basic::Int(std::fabs(mile + 100.0f) / step) + 1;
        if (guess < n)
            i = int(guess);
    }
    if (mile > RiverPointInfo(i).RiverMile) {
        for (; i <= n; ++i)
            if (RiverPointInfo(i).RiverMile >= mile)
                return RiverPointInfo(i - 1).Id;
        return 0;
    }
    for (; i >= 1; --i)
        if (RiverPointInfo(i).RiverMile <= mile)
            return RiverPointInfo(i).Id;
    return 0;
}

void IndexReaches() {
    Integer nr = Main::NReaches;
    if (nr < 1) {
        ReachFirstPoint.Erase();
        return;
    }
    state::SizeAfresh(ReachFirstPoint);
    for (int r = 1; r <= nr; ++r)
        ReachFirstPoint(r) = basic::I16(PointAtRiverMile(Main::ReachMiles(r).StartRM));
    ReachFirstPoint(nr + 1) = basic::I16(RiverPointCount());
}

Integer ReachOfPoint(Long id) {
    if (!ReachFirstPoint.IsDimensioned())
        return 0;
    for (int r = 1; r + 1 <= ReachFirstPoint.UBound(); ++r)
        if (ReachFirstPoint(r + 1) >= id)
            return Integer(r);
    return 0;
}

void InitMaps() {
    MapScale = 1000;
    for (int i = 1; i <= 6; ++i)
        MapRedraw(i) = basic::True;
    // Each layer is read on its own: a bad file is reported by name and the maps go on
    // without that layer.
    auto layer = [](const std::string& path, auto&& read) {
        try {
            read();
        } catch (const MapFileRefused& e) {
            ui::MsgBox("ERROR reading map file " + e.file + ": " + e.what());
        } catch (const std::exception& e) {
            ui::MsgBox("ERROR reading map file " + path + ": " + inputs::errorDescription(e, path));
        }
    };
    layer(Main::RiverMapFile, [] { LoadRiverLine(Main::RiverMapFile); });
    layer(Main::LakesMapFile, [] { LoadMifObjects(Main::LakesMapFile, LakesWorld); });
    layer(Main::TribsMapFile, [] { LoadMifObjects(Main::TribsMapFile, TribsWorld); });
    Legend::LoadLegendFile(Main::LegendFile);
    layer(Main::ReachLabelFile, [] { LoadMapLabels(Main::ReachLabelFile); });
    IndexReaches();
    Legend::BuildColorRamp(Legend::RampPalette);
}

void SetReachColor(ui::Picture& pic, Integer legend, float value) {
    if (!validLegend(legend))
        return;
    Long c = 0;
    if (!Legend::ValueColor(legend, value, c))
        return;
    if (c != CurPenColor) {
        pic.ForeColor = ui::Color(c);
        CurPenColor = c;
    }
}

void ComputeViewTransform(ui::Picture& pic) {
    pic.SetScaleMode(ui::vbPixels);
    float w = MapMaxX - MapMinX, h = MapMaxY - MapMinY;
    float W = 1, H = 1;
    if (w < 0 || h < 0) {
        // Nothing was read: an empty view at the origin.
        ViewLeft = 0;
        ViewTop = 0;
    } else {
        float cx = MapMinX + w / 2, cy = MapMinY + h / 2;
        // A flat extent (all points on one line) counts as wide or, with no extent at all,
        // as a unit square around its point.
        if (w == 0 && h == 0) {
            w = h = 1;
            cx = MapMinX;
            cy = MapMinY;
        }
        if (h == 0 || w / h > 1.5f) {
            float e = 0.05f * w;
            W = w + e;
            H = w / 1.5f + e;
            ViewLeft = MapMinX - e / 2;
            ViewTop = cy + H / 2 + e / 2;
        } else {
            float e = 0.05f * h;
            W = 1.5f * h + e;
            H = h + e;
            ViewLeft = cx - W / 2 - e / 2;
            ViewTop = MapMaxY + e / 2;
        }
    }
    float sx = float(pic.widthPx()) / W, sy = float(pic.heightPx()) / H;
    int n = RiverPointCount();
    for (int i = 1; i <= n; ++i)
        RiverPtsScreen(i) = toScreen(RiverPtsWorld(i), sx, sy);
    ++ScreenGeneration;
    transformObjects(TribsWorld, TribsScreen, sx, sy);
    transformObjects(LakesWorld, LakesScreen, sx, sy);
}

void DrawMifObjects(ui::Picture& pic, const basic::Array<MapObject>& objs) {
    pic.ForeColor = ui::RGB(0, 0, 0);
    for (int j = 1; j <= count(objs); ++j) {
        const MapObject& o = objs(j);
        if (o.NPts <= 0)
            continue;
        auto pts = pixels(o.Pts, 1, o.NPts);
        if (o.Kind == 1) {
            pic.PolylinePx(pts);
        } else if (o.Kind == 2) {
            pic.ForeColor = ui::RGB(0, 0, 255);
            ui::Color fill = pic.FillColor;
            int style = pic.FillStyle;
            pic.FillColor = ui::RGB(255, 0, 255);
            pic.FillStyle = ui::vbFSSolid;
            pic.PolygonPx(pts);
            pic.FillColor = fill;
            pic.FillStyle = style;
        }
    }
}

void DrawMapLabels(ui::Picture& pic) {
    pic.ForeColor = ui::RGB(0, 0, 0);
    for (int i = 1; i <= (MapLabels.IsDimensioned() ? MapLabels.UBound() : 0); ++i) {
        Long id = PointAtRiverMile(MapLabels(i).RiverMile);
        if (id < 1 || id > RiverPointCount())
            continue;
        const MapPoint& p = RiverPtsScreen(int(id));
        ui::Color fill = pic.FillColor;
        int style = pic.FillStyle;
        pic.FillColor = ui::RGB(255, 0, 0);
        pic.FillStyle = ui::vbFSSolid;
        pic.Circle(double(p.X), double(p.Y), 2, ui::RGB(255, 0, 0));
        pic.FillColor = fill;
        pic.FillStyle = style;
    }
}

namespace {
// A title wider than its map keeps its beginning and ends in "...", never cut at the edge.
std::string fittedTitle(const ui::Picture& pic, const std::string& title, int room) {
    if (pic.surface().textWidthPx(title) <= room)
        return title;
    std::string cut = title;
    while (!cut.empty()) {
        // One whole character off the end (its continuation bytes, then its first byte).
        while (!cut.empty()) {
            const unsigned char c = static_cast<unsigned char>(cut.back());
            cut.pop_back();
            if ((c & 0xC0) != 0x80)
                break;
        }
        if (pic.surface().textWidthPx(cut + "...") <= room)
            break;
    }
    return cut + "...";
}
} // namespace

void DrawMap(ui::Picture& pic, Integer graph, Integer series, Integer slot, Integer t) {
    // A picture squeezed to nothing by a small window has nowhere to draw.
    if (pic.widthPx() <= 0 || pic.heightPx() <= 0)
        return;
    if (MapRedraw(slot)) {
        ComputeViewTransform(pic);
        pic.Cls();
        pic.Refresh();
        pic.ForeColor = ui::RGB(0, 0, 0);
        const std::string title = Graphs::SeriesDisplayName(graph, series);
        const std::string shown = fittedTitle(pic, title, pic.widthPx() - 14);
        pic.TextOutPx(10, 3, shown);
        pic.ToolTipText = shown == title ? std::string() : title;
        DrawMifObjects(pic, TribsScreen);
        DrawMifObjects(pic, LakesScreen);
        DrawMapLabels(pic);
        MapRedraw(slot) = basic::False;
    }
    pic.ForeColor = ui::RGB(0, 0, 0);
    int n = RiverPointCount();
    if (n > 0 && ReachFirstPoint.IsDimensioned()) {
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
            if (r < 1 || r + 1 > ReachFirstPoint.UBound())
                continue;
            int from = ReachFirstPoint(r), to = ReachFirstPoint(r + 1);
            // A reach whose miles lie off the river line has no vertices to draw.
            if (from < 1 || from > n)
                continue;
            if (to < from || to > n)
                to = n;
            // Before a month is stored the river is drawn in black: no value to colour it by.
            if (t >= 1)
                SetReachColor(pic, Main::MapSel(slot),
                              storedValue(Main::RunSlot, graph, series, Integer(r), t));
            pic.PolylinePx(reachPixels(r, from, to));
        }
    }
    pic.Refresh();
    CurPenColor = 0;
}

void UpdateMaps(Integer&, Integer&) {
    if (!Main::VisForms(2))
        return;
    for (int i = 1; i <= 6; ++i) {
        Integer g = graphOfMapSlot(i);
        if (g == 0)
            continue;
        Integer type = Main::GraphStep(g);
        bool due = type >= 1 && type <= 3 && Main::StepFlags(type);
        if (due)
            DrawMap(Maps(i), g, Main::LegSet(Main::MapSel(i)), Integer(i), Main::CumMonth);
    }
    ui::DoEventsPaced();
}

void RedrawMaps() {
    if (!Main::VisForms(2))
        return;
    for (int i = 1; i <= 6; ++i) {
        Integer g = graphOfMapSlot(i);
        if (g == 0)
            continue;
        Integer t = redrawSlot(g);
        if (t == 0)
            continue;
        ComputeViewTransform(Maps(i));
        DrawMap(Maps(i), g, Main::LegSet(Main::MapSel(i)), Integer(i), t);
    }
    ui::DoEvents();
}

void MapsChanged() {
    for (int i = 1; i <= 6; ++i)
        MapRedraw(i) = basic::True;
    RedrawMaps();
    // A map with no stored month to show (before the first month of a run, or a graph the
    // maps never colour) still shows its river, title and layers at its present size.
    if (!Main::VisForms(2))
        return;
    for (int i = 1; i <= 6; ++i) {
        const Integer g = graphOfMapSlot(i);
        if (g != 0 && redrawSlot(g) == 0)
            DrawMap(Maps(i), g, Main::LegSet(Main::MapSel(i)), Integer(i), 0);
    }
}

void MapMouseDown(Integer slot, double x, double y) {
    MapClickPt.X = basic::CLng(x);
    MapClickPt.Y = basic::CLng(y);
    Selmap = Main::MapSel(slot);
}

std::vector<Integer> HitList() {
    std::vector<Integer> hits;
    int n = RiverPointCount();
    for (int j = 1; j + 1 <= n; ++j) {
        const MapPoint& a = RiverPtsScreen(j);
        const MapPoint& b = RiverPtsScreen(j + 1);
        Long x0 = std::min(a.X, b.X) - 2, x1 = std::max(a.X, b.X) + 2;
        Long y0 = std::min(a.Y, b.Y) - 2, y1 = std::max(a.Y, b.Y) + 2;
        if (MapClickPt.X > x0 && MapClickPt.X < x1 && MapClickPt.Y > y0 && MapClickPt.Y < y1)
            hits.push_back(basic::I16(RiverPointInfo(j).Id));
    }
    return hits;
}

void HitTestMap(Integer slot) {
    auto hits = HitList();
    if (!hits.empty())
        Legend::ShowMapClickResults(hits, slot);
}

} // namespace VectorMap
