// One month of light, algae and detritus on a two-reach river against hand-computed values,
// and the algae panel drawn offscreen.
#include "biology/Popsubs.h"
#include "biology/Production_shared.h"
#include "display/Legend.h"
#include "physical/morph_loaders.h"
#include "platform/ui/ui_color.h"
#include "production_fixture.h"
#include "state/Main_messages.h"
#include "state/ProfShow_panels.h"

namespace {

using testing::HasSubstr;

class AlgaeDetritus : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        Main::DayHours(1, 1) = 8; // January: ten daylight hours
        Main::DayHours(2, 1) = 17;
        Main::DaysInMonth(1) = 31;
        morph::MgLPerGFt3 = 1000 / 28.317f;
        Production::NElevBands = 100;
        using namespace Production;
        BaseLightExt = 2;
        TurbLightExt = 0;
        FineWgt = 1;
        PhotoEff = 0.05f;
        MaxAlgae = 2;
        // One-foot slices put every band in a slice of its own; every slice all gravel.
        Physical::SliceThick = 1;
        for (int i = 2; i <= 3; ++i)
            for (int s = 1; s <= 50; ++s) {
                morph::SliceSubstrate(i, s, 3) = 1;
                Physical::SliceWidth(i, s) = 10;
            }
        stages(2, 5);
        stages(3, 0.8f);
    }
    static void stages(int i, float h) {
        for (int k = 0; k <= 24; ++k)
            Physical::HourlyStage(1, i, k) = h;
    }
    void step(basic::Integer month = 1) { Production::StepAlgaeDetritus(month); }
};

// A constant stage of 5 ft: every band is wet all day. In daylight band 5 gets full light,
// band 4 exp(-2)^0.8 and band 3 exp(-4)^0.8 = 0.041, below 0.05, so the hour's bands end
// there and bands 2 and 1 get no light.
TEST_F(AlgaeDetritus, AlgaeOfTheBandsThatTheDaylightReaches) {
    step();
    using Production::AlgaeByBand;
    const double wet = 24.0 / 13;
    auto a = [&](double p) { return (wet - 0.05 / (10 * p / 12 + 1e-10)) * 2; };
    EXPECT_NEAR(AlgaeByBand(2, 5), a(1), 1e-5);
    EXPECT_NEAR(AlgaeByBand(2, 4), a(std::exp(-1.6)), 1e-5);
    EXPECT_NEAR(AlgaeByBand(2, 3), a(std::exp(-3.2)), 1e-5);
    EXPECT_FLOAT_EQ(AlgaeByBand(2, 2), 0);
    EXPECT_FLOAT_EQ(AlgaeByBand(2, 1), 0);
    EXPECT_NEAR(Production::Algae(2), (a(1) + a(std::exp(-1.6)) + a(std::exp(-3.2))) / 5, 1e-5);
    // Stages below 1 ft flood no band.
    EXPECT_FLOAT_EQ(Production::Algae(3), 0);
    EXPECT_FLOAT_EQ(Production::NoonStage(3), 0.8f);
    EXPECT_NEAR(Production::SecchiDepth(2), 1.7 / 2, 1e-6);

    // A light so dim at one foot that t < -50 ends the hour's bands at once.
    Production::BaseLightExt = 60;
    step();
    EXPECT_GT(AlgaeByBand(2, 5), 0);
    EXPECT_FLOAT_EQ(AlgaeByBand(2, 4), 0);
    EXPECT_TRUE(std::isfinite(Production::Algae(2)));
}

TEST_F(AlgaeDetritus, TwoFootSlicesTakeTheirBandsHalvesToEven) {
    Physical::SliceThick = 2;
    Production::BaseLightExt = 0.01f; // nearly clear water: every band grows
    stages(2, 7);
    step();
    using Production::AlgaeByBand;
    // Slice 1 takes bands 1 and 2, slice 2 bands 3, 4, 5, slice 3 band 6, slice 4 band 7; the
    // last band of a slice wins and a band lower in the water column gets less light.
    const double wet = 24.0 / 13;
    auto a = [&](int l) {
        const double p = std::pow(std::exp(-0.01 * (7 - l)), 0.8);
        return (wet - 0.05 / (10 * p / 12 + 1e-10)) * 2;
    };
    EXPECT_NEAR(AlgaeByBand(2, 1), a(2), 1e-5);
    EXPECT_NEAR(AlgaeByBand(2, 2), a(5), 1e-5);
    EXPECT_NEAR(AlgaeByBand(2, 3), a(6), 1e-5);
    EXPECT_NEAR(AlgaeByBand(2, 4), a(7), 1e-5);
    EXPECT_FLOAT_EQ(AlgaeByBand(2, 5), 0);
}

TEST_F(AlgaeDetritus, TurbidityBySandAndFines) {
    Physical::MonSedConc(1, 2) = 0.002f; // sand, g per cubic ft
    Physical::MonSedConc(2, 2) = 0.004f; // fines
    Production::TurbLightExt = 0.01f;
    const double mgl = 1000 / 28.317;
    struct Case {
        float fineWgt;
        double turbidity;
    } cases[] = {{-1, 0.006 * mgl}, {0, 0.002 * mgl}, {1, 0.003 * mgl}};
    for (const Case& c : cases) {
        Production::FineWgt = c.fineWgt;
        step();
        EXPECT_NEAR(Production::SecchiDepth(2), 1.7 / (c.turbidity * 0.01 + 2), 1e-5)
            << c.fineWgt;
    }
}

TEST_F(AlgaeDetritus, GrazingSlowsTheAlgaeOnlyAgainstABaseRatio) {
    Popsubs::NSpecies = 2;
    const int algae = 2 + 3;
    Popsubs::OtherMortProp(algae) = 0.4f;
    Popsubs::FoodConsRatio(2, algae) = 3;
    Popsubs::BaseFoodConsRatio(2, algae) = 2;
    EXPECT_FLOAT_EQ(Production::ConsumptionFactor(2, algae), 0.4f + 0.6f * 1.5f);
    Popsubs::BaseFoodConsRatio(2, algae) = 0;
    EXPECT_FLOAT_EQ(Production::ConsumptionFactor(2, algae), 1);
}

class DetritusRouting : public AlgaeDetritus {
protected:
    void SetUp() override {
        AlgaeDetritus::SetUp();
        using namespace Production;
        LakeDetritus = 2;
        NatDetritus = 5;
        LabileAlgal = 0.6f;
        LabileTerr = 0.3f;
        TribDetritus = 4;
        AlgalDetritusProd = 0;
        TerrDetritusPerSpate = 0;
        DetritusEaten = 1;
        DetritusSink = 2;
        RefractDecay = 0.5f;
        BenthosGroup(2, 1) = BenthosGroup(3, 1) = 0.5f;
        flow(2, 10000, 0, 400);
        flow(3, 12000, 2000, 300);
    }
};

TEST_F(DetritusRouting, RoutedFromTheLakeMixedWithTributaryWaterAndBudgeted) {
    step();
    using namespace Production;
    EXPECT_FLOAT_EQ(Detritus(1), 1.2f);
    EXPECT_FLOAT_EQ(RefractDetritus(1), 0.8f);
    // No production in the reaches: each relaxes towards 0 from what flows in.
    const double t2 = 5280.0 / 86400 * 400 * 10 / 10000, t3 = 5280.0 / 86400 * 300 * 20 / 12000;
    const double d2 = 1.2 * std::exp(-2.5 * t2);
    EXPECT_NEAR(Detritus(2), d2, 1e-6);
    EXPECT_NEAR(RefractDetritus(2), 0.8 * std::exp(-0.5 * t2), 1e-6);
    const double mix3 = (10000 * d2 + 2000 * 4 * 0.3) / 12000;
    EXPECT_NEAR(Detritus(3), mix3 * std::exp(-2.5 * t3), 1e-6);

    // The budget: what came from above and from the tributary, summed in term 6.
    const double V = 31 * 86400 / 35.315;
    EXPECT_NEAR(DetritusBudget(3, 1), 10000 * d2 * V, 1e-5 * 10000 * d2 * V);
    EXPECT_NEAR(DetritusBudget(3, 2), 2000 * 1.2 * V, 1e-5 * 2000 * 1.2 * V);
    EXPECT_FLOAT_EQ(DetritusBudget(2, 2), 0);
    for (int i = 2; i <= 3; ++i)
        EXPECT_FLOAT_EQ(DetritusBudget(i, 6), DetritusBudget(i, 1) + DetritusBudget(i, 2) +
                                                  DetritusBudget(i, 3) + DetritusBudget(i, 4) +
                                                  DetritusBudget(i, 5));

    // Before the dam the free river's detritus comes in.
    Sediment::HistMVDSSConc = basic::True;
    Main::CurYear = 62;
    step();
    EXPECT_FLOAT_EQ(Detritus(1), 3);
    Sediment::HistMVDSSConc = basic::False;
}

TEST_F(DetritusRouting, SourcesInTheReachAndTheirEquilibrium) {
    using namespace Production;
    AlgalDetritusProd = 0.5f;
    TerrDetritus(2) = 1e6f;
    TerrDetritusPerSpate = 100;
    morph::FanBasinArea(2) = 3;
    morph::SpateNum(Main::HydMonth) = 2;
    step();
    const float A = 400 * 10 * 5280 * 0.31f;
    EXPECT_NEAR(DetritusBudget(2, 3), 0.5 * 0.6 * Algae(2) * A, 1e-5 * DetritusBudget(2, 3));
    EXPECT_FLOAT_EQ(DetritusBudget(2, 4), 1e6f * 0.3f);
    EXPECT_NEAR(DetritusBudget(2, 5), 100 * 0.3 * 3 * 2 / 31.0, 1e-4);

    // A month without flow: the reach sits at the level where its sources balance its loss.
    flow(2, 0, 0, 400);
    step();
    const double sL = 100 * 0.3 * 3 * 2 / (31.0 * A);
    const double eL = (0.5 * 0.6 * Algae(2) + 1e6 * 0.3 / A + sL) / (2.5 * 0.31);
    EXPECT_NEAR(Detritus(2), eL, 1e-5);
    EXPECT_FLOAT_EQ(DetritusBudget(2, 1), 0);

    // A dry reach gets no spate or riparian input, and nothing is divided by its area.
    flow(2, 0, 0, 0);
    step();
    EXPECT_FLOAT_EQ(DetritusBudget(2, 5), 0);
    EXPECT_TRUE(std::isfinite(Detritus(2)));
}

TEST_F(DetritusRouting, ParametersThatMakeADivisorZeroAreToldOncePerRun) {
    using namespace Production;
    DetritusSink = 0;
    BenthosGroup(2, 1) = BenthosGroup(3, 1) = 0;
    RefractDecay = 0;
    BaseLightExt = 0;
    Main::RunMessageScope run;
    for (int k = 0; k < 3; ++k)
        step();
    const std::string all = allMessages();
    EXPECT_EQ(messages().size(), 3u) << all;
    EXPECT_THAT(all, HasSubstr("DetritusSink"));
    EXPECT_THAT(all, HasSubstr("RefractDecay"));
    EXPECT_THAT(all, HasSubstr("BaseLightExt"));
    for (int i = 2; i <= 3; ++i)
        for (float v : {Detritus(i), RefractDetritus(i), SecchiDepth(i), Algae(i)})
            EXPECT_TRUE(std::isfinite(v));
}

TEST_F(AlgaeDetritus, DayAboveTheBandTablesIsLeftOutAboveTheirTop) {
    Physical::SliceThick = 2;
    stages(2, 130);
    step();
    EXPECT_TRUE(std::isfinite(Production::Algae(2)));
}

class AlgaePanel : public AlgaeDetritus {
protected:
    void SetUp() override {
        AlgaeDetritus::SetUp();
        Physical::SliceThick = 2;
        Legend::BuildColorRamp(Legend::RampPalette);
        Main::CXProfile(1) = 1;
        ReachDepth::DR(1).surface().resize(300, 100, ui::RGB(200, 200, 200));
    }
    ui::Color at(double mile, double slice) {
        auto& p = ReachDepth::DR(1);
        return p.surface().pixel(int(p.toPxX(mile)), int(p.toPxY(slice)));
    }
};

TEST_F(AlgaePanel, BeforeTheFirstStepThePanelIsClearedAndEmpty) {
    Production::AlgaeByBand.Erase();
    basic::Integer m = 1;
    Production::DrawAlgaeProfile(m);
    EXPECT_EQ(ReachDepth::DR(1).surface().pixel(150, 50), ReachDepth::DR(1).BackColor);
}

TEST_F(AlgaePanel, CellsTakeTheRampColourOfTheirAlgaeAndTheNoonStageIsDrawn) {
    step();
    using Production::AlgaeByBand;
    AlgaeByBand.Fill(0);
    AlgaeByBand(2, 10) = 5;   // class floor(6) + 1 = 7
    AlgaeByBand(3, 4) = 100;  // held at 25
    Production::NoonStage(3) = 40; // slice 20
    basic::Integer m = 1;
    Production::DrawAlgaeProfile(m);
    EXPECT_EQ(at(20.62, 10.5), ui::Color(Legend::RampPalette(7)));
    EXPECT_EQ(at(35.62, 4.5), ui::Color(Legend::RampPalette(25)));
    EXPECT_EQ(at(20.62, 12.5), ReachDepth::DR(1).BackColor);
    EXPECT_EQ(at(35.62, 20), ReachDepth::DR(1).ForeColor);
}

} // namespace
