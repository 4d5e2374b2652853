// The six chart slots of a display window (time-series graphs, river profiles) tiled in equal
// cells: a slot shows when its selection names a graph.
#pragma once
#include "platform/basic/basic.h"

#include <array>
#include <memory>

class cControlResizer;
class WidgetArea;
namespace kqt {
class ChartWidget;
class WidgetControl;
} // namespace kqt

void TileChartSlots(cControlResizer& resizer, WidgetArea& area,
                    const std::array<kqt::ChartWidget*, 6>& charts,
                    const std::array<std::unique_ptr<kqt::WidgetControl>, 6>& controls,
                    const basic::Array<basic::Integer>& selection);
