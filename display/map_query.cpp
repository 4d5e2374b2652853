// The map query's rows: reach, name, mile of the hit vertex and the value the map shows.
#include "display/map_query.h"

#include "display/Legend.h"
#include "display/VectorMap.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

namespace Legend {

namespace {
MapQueryViewer& viewer() {
    static MapQueryViewer v;
    return v;
}

// The shortest decimal text of a number.
std::string shortest(float v) { return basic::Trim(basic::Str(v)); }
} // namespace

MapQueryTable MapClickResults(const std::vector<Integer>& hits, Integer slot) {
    MapQueryTable table;
    Integer k = Main::MapSel(slot);
    bool known = k >= 1 && k <= LegendCount();
    Integer g = known ? GraphOfLegend(k) : Integer(0);
    Integer s = known ? Main::LegSet(k) : Integer(0);
    table.Headers = {"Reach ID/#", "Reach Name", "River Mile",
                     known ? Legends(k - 1).Name : std::string()};
    // A legend of no catalogue graph, or of a graph without a time type, has no month slot:
    // its values show as 0.
    Integer t = 0;
    if (g >= 1 && g <= Main::NGraphs) {
        Integer type = Main::GraphStep(g);
        if (type == 1 || type == 2)
            t = Main::CumMonth;
        else if (type == 3)
            t = Integer(Main::YearsDone * 12 + 1);
    }
    Integer previous = -1;
    for (Integer id : hits) {
        Integer r = VectorMap::ReachOfPoint(id);
        if (r != previous) {
            MapQueryRow row;
            row.Reach = r;
            if (r >= 1 && r <= Main::NReaches)
                row.Name = Main::ReachName(r);
            if (id >= 1 && id <= VectorMap::RiverPointCount())
                row.Mile = shortest(VectorMap::RiverPointInfo(id).RiverMile);
            row.Value = shortest(VectorMap::StoredValue(Main::RunSlot, g, s, r, t));
            table.Rows.push_back(row);
        }
        previous = r;
    }
    return table;
}

void ShowMapClickResults(const std::vector<Integer>& hits, Integer slot) {
    const MapQueryTable table = MapClickResults(hits, slot);
    if (viewer())
        viewer()(table);
    ui::DoEvents();
}

void BindMapQueryViewer(MapQueryViewer v) { viewer() = std::move(v); }

} // namespace Legend
