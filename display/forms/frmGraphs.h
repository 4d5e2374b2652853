// The graphs window: up to six time-series charts of the index reach, tiled by its resizer,
// and the series legend window that a double-click on a chart opens.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/ui/cControlResizer.h"

#include <array>
#include <memory>
#include <vector>

namespace kqt {
class ChartWidget;
class Label;
class LineControl;
class WidgetControl;
} // namespace kqt
class WidgetArea;

class frmGraphs : public kqt::Form {
    Q_OBJECT
public:
    explicit frmGraphs(QWidget* parent = nullptr);
    ~frmGraphs() override;

    void InitForm();
    // Shows the slots that the graphics selection fills and tiles them.
    void ChangeGraphs();
    void Graphs_DblClick(int index);

    // Graphs(1..6) is Graphs_[index - 1].
    std::array<kqt::ChartWidget*, 6> Graphs_{};

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    std::array<std::unique_ptr<kqt::WidgetControl>, 6> controls_;
    std::unique_ptr<WidgetArea> area_;
    cControlResizer resizer_;
};

class frmTSGraphLeg : public kqt::Form {
    Q_OBJECT
public:
    explicit frmTSGraphLeg(QWidget* parent = nullptr);

    std::vector<kqt::Label*> lb;        // lb(0) is the hidden template
    std::vector<kqt::LineControl*> lin; // lin(0) is the hidden template

protected:
    void Form_Load() override;
};
