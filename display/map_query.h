// The map query: the stored values of the reaches under a click on a map, as the list window
// shows them.
#pragma once
#include "platform/basic/basic.h"

#include <functional>
#include <string>
#include <vector>

namespace Legend {

using basic::Integer;

struct MapQueryRow {
    Integer Reach = 0;
    std::string Name, Mile, Value;
};
struct MapQueryTable {
    std::vector<std::string> Headers; // "Reach ID/#", "Reach Name", "River Mile", legend name
    std::vector<MapQueryRow> Rows;
};

// One row per reach under the hit vertices (consecutive hits in one reach give one row, with
// the mile of the first), valued at the map's month slot for the current run slot.
MapQueryTable MapClickResults(const std::vector<Integer>& hits, Integer slot);
// Builds the rows and shows them in the list window (modal).
void ShowMapClickResults(const std::vector<Integer>& hits, Integer slot);

// The list window: shows the table modal. Unbound, nothing is shown.
using MapQueryViewer = std::function<void(const MapQueryTable&)>;
void BindMapQueryViewer(MapQueryViewer viewer);

} // namespace Legend
