// The graphs window shows the selected chart slots bound to the model's charts, and the series
// legend window lists the double-clicked graph's series in their colours.
#include "display/forms/frmGraphs.h"
#include "display/Graphs.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

namespace {

// Graph 1 gets three series and graph 2 one. Entry 0 of a graph's names is its title, and the
// series names follow from 1.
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
    // Slot and graph numbers differ on purpose (slot 2 holds graph 1, slot 5 graph 2), so a test
    // fails if the two are mixed up.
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
    // Addresses are compared because the window must show the model's own chart object, not a
    // copy; slot 2 is index 1 in both arrays.
    EXPECT_EQ(&w.Graphs_[1]->chart(), &Graphs::Charts[1]);
    EXPECT_GT(w.Graphs_[4]->width(), 0);
    Main::TSGraph(1) = 1;
    w.ChangeGraphs();
    EXPECT_TRUE(w.Graphs_[0]->isVisible());
}

TEST(GraphsWindow, LegendListsTheSeriesOfTheDoubleClickedGraph) {
    twoGraphs();
    // The index is a slot, not a graph: slot 2 holds graph 1, hence the title "Flow" rather than
    // "Loss".
    Graphs::LegendGraphIndex = 2;
    Graphs::LegendGraphKind = "time_series";
    frmTSGraphLeg leg;
    leg.Load();
    ASSERT_EQ(leg.lb.size(), 4u);
    EXPECT_EQ(leg.windowTitle().toStdString(), "Flow");
    EXPECT_EQ(leg.lb[3]->Caption(), " obs");
    EXPECT_EQ(leg.lin[2]->BorderColor, 1002);
    EXPECT_GT(leg.lb[2]->y(), leg.lb[1]->y());
}

} // namespace
