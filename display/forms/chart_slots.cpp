#include "display/forms/chart_slots.h"

#include "platform/qt/layout_qt.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_chart.h"
#include "platform/ui/cControlResizer.h"

void TileChartSlots(cControlResizer& resizer, WidgetArea& area,
                    const std::array<kqt::ChartWidget*, 6>& charts,
                    const std::array<std::unique_ptr<kqt::WidgetControl>, 6>& controls,
                    const basic::Array<basic::Integer>& selection) {
    resizer.RemoveAll();
    // Charts are wide and low so that a year's months stay readable; each then takes the whole
    // room of its column and row, so that no band of the window stays empty below them.
    resizer.aspect = 3.0f;
    resizer.buffer = 50;
    resizer.fill = true;
    resizer.SetParent(area);
    for (int i = 1; i <= 6; ++i) {
        const bool shown = selection(i) != 0;
        if (charts[i - 1])
            charts[i - 1]->setVisible(shown);
        if (shown && controls[i - 1])
            resizer.add(*controls[i - 1]);
    }
    resizer.Resize();
}
