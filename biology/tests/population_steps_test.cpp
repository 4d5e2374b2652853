// The population model's month and year on small fixtures: habitat suitability read from the
// response curves, the food web's risk ratios and food pressure, the set-up's equilibrium that
// the year-1 step reproduces, the recruitment solve, ageing, hatchery years and the run-start
// check of parameters the set-up cannot use.
#include "biology/Production.h"
#include "physical/Physical.h"
#include "physical/morph.h"
#include "population_fixture.h"
#include "recreation/Rec.h"

#include <cmath>
#include <numeric>
#include <tuple>

using testing::HasSubstr;

namespace {

using namespace Popsubs;

class PopulationSteps : public PopulationTest {
protected:
    void SetUp() override {
        PopulationTest::SetUp();
        speciesSet(1);
        observed(1, 2.0f);
        for (int r = 2; r <= 4; ++r) {
            Production::Benthos(r) = 1.0f * r;
            Production::Drift(r) = 0.5f;
            Production::TerrInsects(r) = 2;
            Production::Algae(r) = 3.0f + r;
        }
    }
    // A year of months 1..12 with the habitat and food web of the given stage ranges.
    static void runMonths(basic::Integer year) {
        for (basic::Integer m = 1; m <= 12; ++m) {
            for (int r = 2; r <= 4; ++r) {
                Physical::MonMaxStage(r) = 10.0f + r + m % 3;
                Physical::MonMinStage(r) = 5;
                Physical::MonWidth(r) = 200.0f + 10 * r;
                Physical::MonFlow(r) = 8000;
                Production::WaterTemp(r) = 8.0f + m / 2.0f;
            }
            StepHabitatVariables(year, m);
            StepHabitatSuitability(year, m);
            StepFoodWeb(m);
        }
    }
    static float shareSum(int s) {
        float sum = 0;
        for (int r = 2; r <= 4; ++r)
            sum += ReachShare(s, r);
        return sum;
    }
};

TEST_F(PopulationSteps, SuitabilityReadsTheCurvePointOfTheFactorAgainstItsBase) {
    HabFlag(1, 1, 2) = -1;
    HabScale(1, 1, 2) = 5;
    for (int j = 1; j <= 20; ++j)
        HabCurve(1, 1, 2, j) = j / 100.0f;
    HabVarMonthMean(1, 1, 4) = 10;
    const struct {
        float value, suit;
    } cases[] = {{10, 0.05f}, {0, 0.01f}, {2.9f, 0.01f}, {3.0f, 0.02f},
                 {50, 0.19f}, {250, 0.19f}, {5, 0.02f} /* 2.5: halves to even */};
    basic::Integer y = 2, m = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        HabVar1(3, 4) = c.value;
        StepHabitatSuitability(y, m);
        EXPECT_FLOAT_EQ(HabSuit(1, 3, 2, 4), c.suit);
        EXPECT_EQ(HabSuit(1, 3, 1, 4), 1.0f); // no flagged factor
    }
    // A factor whose base is 0 reads its base point; a product below 1e-6 is kept at 1e-6.
    HabVarMonthMean(1, 1, 4) = 0;
    StepHabitatSuitability(y, m);
    EXPECT_FLOAT_EQ(HabSuit(1, 3, 2, 4), 0.05f);
    HabCurve(1, 1, 2, 5) = 0;
    StepHabitatSuitability(y, m);
    EXPECT_FLOAT_EQ(HabSuit(1, 3, 2, 4), 1e-6f);
}

TEST_F(PopulationSteps, HabitatFactorsAndFlowClassesOfTheWarmHabitat) {
    morph::TribHabMax(1, 3) = 20;
    morph::TribAccessLength(3) = 100;
    morph::TribHabMax(2, 3) = 1000;
    morph::TribHabMax(3, 3) = 50;
    morph::NBackwaters(3) = 2;
    for (int j = 0; j <= 20; ++j)
        for (int k = 1; k <= 3; ++k)
            morph::TribHabCurve(k, 3, j) = j / 20.0f;
    Main::HydMonth = 7;
    const struct {
        float trib, main;
        int tribClass, mainClass;
    } cases[] = {{15, 1500, 1, 1}, {-40, 40000, 0, 20}, {7.5f, 2250, 0, 2}, {300, 100, 20, 0}};
    basic::Integer y = 2, m = 6;
    for (const auto& c : cases) {
        morph::TribFlow(3, 7) = c.trib;
        Physical::MonFlow(3) = c.main;
        StepHabitatVariables(y, m);
        EXPECT_FLOAT_EQ(WarmTribArea(3, 6), 2000 * c.tribClass / 20.0f + c.mainClass * 50.0f);
        EXPECT_FLOAT_EQ(BackwaterArea(3, 6), c.mainClass / 20.0f * 100);
        EXPECT_FLOAT_EQ(HabVar6(3, 6), WarmTribArea(3, 6) + BackwaterArea(3, 6));
    }
}

TEST_F(PopulationSteps, FoodWebWithoutLinksAndWithOne) {
    speciesSet(2);
    observed(2, 2.0f);
    BreedMonth(1) = 3;
    InitPopulations(0);
    HabSuit.Fill(1);
    basic::Integer feb = 2, mar = 3;
    StepFoodWeb(feb);
    // No links: risk ratio 1, so the accumulator grows by the month's weight (February is
    // month of age 12 for a species bred in March); no food pressure.
    EXPECT_NEAR(MonthHabAccum(1, 3), VulMonth(1, 12), 1e-6);
    StepFoodWeb(mar);
    EXPECT_NEAR(MonthHabAccum(1, 3), VulMonth(1, 12) + VulMonth(1, 1), 1e-6);
    for (int t = 3; t <= 5; ++t)
        EXPECT_EQ(FoodConsRatio(3, t), 0.0f);

    // Species 2 eats aquatic insects (type 3) and supplies half the mortality of species 1.
    NLinks = 2;
    LinkPred(1) = 2;
    LinkPrey(1) = 3;
    LinkFoodProp(1) = 0.4f;
    LinkPredProp(1) = 0.25f;
    LinkPred(2) = 2;
    LinkPrey(2) = 1;
    LinkFoodProp(2) = 0.1f;
    LinkPredProp(2) = 0.5f;
    InitPopulations(0);
    EXPECT_NEAR(OtherMortProp(1), 0.5, 1e-6);
    EXPECT_NEAR(OtherFoodProp(2), 0.5, 1e-6);
    MonthHabAccum.Fill(0);
    StepFoodWeb(mar);
    const int r = 3;
    const float pressure = ReachShare(2, r) * 0.25f * TotalAbundance(2) / SpatialOverlap(3, 2);
    EXPECT_NEAR(FoodConsRatio(r, 3), pressure, 1e-6);
    const float mort = 0.5f + ReachShare(2, r) * 0.5f * TotalAbundance(2) / SpatialOverlap(1, 2);
    EXPECT_NEAR(MonthHabAccum(1, r), VulMonth(1, 1) * mort / OtherFoodProp(1), 1e-5);
}

TEST_F(PopulationSteps, YearOneReproducesTheEquilibrium) {
    HabFlag(1, 1, 1) = -1;
    HabScale(1, 1, 1) = 10;
    for (int j = 1; j <= 20; ++j)
        HabCurve(1, 1, 1, j) = 1.0f - j / 40.0f;
    ResetFoodRatios();
    InitPopulations(0);
    EXPECT_NEAR(shareSum(1), 1.0, 1e-6);
    basic::Integer y = 1;
    runMonths(y);
    InitPopulations(1);
    SaveBaseFoodRatios();
    const float base = BaseAbundance(1), recruits = EquilRecruits(1);
    StepYear(y);
    EXPECT_TRUE(messages().empty());
    EXPECT_NEAR(MatRecruits(1) / recruits, 1.0, 1e-4);
    EXPECT_NEAR(TotalAbundance(1) / base, 1.0, 1e-4);
    EXPECT_NEAR(shareSum(1), 1.0, 1e-5);
    // Another year of the same habitat stays there.
    y = 2;
    runMonths(y);
    StepYear(y);
    EXPECT_NEAR(TotalAbundance(1) / base, 1.0, 0.05);
    EXPECT_TRUE(std::isfinite(TotalAbundance(1)));
}

TEST_F(PopulationSteps, NewtonSolvesTheRecruitmentRateOnTwoReaches) {
    Main::LastReach = 3;
    InitPopulations(0);
    RecruitHabIndex(1, 2) = 0.5f;
    RecruitHabIndex(1, 3) = 2.0f;
    SolveRecruitRate(1);
    EXPECT_TRUE(messages().empty());
    const double b = RecruitRateB(1);
    const double f = (BaseDensity(1, 2) * std::exp(-b * 0.5) + BaseDensity(1, 3) * std::exp(-b * 2.0)) /
                     BaseAbundance(1);
    EXPECT_NEAR(f, StageSurv(1, 2) / StageSurv(1, 1), 0.002 * SeJuv(1));
    // A flat index has no derivative: the solve ends with its message.
    RecruitHabIndex(1, 2) = RecruitHabIndex(1, 3) = 0;
    SolveRecruitRate(1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "recruitment estimation did not converge for species 1");
}

TEST_F(PopulationSteps, AgeingHatcheryYearsAndOldJuveniles) {
    speciesSet(2);
    observed(2, 2.0f);
    AgeMat(1) = 1;
    HatchAdd(1) = 100;
    HatchYr1(1) = 5;
    HatchYr2(1) = 7.5f;
    AgeMat(2) = 12;
    for (int y = 1; y <= 100; ++y)
        HarvestRate(2, y) = 0.5f;
    InitPopulations(0);
    basic::Integer y = 1;
    runMonths(y);
    InitPopulations(1);
    StepYear(y);
    // Age at maturity 1: the recruits are age 1 and enter the adults the same year.
    EXPECT_EQ(NumbersAtAge(1, 1), MatRecruits(1));
    // Ages above the angling table's 10 are fully vulnerable; below, AgeVul 0 takes none.
    const float n11 = NumbersAtAge(2, 11);
    const float n10 = NumbersAtAge(2, 10);
    y = 2;
    runMonths(y);
    StepYear(y);
    EXPECT_NEAR(NumbersAtAge(2, 12), 0.5f * n11 * SbaseJuv(2), 1e-3 * n11);
    EXPECT_NEAR(NumbersAtAge(2, 11), n10 * SbaseJuv(2), 1e-3 * n10);
    // Each year is stepped twice from the same state, without and with the hatchery: the
    // stocked years' recruits differ by the hatchery's addition.
    std::vector<int> stocked;
    for (y = 3; y <= 9; ++y) {
        runMonths(y);
        const auto state = std::make_tuple(TotalAbundance, ReachShare, NumbersAtAge, WeightAtAge,
                                           AdultNumbers, StageSurv, StageHabSum, RecruitHabIndex);
        HatchAdd(1) = 0;
        StepYear(y);
        const float wild = MatRecruits(1);
        std::tie(TotalAbundance, ReachShare, NumbersAtAge, WeightAtAge, AdultNumbers, StageSurv,
                 StageHabSum, RecruitHabIndex) = state;
        HatchAdd(1) = 100;
        StepYear(y);
        if (std::fabs(MatRecruits(1) - wild - 100) < 1e-3f)
            stocked.push_back(y);
        else
            EXPECT_EQ(MatRecruits(1), wild) << y;
    }
    EXPECT_EQ(stocked, (std::vector<int>{5, 6, 7}));
}

TEST_F(PopulationSteps, RunStartRefusesParametersTheSetUpCannotUse) {
    const struct {
        const char* what;
        void (*set)();
        const char* said;
    } cases[] = {
        {"Rho 1", [] { Rho(1) = 1; }, "Rho is 1"},
        {"Sbase 1", [] { Sbase(1) = 1; }, "Sbase is 1"},
        {"Alpha 0", [] { Alpha(1) = 0; }, "Alpha is 0"},
        {"SbaseJuv 0", [] { SbaseJuv(1) = 0; }, "SbaseJuv is 0"},
        {"Fec 0", [] { Fec(1) = 0; }, "Fec is 0"},
        {"Sfry 0", [] { Sfry(1) = 0; }, "Sfry"},
        {"SeJuv 0", [] { SeJuv(1) = 0; CompK(1) = 0; }, "SeJuv"},
        {"VulMonth 0", [] { for (int m = 1; m <= 12; ++m) VulMonth(1, m) = 0; }, "VulMonth"},
    };
    EXPECT_EQ(CheckRunParameters(), "");
    SeJuv(1) = 0; // derived from Comp K at set-up
    EXPECT_EQ(CheckRunParameters(), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        species(1, "Sucker");
        c.set();
        const std::string why = CheckRunParameters();
        EXPECT_THAT(why, HasSubstr("species 1 (Sucker)"));
        EXPECT_THAT(why, HasSubstr(c.said));
    }
}

TEST_F(PopulationSteps, SetUpTellsLinkSharesAboveOneOnce) {
    speciesSet(2);
    observed(2, 1.0f);
    NLinks = 2;
    LinkPred(1) = 1;
    LinkPrey(1) = 2;
    LinkPredProp(1) = 0.7f;
    LinkFoodProp(1) = 0.2f;
    LinkPred(2) = 1;
    LinkPrey(2) = 2;
    LinkPredProp(2) = 0.5f;
    LinkFoodProp(2) = 0.2f;
    InitPopulations(0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "predation impacts on species 2>1, must reenter");
    EXPECT_NEAR(OtherMortProp(2), -0.2, 1e-6);
    InitPopulations(1);
    EXPECT_EQ(messages().size(), 1u);
}

} // namespace
