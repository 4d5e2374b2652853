// The population windows opened and closed while a whole-model run of the sample river waits
// at a year end: the run ends exactly as one that was never interrupted.
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "biology/forms/FparEdit.h"
#include "biology/forms/HatchMan.h"
#include "biology/forms/fishing.h"
#include "biology/forms/frmPred.h"
#include "biology/forms/tests/sample_river.h"
#include "platform/qt/qt_controls.h"
#include "shell/Main.h"

#include <QAction>

namespace {

class SampleRiverPopulations : public SampleRiver {};

// The fields are values, not references, so the first run's results can still be compared after
// the second run has written to the same globals.
struct PopulationState {
    basic::Array<float> total, numbers, weights, shares, adults, mort, food, seJuv, benthos;
    static PopulationState now() {
        using namespace Popsubs;
        // The order must match the field declarations: every field has the same type, so two
        // swapped names would still compile and mislabel a comparison.
        return {TotalAbundance, NumbersAtAge, WeightAtAge, ReachShare, AdultNumbers,
                OtherMortProp,  OtherFoodProp, SeJuv,      Production::Benthos};
    }
};

TEST_F(SampleRiverPopulations, WindowsOpenedDuringAPausedRunLeaveItsPopulations) {
    // With at least two links, the mortality and food shares compared below depend on real trophic
    // links.
    EXPECT_GE(Popsubs::NLinks, 2);
    for (const char* item : {"mnupopdyn", "MnuPopharv", "mnupophatch", "trophlink"})
        EXPECT_TRUE(main.menuItem(item)->isEnabled()) << item;
    run("3");
    const PopulationState uninterrupted = PopulationState::now();
    rec.clear();

    // The comparisons mean nothing unless the run really paused, so a false result ends the test
    // here.
    ASSERT_TRUE(runPausedOnce("3", [] {
        FparEdit dynamics;
        dynamics.Load();
        dynamics.Unload();
        fishing harvest;
        harvest.Load();
        harvest.Unload();
        HatchMan hatchery;
        hatchery.Load();
        EXPECT_GT(basic::Val(hatchery.basejuv[1]->Caption()), 0);
        hatchery.Unload();
        frmPred links;
        links.Load();
        links.Unload();
    }));
    // Three years of 12 months: the resumed run went on to its end.
    EXPECT_EQ(Main::CumMonth, 36);
    const PopulationState paused = PopulationState::now();
    const int n = Popsubs::NSpecies;
    // The three indices after the species are the non-fish groups; with 2 species they are 3 to 5.
    // Equality is exact, since a tolerance could hide a small disturbance.
    for (int s = 1; s <= n + 3; ++s) {
        EXPECT_EQ(paused.total(s), uninterrupted.total(s)) << s;
        EXPECT_EQ(paused.mort(s), uninterrupted.mort(s)) << s;
        EXPECT_EQ(paused.food(s), uninterrupted.food(s)) << s;
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            EXPECT_EQ(paused.shares(s, r), uninterrupted.shares(s, r)) << s << " " << r;
    }
    for (int s = 1; s <= n; ++s) {
        EXPECT_EQ(paused.adults(s), uninterrupted.adults(s)) << s;
        EXPECT_EQ(paused.seJuv(s), uninterrupted.seJuv(s)) << s;
        // Ages are compared up to each species' own AgeMat.
        for (int a = 1; a <= Popsubs::AgeMat(s); ++a) {
            EXPECT_EQ(paused.numbers(s, a), uninterrupted.numbers(s, a)) << s << " " << a;
            EXPECT_EQ(paused.weights(s, a), uninterrupted.weights(s, a)) << s << " " << a;
        }
    }
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        EXPECT_EQ(paused.benthos(r), uninterrupted.benthos(r)) << r;
}

} // namespace

namespace {

// Stocking typed into the hatchery window raises the species' stock in the next run.
TEST_F(SampleRiverPopulations, AStockingPeriodRaisesTheStockAfterItsYears) {
    run("5");
    // Kept in a local because the second run overwrites TotalAbundance.
    const float unstocked = Popsubs::TotalAbundance(2);
    HatchMan hatchery;
    hatchery.Load();
    hatchery.fert[2]->setText("500");
    // Years 2 to 3 lie inside the five-year run, leaving time for the stocking to show.
    hatchery.fertyr1[2]->setText("2");
    hatchery.fertyr2[2]->setText("3");
    hatchery.Unload();
    run("5");
    EXPECT_EQ(Main::CumMonth, 60);
    // The 1% margin rules out rounding: from 1000 unstocked, the stock must exceed 1010.
    EXPECT_GT(Popsubs::TotalAbundance(2), unstocked * 1.01f);
}

} // namespace
