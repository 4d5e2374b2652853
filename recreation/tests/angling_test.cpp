// One angling year on a river of two simulated reaches: effort by reach and month, the catch
// from what is still uncaught, the dynamic effort, the local dollars and the exploitation.
#include "biology/Popsubs.h"
#include "recreation/Rec.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <cmath>

using basic::Bnd;

class AnglingYear : public ::testing::Test {
protected:
    void SetUp() override {
        Main::FirstReach = 2;
        Main::LastReach = 3;
        Main::NReaches = 3;
        for (auto* a : {&Rec::ReachEffort, &Rec::AngCatchByReach, &Rec::AngCPUEByReach,
                        &Rec::AngEffortByReach})
            a->ReDim(Bnd(2, 3));
        Rec::ReachEffort(2) = 0.75f;
        Rec::ReachEffort(3) = 0.25f;
        Rec::TotalMaxEffort = 1200;
        for (int m = 1; m <= 12; ++m) {
            Rec::MonthEffort(m) = 1.0f / 12; // 100 angler-days a month over both reaches
            Rec::MonthRelQ(m) = 1;
            Rec::DolDayAng(m) = 10;
        }
        Rec::DynamicEffort = basic::False;
        Popsubs::NSpecies = 2;
        for (int j = 1; j <= 2; ++j) {
            Popsubs::AgeMat(j) = 1;
            Popsubs::NumbersAtAge(j, 1) = 100;
            Popsubs::WeightAtAge(j, 1) = 2; // 200 juvenile biomass
            Popsubs::TotalAbundance(j) = 1000;
            Popsubs::ReachShare(j, 2) = 0.5f;
            Popsubs::ReachShare(j, 3) = 0.5f;
            Rec::AgeVul(j, 1) = 0.5f;
            Rec::QMax(j) = 1e-3f;
        }
        Popsubs::HarvestRate(1, 1) = Popsubs::HarvestRate(2, 1) = -1; // untouched marker
        Rec::AngEconValue = 777;
    }
    static void fished(bool a, bool b) {
        Rec::Fished(1) = basic::CBool(a);
        Rec::Fished(2) = basic::CBool(b);
    }
    static float yearCatch(float available, float q, float e) {
        const double f = 1 - std::exp(-static_cast<double>(q) * e);
        return static_cast<float>(available * (1 - std::pow(1 - f, 12)));
    }
    basic::Integer year = 1;
};

TEST_F(AnglingYear, NoFishedSpeciesTakesNothing) {
    fished(false, false);
    Rec::StepAnglingYear(year);
    for (int r = 2; r <= 3; ++r) {
        EXPECT_EQ(Rec::AngEffortByReach(r), 0);
        EXPECT_EQ(Rec::AngCatchByReach(r), 0);
        EXPECT_EQ(Rec::AngCPUEByReach(r), 0);
    }
    EXPECT_EQ(Popsubs::HarvestRate(1, 1), -1);
    EXPECT_EQ(Rec::AngEconValue, 777);
}

TEST_F(AnglingYear, NoEffortNoCatch) {
    fished(true, false);
    Rec::ReachEffort(3) = 0;
    Rec::StepAnglingYear(year);
    EXPECT_EQ(Rec::AngCatchByReach(3), 0);
    EXPECT_EQ(Rec::AngCPUEByReach(3), 0);
    EXPECT_GT(Rec::AngCatchByReach(2), 0);
    Rec::TotalMaxEffort = 0;
    Rec::StepAnglingYear(year);
    EXPECT_EQ(Rec::AngCatchByReach(2), 0);
    EXPECT_EQ(Popsubs::HarvestRate(1, 1), 0);
    EXPECT_EQ(Rec::AngEconValue, 0);
}

TEST_F(AnglingYear, CatchIsTheAvailableBiomassTimesOneLessTheUncaughtShare) {
    fished(true, false);
    Rec::StepAnglingYear(year);
    // Reach 3: 25 angler-days a month; its half of the adults (500) and of the vulnerable
    // juveniles (200 x 0.5 x 0.5 = 50).
    const float e = 25;
    EXPECT_NEAR(Rec::AngEffortByReach(3), 12 * e, 1e-3);
    EXPECT_NEAR(Rec::AngCatchByReach(3), yearCatch(550, 1e-3f, e), 1e-3);
    EXPECT_NEAR(Rec::AngCPUEByReach(3), Rec::AngCatchByReach(3) / (12 * e), 1e-6);
    const float adults = yearCatch(500, 1e-3f, 75) + yearCatch(500, 1e-3f, 25);
    EXPECT_NEAR(Popsubs::HarvestRate(1, 1), adults / 1000, 1e-6);
    EXPECT_EQ(Popsubs::HarvestRate(2, 1), -1);
    EXPECT_EQ(Rec::AngEconValue, 12 * 75 * 10); // first reach, 75 angler-days a month
    EXPECT_FLOAT_EQ(Rec::VulBiomass0(1), 1000 + 100);
}

TEST_F(AnglingYear, TwoSpeciesEffortAndValueFollowTheFirst) {
    fished(true, true);
    Rec::QMax(2) = 2e-3f;
    Popsubs::TotalAbundance(2) = 0; // no adults: exploitation 0
    Rec::StepAnglingYear(year);
    EXPECT_NEAR(Rec::AngEffortByReach(2), 900, 1e-3);
    const float both = yearCatch(550, 1e-3f, 75) + yearCatch(50, 2e-3f, 75);
    EXPECT_NEAR(Rec::AngCatchByReach(2), both, 1e-3);
    EXPECT_EQ(Popsubs::HarvestRate(2, 1), 0);
    EXPECT_EQ(Rec::AngEconValue, 9000);
}

TEST_F(AnglingYear, DynamicEffortAtTheReferenceBiomass) {
    fished(true, false);
    Rec::DynamicEffort = basic::True;
    Rec::DyEffort50 = 1;
    Rec::DyEffortSlope = 2;
    Rec::DyEffortMax = 1.6f;
    // January alone: its x is 1, so the effort is half the maximum, 75 x 0.8.
    Rec::MonthEffort.Fill(0);
    Rec::MonthEffort(1) = 1.0f / 12;
    Rec::StepAnglingYear(year);
    EXPECT_NEAR(Rec::AngEffortByReach(2), 60, 1e-4);
    EXPECT_NEAR(Rec::AngEffortByReach(3), 20, 1e-4);
    EXPECT_EQ(Rec::AngEconValue, 600);

    // A reference of no vulnerable fish: the effort does not respond (no division by 0).
    basic::Integer later = 2;
    Rec::VulBiomass0(1) = 0;
    Rec::StepAnglingYear(later);
    EXPECT_NEAR(Rec::AngEffortByReach(2), 75, 1e-3);
    EXPECT_EQ(Rec::VulBiomass0(1), 0); // kept from year 1
}
