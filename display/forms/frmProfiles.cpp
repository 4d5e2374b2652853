/*
 * Shows up to six downstream profile charts in one window. InitForm binds a chart widget to each
 * chart held by Profiles and then calls ChangeProfiles, which tiles the slots chosen in
 * Main::ProfileSel. A double-click leaves the chart's index and kind in Graphs and opens the
 * legend window.
 */
#include "display/forms/frmProfiles.h"

#include "display/forms/chart_slots.h"
#include "display/forms/frmGraphs.h"
#include "display/Graphs.h"
#include "display/Profiles.h"
#include "platform/qt/layout_qt.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_chart.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/Util_forms.h"
#include "state/Main_state.h"

frmProfiles::frmProfiles(QWidget* parent) : kqt::Form(parent) {
    SetCaption("River Profiles");
    setStyle(Style{true, false, false, false, false});
    resize(kqt::toPx(ui::Rect{0, 0, 6000, 4500}).size());
    area_ = std::make_unique<WidgetArea>(this);
    Profile_[0] = new kqt::ChartWidget(this);
}

// The charts outlive the window, so their handlers, which hold a pointer to it, are cleared and
// the widgets unbound.
frmProfiles::~frmProfiles() {
    resizer_.RemoveAll();
    for (int i = 1; i <= 6; ++i) {
        Profiles::Profile(i).DblClick = nullptr;
        if (Profile_[i - 1])
            Profile_[i - 1]->bindChart(nullptr);
    }
}

void frmProfiles::Form_Load() {
    InitForm();
}

void frmProfiles::InitForm() {
    for (int i = 1; i <= 6; ++i) {
        auto*& w = Profile_[i - 1];
        // The constructor made the first widget; the others are made here once and kept on later
        // calls.
        if (!w)
            w = new kqt::ChartWidget(this);
        w->bindChart(&Profiles::Profile(i));
        Profiles::Profile(i).DblClick = [this](int index) { Profile_DblClick(index); };
        controls_[i - 1] = std::make_unique<kqt::WidgetControl>(w);
    }
    ChangeProfiles();
}

void frmProfiles::ChangeProfiles() {
    setUpdatesEnabled(false);
    TileChartSlots(resizer_, *area_, Profile_, controls_, Main::ProfileSel);
    setUpdatesEnabled(true);
}

void frmProfiles::Form_Resize() {
    resizer_.Resize();
}

void frmProfiles::Profile_DblClick(int index) {
    // Set before the legend window is built, because that window is given no arguments.
    Graphs::LegendGraphIndex = basic::Integer(index);
    Graphs::LegendGraphKind = "ds_profile";
    frmTSGraphLeg legend;
    if (ui::Window* main = ui::MainWindow())
        Util::ShowForm(legend, *main);
    else
        legend.Show(true);
}
