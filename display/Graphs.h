// Graphs: the time-series graphs of the run and the graphics setup file.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Graphs {

using basic::Integer;

void LoadGraphicsSetup(const std::string& path);
void SaveGraphicsSetup(const std::string& path);
void InitGraphs();
void ClearGraphs();
void FormatGraphs();
void SetTimeAxis();
void UpdateGraphs(Integer& year, Integer& month);
void ReplayGraphs();

} // namespace Graphs
