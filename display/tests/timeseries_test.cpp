// The time-series graphs against the chart control's data: the time axis, formatting for one
// and two run slots, month and year points, the window restart, and the replay of the store.
#include "display/Graphs.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>

namespace {

using Graphs::Charts;
using Main::Integer;

// Three graphs: monthly with an observed series, annual, and one of time type 1.
void catalogue() {
    // Charts as a run starts them, whatever an earlier test drew.
    shelltest::ResetProgramState();
    Graphs::ClearGraphs();
    Main::NReaches = 3;
    Main::NGraphs = 3;
    Main::MaxSets = 2;
    Main::AllocGraphTables();
    Main::NSets(1) = 2;
    Main::NSets(2) = 1;
    Main::NSets(3) = 1;
    Main::GraphStep(1) = 2;
    Main::GraphStep(2) = 3;
    Main::GraphStep(3) = 1;
    Main::GraphNames(1, 0) = "Temp";
    Main::GraphNames(1, 1) = " model";
    Main::GraphNames(1, 2) = " obs";
    Main::GraphNames(2, 0) = "Loss";
    Main::GraphNames(3, 0) = "Weekly";
    for (int g = 1; g <= 3; ++g) {
        Main::GraphStyleA(g) = 0;
        Main::GraphStyleB(g) = 1;
    }
    for (int k = 1; k <= 4; ++k)
        Main::SetColors(k) = k * 10;
    Main::TSGraph(1) = 1;
    Main::TSGraph(2) = 2;
    Main::TSGraph(3) = 3;
    Main::TSGraph(4) = 0;
    Main::TSGraph(5) = 0;
    Main::TSGraph(6) = 0;
    Main::VisForms(1) = basic::True;
    Main::IndexReach = 2;
    Main::StartYear = 60;
    Main::NYears = 3;
    Main::TimeWindow = 2;
}

TEST(TimeAxis, LabelCountYearsPerLabelAndPositions) {
    catalogue();
    struct Case {
        int window, labels, step;
    } cases[] = {{10, 10, 1}, {50, 10, 5}, {7, 7, 1}, {17, 1, 17}, {30, 15, 2}};
    for (const auto& c : cases) {
        Main::TimeWindow = Integer(c.window);
        Main::YearsDone = 0;
        Graphs::SetTimeAxis();
        EXPECT_EQ(Charts[0].XCount(), 12 * c.window) << c.window;
        EXPECT_EQ(Charts[0].XLabelCount(), c.labels);
        EXPECT_EQ(Charts[1].XCount(), c.window + c.step);
        EXPECT_EQ(Charts[1].XLabelCount(), c.labels + 1);
        EXPECT_EQ(Charts[5].XLabelCount(), c.labels); // hidden, but divided alike
        EXPECT_EQ(Charts[0].XLabel(0), "60");
        EXPECT_EQ(Charts[0].XLabel(1), std::to_string(60 + c.step));
    }
}

TEST(TimeAxis, YearsWrapAfterNinetyNineAndFollowTheRunOnRestart) {
    catalogue();
    Main::StartYear = 95;
    Main::TimeWindow = 10;
    Main::YearsDone = 0;
    Graphs::SetTimeAxis();
    EXPECT_EQ(Charts[0].XLabel(4), "99");
    EXPECT_EQ(Charts[0].XLabel(5), "0");
    EXPECT_EQ(Charts[0].XLabel(10), "5");
    // After a full window: monthly charts start with the next year, annual ones a year earlier.
    Main::YearsDone = 10;
    Main::CurYear = 104;
    Main::NYears = 50;
    Graphs::SetTimeAxis();
    EXPECT_EQ(Charts[0].XLabel(0), "5");
    EXPECT_EQ(Charts[1].XLabel(0), "4");
}

// An overlaid earlier run from another start year: its years, at the same month of its run,
// stand in a second row as far as it ran; one run, or two from the same year, keep one row.
TEST(TimeAxis, AnEarlierRunFromAnotherYearGetsItsYearsInASecondRow) {
    catalogue();
    Main::TimeWindow = 10;
    Main::YearsDone = 0;
    Main::StartYear = 70;
    Main::SlotMonths(0) = 24; // two years from 95: 95, 96 and its end at 97 (shown as 97)
    Main::SlotStartYear(0) = 95;
    Main::RunSlot = 1;
    Graphs::SetTimeAxis();
    EXPECT_EQ(Charts[0].XLabel(0), "70");
    EXPECT_EQ(Charts[0].XSubLabel(0), "95");
    EXPECT_EQ(Charts[0].XSubLabel(2), "97");
    EXPECT_EQ(Charts[0].XSubLabel(3), ""); // the earlier run ended there
    EXPECT_EQ(Charts[1].XSubLabel(1), "96"); // annual charts alike
    Main::SlotMonths(0) = 120;
    Graphs::SetTimeAxis();
    EXPECT_EQ(Charts[0].XSubLabel(5), "0"); // wraps after 99 like the first row
    Main::SlotStartYear(0) = 70;
    Graphs::SetTimeAxis();
    EXPECT_FALSE(Charts[0].HasXSubLabels());
    Main::SlotStartYear(0) = 95;
    Main::RunSlot = 0;
    Graphs::SetTimeAxis();
    EXPECT_FALSE(Charts[0].HasXSubLabels());
}

TEST(TimeAxis, AWindowOfNoYearsLeavesTheChartsAsTheyWere) {
    catalogue();
    Main::TimeWindow = 5;
    Graphs::SetTimeAxis();
    Main::TimeWindow = 0;
    Graphs::SetTimeAxis();
    EXPECT_EQ(Charts[0].XCount(), 60);
    Integer y = 0, m = 12;
    Main::CumMonth = 1;
    Graphs::UpdateGraphs(y, m); // no restart test with nothing to divide by
}

TEST(FormatGraphs, StylesForOneAndTwoRunSlots) {
    catalogue();
    Main::YMax(1, 2) = 50;
    Main::YMin(1, 2) = -5;
    Charts[3].SetCaption("untouched");
    Graphs::FormatGraphs();
    EXPECT_EQ(Charts[0].Caption(), "Temp model obs");
    EXPECT_EQ(Charts[0].SeriesCount(), 2);
    EXPECT_TRUE(Charts[0].AutoScale());
    EXPECT_DOUBLE_EQ(Charts[0].YMax(), 0.001);
    EXPECT_FALSE(Charts[1].AutoScale());
    EXPECT_DOUBLE_EQ(Charts[1].YMax(), 50);
    EXPECT_DOUBLE_EQ(Charts[1].YMin(), -5);
    EXPECT_EQ(Charts[0].seriesStyle(0).line, 1);
    EXPECT_EQ(Charts[0].seriesStyle(0).marker, 0);
    EXPECT_EQ(Charts[0].seriesStyle(1).line, 5); // observed: markers only
    EXPECT_EQ(Charts[0].seriesStyle(1).marker, 2);
    EXPECT_EQ(Charts[3].Caption(), "untouched");

    Main::RunSlot = 1;
    Graphs::FormatGraphs();
    ASSERT_EQ(Charts[0].SeriesCount(), 4);
    // The overlaid run in the earlier run's colours, told from it by its pens: the model's
    // series dashed with squares along them (dash-dotted beside a dashed catalogue line), the
    // observations as diamonds.
    for (int k = 2; k < 4; ++k)
        EXPECT_EQ(Charts[0].seriesStyle(k).lineColor, Main::SetColors(k - 1)) << k;
    EXPECT_EQ(Charts[0].seriesStyle(2).line, ui::chLineDash);
    EXPECT_EQ(Charts[0].seriesStyle(2).marker, ui::chMarkSquare);
    EXPECT_EQ(Charts[0].seriesStyle(3).line, ui::chLineNone);
    EXPECT_EQ(Charts[0].seriesStyle(3).marker, ui::chMarkDiamond);
    EXPECT_EQ(Charts[0].seriesStyle(0).line, 1);
    Main::GraphStyleB(1) = ui::chLineDash;
    Graphs::FormatGraphs();
    EXPECT_EQ(Charts[0].seriesStyle(0).line, ui::chLineDash);
    EXPECT_EQ(Charts[0].seriesStyle(2).line, ui::chLineDashDot);
}

// Fills slot `slot` with value 100 * slot + month for `months` months.
void fillSlot(int slot, int months) {
    Main::Results.SizeSlot(slot, months, {2, 1, 1}, {Main::NGraphs, Main::MaxSets, Main::NReaches});
    for (int m = 1; m <= months; ++m) {
        Main::Results.At(slot, 1, 1, 2, m) = float(100 * slot + m);
        Main::Results.At(slot, 2, 1, 2, m) = float(-m);
        Main::Results.At(slot, 3, 1, 2, m) = 1;
    }
    Main::SlotMonths(slot) = Integer(months);
}

TEST(UpdateGraphs, BothSlotsEachAsFarAsItsRunStored) {
    catalogue();
    Main::TimeWindow = 10;
    fillSlot(0, 2);
    fillSlot(1, 3);
    Main::RunSlot = 1;
    Graphs::FormatGraphs();
    for (Integer m = 1; m <= 3; ++m) {
        Integer y = 1;
        Main::SetSimDate(y, m);
        Graphs::UpdateGraphs(y, m);
    }
    EXPECT_EQ(Charts[0].values(0), (std::vector<double>{101 - 100, 102 - 100}));
    EXPECT_EQ(Charts[0].values(2), (std::vector<double>{101, 102, 103}));
    EXPECT_TRUE(Charts[1].values(0).empty()); // annual: only at the year end
    EXPECT_TRUE(Charts[2].values(0).empty()); // time type 1 is never drawn
}

TEST(UpdateGraphs, TheWindowRestartsAtItsLastDecemberButNotAtTheRunsEnd) {
    catalogue();
    Main::TimeWindow = 1;
    Main::NYears = 2;
    fillSlot(0, 24);
    Graphs::FormatGraphs();
    // As the driver calls it: every month, then again at the year end with month 12.
    for (Integer y = 1; y <= 2; ++y) {
        for (Integer m = 1; m <= 12; ++m) {
            Main::SetSimDate(y, m);
            Graphs::UpdateGraphs(y, m);
        }
        Main::StepFlags(2) = basic::False;
        Main::StepFlags(3) = basic::True;
        Integer december = 12;
        Graphs::UpdateGraphs(y, december);
    }
    // Year 1's December restarted the charts; year 2's (the run's last month) did not. The
    // monthly chart starts with January, the annual one with the year just ended.
    EXPECT_EQ(Charts[0].values(0).size(), 12u);
    EXPECT_EQ(Charts[0].values(0).front(), 13);
    EXPECT_EQ(Charts[1].values(0), (std::vector<double>{-12, -24}));
    Main::VisForms(1) = basic::False;
    Integer y = 2, m = 12;
    Graphs::UpdateGraphs(y, m);
    EXPECT_EQ(Charts[0].values(0).size(), 12u);
}

TEST(ReplayGraphs, RebuildsTheChartsAndLeavesTheClockAsItWas) {
    catalogue();
    Main::TimeWindow = 10;
    Main::NYears = 3;
    fillSlot(0, 14);
    // Mid-run in month 14: the replay redraws and the run's clock is untouched.
    Main::CurYear = 61;
    Main::SetSimDate(2, 2);
    Main::StepFlags(1) = basic::True;
    const Integer cum = Main::CumMonth, hyd = Main::HydMonth, done = Main::YearsDone;
    Graphs::ReplayGraphs();
    EXPECT_EQ(Charts[0].values(0).size(), 14u);
    EXPECT_EQ(Charts[0].values(0)[13], 14);
    EXPECT_EQ(Charts[1].values(0), std::vector<double>{-12});
    EXPECT_EQ(Main::CumMonth, cum);
    EXPECT_EQ(Main::HydMonth, hyd);
    EXPECT_EQ(Main::YearsDone, done);
    EXPECT_EQ(Main::CurYear, 61);
    EXPECT_EQ(Main::StepFlags(1), basic::True);
    EXPECT_EQ(Main::StepFlags(2), basic::True);
    EXPECT_EQ(Main::StepFlags(3), basic::False);

    // Before any run nothing is drawn and the clock stays at month 0.
    Main::CumMonth = 0;
    Graphs::ReplayGraphs();
    EXPECT_EQ(Main::CumMonth, 0);
    EXPECT_TRUE(Charts[0].values(0).empty());
}

// A start year retyped in the panel after the run does not relabel the run the store holds.
TEST(ReplayGraphs, KeepsTheStoredRunsYearsWhateverThePanelNowSays) {
    catalogue();
    Main::TimeWindow = 10;
    Main::RunSlot = 0;
    Main::RunInProgress = basic::False;
    fillSlot(0, 14);
    Main::SlotStartYear(0) = 60;
    Main::SetSimDate(2, 2);
    Main::StartYear = 75;
    Graphs::ReplayGraphs();
    EXPECT_EQ(Charts[0].XLabel(0), "60");
    EXPECT_EQ(Main::StartYear, 75);
}

} // namespace
