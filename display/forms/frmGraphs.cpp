#include "display/forms/frmGraphs.h"

#include "display/forms/chart_slots.h"
#include "display/Graphs.h"
#include "display/Profiles.h"
#include "platform/qt/layout_qt.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/Util_forms.h"
#include "state/Main_state.h"

#include <algorithm>

namespace {

using kqt::tw;

} // namespace

frmGraphs::frmGraphs(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Graphs");
    setStyle(Style{true, false, false, false, false});
    resize(tw(0, 0, 6000, 4500).size());
    area_ = std::make_unique<WidgetArea>(this);
    // Chart 1 is part of the window's design; the others follow it when the window loads.
    Graphs_[0] = new kqt::ChartWidget(this);
}

frmGraphs::~frmGraphs() {
    resizer_.RemoveAll();
    for (auto& c : Graphs::Charts)
        c.DblClick = nullptr;
}

void frmGraphs::Form_Load() {
    InitForm();
}

void frmGraphs::InitForm() {
    for (int i = 0; i < 6; ++i) {
        if (!Graphs_[i])
            Graphs_[i] = new kqt::ChartWidget(this);
        Graphs_[i]->bindChart(&Graphs::Charts[i]);
        Graphs::Charts[i].Index = i + 1;
        Graphs::Charts[i].DblClick = [this](int index) { Graphs_DblClick(index); };
        controls_[i] = std::make_unique<kqt::WidgetControl>(Graphs_[i]);
    }
    ChangeGraphs();
}

void frmGraphs::ChangeGraphs() {
    setUpdatesEnabled(false);
    TileChartSlots(resizer_, *area_, Graphs_, controls_, Main::TSGraph);
    setUpdatesEnabled(true);
}

void frmGraphs::Form_Resize() {
    resizer_.Resize();
}

void frmGraphs::Graphs_DblClick(int index) {
    Graphs::LegendGraphIndex = basic::Integer(index);
    Graphs::LegendGraphKind = "time_series";
    frmTSGraphLeg legend;
    if (ui::Window* main = ui::MainWindow())
        Util::ShowForm(legend, *main);
    else
        legend.Show(true);
}

frmTSGraphLeg::frmTSGraphLeg(QWidget* parent) : kqt::Form(parent) {
    resize(tw(0, 0, 4992, 3336).size());
    auto* label = new kqt::Label(this);
    label->setGeometry(tw(1872, 48, 2604, 252));
    label->hide();
    lb.push_back(label);
    auto* line = new kqt::LineControl(this);
    line->SetPoints(240, 96, 1584, 96);
    line->SetBorderWidth(3);
    line->hide();
    lin.push_back(line);
}

void frmTSGraphLeg::Form_Load() {
    using namespace Main;
    const int slot = Graphs::LegendGraphIndex;
    if (slot < 1 || slot > 6)
        return;
    const Integer g = Graphs::LegendGraphKind != "time_series" ? ProfileSel(slot) : TSGraph(slot);
    if (g < 1 || g > NGraphs)
        return;
    SetCaption(GraphNames(g, 0));
    const QRect first = lb[0]->geometry();
    const double height = kqt::toTwips(first.height());
    double top = kqt::toTwips(first.top());
    // The current run's series, then, when an earlier run is overlaid beside it, the earlier
    // run's series, each told by its run and start year, in the colours its window draws.
    const int sets = std::min<int>(NSets(g), MaxSets);
    const bool profiles = Graphs::LegendGraphKind != "time_series";
    const bool overlaid = RunSlot == 1 && SlotMonths(0) > 0;
    const int current = RunSlot == 1 ? 1 : 0;
    auto runName = [&](int run) {
        const Integer start = SlotMonths(run) > 0 ? SlotStartYear(run) : StartYear;
        return std::string(run == current ? " (this run, from year " : " (earlier run, from year ") +
               std::to_string(start) + ")";
    };
    const int shown = sets * (overlaid ? 2 : 1);
    const ui::Color back = kqt::fromQColor(palette().color(backgroundRole()));
    double widest = 0;
    for (int i = 1; i <= shown; ++i) {
        const int s = (i - 1) % sets + 1;
        const int run = i <= sets ? current : 0;
        top += height + 100;
        auto* label = new kqt::Label(this);
        const std::string text = overlaid ? GraphNames(g, s) + runName(run) : GraphNames(g, s);
        const double labelWidth =
            std::max(kqt::toTwips(first.width()), double(Util::TextWidth(*this, text)) + 120);
        widest = std::max(widest, kqt::toTwips(first.left()) + labelWidth);
        label->setGeometry(tw(kqt::toTwips(first.left()), top, labelWidth, height));
        label->SetCaption(text);
        label->show();
        lb.push_back(label);
        auto* line = new kqt::LineControl(this);
        const double middle = top + height / 2;
        line->SetPoints(lin[0]->X1(), middle, lin[0]->X2(), middle);
        line->SetBorderWidth(3);
        // The sample shows the series as its chart draws it: the overlaid run's points as
        // markers, the profiles' overlay in black in its own line style. A chart not formatted
        // yet draws the catalogue series in its colour.
        const int index = run * NSets(g) + s - 1;
        const ui::Chart& chart = profiles ? Profiles::Profile(slot) : Graphs::Charts[slot - 1];
        const ui::SeriesStyle style =
            index < chart.SeriesCount()
                ? chart.seriesStyle(index)
                : ui::SeriesStyle{SetColors(s), SetColors(s), ui::chLineSolid, ui::chMarkNone};
        line->SetSeriesStyle(style);
        // A colour that would fade into the window (bright green, yellow) keeps its hue inside
        // a dark rim, as the sediment budget editor's keys do.
        const bool markersOnly = kqt::chartLineStyle(style.line) == Qt::NoPen;
        line->SetOutlineColor(ui::EdgeFor(markersOnly ? style.markColor : style.lineColor, back));
        line->show();
        lin.push_back(line);
    }
    // Room for every line of the legend.
    const double needed = top + height + 600;
    if (needed > ScaleHeight())
        resize(width(), this->height() + kqt::toPx(needed - ScaleHeight()));
    if (widest + 240 > ScaleWidth())
        resize(width() + kqt::toPx(widest + 240 - ScaleWidth()), this->height());
}
