// The monthly water temperature and oxygen of the reaches below the dam, the dam temperature
// sheet and the run-start reset, on a two-reach river against hand-computed values.
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "production_fixture.h"
#include "state/Main_messages.h"

namespace {

using testing::HasSubstr;

// Steps a river of a dam reach and two reaches below it by one month and compares temperature and
// oxygen with values worked out by hand. SetUp fills the shared globals of Production and
// Physical, and each test changes only what its case needs before stepping. Temperature runs
// first, because the oxygen saturation is taken from the water temperature just computed. Values
// pass downstream: reach 1 holds the dam's outflow, and each later reach mixes the water from
// above with its tributary, then relaxes towards its limit. The last tests replace the stepping
// with the run-start reset and the loading of the dam temperature sheet.
class TemperatureOxygen : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // The three sources differ (8 at the dam, 20 at equilibrium, 14 in an experimental year),
        // so a result shows which one was used. Every month is alike, so the default month 7 has
        // no special role.
        for (int m = 1; m <= 12; ++m) {
            Production::BaseTemp(m) = 8;
            Production::EquilTemp(m) = 20;
            Physical::ExpTemp(m) = 14;
        }
        Production::HeatEx = 0.05f;
        Production::OxyExchange = 1;
        Production::GRa = 475;
        Production::GRb = 38;
        Production::GRc = 33.5f;
        Production::LakeOutflowO2 = 7;
        flow(2, 10000, 0, 400);  // 10 mi: exponent 0.05 x 400 x 10 / 10000 = 0.02
        flow(3, 12000, 2000, 300); // 20 mi: 0.05 x 300 x 20 / 12000 = 0.025
    }
    void step(basic::Integer month = 7) {
        Production::StepTemperature(month);
        Production::StepOxygen(month);
    }
};

TEST_F(TemperatureOxygen, ReachesWarmTowardsEquilibriumFromTheDamAndTheTributary) {
    step();
    using Production::WaterTemp;
    EXPECT_FLOAT_EQ(WaterTemp(1), 8);
    const double t2 = 20 + (8 - 20) * std::exp(-0.02);
    EXPECT_NEAR(WaterTemp(2), t2, 1e-5);
    // The reach's flow includes its tributary: of the 12000, 10000 comes from reach 2 at about
    // 8.238 and 2000 enters at the equilibrium of 20. The mix is about 10.198, which the exchange
    // then warms to about 10.44.
    const double mix3 = (10000 * float(t2) + 2000 * 20.0) / 12000;
    EXPECT_NEAR(WaterTemp(3), 20 + (mix3 - 20) * std::exp(-0.025), 1e-5);

    // Oxygen: the lake's outflow relaxes towards each reach's saturation, tributary water
    // entering saturated.
    using Production::Oxygen;
    EXPECT_FLOAT_EQ(Oxygen(1), 7);
    // 437 is GRa - GRb = 475 - 38, and 33.5 is GRc. At about 8.238 degrees the saturation is about
    // 10.47, and the exponent 0.4 brings the inflowing 7 up to about 8.14.
    const double s2 = 437 / (WaterTemp(2) + 33.5);
    const double o2 = s2 + (7 - s2) * std::exp(-1 * 400 * 10 / 10000.0);
    EXPECT_NEAR(Oxygen(2), o2, 1e-4);
    const double s3 = 437 / (WaterTemp(3) + 33.5);
    // The tributary's 2000 is saturated at this reach's own final temperature, not at that of
    // reach 2.
    const double mixO = (10000 * o2 + 2000 * s3) / 12000;
    EXPECT_NEAR(Oxygen(3), s3 + (mixO - s3) * std::exp(-300 * 20 / 12000.0), 1e-4);
}

TEST_F(TemperatureOxygen, DamOutflowByYear) {
    struct Case {
        basic::Integer year;
        bool natural, experimental;
        float expected;
    } cases[] = {
        {70, false, false, 8},  {62, true, false, 20}, {63, true, false, 8},
        {62, false, false, 8},  {62, true, true, 14},  {70, false, true, 14},
    };
    for (const Case& c : cases) {
        Main::CurYear = c.year;
        Sediment::HistMVDSSConc = c.natural ? basic::True : basic::False;
        // The experimental flag outranks the natural one: year 62 with both set gives 14, not 20.
        // The natural setting alone gives the equilibrium in 62 but no longer in 63.
        Physical::ExpTempYear(c.year) = c.experimental ? basic::True : basic::False;
        step();
        EXPECT_FLOAT_EQ(Production::WaterTemp(1), c.expected)
            << "year " << c.year << " natural " << c.natural << " exp " << c.experimental;
        Physical::ExpTempYear(c.year) = basic::False;
    }
}

TEST_F(TemperatureOxygen, LimitsOfMixingAndExchange) {
    using Production::Oxygen;
    using Production::WaterTemp;
    // All tributary water: the reach starts from, and stays at, the equilibrium.
    flow(2, 5000, 5000, 400);
    // The tributary makes up the whole 5000, so nothing of the dam's 8 degrees enters the mix: (0
    // x 8 + 5000 x 20) / 5000 = 20.
    step();
    EXPECT_FLOAT_EQ(WaterTemp(2), 20);

    // No exchange passes the mixed water on unchanged.
    flow(2, 10000, 0, 400);
    Production::HeatEx = 0;
    Production::OxyExchange = 0;
    step();
    EXPECT_FLOAT_EQ(WaterTemp(2), 8);
    // Reach 3 still mixes without exchange: (80000 + 40000) / 12000 = 10.
    EXPECT_FLOAT_EQ(WaterTemp(3), (10000 * 8.0f + 2000 * 20.0f) / 12000);
    EXPECT_FLOAT_EQ(Oxygen(2), 7);

    // A very large exchange gives the equilibrium and the saturation in every reach.
    Production::HeatEx = 1e6f;
    // In reach 2 the exponent becomes 1e6 x 400 x 10 / 10000 = 400000, so the exponential
    // underflows to 0 and no trace of the inflow is left.
    Production::OxyExchange = 1e6f;
    step();
    for (int i = 2; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(WaterTemp(i), 20);
        EXPECT_FLOAT_EQ(Oxygen(i), 437 / (20 + 33.5f));
    }
}

TEST_F(TemperatureOxygen, AMonthWithoutFlowTakesTheEquilibriumAndTheSaturation) {
    flow(2, 0, 0, 0);
    // A tributary of 50 with a total flow of 0 still counts as a month without flow; mixing or
    // exchange by the usual formula would divide by that 0.
    flow(3, 0, 50, 0);
    step();
    for (int i = 2; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(Production::WaterTemp(i), 20);
        EXPECT_FLOAT_EQ(Production::Oxygen(i), 437 / (20 + 33.5f));
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(TemperatureOxygen, ASaturationDividingByZeroIsToldOncePerRun) {
    Production::GRc = -20; // water at 20 deg C
    // The strong exchange brings reaches 2 and 3 to exactly 20, so temperature + GRc is exactly 0.
    // With the usual exchange the sum would be negative but not 0.
    Production::HeatEx = 1e6f;
    {
        // The scope is one run. Its closing brace ends the run and adds the summary, so the count
        // of 2 can only be checked after the block.
        Main::RunMessageScope run;
        step();
        step();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr("GRc"));
        EXPECT_FLOAT_EQ(Production::Oxygen(3), 7); // the oxygen flowing in, never inf
    }
    // The run's summary counts the repeats; the next run tells it again.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages()[1].text, HasSubstr("Oxygen saturation"));
    // This run is still open at the check below, so the third message is the fresh report and not
    // a closing summary.
    Main::RunMessageScope next;
    step();
    EXPECT_EQ(messages().size(), 3u);
}

TEST_F(TemperatureOxygen, ResetStartsBenthosAndIndicatorPopulations) {
    // A value other than 1 shows that the reset overwrites a population left by an earlier run.
    Production::IndPop(2, 1) = 40;
    Production::ResetState();
    EXPECT_FLOAT_EQ(Production::Benthos(2), 1.34f);
    EXPECT_NEAR(Production::Benthos(3), 0.1813, 1e-4);
    // The two groups share the reach's benthos equally, about 0.09 each, so together they make up
    // the total.
    EXPECT_FLOAT_EQ(Production::BenthosGroup(3, 1), 0.5f * Production::Benthos(3));
    EXPECT_FLOAT_EQ(Production::BenthosGroup(3, 2), 0.5f * Production::Benthos(3));
    EXPECT_FLOAT_EQ(Production::PrevWettedMin(2), 1e6f);
    for (int i = 2; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_FLOAT_EQ(Production::IndPop(i, j), 1);
}

TEST_F(TemperatureOxygen, DamTemperatureSheetOfTwelveMonths) {
    std::string rows = "Month,MVDOut,EQUILIB\n";
    // The columns differ by 10 in every row and from the SetUp values in the months checked, so
    // swapped columns or a sheet left unread would fail.
    for (int m = 1; m <= 12; ++m)
        rows += std::to_string(m) + "," + std::to_string(m) + "," + std::to_string(m + 10) + "\n";
    workbook("physical.xls", {{"MVDEQTemp", rows}});
    Production::LoadTemperatures("physical.xls", "MVDEQTemp$");
    EXPECT_TRUE(messages().empty()) << allMessages();
    EXPECT_FLOAT_EQ(Production::BaseTemp(12), 12);
    EXPECT_FLOAT_EQ(Production::EquilTemp(1), 11);
}

TEST_F(TemperatureOxygen, DamTemperatureSheetOfAnotherLengthIsTold) {
    struct Case {
        int rows;
        const char* said;
    } cases[] = {{11, "holds 11 month rows"}, {13, "holds 13 month rows"}};
    // The order of the cases matters: the short sheet has to leave month 12 at the 20 of SetUp,
    // and the 13-row sheet then overwrites it with 13.
    for (const Case& c : cases) {
        // Messages gather across the cases, so without this the second could pass on texts from
        // the first.
        msgs_->clear();
        std::string rows = "Month,MVDOut,EQUILIB\n";
        for (int m = 1; m <= c.rows; ++m)
            rows += std::to_string(m) + ",1," + (m == 3 ? "" : std::to_string(m + 1)) + "\n";
        workbook("physical.xls", {{"MVDEQTemp", rows}});
        Production::LoadTemperatures("physical.xls", "MVDEQTemp$");
        EXPECT_THAT(allMessages(), HasSubstr(c.said));
        // The empty cell of March is told and March keeps its value.
        EXPECT_THAT(allMessages(), HasSubstr("empty or non-numeric"));
        EXPECT_THAT(allMessages(), HasSubstr("physical.xls, sheet MVDEQTemp$"));
        EXPECT_FLOAT_EQ(Production::EquilTemp(3), 20);
        EXPECT_FLOAT_EQ(Production::EquilTemp(11), 12);
        // Month 12 takes its own row's 12 + 1 = 13; the surplus row's 14 does not replace it.
        EXPECT_FLOAT_EQ(Production::EquilTemp(12), c.rows == 13 ? 13 : 20);
    }
}

} // namespace
