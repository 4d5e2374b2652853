// The state room: sizing to the river, the reset to a just-started program and the keeping of
// what a preview may change, all from the module variables' own declarations.
#include "platform/ui/ui_chart.h"
#include "state/Legend_state.h"
#include "state/Main_state.h"
#include "state/morph_state.h"
#include "state/Physical_state.h"
#include "state/Production_state.h"
#include "state/Rec_state.h"
#include "state/results_store.h"
#include "state/Sediment_state.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace {

using basic::Bnd;

class StateRoom : public ::testing::Test {
protected:
    void SetUp() override {
        state::ResetToStart();
        Main::NReaches = 12;
        Main::FirstReach = 2;
        Main::LastReach = 10;
        Physical::NSlices = 50;
        Production::NIndPops = 3;
    }
    void TearDown() override { state::ResetToStart(); }
};

TEST_F(StateRoom, SizesEachArrayByItsOwnDimensions) {
    state::SizeToRiver();
    // The two reach shapes stand as declared: the simulated reaches only, or every reach.
    EXPECT_EQ(Sediment::SandStore.LBound(2), 2);
    EXPECT_EQ(Sediment::SandStore.UBound(2), 10);
    EXPECT_EQ(Sediment::SandStore.UBound(3), 50);
    EXPECT_EQ(Physical::MonFlow.LBound(), 1);
    EXPECT_EQ(Physical::MonFlow.UBound(), 12);
    EXPECT_EQ(Physical::SliceArea.LBound(2), 1);
    EXPECT_EQ(Physical::SliceWidth.LBound(2), 0);
    EXPECT_EQ(Production::IndPop.UBound(2), 3);
    EXPECT_EQ(Physical::HourlyStage.Rank(), 3);
    EXPECT_EQ(Physical::MainSed.UBound(2), 600);

    // Sized afresh: what an earlier river left is gone, and a fixed table is left as it is.
    Physical::MonFlow(5) = 7;
    Physical::RelVol(3) = 9;
    Main::NReaches = 4;
    state::SizeToRiver();
    EXPECT_EQ(Physical::MonFlow.UBound(), 4);
    EXPECT_EQ(Physical::MonFlow(4), 0);
    EXPECT_EQ(Physical::RelVol(3), 9);
}

TEST_F(StateRoom, ResetGivesWhatAJustStartedProgramHas) {
    state::SizeToRiver();
    Main::StopRun = basic::True;
    Main::ReachName(3) = "Marble";
    Main::StepFlags(2) = basic::True;
    Main::GraphLegFile = "elsewhere.txt";
    Main::NSets.ReDim(Bnd(1, 4));
    Physical::RelVol(600) = 5;

    state::ResetToStart();
    EXPECT_EQ(Main::StopRun, basic::False);
    EXPECT_EQ(Main::NReaches, 0);
    // River-sized and reader-sized arrays are undimensioned again, fixed ones zero in their
    // declared bounds.
    EXPECT_FALSE(Main::ReachName.IsDimensioned());
    EXPECT_FALSE(Physical::MonFlow.IsDimensioned());
    EXPECT_FALSE(Main::NSets.IsDimensioned());
    EXPECT_EQ(Main::StepFlags.LBound(), 1);
    EXPECT_EQ(Main::StepFlags.UBound(), 3);
    EXPECT_EQ(Main::StepFlags(2), 0);
    EXPECT_EQ(Physical::RelVol.UBound(), 600);
    EXPECT_EQ(Physical::RelVol(600), 0);
    EXPECT_EQ(Main::GraphLegFile, "");
}

// A table that follows a count is sized when its reader has set the count, by the count alone;
// a count that leaves a dimension empty leaves the table undimensioned.
TEST_F(StateRoom, CountedTablesFollowTheirCounts) {
    Main::NGraphs = 3;
    Main::MaxSets = 4;
    state::SizeBy(Main::NGraphs);
    EXPECT_EQ(Main::NSets.LBound(), 1);
    EXPECT_EQ(Main::NSets.UBound(), 3);
    EXPECT_EQ(Main::GraphStep.LBound(), 0);
    EXPECT_EQ(Main::GraphNames.UBound(2), 4);
    EXPECT_FALSE(Main::SetColors.IsDimensioned()); // follows MaxSets only
    state::SizeBy(Main::MaxSets);
    EXPECT_EQ(Main::SetColors.UBound(), 8);

    Main::NSets(2) = 7;
    Main::GraphMapId(2) = 5;
    Main::NGraphs = 2;
    state::SizeAfresh(Main::NSets);
    EXPECT_EQ(Main::NSets.UBound(), 2);
    EXPECT_EQ(Main::NSets(2), 0);
    EXPECT_EQ(Main::GraphMapId(2), 5); // not asked for

    Main::NGraphs = 0;
    state::SizeBy(Main::NGraphs);
    EXPECT_FALSE(Main::NSets.IsDimensioned());
    EXPECT_EQ(Main::GraphStep.UBound(), 0);
    // Reset leaves counted tables as a just-started program has them: undimensioned.
    state::ResetToStart();
    EXPECT_FALSE(Main::GraphStep.IsDimensioned());
    basic::Array<int> undeclared;
    EXPECT_THROW(state::SizeAfresh(undeclared), basic::Error);
}

TEST_F(StateRoom, KeepPutsBackOnlyWhatCarriesTheTag) {
    state::SizeToRiver();
    Physical::MonFlow(3) = 1;
    Main::CurYear = 60;
    Main::StartYear = 60;
    const auto putBack = state::Keep(state::Preview);

    // A preview's test month and test reach range, and a re-dimensioned array.
    Physical::MonFlow.ReDim(Bnd(1, 2));
    Main::CurYear = 93;
    Main::FirstReach = 5;
    Main::StartYear = 70; // the panel's year is no preview's to change
    putBack();
    EXPECT_EQ(Physical::MonFlow.UBound(), 12);
    EXPECT_EQ(Physical::MonFlow(3), 1);
    EXPECT_EQ(Main::CurYear, 60);
    EXPECT_EQ(Main::FirstReach, 2);
    EXPECT_EQ(Main::StartYear, 70);
}

TEST_F(StateRoom, RunStartClearsOnlyTheRunsResultsAtTheRiversSize) {
    state::SizeToRiver();
    Physical::MonFlow(3) = 1;
    Physical::AnnLoss = 5;
    Rec::AngEconValue = 40;
    // The last angling year of a run on a shorter river.
    Rec::AngCatchByReach.ReDim(Bnd(3, 5));
    Rec::AngCatchByReach(4) = 2;
    Rec::AngCPUEByReach(7) = 3;

    state::ResetRunResults();
    EXPECT_EQ(Physical::AnnLoss, 0);
    EXPECT_EQ(Rec::AngEconValue, 0);
    EXPECT_EQ(Rec::AngCatchByReach.LBound(), 2);
    EXPECT_EQ(Rec::AngCatchByReach.UBound(), 10);
    EXPECT_EQ(Rec::AngCatchByReach(4), 0);
    EXPECT_EQ(Rec::AngCPUEByReach(7), 0);
    EXPECT_EQ(Physical::MonFlow(3), 1);
}

// A table its own step sizes stays empty through the reset and the reading of the river, which
// its users take for "not computed yet", and is sized by its declaration when the step asks.
TEST_F(StateRoom, StepSizedTablesWaitForTheirStep) {
    EXPECT_FALSE(Physical::PowerValue.IsDimensioned()); // fixed bounds, yet empty at the start
    state::SizeToRiver();
    EXPECT_FALSE(Sediment::SandStoreCap.IsDimensioned());
    EXPECT_FALSE(Physical::ScenHourlyFlow.IsDimensioned());
    EXPECT_TRUE(Sediment::PoolVol.IsDimensioned()); // a reader's table of the river is sized

    state::SizeAfresh(Sediment::SandStoreCap, Physical::ScenDailyFlow, Physical::PowerValue);
    EXPECT_EQ(Sediment::SandStoreCap.LBound(2), 2);
    EXPECT_EQ(Sediment::SandStoreCap.UBound(2), 10);
    EXPECT_EQ(Sediment::SandStoreCap.UBound(3), 50);
    EXPECT_EQ(Physical::ScenDailyFlow.LBound(3), 0); // from reach 0
    EXPECT_EQ(Physical::ScenDailyFlow.UBound(3), 12);
    EXPECT_EQ(Physical::PowerValue.UBound(2), 6);
    state::ResetToStart();
    EXPECT_FALSE(Physical::PowerValue.IsDimensioned());
    EXPECT_FALSE(Sediment::SandStoreCap.IsDimensioned());
}

// A reader that applies a file whole builds its table apart, by the declaration, also with a
// count it has learnt but not yet set; a count that grows keeps what its tables hold.
TEST_F(StateRoom, FreshTablesAndKeptContentsFollowTheDeclaration) {
    basic::Array<float> frac = state::Fresh(morph::SubstrateFrac, morph::MaxQLevels, 4);
    EXPECT_EQ(morph::MaxQLevels, 0);
    EXPECT_FALSE(morph::SubstrateFrac.IsDimensioned());
    EXPECT_EQ(frac.LBound(1), 2);
    EXPECT_EQ(frac.UBound(1), 10);
    EXPECT_EQ(frac.UBound(2), 4);
    EXPECT_EQ(frac.UBound(3), 5);
    EXPECT_EQ(state::Fresh(morph::SubstrateQ, morph::MaxQLevels, 4).UBound(), 4);

    Main::NLegends = 2;
    state::SizeBy(Main::NLegends);
    Legend::Legends(1).Name = "sand";
    Main::LegGraphId(2) = 7;
    Main::DumpVarSel(1) = basic::True;
    Main::NLegends = 3;
    state::SizeByKeeping(Main::NLegends);
    EXPECT_EQ(Legend::Legends.UBound(), 2);
    EXPECT_EQ(Legend::Legends(1).Name, "sand");
    EXPECT_EQ(Main::LegGraphId(2), 7);
    EXPECT_EQ(Main::LegGraphId(3), 0);
    EXPECT_EQ(Main::DumpVarSel(1), basic::True);
    Main::NLegends = 0;
    state::SizeByKeeping(Main::NLegends);
    EXPECT_FALSE(Legend::Legends.IsDimensioned());
    EXPECT_FALSE(Main::LegSet.IsDimensioned());
}

} // namespace

namespace {

// A chart a window shows and a hook borrowed from a higher floor, as the floors declare them.
namespace Upper {
KESTRAVA_STATE_MODULE(Upper);
ui::Chart Drawn;
KESTRAVA_CONTENTS(Drawn);
KESTRAVA_DEFINE_HOOK(int(int reach), Flooded);
} // namespace Upper

// What the model drew into a chart no window shows is gone after the reset, and kept with
// everything else (the fuzz targets' snapshot) it is put back.
TEST_F(StateRoom, ChartsAreEmptyAfterTheReset) {
    Upper::Drawn.SetSeriesCount(1);
    Upper::Drawn.AppendValue(0, 4);
    Upper::Drawn.SetCaption("Campsite Use");
    std::vector<std::function<void()>> kept;
    for (const state::Entry* e : state::Entries())
        kept.push_back(e->keep());
    state::ResetToStart();
    EXPECT_EQ(Upper::Drawn.SeriesCount(), 0);
    EXPECT_EQ(Upper::Drawn.Caption(), "");
    for (const auto& put : kept)
        put();
    ASSERT_EQ(Upper::Drawn.SeriesCount(), 1);
    EXPECT_EQ(Upper::Drawn.values(0), std::vector<double>{4});
}

// A hook start-up has not bound raises error 51 naming it, from the call and from asking for
// it; kept and put back it is bound again; the reset unbinds it, as a just-started program has
// it.
TEST_F(StateRoom, HooksRaiseNamingThemselvesUntilBound) {
    for (const auto& call : {std::function<void()>([] { Upper::Flooded(3); }),
                             std::function<void()>([] { Upper::Flooded.require(); })}) {
        try {
            call();
            ADD_FAILURE() << "an unbound hook was called";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), basic::ErrInternal);
            EXPECT_EQ(e.runTimeText(), "Run-time error 51: Internal error: the hook "
                                       "Upper::Flooded is not bound at start-up");
        }
    }
    Upper::Flooded.bind([](int reach) { return reach * 2; });
    EXPECT_EQ(Upper::Flooded(3), 6);
    std::vector<std::function<void()>> all;
    for (const state::Entry* e : state::Entries())
        all.push_back(e->keep());
    Upper::Flooded.bind(nullptr);
    for (const auto& put : all)
        put();
    EXPECT_EQ(Upper::Flooded(4), 8);
    state::ResetToStart();
    EXPECT_FALSE(Upper::Flooded.bound());
}

// Every place of a slot holds its own value, across the years the slot keeps apart and in a
// last year of fewer months; what the slot keeps nothing of reads 0, a place outside its extent
// is an index fault, and a slot sized again starts at 0.
TEST(ResultsStoreSlot, EveryPlaceHoldsItsOwnValueAcrossTheYears) {
    Main::ResultsStore store;
    const std::vector<int> series = {2, 0, 3};
    const int months = 30, reaches = 4;
    store.SizeSlot(1, months, series, {4, 3, reaches});
    EXPECT_EQ(store.Months(1), months);
    EXPECT_EQ(store.Months(0), 0);
    const auto value = [](int g, int s, int r, int m) {
        return float(((m * 7 + g) * 5 + s) * 11 + r);
    };
    for (int m = 1; m <= months; ++m)
        for (int g = 1; g <= 3; ++g)
            for (int s = 1; s <= series[g - 1]; ++s) {
                const basic::Line<float> row = store.Row(1, g, s, m).Within(1, reaches);
                for (int r = 1; r <= reaches; ++r)
                    row[r] = value(g, s, r, m);
            }
    for (int m = 1; m <= months; ++m)
        for (int g = 1; g <= 3; ++g)
            for (int s = 1; s <= series[g - 1]; ++s)
                for (int r = 1; r <= reaches; ++r)
                    ASSERT_EQ(store(1, g, s, r, m), value(g, s, r, m)) << g << s << r << m;
    EXPECT_THROW(store.Row(1, 1, 1, months + 1), basic::Error);
    EXPECT_THROW(store.At(1, 3, 4, 1, 1), basic::Error);
    store.At(1, 3, 3, 2, 13) = -1;
    EXPECT_EQ(store(1, 3, 3, 2, 13), -1);

    struct Place {
        int slot, g, s, r, m;
    };
    // In the extent but kept by no row: read as 0, never written.
    for (const Place& p : {Place{1, 2, 1, 1, 1},     // graph 2 stores no series
                           Place{1, 1, 3, 1, 1},     // graph 1 stores two of the three
                           Place{1, 4, 1, 4, 30}}) { // graph 4 is not stored at all
        EXPECT_TRUE(store.Covers(p.slot, p.g, p.s, p.r, p.m)) << p.g << p.s;
        EXPECT_EQ(store(p.slot, p.g, p.s, p.r, p.m), 0) << p.g << p.s;
        EXPECT_THROW(store.At(p.slot, p.g, p.s, p.r, p.m), basic::Error) << p.g << p.s;
    }
    // Outside the extent: error 9 "Subscript out of range".
    for (const Place& p :
         {Place{1, 1, 1, 1, months + 1}, Place{1, 1, 1, 1, 0}, Place{1, 1, 1, reaches + 1, 1},
          Place{1, 1, 1, 0, 1}, Place{1, 5, 1, 1, 1}, Place{1, 0, 1, 1, 1}, Place{1, 1, 4, 1, 1},
          Place{1, 1, 0, 1, 1}, Place{0, 1, 1, 1, 1}, Place{2, 1, 1, 1, 1},
          Place{-1, 1, 1, 1, 1}}) {
        EXPECT_FALSE(store.Covers(p.slot, p.g, p.s, p.r, p.m));
        try {
            store(p.slot, p.g, p.s, p.r, p.m);
            ADD_FAILURE() << "read " << p.slot << p.g << p.s << p.r << p.m;
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), basic::ErrSubscript);
        }
    }

    store.SizeSlot(1, 24, series, {4, 3, reaches});
    EXPECT_EQ(store(1, 3, 3, 2, 13), 0);
    EXPECT_EQ(store(1, 1, 1, 1, 24), 0);
    EXPECT_THROW(store(1, 1, 1, 1, 25), basic::Error);
}

// A slot that cannot be had holds nothing afterwards, not the places of its previous run, and
// can be sized again.
TEST(ResultsStoreSlot, ASlotThatCannotBeHadHoldsNothing) {
    Main::ResultsStore store;
    store.SizeSlot(0, 12, {1}, {1, 1, 2});
    store.At(0, 1, 1, 2, 12) = 5;
    const int most = std::numeric_limits<int>::max();
    try {
        store.SizeSlot(0, 12, {most}, {1, most, most});
        ADD_FAILURE() << "a slot no memory holds was sized";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::ErrOutOfMemory);
    }
    EXPECT_EQ(store.Months(0), 0);
    EXPECT_FALSE(store.Covers(0, 1, 1, 2, 12));
    EXPECT_THROW(store(0, 1, 1, 2, 12), basic::Error);
    store.SizeSlot(0, 12, {1}, {1, 1, 2});
    EXPECT_EQ(store(0, 1, 1, 2, 12), 0);
}

} // namespace
