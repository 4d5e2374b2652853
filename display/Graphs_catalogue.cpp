// The display-variable catalogue: the graph file read into the tables by which the store, the
// graphs, the profiles, the legends and the dump name every result variable.
#include "display/Graphs.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Graphs {

using namespace Main;

namespace {

// Leaves the catalogue empty, so that nothing in a run or a display touches a half-read file.
void dropCatalogue() {
    NGraphs = 0;
    MaxSets = 0;
    NSets.Erase();
    GraphStep.Erase();
    GraphNames.Erase();
    GraphStyleA.Erase();
    GraphStyleB.Erase();
    GraphMapId.Erase();
    SetColors.Erase();
    Results.Clear();
}

using inputs::Refused;

// A file the catalogue cannot use: the reason is shown and the catalogue stays empty.
[[noreturn]] void refuse(const std::string& text) {
    dropCatalogue();
    ui::MsgBox(text, ui::vbOKOnly);
    throw Refused(text);
}

// The series the results store can keep: two run slots of every reach (at most 30) and
// every month of the longest run (100 years) in one array of at most 2 GiB of singles.
constexpr long long MaxStoredSeries = (1LL << 31) / (2LL * 30 * 1200 * sizeof(float));

std::string num(long long v) {
    return std::to_string(v);
}

// The graphs that share a map id, gathered while the file is read and told once: a legend
// names its graph by map id, so graphs that share one share their legends on the maps.
class SharedMapIds {
public:
    void add(Integer mapId, int graph, int line) {
        const auto [it, fresh] = index_.try_emplace(mapId, groups_.size());
        if (fresh)
            groups_.push_back({mapId, {}});
        groups_[it->second].graphs.push_back({graph, line});
    }
    // One message for all of them, nothing when every map id is the graph's own. A file where
    // hundreds of graphs share ids is told in a few lines.
    void report(const std::string& path) const {
        constexpr std::size_t MostIds = 10, MostGraphs = 10;
        std::string list;
        std::size_t shared = 0;
        for (const Group& grp : groups_) {
            if (grp.graphs.size() < 2)
                continue;
            if (++shared > MostIds)
                continue;
            list +=
                std::string(list.empty() ? "" : ";") + "\r\nmap id " + num(grp.mapId) + ": graphs ";
            for (std::size_t i = 0; i < grp.graphs.size() && i < MostGraphs; ++i)
                list += std::string(i ? ", " : "") + num(grp.graphs[i].first) + " (line " +
                        num(grp.graphs[i].second) + ")";
            if (grp.graphs.size() > MostGraphs)
                list +=
                    " and " + num(static_cast<long long>(grp.graphs.size() - MostGraphs)) + " more";
        }
        if (shared == 0)
            return;
        if (shared > MostIds)
            list += ";\r\nand " + num(static_cast<long long>(shared - MostIds)) +
                    " more map ids shared";
        ui::MsgBox("There are duplicate Map Ids in the Graph File " + path + ":" + list +
                       "\r\nThe Maps may not draw correctly",
                   ui::vbOKOnly);
    }

private:
    struct Group {
        Integer mapId;
        std::vector<std::pair<int, int>> graphs; // graph number, line of its record
    };
    std::vector<Group> groups_;
    std::unordered_map<Integer, std::size_t> index_;
};

} // namespace

void LoadGraphFile(const std::string& path) {
    SharedMapIds mapIds;
    basic::TextIn in;
    Integer largest = 0;
    int recordLine = 0;
    // Asked before the file is read, so that an unbound store is told as itself and not as a
    // fault of the file.
    const auto keptByStore = SeriesKeptByStore.require();
    try {
        in.open(path);
        for (int i = 0; i < 4; ++i)
            in.lineInput();
        const int countsLine = in.lineNumber();
        NGraphs = in.inputInteger();
        MaxSets = in.inputInteger();
        if (NGraphs < 1 || MaxSets < 1)
            refuse("The Graph File " + path + " declares " + num(NGraphs) +
                   " graphs with at most " + num(MaxSets) + " series (line " + num(countsLine) +
                   "): it needs at least one of each");
        // The store keeps every series of every graph for each reach and month of the longest
        // run; counts beyond that would ask for more memory than the store can have.
        if (static_cast<long long>(NGraphs) * MaxSets > MaxStoredSeries)
            refuse("The Graph File " + path + " declares " + num(NGraphs) +
                   " graphs with at most " + num(MaxSets) + " series (line " + num(countsLine) +
                   "): the results store holds at most " + num(MaxStoredSeries) + " series in all");
        AllocGraphTables();
        for (int g = 1; g <= NGraphs; ++g) {
            recordLine = in.lineNumber();
            in.inputInteger(); // the graph id: graphs are numbered by their order
            const std::string code = in.inputString();
            NSets(g) = in.inputInteger();
            GraphNames(g, 0) = in.inputString();
            // The last of the letters found gives the time type ("MY" is annual).
            GraphStep(g) = 0;
            if (code.find('W') != std::string::npos)
                GraphStep(g) = 1;
            if (code.find('M') != std::string::npos)
                GraphStep(g) = 2;
            if (code.find('Y') != std::string::npos)
                GraphStep(g) = 3;
            if (NSets(g) > MaxSets)
                refuse("The Graph File " + path + " gives graph " + num(g) + " (line " +
                       std::to_string(recordLine) + ") " + num(NSets(g)) +
                       " series, more than its MaxSets of " + num(MaxSets));
            if (NSets(g) > 1)
                for (int s = 1; s <= NSets(g); ++s)
                    GraphNames(g, s) = in.inputString();
            GraphStyleA(g) = in.inputInteger();
            GraphStyleB(g) = in.inputInteger();
            GraphMapId(g) = in.inputInteger();
            mapIds.add(GraphMapId(g), g, recordLine);
            const Integer kept = keptByStore(g);
            if (NSets(g) < kept)
                refuse("The Graph File " + path + " gives graph " + num(g) + " (line " +
                       std::to_string(recordLine) + ") " + num(NSets(g)) +
                       " series, but the results store keeps " + num(kept) + " for it");
            largest = std::max(largest, NSets(g));
        }
    } catch (const Refused&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever failed, no half-set catalogue is left behind for the store and the legends.
        const std::string text =
            "The Graph File " + path + " cannot be read" +
            (in.isOpen() ? " at line " + std::to_string(in.lineNumber()) : std::string()) + ": " +
            (dynamic_cast<const basic::Error*>(&e)
                 ? std::string(basic::errorText(static_cast<const basic::Error&>(e).number()))
                 : basic::messageOf(e));
        refuse(text);
    }
    in.close();
    mapIds.report(path);
    if (largest != MaxSets)
        ui::MsgBox("MaxSets not equal to the Actual max number of sets in File " + path,
                   ui::vbOKOnly);
}

std::vector<ui::Chart::CaptionPart> CaptionParts(Integer g) {
    std::vector<ui::Chart::CaptionPart> parts{{GraphNames(g, 0), -1}};
    for (int s = 1; s <= NSets(g) && s <= MaxSets; ++s)
        parts.push_back({GraphNames(g, s), s - 1});
    return parts;
}

std::string FullCaption(Integer g) {
    std::string caption;
    for (const ui::Chart::CaptionPart& p : CaptionParts(g))
        caption += p.text;
    return caption;
}

std::string SeriesDisplayName(Integer g, Integer s) {
    if (NSets(g) < 2)
        return GraphNames(g, 0);
    return GraphNames(g, 0) + GraphNames(g, s);
}

bool IsObservedSeries(Integer g, Integer s) {
    std::string name = GraphNames(g, s);
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    name = name.substr(first);
    if (name.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    return name.compare(0, 3, "obs") == 0;
}

} // namespace Graphs
