// The river profiles window: up to six downstream profiles tiled by its resizer; a
// double-click opens the series legend window.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/ui/cControlResizer.h"

#include <array>
#include <memory>

class WidgetArea;
namespace kqt {
class ChartWidget;
class WidgetControl;
} // namespace kqt

class frmProfiles : public kqt::Form {
    Q_OBJECT
public:
    explicit frmProfiles(QWidget* parent = nullptr);
    ~frmProfiles() override;

    void InitForm();
    void ChangeProfiles();
    void Profile_DblClick(int index);

    std::array<kqt::ChartWidget*, 6> Profile_{};

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    std::array<std::unique_ptr<kqt::WidgetControl>, 6> controls_;
    std::unique_ptr<WidgetArea> area_;
    cControlResizer resizer_;
};
