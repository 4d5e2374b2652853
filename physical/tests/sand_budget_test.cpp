// The sand budget: what enters a reach equals what leaves plus the change in storage over a
// run of months on two reaches, no storage is negative or above its capacity, the
// mass-balance message fires on real imbalances only, and the highest-stage slice stays
// within the slices.
#include "physical/Sediment_budget.h"
#include "sand_river_fixture.h"

#include <algorithm>
#include <cmath>

using Sediment::SandStore;
using Sediment::SandStoreCap;
using testing::HasSubstr;

class TwoReachBudget : public SandRiverTest {
protected:
    void SetUp() override {
        SandRiverTest::SetUp();
        sandRiver(3, 2, 3);
        eddySheet("Discharge,Vol_S,Vol_M,Vol_L\n2000,10,20,30\n4000,20,40,60\n8000,25,50,75\n");
        workbook("pools.xls", {{"MCPool_Storage", "ReachNum,Discharge,V_Coarse\n"
                                                  "2,5000,5000\n2,8000,4000\n"
                                                  "3,5000,3000\n3,8000,2000\n"}});
        Sediment::LoadPoolStorageTable("pools.xls", "MCPool_Storage$");
        for (int r = 2; r <= 3; ++r) {
            for (int size = 1; size <= 3; ++size)
                morph::NEddies(size, r) = 2;
            morph::NChanMargins(r) = 2;
        }
        Sediment::AngleOfRepose = 30;
        Sediment::AvgCMLengthInMiles = 0.2f;
        Sediment::BedThickMax = 1;
        Sediment::BedThickHalfSat = 20000;
        Sediment::BedThickSlope = 2;
        Sediment::SandDest(1) = 0.25f;
        Sediment::SandDest(2) = 0.25f;
        Sediment::SandDest(3) = 0.5f;
        Sediment::ErodeRate = 0.05f;
        Sediment::WindErodeRate = 0.02f;
        Sediment::RelStoreHalfSat = 5000;
        Sediment::RelStoreSlope = 2;
        for (int t = 1; t <= 3; ++t)
            Sediment::IniPropSliceFull(t) = 0.3f;
        Sediment::ComputeStorageCapacities(basic::True);
        Main::PhysicalOnly = basic::True;
        Sediment::SedConc(1, 1) = 0.5f; // the dam's outflow, g per cu ft
        Sediment::SedConc(2, 1) = 1;
        morph::TribFlow(3, 4) = 400;
        morph::TribSedConc(1, 3, 4) = 400;
        morph::TribSedConc(2, 3, 4) = 100;
        Main::HydMonth = 4;
    }
    struct Period {
        float share, flow, stage, peak;
    };
    // Steps both reaches through the periods, checking each reach's balance as it goes.
    void stepAndCheckBalance(const std::vector<Period>& periods) {
        for (const Period& p : periods)
            for (basic::Integer r = 2; r <= 3; ++r) {
                const double before = stored(r);
                const float q = p.flow + (r == 3 ? 400.0f : 0.0f);
                const double in = (morph::TribSedConc(1, r, 4) * morph::TribFlow(r, 4) +
                                   (q - morph::TribFlow(r, 4)) * Sediment::SedConc(1, r - 1)) *
                                  86400.0 * 30 * p.share;
                Sediment::UpdateReachBudget(r, 4, p.share, q, p.stage, p.peak);
                const double out = Sediment::SedConc(1, r) * q * 86400.0 * 30 * p.share;
                // To the rounding of single-precision masses: a few parts in ten million of
                // the sand held and moved.
                const double rounding = (in + before) * 1e-6;
                EXPECT_NEAR(in, out + stored(r) - before, rounding) << "reach " << r;
                EXPECT_LT(std::fabs(Sediment::SedBudgetError(r)) * 1e6, rounding);
                float bedCap = 0;
                for (int s = 1; s <= Physical::NSlices; ++s) {
                    bedCap = std::max(bedCap, SandStoreCap(3, r, s));
                    for (int t = 1; t <= 2; ++t) {
                        EXPECT_GE(SandStore(t, r, s), 0);
                        EXPECT_LE(SandStore(t, r, s), SandStoreCap(t, r, s) * (1 + 1e-6f));
                    }
                }
                EXPECT_GE(SandStore(3, r, 0), 0);
                EXPECT_LE(SandStore(3, r, 0), bedCap * (1 + 1e-6f));
            }
    }
};

TEST_F(TwoReachBudget, WhatEntersLeavesOrStaysOverMonthsAndSpikePeriods) {
    std::vector<Period> months;
    for (int m = 0; m < 6; ++m)
        months.push_back({1, 8000.0f + 1000 * m, 8.0f + m, 12000.0f + 1000 * m});
    // A spike month: before, during and after.
    months.push_back({9.0f / 30, 9000, 9, 12000});
    months.push_back({2.0f / 30, 45000, 45, 45000});
    months.push_back({19.0f / 30, 9000, 9, 12000});
    stepAndCheckBalance(months);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TwoReachBudget, ABalancedBudgetThroughAReachThatHoldsNothingShowsNoMessage) {
    // Every capacity 0 (before any parameter file, say): all the sand passes through, and the
    // single-precision residual of that large throughput is no imbalance.
    Sediment::SandStoreCap.Fill(0);
    Sediment::InitializeStorage();
    Sediment::SedConc(1, 1) = 7.3f;
    stepAndCheckBalance({{1, 23456.7f, 20, 30000}, {0.3f, 17000.1f, 15, 21000}});
    EXPECT_TRUE(messages().empty());
}

TEST_F(TwoReachBudget, SharesSummingBelowOneShowSandLost) {
    Sediment::SandDest(3) = 0.3f; // a fifth of the input passes through unassigned
    Sediment::InitializeStorage();
    Sediment::SedConc(1, 1) = 50;
    Sediment::UpdateReachBudget(2, 4, 1, 20000, 20, 25000);
    ASSERT_EQ(messages().size(), 1u);
    const std::string& text = messages()[0].text;
    EXPECT_EQ(text.substr(0, 10), "Lost      ");
    EXPECT_THAT(text, HasSubstr(" tons in reach 2"));
    EXPECT_LT(Sediment::SedBudgetError(2), 0);
}

TEST_F(TwoReachBudget, StrongErosionNeverTakesMoreThanASliceHolds) {
    Sediment::ErodeRate = 3;
    Sediment::WindErodeRate = 2;
    stepAndCheckBalance({{1, 9000, 9, 12000}, {1, 9000, 9, 12000}});
}

TEST_F(TwoReachBudget, ZoneStoreSumsTheSlicesOfEachZone) {
    Sediment::UpdateReachBudget(2, 4, 1, 9000, 9, 12000);
    Sediment::UpdateReachBudget(3, 4, 1, 9400, 9, 12000);
    double zone1 = 0;
    for (int s = 1; s < 10; ++s)
        zone1 += SandStore(1, 3, s);
    EXPECT_NEAR(Sediment::ZoneStore(1, 3, 1), zone1, zone1 * 1e-6);
}

TEST(HighestStageSlice, TheSliceTheStageStandsInKeptWithinTheSlices) {
    Physical::NSlices = 50;
    Physical::SliceThick = 2;
    struct Case {
        float stage;
        int slice;
    } cases[] = {{0, 1}, {1.9f, 1}, {2, 2}, {4, 3}, {99.9f, 50}, {100, 50}, {140, 50}, {-3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Sediment::HighestStageSlice(c.stage), c.slice) << "stage " << c.stage;
}
