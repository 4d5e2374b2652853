// The month's hydrology: the look-ups over the reference release volumes, the flow periods of
// a spike month, and the hourly stages and extremes of the two day types.
#include "physical/morph_loaders.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_month.h"
#include "physical/Physical_scenario.h"
#include "physical/Sediment_parfile.h"
#include "sand_river_fixture.h"
#include "state/Main_messages.h"
#include "state/preview_guard.h"

using basic::Bnd;
using testing::HasSubstr;

namespace {

void referenceVolumes() {
    const float v[] = {0, 100, 200, 300, 400, 500, 600};
    for (int k = 0; k <= 6; ++k)
        Physical::MonRelVol(k) = v[k];
}

} // namespace

TEST(VolumeLookups, ProportionalBelowInterpolatedBetweenExtrapolatedAbove) {
    referenceVolumes();
    basic::Array<float> table(Bnd(0, 12), Bnd(0, 6));
    const float values[] = {0, 50, 60, 80, 100, 130, 150}; // month 4 by volume index
    for (int k = 1; k <= 6; ++k)
        table(4, k) = values[k];
    struct Case {
        float volume, value;
    } cases[] = {{0, 0},     {50, 25},  {100, 50},  {150, 55}, {200, 60},
                 {550, 140}, {600, 150}, {700, 170}, {1000, 230}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Physical::InterpByVolume(table, 4, c.volume), c.value)
            << "volume " << c.volume;
}

// The month step's own look-ups of a reach's daily and hourly flows: interpolated and
// extrapolated by the rule of every table, and a flow extrapolated below zero taken as 0.
TEST(VolumeLookups, FlowsExtrapolatedBelowZeroAreTakenAsZero) {
    referenceVolumes();
    basic::Array<float> daily(Bnd(0, 12), Bnd(0, 6), Bnd(0, 2));
    basic::Array<float> hourly;
    hourly.ReDim(Bnd(0, 2), Bnd(0, 12), Bnd(0, 6), Bnd(0, 2), Bnd(0, 24));
    for (int k = 1; k <= 6; ++k) {
        daily(4, k, 2) = 1000.0f - 150.0f * k; // falling with volume: 100 at 600
        hourly(1, 4, k, 2, 3) = 1000.0f - 150.0f * k;
        hourly(2, 4, k, 2, 3) = 10.0f * k; // rising: 60 at 600
    }
    struct Case {
        float volume, falling, rising;
    } cases[] = {{50, 425, 5}, {150, 775, 15}, {650, 25, 65}, {2000, 0, 200}};
    for (const Case& c : cases) {
        const Physical::VolumeBracket b(Physical::MonRelVol, c.volume);
        float on[25] = {}, off[25] = {};
        Physical::InterpHourlyFlows(b, hourly, 1, 4, 2, on);
        Physical::InterpHourlyFlows(b, hourly, 2, 4, 2, off);
        EXPECT_FLOAT_EQ(Physical::InterpDailyFlow(b, daily, 4, 2), c.falling) << c.volume;
        EXPECT_FLOAT_EQ(on[3], c.falling) << c.volume;
        EXPECT_FLOAT_EQ(off[3], c.rising) << c.volume;
        EXPECT_EQ(on[4], 0) << c.volume;
    }
}

class SpikeMonth : public SandRiverTest {
protected:
    void SetUp() override {
        SandRiverTest::SetUp();
        sandRiver(2, 2, 2);
        Main::BindModelHooks(); // a whole-model month floods the vegetation, as start-up binds
        Main::HydMonth = Main::RunHydMonth = 3;
        Physical::RelVol(3) = 1000;
        Physical::SpikeMonth(3) = basic::True;
        Physical::SpikeVol = 200;
        Physical::SpikeStDay = 10;
        Physical::SpikeDur = 2;
    }
};

TEST_F(SpikeMonth, SplitsIntoBeforeDuringAndAfterByDays) {
    const auto p = Physical::MonthFlowPeriods(3);
    ASSERT_EQ(p.n, 3);
    EXPECT_FLOAT_EQ(p.f[1], 9.0f / 31);
    EXPECT_FLOAT_EQ(p.f[2], 2.0f / 31);
    EXPECT_FLOAT_EQ(p.f[3], 20.0f / 31);
    EXPECT_FLOAT_EQ(p.volume, 800); // the flows outside the spike take the rest of the month
    EXPECT_FLOAT_EQ(p.spikeVolume, 200);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SpikeMonth, ASpikeAsLargeAsTheMonthIsEliminated) {
    Physical::SpikeVol = 1000;
    const auto p = Physical::MonthFlowPeriods(3);
    EXPECT_EQ(p.n, 1);
    EXPECT_FLOAT_EQ(p.volume, 1000);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "Spike volume > total release volume for this month. Spike flow eliminated.");
}

TEST_F(SpikeMonth, ASpikePastTheMonthsEndIsCutThereAndToldOnceARun) {
    Physical::SpikeStDay = 29;
    Physical::SpikeDur = 5; // days 29..33 of a 31-day month
    {
        const Main::RunMessageScope run;
        const auto p = Physical::MonthFlowPeriods(3);
        ASSERT_EQ(p.n, 3);
        EXPECT_FLOAT_EQ(p.f[1], 28.0f / 31);
        EXPECT_FLOAT_EQ(p.f[2], 3.0f / 31);
        EXPECT_EQ(p.f[3], 0); // never negative
        EXPECT_FLOAT_EQ(p.spikeVolume, 200.0f * 3 / 5);
        EXPECT_FLOAT_EQ(p.volume, 1000 - 120);
        Physical::MonthFlowPeriods(3);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr("cut at the month's end"));
    }
    // The repeat is told in the run's summary.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages()[1].text, HasSubstr("1 more message"));
}

TEST_F(SpikeMonth, MonthStepWeightsThePeriodsAndLooksUpOutsideFlowsAtTheRest) {
    referenceVolumes();
    Physical::DimScenarioTables();
    for (int k = 1; k <= 6; ++k) {
        Physical::ScenDailyFlow(3, k, 2) = 10.0f * static_cast<float>(Physical::MonRelVol(k));
        for (int h = 1; h <= 24; ++h)
            Physical::ScenHourlyFlow(1, 3, k, 2, h) = Physical::ScenHourlyFlow(2, 3, k, 2, h) =
                10.0f * static_cast<float>(Physical::MonRelVol(k));
    }
    Physical::SpikeMag = 45000;
    Physical::SpikeVol = 100;
    Physical::RelVol(3) = 700; // 600 outside the spike: 6000 cfs
    basic::Integer year = 2, month = 3;
    Physical::MonthlyStep(year, month);
    const float f2 = 2.0f / 31;
    EXPECT_NEAR(Physical::MonFlow(2), (1 - f2) * 6000 + f2 * 45000, 0.05);
    EXPECT_FLOAT_EQ(Physical::MonMaxFlow(2), 45000);
    EXPECT_FLOAT_EQ(Physical::MonMinFlow(2), 6000);
    EXPECT_FLOAT_EQ(Physical::MonMaxStage(2), 45);
    EXPECT_FLOAT_EQ(Physical::WidthAtMaxStage(2), 550);
    EXPECT_NEAR(Physical::HourlyStage(1, 2, 5), (1 - f2) * 6 + f2 * 45, 1e-4);
}

class MonthOfOneReach : public SandRiverTest {
protected:
    void SetUp() override {
        SandRiverTest::SetUp();
        sandRiver(2, 2, 2);
        Main::BindModelHooks(); // a whole-model month floods the vegetation, as start-up binds
        referenceVolumes();
        Physical::DimScenarioTables();
        Main::HydMonth = Main::RunHydMonth = 4;
        Main::CurYear = 70;
        Physical::SpikeMonth.Fill(basic::False); // no spike an earlier test planned
        Physical::RelVol(4) = 300;
        morph::CumTribFlow(2, 4) = 700;
        morph::TribFlow(2, 4) = 700;
        // The on-peak day rises to 20000 cfs at hour 18, the Sunday stays lower but for
        // hour 3, when it peaks above every on-peak hour.
        for (int k = 1; k <= 6; ++k) {
            Physical::ScenDailyFlow(4, k, 2) = 10000;
            for (int h = 1; h <= 24; ++h) {
                Physical::ScenHourlyFlow(1, 4, k, 2, h) = h == 18 ? 20000.0f : 8000.0f;
                Physical::ScenHourlyFlow(2, 4, k, 2, h) = h == 3 ? 30000.0f : 5000.0f;
            }
        }
    }
};

TEST_F(MonthOfOneReach, HourlyStagesOfBothDayTypesAndTheirExtremes) {
    basic::Integer year = 3, month = 4;
    Physical::MonthlyStep(year, month);
    // Six sevenths of the tributary's 700 cfs on the on-peak day, a seventh on Sunday.
    EXPECT_FLOAT_EQ(Physical::HourlyStage(1, 2, 1), 8.6f);
    EXPECT_FLOAT_EQ(Physical::HourlyStage(1, 2, 18), 20.6f);
    EXPECT_FLOAT_EQ(Physical::HourlyStage(2, 2, 1), 5.1f);
    EXPECT_FLOAT_EQ(Physical::HourlyStage(2, 2, 3), 30.1f);
    EXPECT_FLOAT_EQ(Physical::MonFlow(2), 10700);
    EXPECT_FLOAT_EQ(Physical::MonWidth(2), 100 + 10 * 10.7f);
    // Flow extremes follow the on-peak day only; stage extremes both days.
    EXPECT_FLOAT_EQ(Physical::MonMaxFlow(2), 20600);
    EXPECT_FLOAT_EQ(Physical::MonMinFlow(2), 8600);
    EXPECT_FLOAT_EQ(Physical::MonMaxStage(2), 30.1f);
    EXPECT_FLOAT_EQ(Physical::MonMinStage(2), 5.1f);
    EXPECT_FLOAT_EQ(Physical::WidthAtMinStage(2), 151);
    EXPECT_TRUE(messages().empty());
}

// An editor's preview during a run keeps the run's month: the guard puts back the flows,
// stages, sand and clock it changed; outside a run the preview's month stays.
TEST_F(MonthOfOneReach, PreviewDuringARunPutsTheRunsMonthBack) {
    basic::Integer year = 3, month = 4;
    Physical::MonthlyStep(year, month);
    Sediment::SandStore(3, 2, 0) = 1000;
    Sediment::ErodeRate = 0.1f;
    const auto flow = Physical::MonFlow;
    const auto stages = Physical::HourlyStage;
    const auto sand = Sediment::SandStore;
    // The preview's test month: another year, and other flows in the same month.
    auto preview = [&] {
        Main::CurYear = 90;
        Main::HydMonth = 4;
        Physical::RelVol(4) = 600;
        morph::TribFlow(2, 4) = 100;
        for (int k = 1; k <= 6; ++k)
            Physical::ScenDailyFlow(4, k, 2) = 20000;
        basic::Integer m = 4;
        Physical::MonthlyStep(year, m);
    };
    Main::RunInProgress = basic::True;
    {
        Main::PreviewGuard guard;
        ASSERT_TRUE(guard.active());
        preview();
        ASSERT_NE(Physical::MonFlow(2), flow(2));
    }
    EXPECT_EQ(Physical::MonFlow(2), flow(2));
    EXPECT_EQ(Main::CurYear, 70);
    EXPECT_EQ(Main::HydMonth, 4);
    EXPECT_EQ(Sediment::SandStore(3, 2, 0), sand(3, 2, 0));
    for (int h = 0; h <= 24; ++h)
        EXPECT_EQ(Physical::HourlyStage(1, 2, h), stages(1, 2, h)) << h;

    Main::RunInProgress = basic::False;
    {
        Main::PreviewGuard guard;
        EXPECT_FALSE(guard.active());
        preview();
    }
    EXPECT_NE(Physical::MonFlow(2), flow(2));
    EXPECT_EQ(Main::CurYear, 90);
}

TEST_F(MonthOfOneReach, DamOutflowSedimentFromTheRecordBeforeTheDamOnly) {
    Sediment::HistMVDSSConc = basic::True;
    Sediment::SandDest(3) = 1; // the bed takes it all, and with no room passes it on
    Sediment::MVDSSConc = 10;
    Sediment::PostMVDPropSand = 0.5f;
    Sediment::PreMVDPropSand = 0.25f;
    Physical::MainSed(2, 4) = 2000;
    basic::Integer year = 3, month = 4;
    Main::CurYear = 55;
    Physical::MonthlyStep(year, month);
    EXPECT_FLOAT_EQ(Sediment::SedConc(1, 1), 500 / morph::MgLPerGFt3);
    EXPECT_FLOAT_EQ(Sediment::SedConc(2, 1), 1500 / morph::MgLPerGFt3);
    Main::CurYear = 63;
    Physical::MonthlyStep(year, month);
    EXPECT_FLOAT_EQ(Sediment::SedConc(1, 1), 5 / morph::MgLPerGFt3);
}

// A damaged sequence row keeps the year's pattern as 0: the message names the pattern and the
// sequence file, and looks for no ".sts" file of an empty name.
TEST_F(SpikeMonth, AYearWithoutAPatternNamesThePatternNotAnEmptyFile) {
    Physical::NDiurnalScenarios = 1;
    Physical::DiurnalScenario(1) = "noaction";
    Main::ExpFile = "default.exp";
    Main::CurYear = 60;
    Physical::DiurnalCode(60) = 0;
    basic::Integer year = 1;
    Physical::LoadYearScenario(year);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("default.exp gives the calendar year 60 the "
                                              "diurnal pattern 0"));
    EXPECT_EQ(messages()[0].text.find(".sts"), std::string::npos);
}
