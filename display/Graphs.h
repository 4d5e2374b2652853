// Graphs: the time-series graphs of the run and the graphics setup file.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_chart.h"
#include "state/Graphs_state.h"

#include <string>
#include <vector>

namespace Graphs {

using basic::Integer;

// The six chart slots of the graphs window (slot i is Charts[i - 1]); the window binds its
// chart widgets to them.
extern ui::Chart Charts[6];

void LoadGraphicsSetup(const std::string& path);
void SaveGraphicsSetup(const std::string& path);
void InitGraphs();
void ClearGraphs();
void FormatGraphs();
void SetTimeAxis();
void UpdateGraphs(Integer& year, Integer& month);
void ReplayGraphs();

// ---- display-variable catalogue ----------------------------------------------------------
// Reads the graph file into the catalogue tables and has the results store dimensioned. A
// file that cannot be read, or whose graphs declare fewer series than the store writes or
// more than MaxSets, is refused with a message naming the file (and the line): the
// catalogue is then left empty (NGraphs 0) and inputs::Refused is raised to the caller.
void LoadGraphFile(const std::string& path);
// Title followed by the names of series 1..NSets(g).
std::string FullCaption(Integer g);
// The same caption in its parts for a chart: the title, then each series' name tied to that
// series (series s of the current run is the chart's series s - 1).
std::vector<ui::Chart::CaptionPart> CaptionParts(Integer g);
// Title alone for a graph of fewer than two series, else title and series name.
std::string SeriesDisplayName(Integer g, Integer s);
// A series whose name, lower-cased and trimmed, begins with "obs".
bool IsObservedSeries(Integer g, Integer s);

} // namespace Graphs
