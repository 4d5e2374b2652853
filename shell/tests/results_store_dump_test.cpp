// The results store's table for hand-set source arrays (both slots, overlay, a slot sized for
// its run, a physical-only run) and the results dump written from a small store.
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/Legend.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "physical/Physical_month.h"
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Main::Integer;
using Main::Results;

// Reaches 2 and 3 of four simulated, and a catalogue of the first `graphs` store graphs, each
// with the series the store writes for it.
void smallRiver(int graphs, int firstStep = 2) {
    Main::NReaches = 4;
    Main::FirstReach = 2;
    Main::LastReach = 3;
    Physical::NSlices = 2;
    Main::AllocReachArrays();
    Main::NGraphs = Integer(graphs);
    Main::MaxSets = 5;
    Main::AllocGraphTables();
    for (int g = 1; g <= graphs; ++g) {
        Main::NSets(g) = Main::StoredSeriesCount(Integer(g));
        Main::GraphStep(g) = Integer(firstStep);
        Main::GraphNames(g, 0) = std::string("G").append(std::to_string(g));
        for (int s = 1; s <= Main::NSets(g); ++s)
            Main::GraphNames(g, s) = " s" + std::to_string(s);
        Main::GraphMapId(g) = Integer(100 + g);
    }
    Main::NPhysGraphs = 13;
    Main::NYears = 50;
    Main::PrepareResults();
}

void store(int cumMonth, int month) {
    Main::CumMonth = Integer(cumMonth);
    Integer y = 1, m = Integer(month);
    Main::StoreMonthResults(y, m);
}

// Each store test starts from a program just started: whole model, first slot, no overlay,
// the run's record months rather than the long-term means.
class ResultsStore : public ::testing::Test {
protected:
    void SetUp() override { shelltest::ResetProgramState(); }
};

TEST_F(ResultsStore, WritesEachGraphFromItsSources) {
    smallRiver(26);
    Main::RunHydMonth = 30;
    Main::HydMonth = 30;
    Main::HydYear = 60;
    morph::MgLPerGFt3 = 2;
    Physical::MonMinFlow(2) = 5000;
    Physical::MonMaxFlow(2) = 12000;
    Physical::MonSedConc(1, 2) = 3; // reach 2: silt 3, sand 1
    Physical::MonSedConc(2, 2) = 1; // reach 3: clear water
    Physical::MainSed(2, 30) = 77;
    Physical::MainTemp(2, 30) = 9;
    Physical::MainTemp(2, 0) = 11;
    Production::DetritusBudget(2, 2) = 5;
    Production::DetritusBudget(2, 6) = 20;
    Popsubs::TroutCatch(2, 60) = 400;
    Popsubs::TroutCatch(2, 47) = 300;
    Rec::AngCPUEByReach(3) = 0.1f;
    Physical::AnnLoss = 2.5e6f;
    Sediment::ZoneStore.ReDim(basic::Bnd(1, 2), basic::Bnd(2, 3), basic::Bnd(1, 4));
    Sediment::ZoneStoreCap.ReDim(basic::Bnd(1, 2), basic::Bnd(2, 3), basic::Bnd(1, 4));
    Sediment::ZoneStore(1, 2, 3) = 30;
    Sediment::ZoneStoreCap(1, 2, 3) = 60;
    Sediment::ZoneStore(2, 3, 1) = 10; // a margin zone with no capacity stays finite

    store(1, 1);
    EXPECT_FLOAT_EQ(Results(0, 1, 1, 2, 1), 5);
    EXPECT_FLOAT_EQ(Results(0, 1, 2, 2, 1), 12);
    EXPECT_FLOAT_EQ(Results(0, 3, 1, 2, 1), 8);
    EXPECT_FLOAT_EQ(Results(0, 3, 2, 2, 1), 77);
    EXPECT_FLOAT_EQ(Results(0, 4, 1, 2, 1), 25);
    EXPECT_FLOAT_EQ(Results(0, 4, 1, 3, 1), 0); // no division fault for clear water
    EXPECT_FLOAT_EQ(Results(0, 13, 2, 2, 1), 9);
    EXPECT_NEAR(Results(0, 18, 2, 2, 1), 25, 1e-4);
    EXPECT_FLOAT_EQ(Results(0, 23, 2, 2, 1), 400);
    EXPECT_FLOAT_EQ(Results(0, 24, 1, 3, 1), 5);
    EXPECT_NEAR(Results(0, 6, 3, 2, 1), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(Results(0, 7, 3, 2, 1), 0);
    EXPECT_GT(Results(0, 7, 1, 3, 1), 1e8f);
    EXPECT_FLOAT_EQ(Results(0, 12, 1, 2, 1), 2.5f);
    EXPECT_FLOAT_EQ(Results(0, 12, 1, 3, 1), 2.5f);

    // Long-term means for the observed series of temperature and catch; sediment still
    // follows the run's record month.
    Main::PlotObsAvg = basic::True;
    store(2, 2);
    EXPECT_FLOAT_EQ(Results(0, 13, 2, 2, 2), 11);
    EXPECT_FLOAT_EQ(Results(0, 23, 2, 2, 2), 300);
    EXPECT_FLOAT_EQ(Results(0, 3, 2, 2, 2), 77);
    EXPECT_EQ(Main::SlotMonths(0), 2);
    // Reach 1 is not simulated and stays empty.
    EXPECT_FLOAT_EQ(Results(0, 1, 1, 1, 1), 0);
}

TEST_F(ResultsStore, OverlayRunsWriteSlotOneAndEachSlotKeepsItsLength) {
    smallRiver(2);
    Physical::MonMinFlow(2) = 1000;
    for (int m = 1; m <= 24; ++m)
        store(m, (m - 1) % 12 + 1);
    Main::OverlayOn = basic::True;
    for (int run = 0; run < 2; ++run) {
        Main::NextResultSet();
        EXPECT_EQ(Main::RunSlot, 1);
        Main::PrepareResults();
        Physical::MonMinFlow(2) = float(2000 + 1000 * run);
        for (int m = 1; m <= 6; ++m)
            store(m, m);
    }
    EXPECT_FLOAT_EQ(Results(0, 1, 1, 2, 6), 1);
    EXPECT_FLOAT_EQ(Results(1, 1, 1, 2, 6), 3);
    EXPECT_EQ(Main::SlotMonths(0), 24);
    EXPECT_EQ(Main::SlotMonths(1), 6);
    Main::OverlayOn = basic::False;
    Main::NextResultSet();
    EXPECT_EQ(Main::RunSlot, 0);
}

// A slot is sized once for its run's months and the graphs it stores; the other slot keeps its
// own run. What a slot does not keep of the catalogue's graphs and series, and the months its
// run has not reached, read 0 and cannot be written; past the run's months or the catalogue
// and beyond the two slots a read is an index fault.
TEST_F(ResultsStore, ASlotIsSizedForItsRunsMonthsAndGraphs) {
    smallRiver(26);
    Main::PhysicalOnly = basic::True;
    Main::NYears = 60;
    Main::PrepareResults();
    EXPECT_EQ(Results.Months(0), 720);
    Physical::MonMinFlow(3) = 6000;
    store(720, 12);
    EXPECT_FLOAT_EQ(Results(0, 1, 1, 3, 720), 6);
    EXPECT_FLOAT_EQ(Results(0, 1, 1, 3, 719), 0);
    EXPECT_THROW(Results(0, 1, 1, 3, 721), basic::Error);
    EXPECT_THROW(store(721, 1), basic::Error);
    EXPECT_EQ(Main::SlotMonths(0), 720);
    EXPECT_THROW(Results.At(0, 14, 1, 2, 1), basic::Error); // no biology in this run
    EXPECT_THROW(Results.At(0, 1, 3, 2, 1), basic::Error);  // graph 1 has two series
    EXPECT_FLOAT_EQ(Results(0, 14, 1, 2, 1), 0);
    EXPECT_FLOAT_EQ(Results(0, 1, 3, 2, 1), 0);
    EXPECT_THROW(Results(0, Main::NGraphs + 1, 1, 2, 1), basic::Error);
    EXPECT_THROW(Results(0, 1, Main::MaxSets + 1, 2, 1), basic::Error);
    EXPECT_THROW(Results(0, 1, 1, Main::NReaches + 1, 1), basic::Error);

    // A 2-year overlay run into the second slot.
    Main::RunSlot = 1;
    Main::NYears = 2;
    Main::PrepareResults();
    EXPECT_EQ(Results.Months(1), 24);
    EXPECT_EQ(Main::SlotMonths(1), 0);
    EXPECT_FLOAT_EQ(Results(0, 1, 1, 3, 720), 6);
    EXPECT_THROW(Results(1, 1, 1, 3, 25), basic::Error);
    EXPECT_THROW(Results(2, 1, 1, 3, 1), basic::Error); // no third slot
}

TEST_F(ResultsStore, APhysicalOnlyRunLeavesTheBiologicalGraphsEmpty) {
    smallRiver(26);
    Main::PhysicalOnly = basic::True;
    Physical::MainTemp(2, 0) = 9;
    Production::Oxygen(2) = 8;
    Main::RunHydMonth = 0;
    store(1, 1);
    EXPECT_FLOAT_EQ(Results(0, 13, 2, 2, 1), 9);
    EXPECT_FLOAT_EQ(Results(0, 14, 1, 2, 1), 0);
}

// ---- dump -------------------------------------------------------------------------------------

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class Dump : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::ResetProgramState(); // the legends below are the only ones
        Main::NReaches = 7;
        Main::FirstReach = 2;
        Main::LastReach = 6;
        Physical::NSlices = 2;
        Main::AllocReachArrays();
        Main::NGraphs = 2;
        Main::MaxSets = 2;
        Main::AllocGraphTables();
        Main::NSets(1) = 2;
        Main::NSets(2) = 1;
        Main::GraphStep(1) = 2;
        Main::GraphStep(2) = 3;
        Main::GraphNames(1, 0) = "Flow";
        Main::GraphNames(1, 1) = " min";
        Main::GraphNames(1, 2) = " max";
        Main::GraphNames(2, 0) = "Loss";
        for (int g = 1; g <= 2; ++g)
            for (int s = 1; s <= Main::NSets(g); ++s)
                Legend::AppendLegend(Integer(g), Integer(s));
        Main::StartYear = 60;
        Main::NYears = 2;
        Main::PrepareResults();
    }
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
};

TEST_F(Dump, HeadingAndMonthLinesOfTheMarkedReachesAndVariables) {
    for (int m = 1; m <= 24; ++m) {
        Results.At(0, 1, 2, 3, m) = float(m) + 0.5f;
        Results.At(0, 1, 2, 5, m) = float(-m);
        Results.At(0, 2, 1, 3, m) = 7.25f;
    }
    Main::SlotMonths(0) = 24;
    Main::DumpReachSel(4) = basic::True;
    Main::DumpReachSel(6) = basic::True;
    Main::DumpVarSel(1) = basic::True;
    Main::DumpVarSel(2) = basic::True;
    Main::DumpResults(app.path("run.out"));
    const std::string text = readAll(app.path("run.out"));
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "\"Yr\",\"Month\",\"CumMonth\",\"Flow max - 3\",\"Loss - 3\","
                        "\"Flow max - 5\",\"Loss - 5\",\r");
    EXPECT_EQ(lines[1], "60,1,1,0,\".\",0,\".\",\r");
    // Reach 4 is the third simulated reach; reach 6 the fifth.
    Main::DumpReachSel(4) = basic::False;
    Main::DumpReachSel(3) = basic::True;
    Main::DumpReachSel(5) = basic::True;
    Main::DumpReachSel(6) = basic::False;
    Main::DumpResults(app.path("run.out"));
    std::istringstream in2(readAll(app.path("run.out")));
    lines.clear();
    for (std::string l; std::getline(in2, l);)
        lines.push_back(l);
    EXPECT_EQ(lines[0], "\"Yr\",\"Month\",\"CumMonth\",\"Flow max - 2\",\"Loss - 2\","
                        "\"Flow max - 4\",\"Loss - 4\",\r");
    EXPECT_EQ(lines[12], "60,12,12,12.5,7.25,-12,0,\r");
    EXPECT_EQ(lines[13], "61,1,13,13.5,\".\",-13,\".\",\r");
    EXPECT_EQ(lines[24], "61,12,24,24.5,7.25,-24,0,\r");
}

TEST_F(Dump, BeforeAnyRunOnlyTheHeadingAndTheSlotsOwnLength) {
    Main::DumpReachSel(2) = basic::True;
    Main::DumpVarSel(0) = basic::True;
    Main::DumpResults(app.path("a.out"));
    EXPECT_EQ(readAll(app.path("a.out")), "\"Yr\",\"Month\",\"CumMonth\",\"Flow min - 1\",\r\n");
    // A slot is read for the months its own run stored, whatever the clock says.
    Main::RunSlot = 1;
    Main::NYears = 2;
    Main::PrepareResults();
    Main::SlotMonths(1) = 2;
    Main::CumMonth = 30;
    Main::DumpResults(app.path("b.out"));
    const std::string b = readAll(app.path("b.out"));
    EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), 3);
    EXPECT_FALSE(ui::Hourglass());
}

TEST_F(Dump, AFileThatCannotBeCreatedIsReported) {
    Main::DumpReachSel(2) = basic::True;
    Main::DumpVarSel(0) = basic::True;
    Main::DumpResults(app.path("no/such/dir/x.out"));
    EXPECT_NE(rec->lastText().find("no/such/dir/x.out"), std::string::npos);
    EXPECT_FALSE(ui::Hourglass());
}

} // namespace
