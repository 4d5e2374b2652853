// The map legends: one per catalogue series, kept in the legend file in catalogue order; the
// continuous colour ramp; the colour a stored value takes under its legend.
#include "display/Legend.h"

#include "display/Graphs.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/Util_forms.h"
#include "state/Main_state.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Legend {

using basic::Bnd;
using Main::GraphMapId;
using Main::LegGraphId;
using Main::LegSet;
using Main::NGraphs;
using Main::NSets;

Integer LegendCount() {
    return Main::NLegends;
}

namespace {

// The legends, their keys and dump flags for `n` legends: afresh, or keeping those before.
void setLegendCount(int n, bool keep) {
    Main::NLegends = basic::I16(n);
    if (keep)
        state::SizeByKeeping(Main::NLegends);
    else
        state::SizeBy(Main::NLegends);
}

struct Keyed {
    LegendRec rec;
    Integer mapId = 0;
    Integer set = 0;
};

void writeRecord(basic::TextOut& out, const LegendRec& L, Integer mapId, Integer set) {
    using basic::Sep;
    out.printLine(L.Name);
    out.print({mapId, Sep::Zone, set});
    out.print({L.NCat, Sep::Zone, L.ScaleType, Sep::Zone, L.Lower, Sep::Zone, L.Upper});
    for (int i = 1; i <= L.NCat; ++i)
        out.print({L.Colors(i), Sep::Zone, L.Breaks(i)});
}

// The error's own text for a message that already names the file and the line.
std::string errorAtLine(const std::exception& e, const std::string& path, int line) {
    std::string text = inputs::errorDescription(e, path);
    const std::string at = "line " + std::to_string(line) + ": ";
    if (const std::size_t i = text.find(at); line > 0 && i != std::string::npos)
        text.erase(i, at.size());
    return text;
}

// The legends by map id and series, each key to the first legend that has it (as a search from
// the first legend finds it): a catalogue of thousands of series is matched to its legends in
// one pass rather than one search of every legend per series.
class LegendIndex {
public:
    LegendIndex() {
        first.reserve(std::size_t(LegendCount()) * 2);
        for (int k = 1; k <= LegendCount(); ++k)
            add(LegGraphId(k), LegSet(k), Integer(k));
    }
    Integer find(Integer mapId, Integer series) const {
        const auto it = first.find(key(mapId, series));
        return it == first.end() ? Integer(0) : it->second;
    }
    // A legend appended under the key: found from now on unless an earlier one has it.
    void add(Integer mapId, Integer series, Integer k) { first.emplace(key(mapId, series), k); }

private:
    static std::uint32_t key(Integer mapId, Integer series) {
        return std::uint32_t(std::uint16_t(mapId)) << 16 | std::uint16_t(series);
    }
    std::unordered_map<std::uint32_t, Integer> first;
};

// The legends of the catalogue's series in catalogue order (a legend two graphs of one map id
// share, once for each), as the legend file is rewritten.
std::vector<Integer> catalogueOrder() {
    const LegendIndex index;
    std::vector<Integer> order;
    for (int g = 1; g <= NGraphs; ++g)
        for (int s = 1; s <= NSets(g); ++s)
            if (const Integer k = index.find(GraphMapId(g), Integer(s)))
                order.push_back(k);
    return order;
}

// A legend's new name when the catalogue names its series otherwise; False when it has the name.
bool renameTo(Integer k, Integer graph, Integer series) {
    std::string name = Graphs::SeriesDisplayName(graph, series);
    if (Legends(k - 1).Name == name)
        return false;
    Legends(k - 1).Name = std::move(name);
    return true;
}

// The legends in use put in catalogue order without the file: what rewriting it and reading
// it back would give.
void useCatalogueOrder() {
    std::vector<Keyed> ordered;
    for (const Integer k : catalogueOrder())
        ordered.push_back({Legends(k - 1), LegGraphId(k), LegSet(k)});
    setLegendCount(int(ordered.size()), false);
    for (int k = 1; k <= int(ordered.size()); ++k) {
        Legends(k - 1) = std::move(ordered[k - 1].rec);
        LegGraphId(k) = ordered[k - 1].mapId;
        LegSet(k) = ordered[k - 1].set;
    }
}

} // namespace

void LoadLegendFile(const std::string& path) {
    LegendFileCut = basic::False;
    if (!Util::FileExists(path, std::string("Looking for Legend File")))
        return;
    // Read into a fresh list so that a broken record leaves the legends read before it.
    std::vector<Keyed> read;
    basic::TextIn in;
    try {
        in.open(path);
        const Integer n = in.inputInteger();
        if (n < 0)
            basic::raise(basic::ErrSubscript, "a count of " + std::to_string(n) + " legends");
        for (int k = 1; k <= n; ++k) {
            Keyed e;
            e.rec.Name = in.lineInput();
            e.mapId = in.inputInteger();
            e.set = in.inputInteger();
            e.rec.NCat = in.inputInteger();
            e.rec.ScaleType = in.inputInteger();
            e.rec.Lower = in.inputSingle();
            e.rec.Upper = in.inputSingle();
            if (e.rec.NCat < 0)
                basic::raise(basic::ErrSubscript,
                             "a legend with " + std::to_string(e.rec.NCat) + " categories");
            if (e.rec.NCat > 0) {
                e.rec.Colors.ReDim(Bnd(1, e.rec.NCat));
                e.rec.Breaks.ReDim(Bnd(1, e.rec.NCat));
                for (int i = 1; i <= e.rec.NCat; ++i) {
                    e.rec.Colors(i) = in.inputLong();
                    e.rec.Breaks(i) = in.inputSingle();
                }
            }
            read.push_back(std::move(e));
        }
    } catch (const std::exception& e) {
        LegendFileCut = basic::True;
        // The line of the number that failed or could not be used; past the end, the line
        // the reading had reached.
        int line = 0;
        if (in.isOpen()) {
            const auto* be = dynamic_cast<const basic::Error*>(&e);
            const bool pastEnd = be && be->number() == basic::ErrPastEnd;
            line = !pastEnd && in.lastItemLine() > 0 ? in.lastItemLine() : in.lineNumber();
        }
        ui::MsgBox("The Legend File " + path + " cannot be read" +
                       (line > 0 ? " at line " + std::to_string(line) : std::string()) + ": " +
                       errorAtLine(e, path, line) +
                       "\r\nThe legends before that line are kept, the others take the "
                       "catalogue's defaults for this session, and the file is kept as it is "
                       "(the legend editor's Apply / Save writes it).",
                   ui::vbOKOnly);
    }
    in.close();
    setLegendCount(int(read.size()), false);
    for (int k = 1; k <= int(read.size()); ++k) {
        Legends(k - 1) = std::move(read[k - 1].rec);
        LegGraphId(k) = read[k - 1].mapId;
        LegSet(k) = read[k - 1].set;
    }
}

void WriteLegendRecord(basic::TextOut& out, Integer k) {
    writeRecord(out, Legends(k - 1), LegGraphId(k), LegSet(k));
}

void SaveLegendFile(const std::string& path) {
    // A failed write leaves the old file rather than half a legend file.
    inputs::writeFileReplacing(path, [](basic::TextOut& out) {
        const Integer n = LegendCount();
        out.print({n});
        for (int k = 1; k <= n; ++k)
            WriteLegendRecord(out, k);
    });
    LegendFileCut = basic::False;
}

void RewriteLegendFile() {
    const std::vector<Integer> order = catalogueOrder();
    basic::TextOut out(Main::LegendFile);
    out.print({Integer(order.size())});
    for (Integer k : order)
        WriteLegendRecord(out, k);
    out.close();
}

void SyncLegendsWithGraphFile() {
    // Without a catalogue (none read, or refused) there is nothing to match the legends to,
    // and rewriting would empty the legend file.
    if (NGraphs < 1 || !NSets.IsDimensioned())
        return;
    // Each series in catalogue order either names its legend afresh or appends one with the
    // defaults of the first graph of its map id (which a later graph of that id then shares).
    // The legends to append are counted first, so that the tables are sized once.
    struct Step {
        Integer graph, series, legend;
        bool append;
    };
    std::vector<Step> steps;
    LegendIndex index;
    std::unordered_map<Integer, Integer> firstGraphOfMapId;
    int appended = 0;
    for (int g = 1; g <= NGraphs; ++g) {
        firstGraphOfMapId.emplace(GraphMapId(g), Integer(g));
        for (int s = 1; s <= NSets(g); ++s) {
            const Integer mapId = GraphMapId(g);
            if (const Integer k = index.find(mapId, Integer(s))) {
                steps.push_back({Integer(g), Integer(s), k, false});
            } else {
                const Integer added = basic::I16(LegendCount() + ++appended);
                index.add(mapId, Integer(s), added);
                steps.push_back({firstGraphOfMapId.at(mapId), Integer(s), added, true});
            }
        }
    }
    const int series = int(steps.size());
    bool changed = appended > 0;
    if (appended > 0)
        setLegendCount(LegendCount() + appended, true);
    for (const Step& step : steps) {
        if (step.append) {
            InitDefaultLegend(step.graph, step.series, Legends(step.legend - 1));
            LegGraphId(step.legend) = GraphMapId(step.graph);
            LegSet(step.legend) = step.series;
        } else if (renameTo(step.legend, step.graph, step.series)) {
            changed = true;
        }
    }
    // Legends of series the catalogue no longer has are dropped by the rewrite.
    if (!changed && LegendCount() != series)
        changed = true;
    if (!changed) {
        int k = 0;
        for (int g = 1; g <= NGraphs && !changed; ++g)
            for (int s = 1; s <= NSets(g) && !changed; ++s) {
                ++k;
                if (LegGraphId(k) != GraphMapId(g) || LegSet(k) != s)
                    changed = true;
            }
    }
    if (!changed)
        return;
    // A file read only in part keeps what it holds (its reading told so): the legends it gave
    // and the defaults of the rest serve this session in catalogue order.
    if (LegendFileCut) {
        useCatalogueOrder();
        return;
    }
    // A file that cannot take them (a full disk, no regular file) keeps its old text, and is
    // not read back over them.
    try {
        RewriteLegendFile();
    } catch (const basic::Error& e) {
        inputs::showInputMessage(
            "The legend file " + Main::LegendFile +
            " could not be brought into line with the catalogue: " + basic::messageOf(e) +
            "\nIt keeps its old text; this session uses the legends "
            "of the catalogue.");
        useCatalogueOrder();
        return;
    }
    LoadLegendFile(Main::LegendFile);
}

void BuildColorRamp(basic::Array<Long>& palette) {
    const int u = palette.UBound();
    auto component = [](double v) {
        const int c = basic::CInt(v);
        return c < 0 ? 0 : (c > 255 ? 255 : c);
    };
    for (int a = 1; a <= u; ++a) {
        const double t = float(a) / float(u);
        const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
        const int r = component(200 - 470 * t - 2046 * t2 + 6963 * t3 - 4486 * t4);
        const int g = component(5.45 - 252 * t + 3138 * t2 - 3982 * t3 + 970 * t4);
        const int b = component(169 + 605 * t - 1903 * t2 + 552 * t3 + 650 * t4);
        palette(a) = ui::RGB(r, g, b);
    }
    palette(palette.LBound()) = ui::QBColor(0);
}

Boolean LegendExists(Integer mapId, Integer series) {
    for (int k = 1; k <= LegendCount(); ++k)
        if (LegGraphId(k) == mapId && LegSet(k) == series)
            return basic::True;
    return basic::False;
}

Integer FindLegend(Integer graph, Integer series) {
    if (graph < 1 || graph > NGraphs)
        return 0;
    for (int k = 1; k <= LegendCount(); ++k)
        if (LegGraphId(k) == GraphMapId(graph) && LegSet(k) == series)
            return Integer(k);
    return 0;
}

Integer GraphOfLegend(Integer k) {
    if (k < 1 || k > LegendCount())
        return 0;
    for (int g = 1; g <= NGraphs; ++g)
        if (GraphMapId(g) == LegGraphId(k) && LegSet(k) >= 1 && LegSet(k) <= NSets(g))
            return Integer(g);
    return 0;
}

Integer GraphOfMapId(Integer mapId) {
    for (int g = 1; g <= NGraphs; ++g)
        if (GraphMapId(g) == mapId)
            return Integer(g);
    return 0;
}

void InitDefaultLegend(Integer graph, Integer series, LegendRec& legend) {
    legend.Name = Graphs::SeriesDisplayName(graph, series);
    legend.ScaleType = 0;
    legend.Lower = 0;
    legend.Upper = 1.0f;
    legend.NCat = 2;
    legend.Colors.ReDim(Bnd(1, 2));
    legend.Breaks.ReDim(Bnd(1, 2));
}

void AppendLegend(Integer graph, Integer series) {
    const int n = LegendCount() + 1;
    setLegendCount(n, true);
    InitDefaultLegend(graph, series, Legends(n - 1));
    LegGraphId(n) = GraphMapId(graph);
    LegSet(n) = series;
}

Boolean RenameLegend(Integer graph, Integer series) {
    const Integer k = FindLegend(graph, series);
    return k != 0 && renameTo(k, graph, series) ? basic::True : basic::False;
}

Integer CountLegendEntries(Integer graphCount, Integer lastSeriesCount) {
    int total = lastSeriesCount;
    for (int g = 1; g < graphCount; ++g)
        total += NSets(g);
    return Integer(total);
}

bool ValueColor(Integer k, double v, Long& color) {
    if (k < 1 || k > LegendCount())
        return false;
    const LegendRec& L = Legends(k - 1);
    if (L.ScaleType == 1) {
        for (int i = 1; i <= L.NCat; ++i)
            if (v <= L.Breaks(i)) {
                color = L.Colors(i);
                return true;
            }
        return false;
    }
    if (std::isnan(v))
        return false;
    int index;
    if (L.Upper == L.Lower) {
        index = v >= L.Upper ? 25 : 1;
    } else {
        const float range = L.Upper - L.Lower;
        const float f = float(24.0 / double(range));
        const double step = std::floor(double(f) * (v - double(L.Lower)));
        // Below the range: the ramp's first colour, never one outside the ramp. A range so
        // narrow that f is infinite gives infinity times 0 at the lower bound: first colour.
        index = step >= 24 ? 25 : (step >= 0 ? int(step) + 1 : 1);
    }
    color = RampPalette(index);
    return true;
}

} // namespace Legend
