// The graphs window shows the selected chart slots bound to the model's charts, and the series
// legend window lists the double-clicked graph's series in their colours.
#include "display/forms/frmGraphs.h"
#include "display/Graphs.h"
#include "display/Profiles.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// An earlier run from year 48 in slot 0, this run from year 70 overlaid in slot 1.
void overlaidRuns() {
    Main::StartYear = 70;
    Main::RunSlot = 1;
    Main::SlotMonths(0) = 120;
    Main::SlotStartYear(0) = 48;
    Main::SlotMonths(1) = 12;
    Main::SlotStartYear(1) = 70;
}

void twoGraphs() {
    Main::NReaches = 2;
    Main::NGraphs = 2;
    Main::MaxSets = 3;
    Main::AllocGraphTables();
    Main::NSets(1) = 3;
    Main::NSets(2) = 1;
    Main::GraphNames(1, 0) = "Flow";
    Main::GraphNames(1, 1) = " min";
    Main::GraphNames(1, 2) = " max";
    Main::GraphNames(1, 3) = " obs";
    Main::GraphNames(2, 0) = "Loss";
    for (int k = 1; k <= 6; ++k)
        Main::SetColors(k) = 1000 + k;
    for (int i = 1; i <= 6; ++i)
        Main::TSGraph(i) = 0;
    Main::TSGraph(2) = 1;
    Main::TSGraph(5) = 2;
}

TEST(GraphsWindow, ShowsTheSelectedSlotsBoundToTheModelsCharts) {
    twoGraphs();
    frmGraphs w;
    w.resize(900, 400);
    w.show();
    w.Load();
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(w.Graphs_[i - 1]->isVisible(), i == 2 || i == 5) << i;
    EXPECT_EQ(&w.Graphs_[1]->chart(), &Graphs::Charts[1]);
    EXPECT_GT(w.Graphs_[4]->width(), 0);
    Main::TSGraph(1) = 1;
    w.ChangeGraphs();
    EXPECT_TRUE(w.Graphs_[0]->isVisible());
}

// Six graphs in the wide, low row the main window gives the graphs window (at its opening
// size and maximised): each chart takes the row's whole height but the gaps, none overlaps
// another, and all stay inside the window.
TEST(GraphsWindow, ChartsFillTheirRowWithoutOverlapping) {
    twoGraphs();
    for (int i = 1; i <= 6; ++i)
        Main::TSGraph(i) = 1;
    for (QSize size : {QSize(790, 80), QSize(1270, 140), QSize(900, 400)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        frmGraphs w;
        w.resize(size);
        w.show();
        w.Load();
        const QRect inside(0, 0, w.width(), w.height());
        const int gap = kqt::toPx(50.0);
        std::vector<QRect> placed;
        for (auto* chart : w.Graphs_) {
            ASSERT_TRUE(chart->isVisible());
            placed.push_back(chart->geometry());
        }
        int rowsBottom = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(inside.contains(placed[i])) << i;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(placed[i].intersects(placed[j])) << i << " over " << j;
            rowsBottom = std::max(rowsBottom, placed[i].bottom());
        }
        // The lowest and the rightmost charts reach the last gap before the window's edge.
        EXPECT_GE(rowsBottom, w.height() - 1 - gap - 2);
        EXPECT_GE(placed.back().right(), w.width() - 1 - gap - 2);
    }
}

TEST(GraphsWindow, LegendListsTheSeriesOfTheDoubleClickedGraph) {
    twoGraphs();
    Graphs::LegendGraphIndex = 2;
    Graphs::LegendGraphKind = "time_series";
    Graphs::FormatGraphs(); // as a run's start formats them
    frmTSGraphLeg leg;
    leg.Load();
    ASSERT_EQ(leg.lb.size(), 4u);
    EXPECT_EQ(leg.windowTitle().toStdString(), "Flow");
    EXPECT_EQ(leg.lb[3]->Caption(), " obs");
    EXPECT_EQ(leg.lin[2]->BorderColor, 1002);
    EXPECT_GT(leg.lb[2]->y(), leg.lb[1]->y());
    // A bright green series keeps its colour inside a rim that stands out on the window; a
    // red one needs none.
    Main::SetColors(1) = ui::RGB(255, 0, 0);
    Main::SetColors(3) = ui::RGB(0, 255, 0);
    Graphs::FormatGraphs();
    frmTSGraphLeg bright;
    bright.Load();
    const ui::Color back = kqt::fromQColor(bright.palette().color(bright.backgroundRole()));
    EXPECT_EQ(bright.lin[3]->BorderColor, ui::RGB(0, 255, 0));
    EXPECT_GE(ui::ContrastRatio(bright.lin[3]->OutlineColor, back), 3.0);
    EXPECT_EQ(bright.lin[1]->BorderColor, ui::RGB(255, 0, 0));
    EXPECT_EQ(bright.lin[1]->OutlineColor, -1);
}

// With an earlier run overlaid, the legend lists this run's series and then the earlier run's,
// each named with its run and start year, in the catalogue series' colours, on lines that fit.
TEST(GraphsWindow, LegendListsBothRunsOfAnOverlay) {
    twoGraphs();
    overlaidRuns();
    Graphs::LegendGraphIndex = 2;
    Graphs::LegendGraphKind = "time_series";
    Graphs::FormatGraphs(); // as the overlay run's start formats them
    frmTSGraphLeg leg;
    leg.Load();
    ASSERT_EQ(leg.lb.size(), 7u);
    EXPECT_EQ(leg.lb[1]->Caption(), " min (this run, from year 70)");
    EXPECT_EQ(leg.lb[4]->Caption(), " min (earlier run, from year 48)");
    EXPECT_EQ(leg.lb[6]->Caption(), " obs (earlier run, from year 48)");
    EXPECT_EQ(leg.lin[4]->BorderColor, 1001);
    for (std::size_t i = 1; i < leg.lb.size(); ++i) {
        EXPECT_GE(leg.lb[i]->width(), leg.lb[i]->fontMetrics().horizontalAdvance(
                                          QString::fromStdString(leg.lb[i]->Caption())));
        EXPECT_LE(leg.lb[i]->geometry().right(), leg.width());
    }
    // The profiles' legend alike, this run's series in the black the profiles draw them in.
    Main::ProfileSel(2) = 1;
    Graphs::LegendGraphKind = "ds_profile";
    Profiles::FormatProfiles();
    frmTSGraphLeg profiles;
    profiles.Load();
    ASSERT_EQ(profiles.lb.size(), 7u);
    EXPECT_EQ(profiles.lb[2]->Caption(), " max (this run, from year 70)");
    EXPECT_EQ(profiles.lin[2]->BorderColor, ui::RGB(0, 0, 0));
    EXPECT_EQ(profiles.lin[5]->BorderColor, 1002);
    Graphs::LegendGraphKind = "time_series";
    // The first overlay run has no earlier run beside it: only its own series.
    Main::SlotMonths(0) = 0;
    frmTSGraphLeg alone;
    alone.Load();
    ASSERT_EQ(alone.lb.size(), 4u);
    EXPECT_EQ(alone.lb[1]->Caption(), " min");
}

// Each legend sample is drawn as its chart draws the series: this run, overlaid, as a broken
// line with square markers on it, the earlier run in the catalogue's pens (a dashed line, the
// observed series as markers); the profiles' overlay in black in its own pen.
TEST(GraphsWindow, LegendSamplesShowTheChartsPensAndMarkers) {
    twoGraphs();
    overlaidRuns();
    Main::GraphStyleB(1) = ui::chLineDash;
    Main::GraphStyleA(1) = ui::chMarkNone;
    Main::ProfileSel(2) = 1;
    Graphs::FormatGraphs();
    Profiles::FormatProfiles();
    for (const char* kind : {"time_series", "ds_profile"}) {
        SCOPED_TRACE(kind);
        Graphs::LegendGraphIndex = 2;
        Graphs::LegendGraphKind = kind;
        const ui::Chart& chart =
            std::string(kind) == "time_series" ? Graphs::Charts[1] : Profiles::Profile(2);
        ASSERT_EQ(chart.SeriesCount(), 6);
        frmTSGraphLeg leg;
        leg.Load();
        leg.show();
        ASSERT_EQ(leg.lin.size(), 7u);
        // Entries 1..3 are this run (slot 1), 4..6 the earlier run (slot 0).
        for (int i = 1; i <= 6; ++i) {
            const int index = (i <= 3 ? 3 : 0) + (i - 1) % 3;
            const ui::SeriesStyle want = chart.seriesStyle(index), got = leg.lin[i]->Series();
            EXPECT_EQ(got.lineColor, want.lineColor) << i;
            EXPECT_EQ(got.markColor, want.markColor) << i;
            EXPECT_EQ(got.line, want.line) << i;
            EXPECT_EQ(got.marker, want.marker) << i;
        }
        if (std::string(kind) != "time_series") {
            // This run's samples on the screen: black lines, each broken in its own pattern.
            std::vector<std::vector<bool>> patterns;
            for (int i = 1; i <= 3; ++i) {
                const QImage sample =
                    leg.lin[i]->grab().toImage().convertToFormat(QImage::Format_RGB32);
                std::vector<bool> black;
                for (int x = 0; x < sample.width(); ++x)
                    black.push_back(kqt::fromQColor(sample.pixelColor(x, sample.height() / 2)) ==
                                    ui::RGB(0, 0, 0));
                EXPECT_GT(std::count(black.begin(), black.end(), true), sample.width() / 5) << i;
                EXPECT_GT(std::count(black.begin(), black.end(), false), 2) << i;
                for (const auto& other : patterns)
                    EXPECT_NE(black, other) << i;
                patterns.push_back(black);
            }
            continue;
        }
        // Beside the earlier run's dashes this run's line is dash-dotted; its observations are
        // diamonds beside the earlier squares.
        EXPECT_EQ(leg.lin[1]->Series().marker, ui::chMarkSquare);
        EXPECT_EQ(leg.lin[1]->Series().line, ui::chLineDashDot);
        EXPECT_EQ(leg.lin[3]->Series().marker, ui::chMarkDiamond);
        EXPECT_EQ(leg.lin[3]->Series().line, ui::chLineNone);
        // On the screen: this run's sample is a broken line with squares on it, the earlier
        // run's a line without markers.
        auto drawn = [&](int i) {
            return leg.lin[i]->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage squares = drawn(1), dashes = drawn(4);
        const std::vector<QPoint> marks = leg.lin[1]->MarkerPoints();
        ASSERT_EQ(marks.size(), 3u);
        EXPECT_EQ(kqt::fromQColor(
                      squares.pixelColor(marks[1] + QPoint(0, kqt::LineControl::MarkerRadius - 1))),
                  ui::Color(1001));
        // Along the line between the markers: the line's colour, broken.
        int lineShown = 0, broken = 0;
        for (int x = marks[0].x() + kqt::LineControl::MarkerRadius + 2;
             x < marks[2].x() - kqt::LineControl::MarkerRadius - 1; ++x) {
            if (std::abs(x - marks[1].x()) <= kqt::LineControl::MarkerRadius + 1)
                continue;
            const bool coloured =
                kqt::fromQColor(squares.pixelColor(x, marks[1].y())) == ui::Color(1001);
            lineShown += coloured;
            broken += !coloured;
        }
        EXPECT_GT(lineShown, 4);
        EXPECT_GT(broken, 0);
        EXPECT_TRUE(leg.lin[4]->MarkerPoints().empty());
        int lineColoured = 0;
        for (int x = 0; x < dashes.width(); ++x)
            lineColoured += kqt::fromQColor(dashes.pixelColor(x, dashes.height() / 2)) == 1001;
        EXPECT_GT(lineColoured, dashes.width() / 3);
        EXPECT_LT(lineColoured, dashes.width()); // dashed
    }
}

// The profiles of an overlaid run: the earlier run's series stay solid in their colours, this
// run's are black, each broken in a pen of its own. Drawn over an earlier run of the same
// values, the earlier run's colours still show along each of its lines.
TEST(ProfilesWindow, AnOverlaidRunIsToldFromTheEarlierOneAndItsSeriesApart) {
    twoGraphs();
    overlaidRuns();
    Main::ProfileSel(2) = 1;
    Profiles::FormatProfiles();
    ui::Chart& chart = Profiles::Profile(2);
    ASSERT_EQ(chart.SeriesCount(), 6);
    std::set<std::pair<int, int>> overlaidPens;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const ui::SeriesStyle st = chart.seriesStyle(k);
        const Qt::PenStyle pen = kqt::chartLineStyle(st.line);
        if (k < 3) {
            EXPECT_EQ(st.lineColor, Main::SetColors(k + 1));
            EXPECT_EQ(pen, Qt::SolidLine);
            continue;
        }
        EXPECT_EQ(st.lineColor, ui::RGB(0, 0, 0));
        EXPECT_EQ(st.markColor, Main::SetColors(k + 1));
        EXPECT_NE(pen, Qt::SolidLine);
        EXPECT_NE(pen, Qt::NoPen);
        overlaidPens.insert({st.line, st.marker});
    }
    EXPECT_EQ(overlaidPens.size(), 3u);

    kqt::ChartWidget widget;
    widget.bindChart(&chart);
    widget.resize(600, 240);
    chart.SetXCount(30);
    chart.ClearAll();
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 30; ++i)
            chart.AppendValue(k, 2 + k % 3);
    chart.SetYMax(5);
    chart.Draw();
    const QImage drawn = widget.renderImage();
    const QRect plot = widget.plotRect(drawn.rect());
    for (int s = 1; s <= 3; ++s) {
        int shown = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                shown += kqt::fromQColor(drawn.pixelColor(x, y)) == ui::Color(Main::SetColors(s));
        EXPECT_GT(shown, plot.width() / 4) << s;
    }
    widget.bindChart(nullptr);
}

} // namespace
